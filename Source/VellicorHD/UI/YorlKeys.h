#pragma once

#include "InputCoreTypes.h"

#include <algorithm>
#include <initializer_list>

// The keys the game's screens share.
namespace YorlKeys
{
inline bool IsAnyOf(const FKey& Key, std::initializer_list<FKey> Keys)
{
	return std::find(Keys.begin(), Keys.end(), Key) != Keys.end();
}

// Enter, E, the space bar or the gamepad's bottom face button: confirms the selection.
inline bool IsConfirm(const FKey& Key)
{
	return IsAnyOf(Key, {EKeys::Enter, EKeys::E, EKeys::SpaceBar, EKeys::Gamepad_FaceButton_Bottom});
}
} // namespace YorlKeys
