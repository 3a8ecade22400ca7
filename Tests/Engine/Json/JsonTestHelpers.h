#pragma once

#include "JsonSerializer.h"
#include "Logging.h"

#include <gtest/gtest.h>

// Collects the engine log lines written while it lives, instead of sending them to standard error.
class FCapturedLog
{
public:
	FCapturedLog()
	    : Previous(FLog::SetSink(
	          [this](const FLogCategory& Category, ELogVerbosity Verbosity, const FString& Text)
	          { Lines.Add(FString(Category.Name) + ": " + FLog::VerbosityName(Verbosity) + ": " + Text); }))
	{
	}
	~FCapturedLog() { FLog::SetSink(std::move(Previous)); }

	TArray<FString> Lines;

private:
	FLog::FSink Previous;
};

inline bool ReadJson(const FString& Text, TSharedPtr<FJsonObject>& OutObject)
{
	return FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), OutObject);
}

// The object read from Text, which must be valid; an empty object (and a failed test) when it is not.
inline TSharedPtr<FJsonObject> ReadValidJson(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	if (!ReadJson(Text, Object))
	{
		ADD_FAILURE() << "not valid JSON: " << *Text;
		return MakeShared<FJsonObject>();
	}
	return Object;
}

template <typename PrintPolicy = TCondensedJsonPrintPolicy>
FString WriteJson(const TSharedPtr<FJsonObject>& Object)
{
	FString Out;
	FJsonSerializer::Serialize(Object, TJsonWriterFactory<PrintPolicy>::Create(&Out));
	return Out;
}
