/*
 * Keeps the viewport's top-level widgets in ascending ZOrder and runs layout, ticking, painting
 * and path searches over them. Ticking, painting and path searches each start from a fresh
 * ArrangeViewportWidgets pass, so they use current geometry. Painting goes from the back entry to
 * the front, while path searches go the other way.
 */
#include "SlateViewport.h"

#include "SlateApplication.h"
#include "SlateWindowElementList.h"
#include "WidgetPath.h"

namespace
{
void TickTree(const FArrangedWidget& Node, double CurrentTime, float DeltaTime)
{
	// Ticks before arranging, so children changed by this Tick are arranged in their new state.
	Node.Widget->Tick(Node.Geometry, CurrentTime, DeltaTime);
	TArray<FArrangedWidget> Children;
	Node.Widget->ArrangeChildren(Node.Geometry, Children);
	for (const FArrangedWidget& Child : Children)
	{
		TickTree(Child, CurrentTime, DeltaTime);
	}
}
} // namespace

void FSlateViewport::SetViewportSize(const FIntPoint& InSize)
{
	// A size below one pixel on either axis is ignored and the previous size stays.
	if (InSize.X >= 1 && InSize.Y >= 1)
	{
		Size = InSize;
	}
}

void FSlateViewport::AddViewportWidgetContent(const TSharedRef<SWidget>& Widget, int32 ZOrder)
{
	Entries.RemoveAll([&Widget](const FEntry& Entry) { return Entry.Widget == Widget; });
	// Inserting before the first greater ZOrder puts ties last: adding 5 to 0, 5, 10 gives index
	// 2.
	const int32 Index = Entries.IndexOfByPredicate([ZOrder](const FEntry& Entry) { return Entry.ZOrder > ZOrder; });
	Entries.Insert({Widget, ZOrder}, Index == INDEX_NONE ? Entries.Num() : Index);
}

void FSlateViewport::RemoveViewportWidgetContent(const TSharedRef<SWidget>& Widget)
{
	if (Entries.RemoveAll([&Widget](const FEntry& Entry) { return Entry.Widget == Widget; }) > 0 &&
	    FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().ReleaseFocusWithin(*Widget);
	}
}

void FSlateViewport::RemoveAllViewportWidgets()
{
	while (!Entries.IsEmpty())
	{
		// The copied reference keeps the widget alive while its entry is removed and its focus
		// released.
		RemoveViewportWidgetContent(TSharedRef<SWidget>(Entries.Last().Widget));
	}
}

TArray<FArrangedWidget> FSlateViewport::ArrangeViewportWidgets()
{
	const float Scale = GetSlateScale();
	// Pixels become Slate units here: 1920x1080 at scale 1.5 gives a 1280x720 root.
	const FGeometry Root(FVector2D(Size.X, Size.Y) / Scale, FVector2D::ZeroVector, Scale);
	TArray<FArrangedWidget> Arranged;
	for (const FEntry& Entry : Entries)
	{
		Entry.Widget->SlatePrepass(Scale);
		FArrangedWidget::AddIfVisible(Arranged, Entry.Widget, Root);
	}
	return Arranged;
}

TArray<FArrangedWidget> FSlateViewport::FindPathTo(const SWidget& Target)
{
	const TArray<FArrangedWidget> Arranged = ArrangeViewportWidgets();
	for (int32 Index = Arranged.Num() - 1; Index >= 0; --Index)
	{
		TArray<FArrangedWidget> Path = FWidgetPath::FindPathTo(Arranged[Index], Target);
		if (!Path.IsEmpty())
		{
			return Path;
		}
	}
	return {};
}

void FSlateViewport::TickWidgets(double CurrentTime, float DeltaTime)
{
	for (const FArrangedWidget& Widget : ArrangeViewportWidgets())
	{
		TickTree(Widget, CurrentTime, DeltaTime);
	}
}

int32 FSlateViewport::Paint(FSlateWindowElementList& OutDrawElements, int32 LayerId)
{
	const FSlateRect Bounds(0, 0, Size.X, Size.Y);
	OutDrawElements.PushClip(Bounds);
	int32 MaxLayer = LayerId;
	int32 NextLayer = LayerId;
	for (const FArrangedWidget& Widget : ArrangeViewportWidgets())
	{
		MaxLayer = Widget.Widget->Paint(FPaintArgs(), Widget.Geometry, Bounds, OutDrawElements, NextLayer,
		                                FWidgetStyle(), true);
		// Starts the next widget above everything this one painted: if it returns 3, the next gets
		// 4.
		NextLayer = MaxLayer + 1;
	}
	OutDrawElements.PopClip();
	return MaxLayer;
}
