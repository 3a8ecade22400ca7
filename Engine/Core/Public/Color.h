#pragma once

#include "CoreTypes.h"

struct FColor;

// A colour of float channels in linear space (not sRGB-encoded).
struct FLinearColor
{
	float R = 0.0f;
	float G = 0.0f;
	float B = 0.0f;
	float A = 1.0f;

	constexpr FLinearColor() = default;
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}

	static const FLinearColor White;
	static const FLinearColor Black;
	static const FLinearColor Transparent;
	static const FLinearColor Red;
	static const FLinearColor Green;
	static const FLinearColor Blue;
	static const FLinearColor Yellow;

	// Bytes holding sRGB-encoded channels, decoded to linear; alpha is linear already.
	static FLinearColor FromSRGBColor(const FColor& Color);
	// This colour's R, G and B read as sRGB-encoded values ("a colour taken as sRGB"), decoded to linear.
	FLinearColor SRGBToLinear() const;
	// Clamped to [0, 1] and rounded to bytes; R, G and B sRGB-encoded when bSRGB.
	FColor ToFColor(bool bSRGB) const;

	constexpr FLinearColor operator+(const FLinearColor& C) const { return {R + C.R, G + C.G, B + C.B, A + C.A}; }
	constexpr FLinearColor operator*(const FLinearColor& C) const { return {R * C.R, G * C.G, B * C.B, A * C.A}; }
	constexpr FLinearColor operator*(float Scale) const { return {R * Scale, G * Scale, B * Scale, A * Scale}; }
	constexpr bool operator==(const FLinearColor& C) const = default;
};

// A colour of 8-bit channels, laid out in memory as B, G, R, A (a 32-bit BGRA pixel).
struct FColor
{
	uint8 B = 0;
	uint8 G = 0;
	uint8 R = 0;
	uint8 A = 255;

	constexpr FColor() = default;
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}

	static const FColor White;
	static const FColor Black;

	constexpr bool operator==(const FColor& C) const = default;
};

inline constexpr FLinearColor FLinearColor::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr FLinearColor FLinearColor::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr FLinearColor FLinearColor::Transparent{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr FLinearColor FLinearColor::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr FLinearColor FLinearColor::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr FLinearColor FLinearColor::Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr FLinearColor FLinearColor::Yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr FColor FColor::White{255, 255, 255, 255};
inline constexpr FColor FColor::Black{0, 0, 0, 255};
