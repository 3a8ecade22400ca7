/*
 * Translates one window event at a time for the input queue. Motion becomes a Mouse2D axis entry;
 * other events go through the key-name lookup and become a press or a release.
 */
#include "WindowInput.h"

#include "InputEventQueue.h"

namespace
{
// The window's key names that differ from the engine's; the rest match without regard to case.
struct FKeyRename
{
	const char* WindowName;
	// Bound by reference, so building the table does not read the key objects, which may be
	// initialised later than it.
	const FKey& Key;
};
const FKeyRename Renames[] = {
    {"Space", EKeys::SpaceBar}, {"Left Shift", EKeys::LeftShift},
    {"Return", EKeys::Enter},   {"1", EKeys::One},
    {"2", EKeys::Two},          {"3", EKeys::Three},
    {"4", EKeys::Four},         {"5", EKeys::Five},
    {"6", EKeys::Six},          {"7", EKeys::Seven},
    {"8", EKeys::Eight},        {"9", EKeys::Nine},
    {"0", EKeys::Zero},
};
} // namespace

FKey FWindowInput::KeyForName(const FString& WindowKeyName)
{
	for (const FKeyRename& Rename : Renames)
	{
		if (WindowKeyName == Rename.WindowName)
		{
			return Rename.Key;
		}
	}
	return FKey(*WindowKeyName);
}

void FWindowInput::Forward(const FWindowEvent& Event, FInputEventQueue& Queue)
{
	if (Event.Kind == FWindowEvent::EKind::MouseMotion)
	{
		// A delta of (3, -5) is queued as (3, 5).
		Queue.AddAxis(EKeys::Mouse2D, FVector2D(Event.MouseDelta.X, -Event.MouseDelta.Y));
		return;
	}
	const FKey Key = KeyForName(Event.KeyName);
	if (!Key.IsValid())
	{
		return;
	}
	Event.bPressed ? Queue.PressKey(Key) : Queue.ReleaseKey(Key);
}
