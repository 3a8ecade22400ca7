#pragma once

#include "Vector.h"

// An orientation in degrees: Yaw turns about Z (from X towards Y), Pitch about Y (positive tilts X up),
// Roll about X (positive turns Z towards Y). Rotating applies roll, then pitch, then yaw.
struct FRotator
{
	double Pitch = 0.0;
	double Yaw = 0.0;
	double Roll = 0.0;

	constexpr FRotator() = default;
	constexpr FRotator(double InPitch, double InYaw, double InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}

	static const FRotator ZeroRotator;

	constexpr FRotator operator+(const FRotator& R) const { return {Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll}; }
	constexpr FRotator operator-(const FRotator& R) const { return {Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll}; }
	constexpr FRotator operator*(double Scale) const { return {Pitch * Scale, Yaw * Scale, Roll * Scale}; }
	FRotator& operator+=(const FRotator& R) { return *this = *this + R; }
	// Exact comparison.
	constexpr bool operator==(const FRotator& R) const = default;
	// Equal up to Tolerance degrees per axis, whole turns apart counting as equal.
	bool Equals(const FRotator& R, double Tolerance = KINDA_SMALL_NUMBER) const;
	bool IsNearlyZero(double Tolerance = KINDA_SMALL_NUMBER) const { return Equals(ZeroRotator, Tolerance); }

	// The unit vector this orientation points X along.
	FVector Vector() const { return RotateVector(FVector::ForwardVector); }
	FVector RotateVector(const FVector& V) const;
	// The inverse of RotateVector.
	FVector UnrotateVector(const FVector& V) const;

	// Every axis in (-180, 180].
	FRotator GetNormalized() const;
	void Normalize() { *this = GetNormalized(); }
	// An angle in degrees brought into (-180, 180].
	static double NormalizeAxis(double Angle);
	// An angle in degrees brought into [0, 360).
	static double ClampAxis(double Angle);
};

inline constexpr FRotator FRotator::ZeroRotator{0.0, 0.0, 0.0};
