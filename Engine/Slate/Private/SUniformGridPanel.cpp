/*
 * Places children in a grid of equal cells. The panel asks for cells large enough for its widest
 * and its tallest child, but arranging divides whatever space was allotted evenly, so the final
 * cells can be larger or smaller. Row and column counts are derived from the slots that are not
 * collapsed. Slots given the same cell overlap.
 */
#include "SUniformGridPanel.h"

#include "IntPoint.h"
#include "SlotLayout.h"

namespace
{
bool IsCollapsed(const SUniformGridPanel::FSlot& Slot)
{
	return Slot.GetWidget()->GetVisibility() == EVisibility::Collapsed;
}
} // namespace

void SUniformGridPanel::Construct(const FArguments& InArgs)
{
	SlotPadding = InArgs._SlotPadding;
	Slots = InArgs._Slots;
}

SUniformGridPanel::FSlot& SUniformGridPanel::AddSlot(int32 Column, int32 Row)
{
	Slots.Add(FSlot(Column, Row));
	return Slots.Last();
}

FIntPoint SUniformGridPanel::GetGridSize() const
{
	FIntPoint Size;
	for (const FSlot& Slot : Slots)
	{
		if (!IsCollapsed(Slot))
		{
			// Indices start at zero, so a single slot in column 2 makes three columns, two of them
			// empty. Collapsing the outermost slot shrinks the grid.
			Size.X = FMath::Max(Size.X, Slot.GetColumn() + 1);
			Size.Y = FMath::Max(Size.Y, Slot.GetRow() + 1);
		}
	}
	return Size;
}

FVector2D SUniformGridPanel::ComputeDesiredSize(float) const
{
	FVector2D Cell;
	for (const FSlot& Slot : Slots)
	{
		if (!IsCollapsed(Slot))
		{
			const FVector2D Child =
			    Slot.GetWidget()->GetDesiredSize() + (SlotPadding + Slot.GetPadding()).GetDesiredSize();
			// Width and height are maximised separately: children of 40 by 10 and 20 by 30 need a
			// 40 by 30 cell, and a 2 by 2 grid of these asks for 80 by 60.
			Cell = {FMath::Max(Cell.X, Child.X), FMath::Max(Cell.Y, Child.Y)};
		}
	}
	const FIntPoint Grid = GetGridSize();
	return {Cell.X * Grid.X, Cell.Y * Grid.Y};
}

void SUniformGridPanel::GetChildren(TArray<TSharedRef<SWidget>>& OutChildren) const
{
	for (const FSlot& Slot : Slots)
	{
		OutChildren.Add(Slot.GetWidget());
	}
}

void SUniformGridPanel::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutChildren) const
{
	const FIntPoint Grid = GetGridSize();
	// With no slots, or only collapsed ones, the grid is empty and the divisions below would be by
	// zero.
	if (Grid.X == 0 || Grid.Y == 0)
	{
		return;
	}
	const FVector2D Cell(AllottedGeometry.GetLocalSize().X / Grid.X, AllottedGeometry.GetLocalSize().Y / Grid.Y);
	for (const FSlot& Slot : Slots)
	{
		const FSlotLayout Layout =
		    FSlotLayout::Align(Slot.GetHAlign(), Slot.GetVAlign(), SlotPadding + Slot.GetPadding(), Cell,
		                       Slot.GetWidget()->GetDesiredSize());
		const FVector2D CellOffset(Cell.X * Slot.GetColumn(), Cell.Y * Slot.GetRow());
		// A collapsed slot may lie outside the counted grid; its offset is computed but never
		// used, because AddIfVisible drops it.
		FArrangedWidget::AddIfVisible(OutChildren, Slot.GetWidget(),
		                              AllottedGeometry.MakeChild(CellOffset + Layout.Offset, Layout.Size));
	}
}

int32 SUniformGridPanel::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry,
                                 const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
                                 int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	return PaintArrangedChildren(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle,
	                             bParentEnabled);
}
