#pragma once

// How a mapping context is made active.
struct FModifyContextOptions
{
	// Keys held down when the context is added do nothing through it until they are released, so the press
	// that brought the context in (the key that enters a car) does not also act on it.
	bool bIgnoreAllPressedKeysUntilRelease = true;
};
