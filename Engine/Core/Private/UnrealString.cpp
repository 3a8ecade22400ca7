/*
 * Implements the string class over a std::string of UTF-8 bytes, plus number parsing and printing.
 * Searching, comparing and slicing work on bytes, so positions and lengths count bytes, not
 * characters. MatchesAt is the shared comparison behind Find, the prefix and suffix tests and
 * ReplaceInline, while Mid does the clamping for the other slicing methods. UTF-16 conversion goes
 * through code points, and malformed input becomes U+FFFD on the way.
 */
#include "UnrealString.h"

#include "Crc.h"
#include "UnrealMathUtility.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Folds ASCII letters only. Bytes of multi-byte UTF-8 sequences pass unchanged, so ignoring case
// does not equate accented letters.
char FoldCase(char Character)
{
	return (Character >= 'A' && Character <= 'Z') ? static_cast<char>(Character - 'A' + 'a') : Character;
}

bool CharsEqual(char A, char B, ESearchCase::Type Case)
{
	return Case == ESearchCase::CaseSensitive ? A == B : FoldCase(A) == FoldCase(B);
}

// An empty pattern matches at every position up to and including the end of the text.
bool MatchesAt(std::string_view Text, size_t Position, std::string_view Pattern, ESearchCase::Type Case)
{
	if (Position + Pattern.size() > Text.size())
	{
		return false;
	}
	for (size_t Index = 0; Index < Pattern.size(); ++Index)
	{
		if (!CharsEqual(Text[Position + Index], Pattern[Index], Case))
		{
			return false;
		}
	}
	return true;
}

bool IsBlank(char Character)
{
	return Character == ' ' || Character == '\t' || Character == '\r' || Character == '\n' || Character == '\v' ||
	       Character == '\f';
}

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes one UTF-8 sequence at Position, advancing it; invalid input yields U+FFFD and skips one byte.
char32_t DecodeUtf8(const std::string& Text, size_t& Position)
{
	const auto Lead = static_cast<unsigned char>(Text[Position]);
	int32 Extra = 0;
	char32_t CodePoint = 0;
	if (Lead < 0x80)
	{
		++Position;
		return Lead;
	}
	// The lead byte's high bits give the number of continuation bytes, and its low bits start the
	// value. E2 82 AC has two: 0x02 becomes 0x82, then 0x20AC.
	if ((Lead & 0xE0) == 0xC0)
	{
		Extra = 1;
		CodePoint = Lead & 0x1F;
	}
	else if ((Lead & 0xF0) == 0xE0)
	{
		Extra = 2;
		CodePoint = Lead & 0x0F;
	}
	else if ((Lead & 0xF8) == 0xF0)
	{
		Extra = 3;
		CodePoint = Lead & 0x07;
	}
	else
	{
		++Position;
		return ReplacementCharacter;
	}
	// A sequence cut off by the end of the text counts as invalid, which also keeps the loop below
	// within bounds.
	if (Position + static_cast<size_t>(Extra) >= Text.size())
	{
		++Position;
		return ReplacementCharacter;
	}
	for (int32 Index = 1; Index <= Extra; ++Index)
	{
		const auto Next = static_cast<unsigned char>(Text[Position + static_cast<size_t>(Index)]);
		if ((Next & 0xC0) != 0x80)
		{
			// Skipping just the lead byte lets decoding resume at the byte that broke the
			// sequence, so a valid character there is not lost.
			++Position;
			return ReplacementCharacter;
		}
		CodePoint = (CodePoint << 6) | (Next & 0x3F);
	}
	// The smallest code point that needs each number of extra bytes. C0 80 decodes to 0, below
	// 0x80, so this overlong form is rejected; a well-shaped but illegal sequence is consumed
	// whole.
	static constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
	Position += static_cast<size_t>(Extra) + 1;
	const bool bSurrogate = CodePoint >= 0xD800 && CodePoint <= 0xDFFF;
	return (CodePoint < Smallest[Extra] || CodePoint > 0x10FFFF || bSurrogate) ? ReplacementCharacter : CodePoint;
}

// Writes one to four bytes by size of the code point, the reverse of DecodeUtf8. Callers must pass
// no surrogates, as they would be encoded without a check.
void EncodeUtf8(char32_t CodePoint, std::string& Out)
{
	if (CodePoint < 0x80)
	{
		Out += static_cast<char>(CodePoint);
	}
	else if (CodePoint < 0x800)
	{
		Out += static_cast<char>(0xC0 | (CodePoint >> 6));
		Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
	}
	else if (CodePoint < 0x10000)
	{
		Out += static_cast<char>(0xE0 | (CodePoint >> 12));
		Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
		Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
	}
	else
	{
		Out += static_cast<char>(0xF0 | (CodePoint >> 18));
		Out += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
		Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
		Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
	}
}
} // namespace

bool FString::Equals(const FString& Other, ESearchCase::Type Case) const
{
	// MatchesAt alone would accept a mere prefix, so the sizes must agree first.
	return Data.size() == Other.Data.size() && MatchesAt(Data, 0, Other.Data, Case);
}

bool FString::EqualsFoldingCase(std::string_view Other) const
{
	return MatchesAt(Data, 0, Other, ESearchCase::IgnoreCase);
}

int32 FString::Compare(const FString& Other, ESearchCase::Type Case) const
{
	const size_t Common = std::min(Data.size(), Other.Data.size());
	for (size_t Index = 0; Index < Common; ++Index)
	{
		const char A = Case == ESearchCase::CaseSensitive ? Data[Index] : FoldCase(Data[Index]);
		const char B = Case == ESearchCase::CaseSensitive ? Other.Data[Index] : FoldCase(Other.Data[Index]);
		if (A != B)
		{
			// Bytes compare as unsigned because char may be signed, which would put non-ASCII
			// bytes before ASCII ones.
			return static_cast<unsigned char>(A) < static_cast<unsigned char>(B) ? -1 : 1;
		}
	}
	// When the common part is equal the shorter string sorts first: "ab" comes before "abc".
	return Data.size() == Other.Data.size() ? 0 : (Data.size() < Other.Data.size() ? -1 : 1);
}

FString& FString::operator+=(const FString& Other)
{
	Data += Other.Data;
	return *this;
}

FString& FString::operator+=(const char* Other)
{
	// A null pointer appends nothing; passing it to std::string would be undefined.
	Data += Other ? Other : "";
	return *this;
}

FString& FString::operator+=(char Character)
{
	Data += Character;
	return *this;
}

FString operator+(const FString& A, const FString& B)
{
	return FString(A.Data + B.Data);
}
FString operator+(const FString& A, const char* B)
{
	return FString(A.Data + (B ? B : ""));
}
FString operator+(const char* A, const FString& B)
{
	return FString((A ? A : "") + B.Data);
}

int32 FString::Find(const FString& SubString, ESearchCase::Type Case, ESearchDir::Type Direction,
                    int32 StartPosition) const
{
	// Last is the highest position where the substring still fits. It is signed, so a substring
	// longer than the text gives a negative value rather than wrapping round.
	const int64 Last = static_cast<int64>(Data.size()) - SubString.Len();
	if (Last < 0)
	{
		return INDEX_NONE;
	}
	if (Direction == ESearchDir::FromStart)
	{
		for (int64 Position = std::max<int64>(StartPosition, 0); Position <= Last; ++Position)
		{
			if (MatchesAt(Data, static_cast<size_t>(Position), SubString.Data, Case))
			{
				return static_cast<int32>(Position);
			}
		}
		return INDEX_NONE;
	}
	// Searching backwards, a given StartPosition bounds the end of the match, not its start. In
	// "abcabc", looking for "abc" with 5 starts at min(5 - 3, 3) = 2 and finds position 0.
	const int64 First = StartPosition == INDEX_NONE ? Last : std::min<int64>(StartPosition - SubString.Len(), Last);
	for (int64 Position = First; Position >= 0; --Position)
	{
		if (MatchesAt(Data, static_cast<size_t>(Position), SubString.Data, Case))
		{
			return static_cast<int32>(Position);
		}
	}
	return INDEX_NONE;
}

bool FString::Contains(const FString& SubString, ESearchCase::Type Case) const
{
	return Find(SubString, Case) != INDEX_NONE;
}

bool FString::StartsWith(const FString& Prefix, ESearchCase::Type Case) const
{
	return MatchesAt(Data, 0, Prefix.Data, Case);
}

bool FString::EndsWith(const FString& Suffix, ESearchCase::Type Case) const
{
	// The size test must come first, since the unsigned subtraction would wrap for a longer
	// suffix.
	return Suffix.Data.size() <= Data.size() && MatchesAt(Data, Data.size() - Suffix.Data.size(), Suffix.Data, Case);
}

FString FString::Replace(const FString& From, const FString& To, ESearchCase::Type Case) const
{
	FString Result(*this);
	Result.ReplaceInline(From, To, Case);
	return Result;
}

// Scans left to right and does not search inserted text again: replacing "aa" with "b" in "aaa"
// gives "ba" and returns 1.
int32 FString::ReplaceInline(const FString& From, const FString& To, ESearchCase::Type Case)
{
	// An empty pattern matches without advancing the position, so the loop below would not end.
	if (From.IsEmpty())
	{
		return 0;
	}
	// Building a separate result leaves Data intact during the scan, so From or To may be this
	// same string.
	std::string Result;
	int32 Replaced = 0;
	size_t Position = 0;
	while (Position < Data.size())
	{
		if (MatchesAt(Data, Position, From.Data, Case))
		{
			Result += To.Data;
			Position += From.Data.size();
			++Replaced;
		}
		else
		{
			Result += Data[Position++];
		}
	}
	Data = std::move(Result);
	return Replaced;
}

// Changes ASCII letters only, like FoldCase.
FString FString::ToUpper() const
{
	std::string Result(Data);
	for (char& Character : Result)
	{
		if (Character >= 'a' && Character <= 'z')
		{
			Character = static_cast<char>(Character - 'a' + 'A');
		}
	}
	return FString(std::move(Result));
}

FString FString::ToLower() const
{
	std::string Result(Data);
	for (char& Character : Result)
	{
		Character = FoldCase(Character);
	}
	return FString(std::move(Result));
}

FString FString::TrimStart() const
{
	size_t First = 0;
	while (First < Data.size() && IsBlank(Data[First]))
	{
		++First;
	}
	return FString(Data.substr(First));
}

FString FString::TrimEnd() const
{
	size_t End = Data.size();
	while (End > 0 && IsBlank(Data[End - 1]))
	{
		--End;
	}
	return FString(Data.substr(0, End));
}

FString FString::TrimStartAndEnd() const
{
	return TrimStart().TrimEnd();
}

// Takes at most one quote from each end, and the ends need not pair up. The second emptiness test
// covers a string that was a single quote.
FString FString::TrimQuotes() const
{
	std::string Result(Data);
	if (!Result.empty() && Result.front() == '"')
	{
		Result.erase(0, 1);
	}
	if (!Result.empty() && Result.back() == '"')
	{
		Result.pop_back();
	}
	return FString(std::move(Result));
}

FString FString::Left(int32 Count) const
{
	return Mid(0, Count);
}
FString FString::LeftChop(int32 Count) const
{
	// Chopping more than the length makes the count negative, which Mid treats as 0, giving an
	// empty string.
	return Mid(0, Len() - std::max(Count, 0));
}
FString FString::Right(int32 Count) const
{
	return Mid(std::max(Len() - std::max(Count, 0), 0));
}
FString FString::RightChop(int32 Count) const
{
	return Mid(std::max(Count, 0));
}

FString FString::Mid(int32 Start, int32 Count) const
{
	const int64 First = std::clamp<int64>(Start, 0, Len());
	// Widening to 64 bits keeps Start plus a very large Count from overflowing. A negative Start
	// uses up part of the count: Mid(-2, 5) of "abcdef" is "abc".
	const int64 End = std::clamp<int64>(static_cast<int64>(Start) + std::max(Count, 0), First, Len());
	return FString(Data.substr(static_cast<size_t>(First), static_cast<size_t>(End - First)));
}

// Cuts at the first match and leaves out the delimiter. Either output may be null, and neither is
// touched when the delimiter is absent.
bool FString::Split(const FString& Delimiter, FString* LeftPart, FString* RightPart, ESearchCase::Type Case) const
{
	const int32 Position = Find(Delimiter, Case);
	if (Position == INDEX_NONE)
	{
		return false;
	}
	if (LeftPart)
	{
		*LeftPart = Left(Position);
	}
	if (RightPart)
	{
		*RightPart = Mid(Position + Delimiter.Len());
	}
	return true;
}

// Replaces the contents of OutParts and returns its new size. Matching is case-sensitive, and a
// null or empty delimiter yields the whole string as one part.
int32 FString::ParseIntoArray(TArray<FString>& OutParts, const char* Delimiter, bool bCullEmpty) const
{
	OutParts.Reset();
	const std::string Separator(Delimiter ? Delimiter : "");
	if (Separator.empty())
	{
		if (!(bCullEmpty && Data.empty()))
		{
			OutParts.Add(*this);
		}
		return OutParts.Num();
	}
	size_t Start = 0;
	while (true)
	{
		const size_t Found = Data.find(Separator, Start);
		const size_t End = Found == std::string::npos ? Data.size() : Found;
		// Without culling, "a,,b" gives "a", "" and "b", and a trailing delimiter adds an empty
		// last part; with culling the empty parts go.
		if (!(bCullEmpty && End == Start))
		{
			OutParts.Add(FString(Data.substr(Start, End - Start)));
		}
		if (Found == std::string::npos)
		{
			break;
		}
		Start = Found + Separator.size();
	}
	return OutParts.Num();
}

// Accepts an optional sign, digits and at most one point, with a digit required: "-.5" and "5."
// pass, "." and "1e5" do not.
bool FString::IsNumeric() const
{
	if (Data.empty())
	{
		return false;
	}
	size_t Index = (Data[0] == '-' || Data[0] == '+') ? 1 : 0;
	bool bDigits = false;
	bool bPoint = false;
	for (; Index < Data.size(); ++Index)
	{
		if (Data[Index] == '.' && !bPoint)
		{
			bPoint = true;
		}
		else if (std::isdigit(static_cast<unsigned char>(Data[Index])))
		{
			bDigits = true;
		}
		else
		{
			return false;
		}
	}
	return bDigits;
}

FString FString::FromInt(int64 Number)
{
	return FString(std::to_string(Number));
}
FString FString::Chr(char Character)
{
	return FString(std::string(1, Character));
}

FString FString::SanitizeFloat(double Number)
{
	char Buffer[64];
	// Without a precision, to_chars writes the shortest text that reads back as the same double,
	// which fits easily in 64 characters.
	const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Number);
	FString Text(std::string(Buffer, Result.ptr));
	// Keeps whole numbers recognisable as floating: 3 becomes "3.0", while "1e+20", "inf" and
	// "nan" stay as they are.
	if (!Text.Contains(".") && !Text.Contains("e") && !Text.Contains("n") && !Text.Contains("i"))
	{
		Text += ".0";
	}
	return Text;
}

std::u16string FString::ToUtf16() const
{
	std::u16string Result;
	// The byte count is enough, since no UTF-8 sequence yields more UTF-16 units than it has
	// bytes.
	Result.reserve(Data.size());
	for (const char32_t CodePoint : ToCodePoints())
	{
		if (CodePoint >= 0x10000)
		{
			// Splits the 20-bit offset into a surrogate pair: U+1F600 has offset 0xF600 and
			// becomes D83D DE00.
			const char32_t Offset = CodePoint - 0x10000;
			Result += static_cast<char16_t>(0xD800 + (Offset >> 10));
			Result += static_cast<char16_t>(0xDC00 + (Offset & 0x3FF));
		}
		else
		{
			Result += static_cast<char16_t>(CodePoint);
		}
	}
	return Result;
}

FString FString::FromUtf16(std::u16string_view Text)
{
	std::string Result;
	Result.reserve(Text.size());
	for (size_t Index = 0; Index < Text.size(); ++Index)
	{
		char32_t Unit = Text[Index];
		const bool bHigh = Unit >= 0xD800 && Unit <= 0xDBFF;
		const bool bLow = Unit >= 0xDC00 && Unit <= 0xDFFF;
		// A high surrogate joins with a low one right after it, and the extra increment skips that
		// second unit. A surrogate without its partner becomes U+FFFD.
		if (bHigh && Index + 1 < Text.size() && Text[Index + 1] >= 0xDC00 && Text[Index + 1] <= 0xDFFF)
		{
			Unit = 0x10000 + ((Unit - 0xD800) << 10) + (Text[Index + 1] - 0xDC00);
			++Index;
		}
		else if (bHigh || bLow)
		{
			Unit = ReplacementCharacter;
		}
		EncodeUtf8(Unit, Result);
	}
	return FString(std::move(Result));
}

std::u32string FString::ToCodePoints() const
{
	std::u32string Result;
	Result.reserve(Data.size());
	size_t Position = 0;
	while (Position < Data.size())
	{
		Result += DecodeUtf8(Data, Position);
	}
	return Result;
}

uint32 GetTypeHash(const FString& Text)
{
	return FCrc::Strihash_DEPRECATED(*Text);
}

FString LexToString(int32 Number)
{
	return FString::FromInt(Number);
}
FString LexToString(int64 Number)
{
	return FString::FromInt(Number);
}
FString LexToString(double Number)
{
	return FString::SanitizeFloat(Number);
}
FString LexToString(bool bValue)
{
	return bValue ? "true" : "false";
}

// Parses in 64 bits and then clamps, so "3000000000" gives 2147483647 instead of wrapping.
int32 FCString::Atoi(const char* Text)
{
	const int64 Wide = Atoi64(Text);
	return static_cast<int32>(std::clamp<int64>(Wide, INT32_MIN, INT32_MAX));
}

int64 FCString::Atoi64(const char* Text)
{
	if (!Text)
	{
		return 0;
	}
	// Reads the leading number and ignores the rest: "12px" gives 12 and "abc" gives 0. Values out
	// of range stop at the limits of long long.
	return std::strtoll(Text, nullptr, 10);
}

double FCString::Atod(const char* Text)
{
	return Text ? std::strtod(Text, nullptr) : 0.0;
}

float FCString::Atof(const char* Text)
{
	return FMath::SaturatingCast<float>(Atod(Text));
}
