/*
 * Reads settings from ini files, parsing each file once and keeping it under its full path. The
 * getters go through FindValue, which has LoadedFile load the file on first request and then looks
 * up the section and key; the typed getters parse the text they get back. A file that cannot be
 * read is cached as one without settings, so a file that appears or changes later is seen only
 * after Reset.
 */
#include "ConfigCacheIni.h"

#include "FileHelper.h"
#include "Logging.h"
#include "NumberParsing.h"
#include "Paths.h"

DEFINE_LOG_CATEGORY_STATIC(LogConfig)

namespace
{
FConfigCacheIni TheConfig;

FString FullConfigPath(const FString& Filename)
{
	return Filename.StartsWith("/") ? Filename : FPaths::Combine(FPaths::ProjectDir(), Filename);
}

// The length test keeps a lone quote, which both starts and ends with one, from counting as a
// quoted value.
bool IsQuoted(const FString& Value)
{
	return Value.Len() >= 2 && Value.StartsWith("\"") && Value.EndsWith("\"");
}

// Reads one trimmed line into Sections. Returns why the line is neither a comment, a section header nor a
// setting, or null when it is one of them.
const char* ParseLine(const FString& Line, FString& InOutSection, TMap<FString, TMap<FString, FString>>& Sections)
{
	if (Line.IsEmpty() || Line.StartsWith(";") || Line.StartsWith("#"))
	{
		return nullptr;
	}
	if (Line.StartsWith("["))
	{
		// A bad header clears the section, so the settings below it are reported and skipped
		// instead of landing in the section before.
		InOutSection = Line.EndsWith("]") ? Line.Mid(1, Line.Len() - 2).TrimStartAndEnd() : FString();
		return InOutSection.IsEmpty() ? "a section header needs a name in brackets" : nullptr;
	}
	FString Key;
	FString Value;
	if (!Line.Split("=", &Key, &Value))
	{
		return "not a comment, a [section] or a Key=Value setting";
	}
	// The line's outer ends are already trimmed, so only the sides that face the "=" are left.
	Key = Key.TrimEnd();
	Value = Value.TrimStart();
	if (InOutSection.IsEmpty())
	{
		return "a setting outside any section";
	}
	if (Key.IsEmpty())
	{
		return "a setting without a key";
	}
	if (Value.StartsWith("\"") && !IsQuoted(Value))
	{
		return "a quoted value without its closing quote";
	}
	// Quotes keep the spaces at a value's ends, since they are removed only after trimming. A
	// section whose header appears twice is merged into one.
	Sections.FindOrAdd(InOutSection).Add(Key, IsQuoted(Value) ? Value.Mid(1, Value.Len() - 2) : Value);
	return nullptr;
}

// Settings may hold secrets such as service keys, so a bad line is reported by its number only.
TMap<FString, TMap<FString, FString>> ParseIni(const FString& Text, const FString& Path)
{
	TMap<FString, TMap<FString, FString>> Sections;
	TArray<FString> Lines;
	// Empty lines are kept, so that Index + 1 is the line's number in the file.
	Text.ParseIntoArray(Lines, "\n", false);
	FString Section;
	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		if (const char* Problem = ParseLine(Lines[Index].TrimStartAndEnd(), Section, Sections))
		{
			UE_LOG(LogConfig, Warning, "%s:%d: %s; line skipped", *Path, Index + 1, Problem);
		}
	}
	return Sections;
}

// Leaves Out alone when the text is none of these words, so a caller's default survives.
bool ParseBool(const FString& Text, bool& Out)
{
	if (Text == "true" || Text == "yes" || Text == "on" || Text == "1")
	{
		Out = true;
		return true;
	}
	if (Text == "false" || Text == "no" || Text == "off" || Text == "0")
	{
		Out = false;
		return true;
	}
	return false;
}
} // namespace

FConfigCacheIni* GConfig = &TheConfig;

bool FConfigCacheIni::GetString(const FString& Section, const FString& Key, FString& Out, const FString& Filename)
{
	const FString* Value = FindValue(Section, Key, Filename);
	if (Value)
	{
		Out = *Value;
	}
	return Value != nullptr;
}

// False both when the setting is absent and when its text does not parse.
bool FConfigCacheIni::GetInt(const FString& Section, const FString& Key, int32& Out, const FString& Filename)
{
	const FString* Value = FindValue(Section, Key, Filename);
	return Value && NumberParsing::TryParseInt32(Value->ToStdString(), Out);
}

bool FConfigCacheIni::GetFloat(const FString& Section, const FString& Key, float& Out, const FString& Filename)
{
	const FString* Value = FindValue(Section, Key, Filename);
	return Value && NumberParsing::TryParseFloat(Value->ToStdString(), Out);
}

bool FConfigCacheIni::GetBool(const FString& Section, const FString& Key, bool& Out, const FString& Filename)
{
	const FString* Value = FindValue(Section, Key, Filename);
	return Value && ParseBool(*Value, Out);
}

void FConfigCacheIni::Reset()
{
	Files.clear();
}

// The pointer leads into the cache and dies with Reset, which is why GetString hands out a copy.
const FString* FConfigCacheIni::FindValue(const FString& Section, const FString& Key, const FString& Filename)
{
	const FSection* Found = LoadedFile(Filename).Find(Section);
	return Found ? Found->Find(Key) : nullptr;
}

const FConfigCacheIni::FConfigFile& FConfigCacheIni::LoadedFile(const FString& Filename)
{
	const FString Path = FullConfigPath(Filename);
	const auto Loaded = Files.find(Path.ToStdString());
	if (Loaded != Files.end())
	{
		return Loaded->second;
	}
	FString Text;
	FFileHelper::LoadFileToString(Text, Path);
	return Files.emplace(Path.ToStdString(), ParseIni(Text, Path)).first->second;
}
