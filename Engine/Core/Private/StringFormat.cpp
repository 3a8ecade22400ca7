/*
 * Builds printf-style text from an array of typed arguments. FormatString copies plain characters,
 * hands each '%' to ReadConversion, and passes the parsed conversion with the next argument to
 * AppendArgument. That picks the C type from the conversion letter, converts the argument to it
 * and rebuilds a matching directive for snprintf, so a mismatch such as %d with a double still
 * reads a value of the right type.
 */
#include "UnrealString.h"

#include "UnrealMathUtility.h"

#include <cstdio>
#include <string>

namespace
{
struct FConversion
{
	// Holds the '%', flags, width and precision without the type letter: "%-5.2lf" gives "%-5.2"
	// here and 'f' in Type.
	std::string Directive;
	char Type = 0;
};

// Reads one conversion after '%' into a spec without length modifiers; returns the position after it.
size_t ReadConversion(const char* Format, size_t Position, FConversion& Out)
{
	Out.Directive.assign(1, '%');
	while (Format[Position] && std::string_view("-+ #0").find(Format[Position]) != std::string_view::npos)
	{
		Out.Directive += Format[Position++];
	}
	while (Format[Position] >= '0' && Format[Position] <= '9')
	{
		Out.Directive += Format[Position++];
	}
	if (Format[Position] == '.')
	{
		Out.Directive += Format[Position++];
		while (Format[Position] >= '0' && Format[Position] <= '9')
		{
			Out.Directive += Format[Position++];
		}
	}
	// Length modifiers are dropped because AppendArgument adds its own to match the widened value:
	// "%hd" and "%ld" both end up as "%lld".
	while (Format[Position] && std::string_view("hlLqjzt").find(Format[Position]) != std::string_view::npos)
	{
		++Position;
	}
	Out.Type = Format[Position];
	// Type is 0 when the format ends inside a conversion. The position then stays on the
	// terminator, so the caller's loop stops there.
	if (Out.Type)
	{
		++Position;
	}
	return Position;
}

template <typename ValueType>
void AppendFormatted(std::string& Out, const std::string& Directive, ValueType Value)
{
	char Buffer[128];
	const int Written = std::snprintf(Buffer, sizeof(Buffer), Directive.c_str(), Value);
	if (Written < 0)
	{
		return;
	}
	// snprintf returns the full length without the terminator, so 127 characters still fit and 128
	// take the second pass below.
	if (static_cast<size_t>(Written) < sizeof(Buffer))
	{
		Out.append(Buffer, static_cast<size_t>(Written));
		return;
	}
	std::string Large(static_cast<size_t>(Written) + 1, '\0');
	std::snprintf(Large.data(), Large.size(), Directive.c_str(), Value);
	Out.append(Large.data(), static_cast<size_t>(Written));
}

int64 AsSigned(const FFormatArg& Arg)
{
	switch (Arg.Kind)
	{
	case FFormatArg::EKind::Floating:
		// A plain cast of an out-of-range double to int64 is undefined in C++, hence the helper.
		return FMath::SaturatingCast<int64>(Arg.Floating);
	case FFormatArg::EKind::Text:
		return FCString::Atoi64(Arg.Text);
	default:
		return Arg.Signed;
	}
}

// Both integer kinds are read from the Unsigned field, which keeps values above the int64 maximum
// intact; text and floating values go through AsSigned.
uint64 AsUnsigned(const FFormatArg& Arg)
{
	const bool bInteger = Arg.Kind == FFormatArg::EKind::Signed || Arg.Kind == FFormatArg::EKind::Unsigned;
	return bInteger ? Arg.Unsigned : static_cast<uint64>(AsSigned(Arg));
}

double AsFloating(const FFormatArg& Arg)
{
	switch (Arg.Kind)
	{
	case FFormatArg::EKind::Floating:
		return Arg.Floating;
	case FFormatArg::EKind::Text:
		return FCString::Atod(Arg.Text);
	case FFormatArg::EKind::Unsigned:
		return static_cast<double>(Arg.Unsigned);
	default:
		return static_cast<double>(Arg.Signed);
	}
}

void AppendArgument(std::string& Out, FConversion Conversion, const FFormatArg& Arg)
{
	switch (Conversion.Type)
	{
	case 'd':
	case 'i':
		AppendFormatted(Out, Conversion.Directive + "lld", static_cast<long long>(AsSigned(Arg)));
		break;
	case 'u':
	case 'x':
	case 'X':
	case 'o':
		AppendFormatted(Out, Conversion.Directive + "ll" + Conversion.Type,
		                static_cast<unsigned long long>(AsUnsigned(Arg)));
		break;
	case 'c':
		AppendFormatted(Out, Conversion.Directive + "c", static_cast<int>(AsSigned(Arg)));
		break;
	case 'f':
	case 'F':
	case 'e':
	case 'E':
	case 'g':
	case 'G':
		AppendFormatted(Out, Conversion.Directive + Conversion.Type, AsFloating(Arg));
		break;
	case 's':
		if (Arg.Kind == FFormatArg::EKind::Text)
		{
			AppendFormatted(Out, Conversion.Directive + "s", Arg.Text);
		}
		else
		{
			// The named string keeps the characters alive until AppendFormatted has copied them.
			const FString Number =
			    Arg.Kind == FFormatArg::EKind::Floating ? LexToString(Arg.Floating) : FString::FromInt(AsSigned(Arg));
			AppendFormatted(Out, Conversion.Directive + "s", *Number);
		}
		break;
	// An unknown letter prints nothing, though FormatString has already used up its argument.
	default:
		break;
	}
}
} // namespace

FString FormatString(const char* Format, const FFormatArg* Args, int32 ArgCount)
{
	std::string Out;
	if (!Format)
	{
		return FString();
	}
	int32 NextArg = 0;
	size_t Position = 0;
	while (Format[Position])
	{
		if (Format[Position] != '%')
		{
			Out += Format[Position++];
			continue;
		}
		if (Format[Position + 1] == '%')
		{
			Out += '%';
			Position += 2;
			continue;
		}
		FConversion Conversion;
		Position = ReadConversion(Format, Position + 1, Conversion);
		// Conversions beyond the last argument print nothing, and surplus arguments are ignored.
		if (NextArg < ArgCount)
		{
			AppendArgument(Out, Conversion, Args[NextArg++]);
		}
	}
	return FString(std::move(Out));
}
