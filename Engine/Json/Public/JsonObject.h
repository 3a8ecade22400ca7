#pragma once

#include "JsonValue.h"

// A JSON object: named fields in the order they were first set. Field names compare without regard to case, so
// setting "Cash" replaces "cash" where it stands (keeping the first spelling). A missing field, or one of another
// type, reads as 0, empty, false, an empty array or an empty object through the Get functions; the TryGet
// functions give false and leave their output unchanged instead.
class FJsonObject
{
public:
	// A field may hold a null pointer, which reads and writes as JSON null.
	TMap<FString, TSharedPtr<FJsonValue>> Values;

	// A null Value stores JSON null.
	void SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value);
	void SetStringField(const FString& FieldName, const FString& Value);
	void SetNumberField(const FString& FieldName, double Value);
	void SetBoolField(const FString& FieldName, bool bValue);
	// A null Value stores JSON null.
	void SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& Value);
	void SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Value);
	void RemoveField(const FString& FieldName);

	bool HasField(const FString& FieldName) const { return Values.Contains(FieldName); }
	template <EJson JsonType>
	bool HasTypedField(const FString& FieldName) const
	{
		const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
		return Field && (Field->IsValid() ? (*Field)->Type : EJson::Null) == JsonType;
	}
	// The field's value, or null when there is no such field.
	TSharedPtr<FJsonValue> GetField(const FString& FieldName) const { return Values.FindRef(FieldName); }

	bool TryGetStringField(const FString& FieldName, FString& OutString) const;
	template <CJsonNumberTarget NumberType>
	bool TryGetNumberField(const FString& FieldName, NumberType& OutNumber) const
	{
		const FJsonValue* Field = FindValue(FieldName);
		return Field && Field->TryGetNumber(OutNumber);
	}
	bool TryGetBoolField(const FString& FieldName, bool& bOutValue) const;
	bool TryGetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const;
	bool TryGetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>*& OutObject) const;

	FString GetStringField(const FString& FieldName) const;
	double GetNumberField(const FString& FieldName) const;
	// Truncated toward zero, and limited to the int32 range.
	int32 GetIntegerField(const FString& FieldName) const;
	bool GetBoolField(const FString& FieldName) const;
	const TArray<TSharedPtr<FJsonValue>>& GetArrayField(const FString& FieldName) const;
	// A new empty object when the field holds none.
	TSharedPtr<FJsonObject> GetObjectField(const FString& FieldName) const;

private:
	// The field's value, or null when the field is missing or holds a null pointer.
	const FJsonValue* FindValue(const FString& FieldName) const;
	// The field's value, or JSON null when FindValue finds none.
	const FJsonValue& FieldOrNull(const FString& FieldName) const;
};
