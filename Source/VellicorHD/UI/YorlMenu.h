#pragma once

#include "DeclarativeSyntaxSupport.h"
#include "Delegates.h"
#include "SCompoundWidget.h"
#include "YorlMenuPage.h"

class SImage;
class SScrollBox;
class STextBlock;
class SVerticalBox;

// The building menu: a panel in the middle of the viewport showing one FYorlMenuPage, its rows in a scrolling list
// with the selected one highlighted, a status line and a key hint. It knows nothing of what the rows do; its owner
// hands it a new page and a status after every action, and closes it when OnClose runs.
//
// Keys: Escape, Q or the gamepad's right face button run OnClose; Up and Down, W and S or the d-pad move the
// selection over every row, disabled ones too (with a click, even at either end); Enter, E, the space bar or the
// gamepad's bottom face button pick the selected row. Clicking a row selects and picks it at once; the highlight
// follows at the next rebuild. Other keys pass on.
//
// A row's pick and OnClose may replace the page or drop the last owner of the menu: the menu runs a copy of the
// pick and stays alive until its own handler returns.
class SYorlMenu : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SYorlMenu) {}
	SLATE_ARGUMENT(FYorlMenuPage, Page)
	SLATE_EVENT(FSimpleDelegate, OnClose)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	// Shows the current page afresh: its texts and accent, every row, the selected row scrolled into view, and
	// the status line applied again (with its failure click).
	void Rebuild();
	// Shows Page, keeping the selection within its rows and the status line as it is.
	void SetPage(const FYorlMenuPage& InPage);
	// The status line: green for a success, red with a click for a failure that says something.
	void SetStatus(const FString& Text, bool bOk);
	// Runs the row's pick when the row exists, is enabled and has one.
	void Pick(int32 Index);

	// The selected row; -1 after Down in an empty menu.
	int32 GetSelection() const { return Sel; }

	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	bool SupportsKeyboardFocus() const override { return true; }

private:
	// The column inside the panel: the accent bar, the heading lines, the rows, the status and the hint.
	TSharedRef<SWidget> MakePanelContent();
	TSharedRef<SWidget> MakeRow(int32 Index);
	FReply OnRowClicked(int32 Index);
	void MoveSelection(int32 Step);

	FYorlMenuPage Page;
	FSimpleDelegate OnClose;
	int32 Sel = 0;
	FString Status;
	bool bStatusOk = true;
	TSharedPtr<SVerticalBox> RowsBox;
	TSharedPtr<SScrollBox> Scroll;
	TSharedPtr<SImage> AccentBar;
	TSharedPtr<STextBlock> TitleText;
	TSharedPtr<STextBlock> KickerText;
	TSharedPtr<STextBlock> SubtitleText;
	TSharedPtr<STextBlock> StatusText;
};
