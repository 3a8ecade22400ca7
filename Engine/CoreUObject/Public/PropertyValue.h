#pragma once

#include "Color.h"
#include "JsonValue.h"
#include "NameTypes.h"
#include "Rotator.h"
#include "Vector.h"

// Reading an editable property's value from its JSON form. Each reader returns false when the JSON value is not
// of the expected shape; Out may then hold part of a value, which the caller discards. A value type of another
// module adds its own ReadPropertyValue overload beside the type, where argument-dependent lookup finds it.

bool ReadPropertyValue(const FJsonValue& Json, bool& Out);
// A number; an integer property takes it truncated toward zero.
bool ReadPropertyValue(const FJsonValue& Json, int32& Out);
bool ReadPropertyValue(const FJsonValue& Json, float& Out);
bool ReadPropertyValue(const FJsonValue& Json, double& Out);
bool ReadPropertyValue(const FJsonValue& Json, FString& Out);
bool ReadPropertyValue(const FJsonValue& Json, FName& Out);
// [x, y, z]
bool ReadPropertyValue(const FJsonValue& Json, FVector& Out);
// [pitch, yaw, roll] in degrees
bool ReadPropertyValue(const FJsonValue& Json, FRotator& Out);
// [r, g, b] or [r, g, b, a], linear
bool ReadPropertyValue(const FJsonValue& Json, FLinearColor& Out);

// An array of values; a JSON null element keeps the element's default (an empty path, a zero).
template <typename ElementType>
bool ReadPropertyValue(const FJsonValue& Json, TArray<ElementType>& Out)
{
	const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
	if (!Json.TryGetArray(Elements))
	{
		return false;
	}
	Out.Reset();
	for (const TSharedPtr<FJsonValue>& Element : *Elements)
	{
		ElementType Value{};
		if (Element && Element->Type != EJson::Null && !ReadPropertyValue(*Element, Value))
		{
			return false;
		}
		Out.Add(std::move(Value));
	}
	return true;
}
