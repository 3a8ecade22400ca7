/*
 * Wraps one child and can replace or cap the size it asks for.
 */
#include "SBox.h"

void SBox::Construct(const FArguments& InArgs)
{
	WidthOverride = InArgs._WidthOverride;
	HeightOverride = InArgs._HeightOverride;
	MaxDesiredHeight = InArgs._MaxDesiredHeight;
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._Padding)[InArgs._Content.Widget];
}

FVector2D SBox::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	const FVector2D Content = SCompoundWidget::ComputeDesiredSize(LayoutScaleMultiplier);
	// An override replaces the child's size with its padding included. The cap comes last, so
	// HeightOverride 50 with MaxDesiredHeight 30 gives 30.
	FVector2D Desired(WidthOverride.Get(Content.X), HeightOverride.Get(Content.Y));
	if (MaxDesiredHeight.IsSet())
	{
		Desired.Y = FMath::Min(Desired.Y, static_cast<double>(MaxDesiredHeight.GetValue()));
	}
	return Desired;
}
