/*
 * Sends log lines to the installed sink, or to stderr when there is none. One mutex covers both
 * writing and swapping, so once SetSink returns, no call to the previous sink is still running.
 */
#include "Logging.h"

#include <cstdio>
#include <mutex>

namespace
{
std::mutex SinkMutex;
FLog::FSink& CurrentSink()
{
	static FLog::FSink Sink;
	return Sink;
}
} // namespace

void FLog::Write(const FLogCategory& Category, ELogVerbosity Verbosity, const FString& Text)
{
	std::lock_guard Lock(SinkMutex);
	if (CurrentSink())
	{
		// The mutex is held during this call and is not recursive, so a sink must not log.
		CurrentSink()(Category, Verbosity, Text);
		return;
	}
	std::fprintf(stderr, "%s: %s: %s\n", Category.Name, VerbosityName(Verbosity), *Text);
}

FLog::FSink FLog::SetSink(FSink Sink)
{
	std::lock_guard Lock(SinkMutex);
	FSink Previous = std::move(CurrentSink());
	CurrentSink() = std::move(Sink);
	return Previous;
}

const char* FLog::VerbosityName(ELogVerbosity Verbosity)
{
	switch (Verbosity)
	{
	case ELogVerbosity::Error:
		return "Error";
	case ELogVerbosity::Warning:
		return "Warning";
	case ELogVerbosity::Display:
		return "Display";
	case ELogVerbosity::Log:
		return "Log";
	default:
		return "Verbose";
	}
}
