#pragma once

#include "Array.h"
#include "CoreTypes.h"
#include "UnrealString.h"

// The launcher's own command-line options. A bad value is reported in the log and the option keeps its default,
// except a bad project folder, which sets Error: the program then ends without running.
struct FLaunchOptions
{
	// -project=DIR: the project root, which must be an existing folder; without the option, the default project
	// folder. Any other value sets Error.
	FString ProjectDir;
	// -maxframes=N: quit after N frames; 0 runs until an exit is requested.
	int32 MaxFrames = 0;
	// -fixedstep=S: each frame advances a virtual clock by exactly S seconds (S > 0); 0 runs on the real clock.
	float FixedStep = 0.f;
	// Why the run cannot start, already logged as an error; empty when it can.
	FString Error;
	// The first argument when it is not a switch ("Vegas" or "/Game/Maps/Vegas"): the level to open instead of
	// the configured startup level.
	FString LevelPath;
	// -ExecCmds="cmd1, cmd2": console commands run after the first frame, in order.
	TArray<FString> ExecCmds;
	// -run=Name: the commandlet to run instead of the game ("Name" or "NameCommandlet").
	FString Commandlet;

	static FLaunchOptions Parse(const char* CommandLine);
};
