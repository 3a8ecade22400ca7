/*
 * Rebuilds one command line from the argument array, stores it for the whole process, parses the
 * launch options from it and runs the engine loop with them. Options that carry an error end the
 * program before the loop is made.
 */
#include "Launch.h"

#include "CommandLine.h"
#include "EngineLoop.h"
#include "LaunchOptions.h"

namespace
{
// The exit code of a run that could not start because of its options, as command-line tools use it.
constexpr int32 BadOptionsExitCode = 2;

FString QuoteIfSpaced(const FString& Argument)
{
	// An argument that already holds a quote is passed on as it is, since a second pair around it
	// would break its own quoting.
	if (!Argument.Contains(" ") || Argument.Contains("\""))
	{
		return Argument;
	}
	FString Key;
	FString Value;
	if (Argument.StartsWith("-") && Argument.Split("=", &Key, &Value))
	{
		return Key + "=\"" + Value + "\"";
	}
	return "\"" + Argument + "\"";
}
} // namespace

FString BuildCommandLine(int32 ArgC, const char* const* ArgV)
{
	FString CommandLine;
	for (int32 Index = 1; Index < ArgC; ++Index)
	{
		if (Index > 1)
		{
			CommandLine += " ";
		}
		CommandLine += QuoteIfSpaced(ArgV[Index]);
	}
	return CommandLine;
}

int32 LaunchMain(int32 ArgC, const char* const* ArgV)
{
	FCommandLine::Set(BuildCommandLine(ArgC, ArgV));
	FLaunchOptions Options = FLaunchOptions::Parse(FCommandLine::Get());
	if (!Options.Error.IsEmpty())
	{
		return BadOptionsExitCode;
	}
	FEngineLoop EngineLoop(std::move(Options));
	return EngineLoop.Run();
}
