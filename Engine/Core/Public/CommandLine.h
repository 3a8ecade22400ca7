#pragma once

#include "UnrealString.h"

// The program's command line as one string, as the launcher received it (tests set their own).
class FCommandLine
{
public:
	static void Set(const FString& CommandLine);
	// Never null; empty until set.
	static const char* Get();
};
