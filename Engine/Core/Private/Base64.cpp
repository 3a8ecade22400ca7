/*
 * Turns bytes into Base64 text and back. Encoding packs three bytes into a 24-bit group and cuts
 * it into four 6-bit digits of the chosen alphabet; decoding shifts digits back into such a group
 * and accepts the standard alphabet only, with its padding.
 */
#include "Base64.h"

#include <algorithm>

namespace
{
constexpr char StandardAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char UrlSafeAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int32 NotInAlphabet = -1;

int32 SextetOf(char Character)
{
	if (Character >= 'A' && Character <= 'Z')
	{
		return Character - 'A';
	}
	if (Character >= 'a' && Character <= 'z')
	{
		return Character - 'a' + 26;
	}
	if (Character >= '0' && Character <= '9')
	{
		return Character - '0' + 52;
	}
	if (Character == '+')
	{
		return 62;
	}
	return Character == '/' ? 63 : NotInAlphabet;
}

// The number of "=" at the end of Text, or NotInAlphabet when there are more than two.
int32 PaddingOf(const FString& Text)
{
	int32 Padding = 0;
	while (Padding < Text.Len() && Text[Text.Len() - 1 - Padding] == '=')
	{
		++Padding;
	}
	return Padding <= 2 ? Padding : NotInAlphabet;
}
} // namespace

FString FBase64::Encode(const TArray<uint8>& Bytes, EBase64Mode Mode)
{
	return Encode(Bytes.GetData(), Bytes.Num(), Mode);
}

FString FBase64::Encode(const uint8* Bytes, int32 Count, EBase64Mode Mode)
{
	const char* Alphabet = Mode == EBase64Mode::UrlSafe ? UrlSafeAlphabet : StandardAlphabet;
	std::string Text;
	// Rounds up to whole groups: 4 bytes make 2 groups, so 8 characters.
	Text.reserve(static_cast<size_t>((Count + 2) / 3 * 4));
	for (int32 Index = 0; Index < Count; Index += 3)
	{
		const int32 Available = std::min(Count - Index, 3);
		uint32 Group = static_cast<uint32>(Bytes[Index]) << 16;
		Group |= Available > 1 ? static_cast<uint32>(Bytes[Index + 1]) << 8 : 0;
		Group |= Available > 2 ? static_cast<uint32>(Bytes[Index + 2]) : 0;
		for (int32 Sextet = 0; Sextet < 4; ++Sextet)
		{
			// A group of n bytes fills n + 1 digits: one byte gives two digits and "==", two bytes
			// give three digits and "=".
			const bool bPresent = Sextet <= Available;
			Text += bPresent ? Alphabet[(Group >> (18 - 6 * Sextet)) & 0x3F] : '=';
		}
	}
	return FString(std::move(Text));
}

bool FBase64::Decode(const FString& Text, TArray<uint8>& OutBytes)
{
	OutBytes.Reset();
	const int32 Padding = PaddingOf(Text);
	if (Text.Len() % 4 != 0 || Padding == NotInAlphabet)
	{
		return false;
	}
	OutBytes.Reserve(Text.Len() / 4 * 3);
	const int32 Digits = Text.Len() - Padding;
	uint32 Group = 0;
	for (int32 Index = 0; Index < Digits; ++Index)
	{
		const int32 Sextet = SextetOf(Text[Index]);
		// A "=" before the trailing padding also ends here, and the bytes decoded so far are
		// dropped.
		if (Sextet == NotInAlphabet)
		{
			OutBytes.Reset();
			return false;
		}
		Group = (Group << 6) | static_cast<uint32>(Sextet);
		if (Index % 4 == 3)
		{
			OutBytes.Add(static_cast<uint8>(Group >> 16));
			OutBytes.Add(static_cast<uint8>(Group >> 8));
			OutBytes.Add(static_cast<uint8>(Group));
			Group = 0;
		}
	}
	// A last group of two or three digits carries one or two bytes.
	const int32 Tail = Digits % 4;
	// Tail is never 1, because the length is a multiple of 4 and the padding at most 2. Two digits
	// hold 12 bits, of which the low 4 are filler: "QQ==" gives 16 and 16, a group of 0x410, and
	// the byte 0x41.
	if (Tail == 2)
	{
		OutBytes.Add(static_cast<uint8>(Group >> 4));
	}
	else if (Tail == 3)
	{
		// Three digits hold 18 bits: two bytes and 2 filler bits.
		OutBytes.Add(static_cast<uint8>(Group >> 10));
		OutBytes.Add(static_cast<uint8>(Group >> 2));
	}
	return true;
}
