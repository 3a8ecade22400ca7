#pragma once

#include "DeclarativeSyntaxSupport.h"
#include "Delegates.h"
#include "SCompoundWidget.h"

class SVerticalBox;

// The title screen: the game's name, its tag line and two mode cards, the live story mode (highlighted) and an
// online mode drawn dimmed that can never be chosen. Enter, E, the space bar or the gamepad's bottom face button
// run OnStart; Up, Down, W and S are taken without effect, so they do not reach the game; other keys pass on.
// OnStart may drop the screen's last owner (its owner closes the screen there): the screen stays alive until its
// key handler returns.
class SYorlTitle : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SYorlTitle) {}
	SLATE_EVENT(FSimpleDelegate, OnStart)
	// The online card's callback; kept, never run.
	SLATE_EVENT(FSimpleDelegate, OnOnline)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	// Fills the cards afresh.
	void Rebuild();

	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	bool SupportsKeyboardFocus() const override { return true; }

private:
	FSimpleDelegate OnStart;
	FSimpleDelegate OnOnline;
	// The highlighted card: always the story mode.
	int32 Sel = 0;
	TSharedPtr<SVerticalBox> Cards;
};
