/*
 * Lays out a column through SBoxPanel's true flag, adding no layout code; declared slots enter in
 * Construct.
 */
#pragma once

#include "DeclarativeSyntaxSupport.h"
#include "SBoxPanel.h"

// Children top to bottom (see SBoxPanel).
class SVerticalBox : public SBoxPanel
{
public:
	SLATE_BEGIN_ARGS(SVerticalBox) {}
	SLATE_SUPPORTS_SLOT(FSlot)
	SLATE_END_ARGS()

	SVerticalBox() : SBoxPanel(true) {}
	void Construct(const FArguments& InArgs) { AddSlots(InArgs._Slots); }
};
