#pragma once

#include "JsonObject.h"

// Numbers read from game data and backend replies, where a missing or mistyped entry counts as 0 and a number
// out of NumberType's range is held at its bound.
namespace YorlJsonNumbers
{
template <CJsonNumberTarget NumberType>
NumberType NumberOf(const TSharedPtr<FJsonValue>& Value)
{
	NumberType Number = 0;
	if (Value)
	{
		Value->TryGetNumber(Number);
	}
	return Number;
}

template <CJsonNumberTarget NumberType>
NumberType NumberField(const FJsonObject& Object, const FString& Key)
{
	return NumberOf<NumberType>(Object.GetField(Key));
}
} // namespace YorlJsonNumbers
