#include "UnrealMathUtility.h"

#include "Rotator.h"
#include "Vector.h"
#include "Vector2D.h"

#include <array>
#include <cstdlib>

namespace
{
// A fixed shuffle of 0..255 (Fisher-Yates driven by a 32-bit linear congruential generator), so the noise
// needs no table typed in by hand and never changes between runs.
constexpr std::array<uint8, 256> MakePermutation()
{
	std::array<uint8, 256> Table{};
	for (int32 Index = 0; Index < 256; ++Index)
	{
		Table[static_cast<size_t>(Index)] = static_cast<uint8>(Index);
	}
	uint32 State = 0x2545F491u;
	for (int32 Index = 255; Index > 0; --Index)
	{
		State = State * 1664525u + 1013904223u;
		const auto Other = static_cast<size_t>((State >> 8) % static_cast<uint32>(Index + 1));
		const uint8 Swapped = Table[static_cast<size_t>(Index)];
		Table[static_cast<size_t>(Index)] = Table[Other];
		Table[Other] = Swapped;
	}
	return Table;
}

constexpr std::array<uint8, 256> Permutation = MakePermutation();

uint8 HashCorner(int32 X, int32 Y)
{
	return Permutation[(Permutation[static_cast<size_t>(X & 255)] + static_cast<uint32>(Y & 255)) & 255];
}

// The lattice row or column of a whole-number coordinate, wrapped to the permutation's 256 entries.
int32 LatticeIndex(double Cell)
{
	return static_cast<int32>(std::fmod(Cell, 256.0) + 256.0) & 255;
}

// The dot product of one of eight gradients (the diagonals and the axes) with the offset (X, Y).
double Gradient(uint8 Hash, double X, double Y)
{
	switch (Hash & 7)
	{
	case 0:
		return X + Y;
	case 1:
		return -X + Y;
	case 2:
		return X - Y;
	case 3:
		return -X - Y;
	case 4:
		return X;
	case 5:
		return -X;
	case 6:
		return Y;
	default:
		return -Y;
	}
}

// 6t⁵ - 15t⁴ + 10t³: flat at both ends, so the noise has no creases at cell borders.
double Fade(double T)
{
	return T * T * T * (T * (T * 6.0 - 15.0) + 10.0);
}
} // namespace

float FMath::SmoothStep(float A, float B, float X)
{
	if (X < A)
	{
		return 0.0f;
	}
	if (X >= B)
	{
		return 1.0f;
	}
	const float T = (X - A) / (B - A);
	return T * T * (3.0f - 2.0f * T);
}

float FMath::FInterpTo(float Current, float Target, float DeltaTime, float Speed)
{
	const float Distance = Target - Current;
	if (Square(Distance) < SMALL_NUMBER)
	{
		return Target;
	}
	return Current + Clamp(Speed * DeltaTime, 0.0f, 1.0f) * Distance;
}

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float Speed)
{
	const FVector Distance = Target - Current;
	if (Distance.SizeSquared() < SMALL_NUMBER)
	{
		return Target;
	}
	return Current + Distance * Clamp(Speed * DeltaTime, 0.0f, 1.0f);
}

FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float Speed)
{
	const FRotator Distance = (Target - Current).GetNormalized();
	if (Square(Distance.Pitch) + Square(Distance.Yaw) + Square(Distance.Roll) < SMALL_NUMBER)
	{
		return Target;
	}
	return (Current + Distance * Clamp(Speed * DeltaTime, 0.0f, 1.0f)).GetNormalized();
}

float FMath::FRand()
{
	return static_cast<float>(std::rand() & 0xFFFFFF) / 16777215.0f;
}

int32 FMath::RandRange(int32 Min, int32 Max)
{
	if (Max <= Min)
	{
		return Min;
	}
	const int64 Span = static_cast<int64>(Max) - Min;
	const float Scaled = FRand() * static_cast<float>(Span + 1);
	return static_cast<int32>(Min + FMath::Min<int64>(static_cast<int64>(Scaled), Span));
}

float FMath::FRandRange(float Min, float Max)
{
	return Min + FRand() * (Max - Min);
}

float FMath::PerlinNoise2D(const FVector2D& Location)
{
	if (!std::isfinite(Location.X) || !std::isfinite(Location.Y))
	{
		return 0.0f;
	}
	const double CellX = std::floor(Location.X);
	const double CellY = std::floor(Location.Y);
	const int32 X0 = LatticeIndex(CellX);
	const int32 Y0 = LatticeIndex(CellY);
	const double Dx = Location.X - CellX;
	const double Dy = Location.Y - CellY;
	const double U = Fade(Dx);
	const double V = Fade(Dy);
	const double Bottom = Lerp(Gradient(HashCorner(X0, Y0), Dx, Dy), Gradient(HashCorner(X0 + 1, Y0), Dx - 1, Dy), U);
	const double Top =
	    Lerp(Gradient(HashCorner(X0, Y0 + 1), Dx, Dy - 1), Gradient(HashCorner(X0 + 1, Y0 + 1), Dx - 1, Dy - 1), U);
	return static_cast<float>(Lerp(Bottom, Top, V));
}
