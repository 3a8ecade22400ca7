#pragma once

#include "Array.h"
#include "CoreTypes.h"

#include <string>
#include <string_view>

namespace ESearchCase
{
enum Type
{
	CaseSensitive,
	IgnoreCase,
};
}

namespace ESearchDir
{
enum Type
{
	FromStart,
	FromEnd,
};
}

// Text held as UTF-8. Lengths and indexes count bytes. Equality, hashing and searches ignore
// ASCII letter case unless told otherwise, because ids, kinds and keys are compared that way.
class FString
{
public:
	FString() = default;
	FString(const char* Text) : Data(Text ? Text : "") {}
	FString(std::string Text) : Data(std::move(Text)) {}
	FString(std::string_view Text) : Data(Text) {}
	FString(int32 Count, const char* Text) : Data(Text, static_cast<size_t>(Count)) {}

	const char* operator*() const { return Data.c_str(); }
	const std::string& ToStdString() const { return Data; }
	int32 Len() const { return static_cast<int32>(Data.size()); }
	bool IsEmpty() const { return Data.empty(); }
	char operator[](int32 Index) const { return Data[static_cast<size_t>(Index)]; }

	bool Equals(const FString& Other, ESearchCase::Type Case = ESearchCase::CaseSensitive) const;
	// Negative, zero or positive, like strcmp; ignores letter case unless told otherwise, as equality does.
	int32 Compare(const FString& Other, ESearchCase::Type Case = ESearchCase::IgnoreCase) const;
	bool operator==(const FString& Other) const { return Equals(Other, ESearchCase::IgnoreCase); }
	bool operator!=(const FString& Other) const { return !(*this == Other); }
	// Compares in place, without building a string from Other; a null Other is the empty string.
	bool operator==(const char* Other) const { return EqualsIgnoringCase(Other ? Other : ""); }
	bool operator!=(const char* Other) const { return !(*this == Other); }
	// Orders case-insensitively, consistent with equality.
	bool operator<(const FString& Other) const { return Compare(Other, ESearchCase::IgnoreCase) < 0; }

	FString& operator+=(const FString& Other);
	FString& operator+=(const char* Other);
	FString& operator+=(char Character);
	FString& AppendChar(char Character) { return *this += Character; }
	friend FString operator+(const FString& A, const FString& B);
	friend FString operator+(const FString& A, const char* B);
	friend FString operator+(const char* A, const FString& B);

	// Returns the byte index of the first (or last) match at or after (before) StartPosition, or INDEX_NONE.
	int32 Find(const FString& SubString, ESearchCase::Type Case = ESearchCase::IgnoreCase,
	           ESearchDir::Type Direction = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	bool Contains(const FString& SubString, ESearchCase::Type Case = ESearchCase::IgnoreCase) const;
	bool StartsWith(const FString& Prefix, ESearchCase::Type Case = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase::Type Case = ESearchCase::IgnoreCase) const;
	// Replaces every occurrence of From, found in any letter case unless told otherwise.
	FString Replace(const FString& From, const FString& To, ESearchCase::Type Case = ESearchCase::IgnoreCase) const;
	int32 ReplaceInline(const FString& From, const FString& To, ESearchCase::Type Case = ESearchCase::IgnoreCase);

	FString ToUpper() const;
	FString ToLower() const;
	FString TrimStart() const;
	FString TrimEnd() const;
	FString TrimStartAndEnd() const;
	FString TrimQuotes() const;

	// Slices clamp their arguments to the string.
	FString Left(int32 Count) const;
	FString LeftChop(int32 Count) const;
	FString Right(int32 Count) const;
	FString RightChop(int32 Count) const;
	FString Mid(int32 Start, int32 Count = INT32_MAX) const;

	// Splits at the first occurrence of Delimiter; false (outputs untouched) when there is none.
	bool Split(const FString& Delimiter, FString* LeftPart, FString* RightPart,
	           ESearchCase::Type Case = ESearchCase::IgnoreCase) const;
	// Splits at every Delimiter; returns the number of parts.
	int32 ParseIntoArray(TArray<FString>& OutParts, const char* Delimiter, bool bCullEmpty = true) const;

	bool IsNumeric() const;

	static FString FromInt(int64 Number);
	static FString Chr(char Character);
	static FString SanitizeFloat(double Number);
	template <typename... ArgTypes>
	static FString Printf(const char* Format, const ArgTypes&... Args);

	// UTF-16 code units of the UTF-8 text; invalid sequences become U+FFFD.
	std::u16string ToUtf16() const;
	static FString FromUtf16(std::u16string_view Text);
	// Code points of the UTF-8 text; invalid sequences become U+FFFD.
	std::u32string ToCodePoints() const;

	auto begin() const { return Data.begin(); }
	auto end() const { return Data.end(); }

private:
	// Inline for the common cases, texts of different lengths and texts alike in case too.
	bool EqualsIgnoringCase(std::string_view Other) const
	{
		return Data.size() == Other.size() && (Data == Other || EqualsFoldingCase(Other));
	}
	// Other has the length of this text.
	bool EqualsFoldingCase(std::string_view Other) const;

	std::string Data;
};

// Case-insensitive hash for map and set keys: FCrc::Strihash_DEPRECATED of the text.
uint32 GetTypeHash(const FString& Text);

FString LexToString(int32 Number);
FString LexToString(int64 Number);
FString LexToString(double Number);
FString LexToString(bool bValue);
inline FString LexToString(const FString& Text)
{
	return Text;
}

// C-string number parsing: leading blanks skipped, conversion stops at the first bad character, 0 when none.
// Numbers beyond the type's range read as its nearest bound.
struct FCString
{
	static int32 Atoi(const char* Text);
	static int64 Atoi64(const char* Text);
	static double Atod(const char* Text);
	static float Atof(const char* Text);
};

#include "StringFormat.h"
