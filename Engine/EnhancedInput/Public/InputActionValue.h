#pragma once

#include "CoreTypes.h"
#include "Vector.h"
#include "Vector2D.h"

#include <type_traits>

// What an action's value holds: a digital state, one axis or two.
enum class EInputActionValueType : uint8
{
	Boolean,
	Axis1D,
	Axis2D,
};

// The value an action hands its handlers, already cut to the action's dimension (a Boolean is 0 or 1 in X).
// Get<bool> is whether it is non-zero, Get<float> its X, Get<FVector2D> its X and Y.
class FInputActionValue
{
public:
	FInputActionValue() = default;
	FInputActionValue(EInputActionValueType InValueType, const FVector& RawValue);

	template <typename T>
	T Get() const
	{
		if constexpr (std::is_same_v<T, bool>)
		{
			return IsNonZero();
		}
		else if constexpr (std::is_same_v<T, float>)
		{
			return static_cast<float>(Value.X);
		}
		else
		{
			static_assert(std::is_same_v<T, FVector2D>, "an action value is read as bool, float or FVector2D");
			return FVector2D(Value.X, Value.Y);
		}
	}

	bool IsNonZero() const { return !Value.IsZero(); }
	EInputActionValueType GetValueType() const { return ValueType; }
	const FVector& GetRaw() const { return Value; }

private:
	EInputActionValueType ValueType = EInputActionValueType::Boolean;
	FVector Value = FVector::ZeroVector;
};
