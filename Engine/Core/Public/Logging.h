#pragma once

#include "Function.h"
#include "UnrealString.h"

enum class ELogVerbosity
{
	Error,
	Warning,
	Display,
	Log,
	Verbose,
};

struct FLogCategory
{
	const char* Name;
};

// The engine's log. Lines go to standard error as "Category: Verbosity: text"; tests may capture them instead.
class FLog
{
public:
	using FSink = TFunction<void(const FLogCategory&, ELogVerbosity, const FString&)>;

	static void Write(const FLogCategory& Category, ELogVerbosity Verbosity, const FString& Text);
	// Replaces where lines go; an empty sink restores standard error. Returns the previous sink.
	static FSink SetSink(FSink Sink);
	static const char* VerbosityName(ELogVerbosity Verbosity);
};

#define DEFINE_LOG_CATEGORY_STATIC(CategoryName) static const FLogCategory CategoryName{#CategoryName};
#define UE_LOG(Category, Verbosity, Format, ...)                                                                       \
	FLog::Write(Category, ELogVerbosity::Verbosity, FString::Printf(Format __VA_OPT__(, ) __VA_ARGS__))
