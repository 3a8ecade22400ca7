#pragma once

#include "CoreTypes.h"
#include "NameTypes.h"
#include "TypeHash.h"
#include "UnrealString.h"

// Every key the game names, by its canonical spelling. Digital keys and buttons come first, then the axes.
// clang-format off
#define YORL_EKEYS_LIST(Key) \
	Key(W) Key(A) Key(S) Key(D) Key(E) Key(V) Key(Q) Key(R) Key(G) Key(C) Key(F) Key(P) Key(M) Key(Y) \
	Key(U) Key(I) Key(O) Key(J) Key(K) Key(L) Key(N) Key(B) \
	Key(One) Key(Two) Key(Three) Key(Four) Key(Five) Key(Six) Key(Seven) Key(Eight) Key(Nine) Key(Zero) \
	Key(SpaceBar) Key(LeftShift) Key(Tab) Key(Escape) Key(Enter) Key(BackSpace) Key(Delete) \
	Key(Up) Key(Down) Key(Left) Key(Right) \
	Key(LeftMouseButton) Key(RightMouseButton) \
	Key(Gamepad_FaceButton_Bottom) Key(Gamepad_FaceButton_Top) Key(Gamepad_FaceButton_Right) \
	Key(Gamepad_LeftShoulder) Key(Gamepad_RightShoulder) Key(Gamepad_LeftTrigger) Key(Gamepad_RightTrigger) \
	Key(Gamepad_LeftThumbstick) Key(Gamepad_RightThumbstick) \
	Key(Gamepad_DPad_Up) Key(Gamepad_DPad_Down) Key(Gamepad_DPad_Right) \
	Key(MouseWheelAxis) Key(Mouse2D) Key(Gamepad_Left2D) Key(Gamepad_Right2D) Key(Gamepad_RightTriggerAxis)
// clang-format on

// A key, button or axis of the keyboard, the mouse or a gamepad. Keys are named case-insensitively: FKey("spacebar")
// is EKeys::SpaceBar, and ToString gives the canonical spelling "SpaceBar". A name that is not a known key makes the
// invalid key, which equals the default-made one. Comparing, copying and hashing keys costs an integer.
class FKey
{
public:
	FKey() = default;
	explicit FKey(const char* Name);
	explicit FKey(const FName& Name);

	bool IsValid() const { return Index != 0; }
	bool IsMouseButton() const;
	// The canonical name; "None" for the invalid key.
	FString ToString() const;
	FName GetFName() const { return FName(ToString()); }

	bool operator==(const FKey& Other) const { return Index == Other.Index; }
	bool operator!=(const FKey& Other) const { return Index != Other.Index; }
	friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.Index); }

private:
	// Position in the key table; 0 is the invalid key.
	int32 Index = 0;
};

// The known keys. Their names are the member names.
struct EKeys
{
#define YORL_DECLARE_KEY(Name) static inline const FKey Name{#Name};
	YORL_EKEYS_LIST(YORL_DECLARE_KEY)
#undef YORL_DECLARE_KEY
	static inline const FKey Invalid{};
};
