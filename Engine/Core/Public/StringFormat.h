#pragma once

#include <type_traits>

// One argument of FString::Printf, captured by kind so the formatter can check it against its conversion.
struct FFormatArg
{
	enum class EKind
	{
		Signed,
		Unsigned,
		Floating,
		Text,
	};

	EKind Kind;
	int64 Signed = 0;
	uint64 Unsigned = 0;
	double Floating = 0.0;
	const char* Text = "";

	template <typename T>
	static constexpr uint64 BitsOf()
	{
		if constexpr (sizeof(T) < sizeof(uint64))
		{
			return (uint64{1} << (8 * sizeof(T))) - 1;
		}
		return ~uint64{0};
	}

	// Unsigned holds the argument's own bits, so that %x and %u of a negative int32 print 32 bits, as printf does.
	template <typename T>
	FFormatArg(T Value) requires std::is_integral_v<T> : Kind(std::is_signed_v<T> ? EKind::Signed : EKind::Unsigned),
	                                                     Signed(static_cast<int64>(Value)),
	                                                     Unsigned(static_cast<uint64>(Value) & BitsOf<T>())
	{
	}
	template <typename T>
	FFormatArg(T Value) requires std::is_enum_v<T> : FFormatArg(static_cast<std::underlying_type_t<T>>(Value))
	{
	}
	template <typename T>
	FFormatArg(T Value) requires std::is_floating_point_v<T> : Kind(EKind::Floating),
	                                                           Floating(static_cast<double>(Value))
	{
	}
	FFormatArg(const char* Value) : Kind(EKind::Text), Text(Value ? Value : "") {}
	FFormatArg(const FString& Value) : Kind(EKind::Text), Text(*Value) {}
};

// printf-style formatting: flags, width, precision and the conversions d i u x X c f e g s %.
// A conversion without an argument, or with one of the wrong kind, is converted from what is given.
FString FormatString(const char* Format, const FFormatArg* Args, int32 ArgCount);

template <typename... ArgTypes>
FString FString::Printf(const char* Format, const ArgTypes&... Args)
{
	if constexpr (sizeof...(ArgTypes) == 0)
	{
		return FormatString(Format, nullptr, 0);
	}
	else
	{
		const FFormatArg Captured[] = {FFormatArg(Args)...};
		return FormatString(Format, Captured, static_cast<int32>(sizeof...(ArgTypes)));
	}
}
