#pragma once

#include "CoreTypes.h"
#include "UnrealString.h"

// Joins the program's arguments (ArgV[1] on) into one command line, separated by blanks. An argument holding a
// blank is quoted: a "-Key=value" one around its value ("-ExecCmds=\"YorlGoto weapons\""), others as a whole.
FString BuildCommandLine(int32 ArgC, const char* const* ArgV);

// The program: sets the command line from the arguments, reads the launcher's options and runs the engine loop
// to a clean exit. Returns the process exit code: 0 after a clean exit, 2 when the options do not let the run start
// (the reason is logged as an error).
int32 LaunchMain(int32 ArgC, const char* const* ArgV);
