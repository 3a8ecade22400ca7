/*
 * Keeps one process-wide command line, created on first use and empty until set.
 */
#include "CommandLine.h"

namespace
{
FString& CurrentCommandLine()
{
	static FString CommandLine;
	return CommandLine;
}
} // namespace

void FCommandLine::Set(const FString& CommandLine)
{
	CurrentCommandLine() = CommandLine;
}

const char* FCommandLine::Get()
{
	return *CurrentCommandLine();
}
