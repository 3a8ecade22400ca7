/*
 * Owns the single application object, tracks keyboard focus and routes raw input to widgets or to
 * the game. Keys start at the focused widget and mouse presses at the innermost widget under the
 * pointer; both move outwards until one handles them. What the widgets leave may go on to
 * GameInputHandler, depending on InputMode. Create must run before Get.
 */
#include "SlateApplication.h"

#include "PlatformTime.h"
#include "SimpleFontMeasure.h"
#include "WidgetPath.h"

namespace
{
TUniquePtr<FSlateApplication>& Instance()
{
	static TUniquePtr<FSlateApplication> Application;
	return Application;
}

bool ContainsWidget(const SWidget& Root, const SWidget& Target)
{
	if (&Root == &Target)
	{
		return true;
	}
	TArray<TSharedRef<SWidget>> Children;
	Root.GetChildren(Children);
	// Searches GetChildren, not arranged widgets, so a focused widget inside a collapsed branch is
	// found as well.
	return Children.ContainsByPredicate([&Target](const TSharedRef<SWidget>& Child)
	                                    { return ContainsWidget(*Child, Target); });
}
} // namespace

FSlateApplication::FSlateApplication() : Renderer(MakeShared<FSlateRenderer>(MakeShared<FSimpleFontMeasure>())) {}

void FSlateApplication::Create()
{
	// Calling this again replaces the application; the old one is destroyed once the new one is
	// built.
	Instance().reset(new FSlateApplication());
}

void FSlateApplication::Shutdown()
{
	Instance().reset();
}

bool FSlateApplication::IsInitialized()
{
	return Instance() != nullptr;
}

FSlateApplication& FSlateApplication::Get()
{
	check(IsInitialized());
	return *Instance();
}

double FSlateApplication::GetCurrentTime() const
{
	return FPlatformTime::Seconds();
}

void FSlateApplication::Tick(float DeltaTime)
{
	Viewport.TickWidgets(GetCurrentTime(), DeltaTime);
}

void FSlateApplication::ResetForLevelChange()
{
	Viewport.RemoveAllViewportWidgets();
	SetInputMode(EInputMode::GameOnly);
	SetAllUserFocusToGameViewport();
}

bool FSlateApplication::SetKeyboardFocus(const TSharedPtr<SWidget>& Widget, EFocusCause)
{
	// A null widget passes this test and clears the focus, while a refused widget leaves the focus
	// where it was.
	if (Widget.IsValid() && !Widget->SupportsKeyboardFocus())
	{
		return false;
	}
	FocusedWidget = Widget;
	return true;
}

void FSlateApplication::SetAllUserFocusToGameViewport(EFocusCause)
{
	FocusedWidget.Reset();
}

void FSlateApplication::ReleaseFocusWithin(const SWidget& Root)
{
	const TSharedPtr<SWidget> Focused = FocusedWidget.Pin();
	if (Focused.IsValid() && ContainsWidget(Root, *Focused))
	{
		FocusedWidget.Reset();
	}
}

void FSlateApplication::ProcessInputEvent(const FRawInputEvent& Event)
{
	// Releases go straight to the game in each mode, so a key pressed before a switch to the UI
	// does not stay held there.
	if (InputMode != EInputMode::GameOnly && Event.Event != IE_Released)
	{
		// In UIOnly mode a press stops here even if no widget handled it; otherwise only a handled
		// one does.
		if (RouteToWidgets(Event) || InputMode == EInputMode::UIOnly)
		{
			return;
		}
	}
	GameInputHandler.ExecuteIfBound(Event);
}

bool FSlateApplication::RouteToWidgets(const FRawInputEvent& Event)
{
	switch (Event.Event)
	{
	case IE_Pressed:
		return Event.Key.IsMouseButton() ? ProcessMouseButtonDownEvent(FPointerEvent(Event.Key, Event.ScreenPosition))
		                                 : ProcessKeyDownEvent(FKeyEvent(Event.Key));
	case IE_Repeat:
		return !Event.Key.IsMouseButton() && ProcessKeyDownEvent(FKeyEvent(Event.Key, true));
	default:
		return false;
	}
}

bool FSlateApplication::ProcessKeyDownEvent(const FKeyEvent& KeyEvent)
{
	const TSharedPtr<SWidget> Focused = FocusedWidget.Pin();
	if (!Focused.IsValid())
	{
		return false;
	}
	const TArray<FArrangedWidget> Path = Viewport.FindPathTo(*Focused);
	for (int32 Index = Path.Num() - 1; Index >= 0; --Index)
	{
		if (Path[Index].Widget->OnKeyDown(Path[Index].Geometry, KeyEvent).IsEventHandled())
		{
			return true;
		}
	}
	return false;
}

bool FSlateApplication::ProcessMouseButtonDownEvent(const FPointerEvent& MouseEvent)
{
	const TArray<FArrangedWidget> Roots = Viewport.ArrangeViewportWidgets();
	// Goes from the last root to the first, so where roots overlap the later one gets the press
	// first and an unhandled press falls through to the one before.
	for (int32 RootIndex = Roots.Num() - 1; RootIndex >= 0; --RootIndex)
	{
		const TArray<FArrangedWidget> Path =
		    FWidgetPath::FindPathAt(Roots[RootIndex], MouseEvent.GetScreenSpacePosition());
		for (int32 Index = Path.Num() - 1; Index >= 0; --Index)
		{
			if (Path[Index].Widget->OnMouseButtonDown(Path[Index].Geometry, MouseEvent).IsEventHandled())
			{
				return true;
			}
		}
	}
	return false;
}
