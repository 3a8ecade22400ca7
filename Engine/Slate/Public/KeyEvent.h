#pragma once

#include "InputCoreTypes.h"

// A key going down, first pressed or repeating while held.
class FKeyEvent
{
public:
	explicit FKeyEvent(const FKey& InKey, bool bInIsRepeat = false) : Key(InKey), bIsRepeat(bInIsRepeat) {}

	const FKey& GetKey() const { return Key; }
	bool IsRepeat() const { return bIsRepeat; }

private:
	FKey Key;
	bool bIsRepeat;
};
