/*
 * Converts JSON values to property types, one overload for each type. Vectors, rotators and
 * colours share ReadNumbers, which checks the array's length and elements before the result is
 * built.
 */
#include "PropertyValue.h"

namespace
{
// Reads an array of Min to Max numbers into Out; false for any other shape.
bool ReadNumbers(const FJsonValue& Json, int32 Min, int32 Max, TArray<double>& Out)
{
	const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
	// The length is checked first, so callers can index up to Min without a further test.
	if (!Json.TryGetArray(Elements) || Elements->Num() < Min || Elements->Num() > Max)
	{
		return false;
	}
	for (const TSharedPtr<FJsonValue>& Element : *Elements)
	{
		double Number = 0.0;
		if (!Element || !Element->TryGetNumber(Number))
		{
			return false;
		}
		// Appends, so callers pass an empty array. If the third element is not a number, Out
		// already holds the first two; callers drop it on failure.
		Out.Add(Number);
	}
	return true;
}
} // namespace

bool ReadPropertyValue(const FJsonValue& Json, bool& Out)
{
	return Json.TryGetBool(Out);
}

bool ReadPropertyValue(const FJsonValue& Json, int32& Out)
{
	return Json.TryGetNumber(Out);
}

bool ReadPropertyValue(const FJsonValue& Json, float& Out)
{
	return Json.TryGetNumber(Out);
}

bool ReadPropertyValue(const FJsonValue& Json, double& Out)
{
	return Json.TryGetNumber(Out);
}

bool ReadPropertyValue(const FJsonValue& Json, FString& Out)
{
	return Json.TryGetString(Out);
}

bool ReadPropertyValue(const FJsonValue& Json, FName& Out)
{
	// Read into a local first, so Out keeps its old value when the JSON is not text.
	FString Text;
	if (!Json.TryGetString(Text))
	{
		return false;
	}
	Out = FName(Text);
	return true;
}

bool ReadPropertyValue(const FJsonValue& Json, FVector& Out)
{
	TArray<double> Numbers;
	if (!ReadNumbers(Json, 3, 3, Numbers))
	{
		return false;
	}
	Out = FVector(Numbers[0], Numbers[1], Numbers[2]);
	return true;
}

bool ReadPropertyValue(const FJsonValue& Json, FRotator& Out)
{
	TArray<double> Numbers;
	if (!ReadNumbers(Json, 3, 3, Numbers))
	{
		return false;
	}
	// The numbers go in the order of the FRotator constructor's parameters.
	Out = FRotator(Numbers[0], Numbers[1], Numbers[2]);
	return true;
}

bool ReadPropertyValue(const FJsonValue& Json, FLinearColor& Out)
{
	TArray<double> Numbers;
	if (!ReadNumbers(Json, 3, 4, Numbers))
	{
		return false;
	}
	// Alpha is optional: [1, 0, 0] reads as opaque red, while a fourth number replaces the 1.
	const float Alpha = Numbers.Num() == 4 ? static_cast<float>(Numbers[3]) : 1.f;
	Out = FLinearColor(static_cast<float>(Numbers[0]), static_cast<float>(Numbers[1]), static_cast<float>(Numbers[2]),
	                   Alpha);
	return true;
}
