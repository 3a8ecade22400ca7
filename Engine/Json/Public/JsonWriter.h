#pragma once

#include "CoreMinimal.h"
#include "JsonPrintPolicy.h"

class FJsonObject;

// Appends Object as JSON text to Out: fields in their order, whole numbers below 2^53 in magnitude without a
// fraction, other finite numbers in their shortest form that reads back the same, NaN and infinities as null,
// text as UTF-8 with quotes, backslashes and control characters escaped.
void AppendJsonText(const FJsonObject& Object, bool bPretty, FString& Out);

// Writes JSON documents to the end of a string (see FJsonSerializer::Serialize), laid out by PrintPolicy.
template <typename PrintPolicy = TCondensedJsonPrintPolicy>
class TJsonWriter
{
public:
	explicit TJsonWriter(FString* InOut) : Out(InOut) { check(Out != nullptr); }

	void WriteDocument(const FJsonObject& Object) { AppendJsonText(Object, PrintPolicy::bPretty, *Out); }

private:
	FString* Out;
};

template <typename PrintPolicy = TCondensedJsonPrintPolicy>
class TJsonWriterFactory
{
public:
	static TSharedRef<TJsonWriter<PrintPolicy>> Create(FString* Out)
	{
		return MakeShared<TJsonWriter<PrintPolicy>>(Out);
	}
};
