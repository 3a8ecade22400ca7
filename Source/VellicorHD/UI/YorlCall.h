#pragma once

#include "DeclarativeSyntaxSupport.h"
#include "Delegates.h"
#include "Game/YorlStory.h"
#include "SCompoundWidget.h"

class SBox;
struct FSlateBrush;

// A story phone call, one line at a time, in a panel anchored 90 units above the bottom of the viewport: the
// speaker's portrait (when the character has one and it loads), the header, the speaker's name in the speaker's
// colour, the line and a hint. It knows nothing of chapters: it presents the lines it is given and reports the end.
//
// Enter, E, the space bar, Y, the gamepad's bottom face button or any mouse button move on (Next); other keys pass
// on. Moving on from the last line runs OnDone, once: the call is over, and later confirms are taken without effect.
// OnDone may drop the screen's last owner (the host closes the call there): the screen stays alive until Next returns.
class SYorlCall : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SYorlCall) {}
	// The lines of the call, in order.
	SLATE_ARGUMENT(TArray<FYorlLine>, Lines)
	// Shown above the speaker's name on every line.
	SLATE_ARGUMENT(FString, Header)
	SLATE_EVENT(FSimpleDelegate, OnDone)
	SLATE_END_ARGS()

	// Builds the panel and shows the first line.
	void Construct(const FArguments& InArgs);
	// Shows the line at Index; nothing when Index is not a line.
	void Show();
	// Moves to the next line, or ends the call after the last one.
	void Next();

	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	bool SupportsKeyboardFocus() const override { return true; }

private:
	// The speaker's portrait, or the null widget when the speaker has none or it does not load.
	TSharedRef<SWidget> MakePortrait(const FString& Speaker);

	TArray<FYorlLine> Lines;
	FString Header;
	FSimpleDelegate OnDone;
	// The line on screen.
	int32 Index = 0;
	// OnDone has run.
	bool bOver = false;
	TSharedPtr<SBox> Body;
	// Every portrait brush made for this call, kept as long as the screen so the images shown stay valid.
	TArray<TSharedPtr<FSlateBrush>> Brushes;
};
