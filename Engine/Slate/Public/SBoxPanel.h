#pragma once

#include "Array.h"
#include "SWidget.h"
#include "SlotBase.h"

// Children in a row (SHorizontalBox) or a column (SVerticalBox), in slot order.
//
// Along the box's axis an auto slot takes its child's desired size; fill slots (the default, weight 1) share what
// is left by their weights, never less than nothing. Every slot also takes its padding. Across the axis each child
// is aligned in the box's whole extent less its slot's padding. The desired size is the sum along the axis and the
// largest child across it. Collapsed children and their slots take no space.
class SBoxPanel : public SWidget
{
public:
	class FSlot : public TSlotBase<FSlot>
	{
	public:
		// Sized to the child along the box's axis. AutoHeight and AutoWidth are the same rule, named for each box.
		FSlot& AutoHeight() { return Auto(); }
		FSlot& AutoWidth() { return Auto(); }
		// Takes the share Weight of the free space along the box's axis.
		FSlot& FillHeight(float Weight) { return Fill(Weight); }
		FSlot& FillWidth(float Weight) { return Fill(Weight); }

		bool IsAuto() const { return bAuto; }
		float GetFillWeight() const { return FillWeight; }

	private:
		FSlot& Auto()
		{
			bAuto = true;
			return *this;
		}
		FSlot& Fill(float Weight)
		{
			bAuto = false;
			FillWeight = FMath::Max(Weight, 0.f);
			return *this;
		}

		bool bAuto = false;
		float FillWeight = 1.f;
	};

	static FSlot Slot() { return FSlot(); }

	// Appends a slot and returns it for its setters: Box->AddSlot().AutoHeight()[ Child ]. The reference is good
	// until the next slot is added or the children are cleared.
	FSlot& AddSlot();
	void ClearChildren() { Slots.Reset(); }
	int32 NumSlots() const { return Slots.Num(); }

	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void GetChildren(TArray<TSharedRef<SWidget>>& OutChildren) const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutChildren) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;

protected:
	explicit SBoxPanel(bool bInVertical) : bVertical(bInVertical) {}
	void AddSlots(const TArray<FSlot>& InSlots) { Slots.Append(InSlots); }

private:
	// X along the box's axis and Y across it.
	FVector2D ToAxes(const FVector2D& Size) const { return bVertical ? FVector2D(Size.Y, Size.X) : Size; }
	FVector2D FromAxes(const FVector2D& Axes) const { return ToAxes(Axes); }

	TArray<FSlot> Slots;
	bool bVertical;
};
