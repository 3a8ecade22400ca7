#pragma once

#include "JsonObject.h"
#include "JsonReader.h"
#include "JsonWriter.h"

// Reads and writes whole JSON documents.
class FJsonSerializer
{
public:
	// Parses the reader's text as strict JSON into an object. False, with one log line naming the fault and its
	// place, when the text is malformed, nests deeper than MaxDepth or its root is not an object; OutObject is then
	// left as it was. Of repeated field names the last value wins, in the place of the first.
	static bool Deserialize(const TSharedRef<TJsonReader<>>& Reader, TSharedPtr<FJsonObject>& OutObject);

	// Writes Object as one document through Writer; false when Object is null.
	template <typename PrintPolicy>
	static bool Serialize(const TSharedPtr<FJsonObject>& Object, const TSharedRef<TJsonWriter<PrintPolicy>>& Writer)
	{
		if (!Object)
		{
			return false;
		}
		Writer->WriteDocument(*Object);
		return true;
	}

	// Arrays and objects nested deeper than this are refused by the reader, so that hostile text cannot exhaust
	// the stack of code that walks the result.
	static constexpr int32 MaxDepth = 512;
};
