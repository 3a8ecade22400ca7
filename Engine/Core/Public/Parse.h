#pragma once

#include "CoreTypes.h"
#include "UnrealString.h"

// Reads switches and values from a command line. Any text is accepted: a null, empty or garbled stream
// simply holds nothing.
class FParse
{
public:
	// True when Stream holds the token "-Param", ignoring case. Tokens are separated by blanks; a quoted part
	// belongs to its token, so "-selftestx" and "-ExecCmds="-selftest"" do not hold the switch "selftest".
	static bool Param(const char* Stream, const char* Param);

	// Finds Match (e.g. "trailer=") ignoring case, where it starts a word (not preceded by a letter, digit or
	// '_'). A value in double quotes runs to the closing quote (or the end) and loses the quotes; otherwise
	// it runs to the first blank or comma. An empty value counts as found. Out is untouched when not found.
	static bool Value(const char* Stream, const char* Match, FString& Out);
	// As above, then the whole value must be a decimal integer; one out of range saturates at the int32 limits.
	static bool Value(const char* Stream, const char* Match, int32& Out);
	// As above, then the whole value must be a finite number within the type's range.
	static bool Value(const char* Stream, const char* Match, float& Out);
	static bool Value(const char* Stream, const char* Match, double& Out);
};
