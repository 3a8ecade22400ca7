/*
 * Converts colours between 8-bit sRGB and linear floats. Red, green and blue go through the
 * transfer curve; alpha is only scaled.
 */
#include "Color.h"

#include "UnrealMathUtility.h"

namespace
{
// The sRGB transfer curve, in both directions, on values from 0 to 1.
float DecodeSRGB(float Encoded)
{
	return Encoded <= 0.04045f ? Encoded / 12.92f : FMath::Pow((Encoded + 0.055f) / 1.055f, 2.4f);
}

float EncodeSRGB(float Linear)
{
	return Linear <= 0.0031308f ? Linear * 12.92f : 1.055f * FMath::Pow(Linear, 1.0f / 2.4f) - 0.055f;
}

uint8 ToByte(float Value)
{
	return static_cast<uint8>(FMath::RoundToInt(FMath::Clamp(Value, 0.0f, 1.0f) * 255.0f));
}
} // namespace

FLinearColor FLinearColor::FromSRGBColor(const FColor& Color)
{
	return FLinearColor(DecodeSRGB(Color.R / 255.0f), DecodeSRGB(Color.G / 255.0f), DecodeSRGB(Color.B / 255.0f),
	                    Color.A / 255.0f);
}

FLinearColor FLinearColor::SRGBToLinear() const
{
	return FLinearColor(DecodeSRGB(R), DecodeSRGB(G), DecodeSRGB(B), A);
}

// Without bSRGB the linear values are scaled to bytes as they are.
FColor FLinearColor::ToFColor(bool bSRGB) const
{
	const FLinearColor Encoded = bSRGB ? FLinearColor(EncodeSRGB(R), EncodeSRGB(G), EncodeSRGB(B), A) : *this;
	return FColor(ToByte(Encoded.R), ToByte(Encoded.G), ToByte(Encoded.B), ToByte(Encoded.A));
}
