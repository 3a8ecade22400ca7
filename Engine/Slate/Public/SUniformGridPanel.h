#pragma once

#include "Array.h"
#include "DeclarativeSyntaxSupport.h"
#include "IntPoint.h"
#include "SWidget.h"
#include "SlotBase.h"

// Children in a grid of equal cells, each child in the cell of its column and row (from 0). The grid has as many
// columns and rows as the highest used; every cell is as large as the largest child plus its padding, which is
// SlotPadding plus the slot's own. A child is aligned in its cell less that padding.
class SUniformGridPanel : public SWidget
{
public:
	class FSlot : public TSlotBase<FSlot>
	{
	public:
		FSlot(int32 InColumn, int32 InRow) : Column(FMath::Max(InColumn, 0)), Row(FMath::Max(InRow, 0)) {}

		int32 GetColumn() const { return Column; }
		int32 GetRow() const { return Row; }

	private:
		int32 Column;
		int32 Row;
	};

	SLATE_BEGIN_ARGS(SUniformGridPanel) {}
	SLATE_ARGUMENT(FMargin, SlotPadding)
	SLATE_SUPPORTS_SLOT(FSlot)
	SLATE_END_ARGS()

	static FSlot Slot(int32 Column, int32 Row) { return FSlot(Column, Row); }

	void Construct(const FArguments& InArgs);
	// Adds a slot and returns it for its setters; the reference is good until the next slot is added.
	FSlot& AddSlot(int32 Column, int32 Row);
	void ClearChildren() { Slots.Reset(); }
	void SetSlotPadding(const FMargin& Padding) { SlotPadding = Padding; }

	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void GetChildren(TArray<TSharedRef<SWidget>>& OutChildren) const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutChildren) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	              bool bParentEnabled) const override;

private:
	// Columns and rows in use, counting collapsed children out.
	FIntPoint GetGridSize() const;

	TArray<FSlot> Slots;
	FMargin SlotPadding;
};
