/*
 * Hashes text without regard to ASCII case, feeding each UTF-16 unit as two bytes, low byte first,
 * through a table built at compile time. Null and empty text both give 0.
 */
#include "Crc.h"

#include "UnrealString.h"

#include <array>

namespace
{
constexpr uint32 Polynomial = 0x04C11DB7u;

constexpr std::array<uint32, 256> MakeTable()
{
	std::array<uint32, 256> Table{};
	for (uint32 Index = 0; Index < 256; ++Index)
	{
		uint32 Value = Index << 24;
		for (int32 Bit = 0; Bit < 8; ++Bit)
		{
			Value = (Value & 0x80000000u) ? (Value << 1) ^ Polynomial : Value << 1;
		}
		Table[Index] = Value;
	}
	return Table;
}

constexpr std::array<uint32, 256> Table = MakeTable();

uint32 AddByte(uint32 Hash, uint32 Byte)
{
	return (Hash >> 8) ^ Table[(Hash ^ Byte) & 0xFF];
}

uint32 AddUnit(uint32 Hash, char16_t Unit)
{
	// Only a to z are folded: 0x61 becomes 0x41, so "Ab" and "aB" hash alike.
	const uint32 Folded = (Unit >= u'a' && Unit <= u'z') ? Unit - u'a' + u'A' : Unit;
	return AddByte(AddByte(Hash, Folded & 0xFF), Folded >> 8);
}
} // namespace

uint32 FCrc::Strihash_DEPRECATED(const char* Text)
{
	uint32 Hash = 0;
	if (!Text)
	{
		return Hash;
	}
	for (const char* Position = Text; *Position; ++Position)
	{
		// Plain char may be signed, and then the test against 0x80 would never hold.
		const auto Byte = static_cast<unsigned char>(*Position);
		if (Byte >= 0x80)
		{
			// Beyond ASCII a byte is no longer a code unit: convert the rest once.
			for (const char16_t Unit : FString(Position).ToUtf16())
			{
				Hash = AddUnit(Hash, Unit);
			}
			return Hash;
		}
		Hash = AddUnit(Hash, Byte);
	}
	return Hash;
}
