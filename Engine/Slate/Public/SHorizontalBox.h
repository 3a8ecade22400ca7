/*
 * Lays out a row by passing false to SBoxPanel's constructor; Construct then hands the declared
 * slots to AddSlots.
 */
#pragma once

#include "DeclarativeSyntaxSupport.h"
#include "SBoxPanel.h"

// Children left to right (see SBoxPanel).
class SHorizontalBox : public SBoxPanel
{
public:
	SLATE_BEGIN_ARGS(SHorizontalBox) {}
	SLATE_SUPPORTS_SLOT(FSlot)
	SLATE_END_ARGS()

	SHorizontalBox() : SBoxPanel(false) {}
	void Construct(const FArguments& InArgs) { AddSlots(InArgs._Slots); }
};
