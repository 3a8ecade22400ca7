#pragma once

#include "CoreMinimal.h"
#include "JsonTypes.h"

#include <concepts>

class FJsonObject;

// A C++ number type a JSON number can be read into.
template <typename NumberType>
concept CJsonNumberTarget = std::floating_point<NumberType> ||
    (std::integral<NumberType> && !std::same_as<NumberType, bool>);

// One JSON value. The TryGet functions give false and leave their output unchanged when the value is of another
// type; the As functions give a default (empty, 0, false, an empty array or object) instead.
class FJsonValue
{
public:
	virtual ~FJsonValue() = default;

	const EJson Type;

	virtual bool TryGetString(FString&) const { return false; }
	// A number converted as FMath::SaturatingCast does: whole types truncate toward zero, values beyond the
	// type's range read as its nearest bound, and not-a-number (which only code can store) reads as 0.
	template <CJsonNumberTarget NumberType>
	bool TryGetNumber(NumberType& OutNumber) const
	{
		double Number = 0.0;
		if (!TryGetDouble(Number))
		{
			return false;
		}
		OutNumber = FMath::SaturatingCast<NumberType>(Number);
		return true;
	}
	virtual bool TryGetBool(bool&) const { return false; }
	virtual bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*&) const { return false; }
	// False also for an object value that holds no object.
	virtual bool TryGetObject(const TSharedPtr<FJsonObject>*&) const { return false; }

	FString AsString() const;
	double AsNumber() const;
	bool AsBool() const;
	const TArray<TSharedPtr<FJsonValue>>& AsArray() const;
	// A new empty object when the value holds none.
	TSharedPtr<FJsonObject> AsObject() const;

protected:
	explicit FJsonValue(EJson InType) : Type(InType) {}

	virtual bool TryGetDouble(double&) const { return false; }
};

class FJsonValueNull final : public FJsonValue
{
public:
	FJsonValueNull() : FJsonValue(EJson::Null) {}
};

class FJsonValueString final : public FJsonValue
{
public:
	explicit FJsonValueString(FString InValue) : FJsonValue(EJson::String), Value(std::move(InValue)) {}

	bool TryGetString(FString& OutString) const override;
	const FString& GetValue() const { return Value; }

private:
	FString Value;
};

// A number, held as a double.
class FJsonValueNumber final : public FJsonValue
{
public:
	explicit FJsonValueNumber(double InValue) : FJsonValue(EJson::Number), Value(InValue) {}

	double GetValue() const { return Value; }

protected:
	bool TryGetDouble(double& OutNumber) const override;

private:
	double Value;
};

class FJsonValueBoolean final : public FJsonValue
{
public:
	explicit FJsonValueBoolean(bool bInValue) : FJsonValue(EJson::Boolean), bValue(bInValue) {}

	bool TryGetBool(bool& bOutValue) const override;
	bool GetValue() const { return bValue; }

private:
	bool bValue;
};

class FJsonValueArray final : public FJsonValue
{
public:
	explicit FJsonValueArray(TArray<TSharedPtr<FJsonValue>> InValue)
	    : FJsonValue(EJson::Array), Value(std::move(InValue))
	{
	}

	bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const override;
	const TArray<TSharedPtr<FJsonValue>>& GetValue() const { return Value; }

private:
	TArray<TSharedPtr<FJsonValue>> Value;
};

class FJsonValueObject final : public FJsonValue
{
public:
	explicit FJsonValueObject(TSharedPtr<FJsonObject> InValue) : FJsonValue(EJson::Object), Value(std::move(InValue)) {}

	bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const override;
	// May be null when the value was made without an object.
	const TSharedPtr<FJsonObject>& GetValue() const { return Value; }

private:
	TSharedPtr<FJsonObject> Value;
};
