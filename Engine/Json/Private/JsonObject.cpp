#include "JsonObject.h"

void FJsonObject::SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value)
{
	if (Value)
	{
		Values.Add(FieldName, Value);
	}
	else
	{
		// A null pointer is stored as an explicit JSON null, so the field is present and FindValue
		// need not tell an empty pointer from a missing field.
		Values.Add(FieldName, MakeShared<FJsonValueNull>());
	}
}

void FJsonObject::SetStringField(const FString& FieldName, const FString& Value)
{
	Values.Add(FieldName, MakeShared<FJsonValueString>(Value));
}

void FJsonObject::SetNumberField(const FString& FieldName, double Value)
{
	Values.Add(FieldName, MakeShared<FJsonValueNumber>(Value));
}

void FJsonObject::SetBoolField(const FString& FieldName, bool bValue)
{
	Values.Add(FieldName, MakeShared<FJsonValueBoolean>(bValue));
}

void FJsonObject::SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& Value)
{
	if (Value)
	{
		Values.Add(FieldName, MakeShared<FJsonValueObject>(Value));
	}
	else
	{
		// Goes through SetField so that a null object becomes a JSON null, not an object value
		// holding a null pointer.
		SetField(FieldName, nullptr);
	}
}

void FJsonObject::SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Value)
{
	Values.Add(FieldName, MakeShared<FJsonValueArray>(Value));
}

void FJsonObject::RemoveField(const FString& FieldName)
{
	Values.Remove(FieldName);
}

bool FJsonObject::TryGetStringField(const FString& FieldName, FString& OutString) const
{
	// When the field is missing, the conversion is not called and OutString keeps what it held.
	const FJsonValue* Field = FindValue(FieldName);
	return Field && Field->TryGetString(OutString);
}

bool FJsonObject::TryGetBoolField(const FString& FieldName, bool& bOutValue) const
{
	const FJsonValue* Field = FindValue(FieldName);
	return Field && Field->TryGetBool(bOutValue);
}

bool FJsonObject::TryGetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	const FJsonValue* Field = FindValue(FieldName);
	return Field && Field->TryGetArray(OutArray);
}

bool FJsonObject::TryGetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>*& OutObject) const
{
	const FJsonValue* Field = FindValue(FieldName);
	return Field && Field->TryGetObject(OutObject);
}

FString FJsonObject::GetStringField(const FString& FieldName) const
{
	return FieldOrNull(FieldName).AsString();
}

double FJsonObject::GetNumberField(const FString& FieldName) const
{
	return FieldOrNull(FieldName).AsNumber();
}

int32 FJsonObject::GetIntegerField(const FString& FieldName) const
{
	// The success flag is ignored, so the starting 0 is the answer when no number is written.
	int32 Result = 0;
	TryGetNumberField(FieldName, Result);
	return Result;
}

bool FJsonObject::GetBoolField(const FString& FieldName) const
{
	return FieldOrNull(FieldName).AsBool();
}

const TArray<TSharedPtr<FJsonValue>>& FJsonObject::GetArrayField(const FString& FieldName) const
{
	return FieldOrNull(FieldName).AsArray();
}

TSharedPtr<FJsonObject> FJsonObject::GetObjectField(const FString& FieldName) const
{
	return FieldOrNull(FieldName).AsObject();
}

const FJsonValue* FJsonObject::FindValue(const FString& FieldName) const
{
	// Find gives a pointer to the stored shared pointer, or null. The raw pointer returned owns
	// nothing and relies on the field staying in place.
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	return Field ? Field->Get() : nullptr;
}

const FJsonValue& FJsonObject::FieldOrNull(const FString& FieldName) const
{
	// Static, because the function returns a reference that must outlive the call; one constant
	// null serves every missing field of every object.
	static const FJsonValueNull Null;
	const FJsonValue* Field = FindValue(FieldName);
	return Field ? *Field : Null;
}
