#pragma once

#include "CoreTypes.h"
#include "Map.h"
#include "UnrealString.h"

#include <map>
#include <string>

// The game's configuration file, relative to the project folder.
inline constexpr const char* GGameIni = "Config/DefaultGame.ini";

// Reads settings from INI files:
//
//   ; a comment (also '#')
//   [/Script/VellicorHD.YorlCharacter]
//   MeshYaw=-90
//   MeshPath="/Game/Characters/Hero"
//
// A value in double quotes loses them. Sections and keys ignore case; a repeated key keeps its last value.
// A line that is none of these is skipped with a log warning. A file is read on its first use and kept; a
// missing file has no settings. A relative file name is taken against the project folder at lookup time.
class FConfigCacheIni
{
public:
	// Each getter returns false, leaving Out untouched, when the setting is missing or does not convert.
	bool GetString(const FString& Section, const FString& Key, FString& Out, const FString& Filename);
	bool GetInt(const FString& Section, const FString& Key, int32& Out, const FString& Filename);
	bool GetFloat(const FString& Section, const FString& Key, float& Out, const FString& Filename);
	// True, false, yes, no, on, off, 1 or 0, ignoring case.
	bool GetBool(const FString& Section, const FString& Key, bool& Out, const FString& Filename);

	// Forgets every file read so far (for tests that change files or the project folder).
	void Reset();

private:
	using FSection = TMap<FString, FString>;
	using FConfigFile = TMap<FString, FSection>;

	const FString* FindValue(const FString& Section, const FString& Key, const FString& Filename);
	const FConfigFile& LoadedFile(const FString& Filename);

	// Keyed by full path, which is case-sensitive on this platform.
	std::map<std::string, FConfigFile> Files;
};

// The engine's configuration cache; never null.
extern FConfigCacheIni* GConfig;
