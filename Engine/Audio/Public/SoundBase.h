#pragma once

#include "Object.h"

// A sound that can be played: how long it lasts and whether it loops. Made by the asset loader; the game holds
// sounds by USoundBase pointers.
class USoundBase : public UObject
{
public:
	~USoundBase() override;

	// Seconds of one pass through the sound, at pitch 1.
	float GetDuration() const { return Duration; }
	// A looping sound plays until it is stopped.
	bool IsLooping() const { return bLooping; }

protected:
	float Duration = 0.0f;
	bool bLooping = false;
};
