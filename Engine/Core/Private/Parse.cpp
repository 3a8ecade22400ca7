/*
 * Looks up switches and values in command-line text, ignoring case. Param walks the text token by
 * token and wants a whole token made of '-' and the name, while Value searches for its match text
 * at a word start and reads what follows. The numeric overloads of Value fetch the text first and
 * then hand it to NumberParsing.
 */
#include "Parse.h"

#include "NumberParsing.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace
{
bool IsBlank(char Character)
{
	// isspace is undefined for negative values, which a signed char holds for bytes above 127.
	return std::isspace(static_cast<unsigned char>(Character)) != 0;
}

bool IsWordCharacter(char Character)
{
	return std::isalnum(static_cast<unsigned char>(Character)) || Character == '_';
}

bool EqualsIgnoreCase(std::string_view A, std::string_view B)
{
	if (A.size() != B.size())
	{
		return false;
	}
	for (size_t Index = 0; Index < A.size(); ++Index)
	{
		if (std::tolower(static_cast<unsigned char>(A[Index])) != std::tolower(static_cast<unsigned char>(B[Index])))
		{
			return false;
		}
	}
	return true;
}

// Returns the token starting at Start (blanks already skipped); quoted parts do not end it.
std::string_view NextToken(std::string_view Stream, size_t Start)
{
	bool bInQuotes = false;
	size_t End = Start;
	while (End < Stream.size() && (bInQuotes || !IsBlank(Stream[End])))
	{
		// Each quote flips the state, so -Name="a b" stays one token; an unclosed quote runs to
		// the end.
		bInQuotes ^= Stream[End] == '"';
		++End;
	}
	return Stream.substr(Start, End - Start);
}

// Returns the index just past the first word-starting occurrence of Match, or npos.
size_t FindValueStart(std::string_view Stream, std::string_view Match)
{
	// Adding on the left avoids an unsigned subtraction that would wrap when Match is longer than
	// Stream.
	for (size_t Index = 0; Index + Match.size() <= Stream.size(); ++Index)
	{
		// "X=" is found in "-X=5" but not in "MaxX=5", where a letter stands before it.
		const bool bStartsWord = Index == 0 || !IsWordCharacter(Stream[Index - 1]);
		if (bStartsWord && EqualsIgnoreCase(Stream.substr(Index, Match.size()), Match))
		{
			return Index + Match.size();
		}
	}
	return std::string_view::npos;
}

std::string_view ReadValue(std::string_view Rest)
{
	if (!Rest.empty() && Rest.front() == '"')
	{
		Rest.remove_prefix(1);
		// Without a closing quote find gives npos, and substr then takes all that remains.
		return Rest.substr(0, Rest.find('"'));
	}
	size_t End = 0;
	// An unquoted value also ends at a comma: "1280,ResY=720" gives "1280".
	while (End < Rest.size() && !IsBlank(Rest[End]) && Rest[End] != ',')
	{
		++End;
	}
	return Rest.substr(0, End);
}

template <typename NumberType, typename ParserType>
bool ParseNumberValue(const char* Stream, const char* Match, NumberType& Out, ParserType Parser)
{
	FString Text;
	return FParse::Value(Stream, Match, Text) && Parser(Text.ToStdString(), Out);
}
} // namespace

bool FParse::Param(const char* Stream, const char* Param)
{
	if (!Stream || !Param || !*Param)
	{
		return false;
	}
	const std::string_view Line(Stream);
	const std::string_view Name(Param);
	size_t Index = 0;
	while (Index < Line.size())
	{
		if (IsBlank(Line[Index]))
		{
			++Index;
			continue;
		}
		const std::string_view Token = NextToken(Line, Index);
		// The size test turns away "-Name=1" when looking for "Name", and guarantees that front
		// has a character to read.
		if (Token.size() == Name.size() + 1 && Token.front() == '-' && EqualsIgnoreCase(Token.substr(1), Name))
		{
			return true;
		}
		// The token starts at a non-blank character, so it is never empty and the loop always
		// advances.
		Index += Token.size();
	}
	return false;
}

bool FParse::Value(const char* Stream, const char* Match, FString& Out)
{
	if (!Stream || !Match || !*Match)
	{
		return false;
	}
	const std::string_view Line(Stream);
	const size_t ValueStart = FindValueStart(Line, Match);
	if (ValueStart == std::string_view::npos)
	{
		return false;
	}
	// A match with nothing after it still succeeds with empty text, which the numeric overloads
	// then refuse.
	Out = FString(ReadValue(Line.substr(ValueStart)));
	return true;
}

bool FParse::Value(const char* Stream, const char* Match, int32& Out)
{
	return ParseNumberValue(Stream, Match, Out, NumberParsing::TryParseInt32);
}

bool FParse::Value(const char* Stream, const char* Match, float& Out)
{
	return ParseNumberValue(Stream, Match, Out, NumberParsing::TryParseFloat);
}

bool FParse::Value(const char* Stream, const char* Match, double& Out)
{
	return ParseNumberValue(Stream, Match, Out, NumberParsing::TryParseDouble);
}
