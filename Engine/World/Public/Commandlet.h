#pragma once

#include "Object.h"
#include "ObjectMacros.h"
#include "UnrealString.h"

// A program run instead of the game: `VellicorHD -run=Name` makes the registered subclass "NameCommandlet", runs
// Main with the rest of the command line and exits with Main's result. No world is opened and no game instance
// starts.
class UCommandlet : public UObject
{
public:
	virtual int32 Main(const FString& Params);
};
