/*
 * Each As function starts from a default and hands it to the matching TryGet function, which
 * overwrites it only when the value's own class overrides that function. Arrays and objects are
 * handed out as pointers into the value, so they must not be used after it is destroyed.
 */
#include "JsonValue.h"

#include "JsonObject.h"

namespace
{
// Gives AsArray something to refer to that outlives the call.
const TArray<TSharedPtr<FJsonValue>> EmptyArray;
} // namespace

FString FJsonValue::AsString() const
{
	FString Result;
	TryGetString(Result);
	return Result;
}

double FJsonValue::AsNumber() const
{
	double Result = 0.0;
	TryGetNumber(Result);
	return Result;
}

bool FJsonValue::AsBool() const
{
	bool bResult = false;
	TryGetBool(bResult);
	return bResult;
}

const TArray<TSharedPtr<FJsonValue>>& FJsonValue::AsArray() const
{
	const TArray<TSharedPtr<FJsonValue>>* Result = &EmptyArray;
	TryGetArray(Result);
	return *Result;
}

TSharedPtr<FJsonObject> FJsonValue::AsObject() const
{
	const TSharedPtr<FJsonObject>* Result = nullptr;
	if (TryGetObject(Result))
	{
		return *Result;
	}
	return MakeShared<FJsonObject>();
}

bool FJsonValueString::TryGetString(FString& OutString) const
{
	OutString = Value;
	return true;
}

bool FJsonValueNumber::TryGetDouble(double& OutNumber) const
{
	OutNumber = Value;
	return true;
}

bool FJsonValueBoolean::TryGetBool(bool& bOutValue) const
{
	bOutValue = bValue;
	return true;
}

bool FJsonValueArray::TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	OutArray = &Value;
	return true;
}

bool FJsonValueObject::TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const
{
	// Failing here makes AsObject return a new object rather than a null pointer.
	if (!Value)
	{
		return false;
	}
	OutObject = &Value;
	return true;
}
