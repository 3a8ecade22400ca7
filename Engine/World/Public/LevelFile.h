#pragma once

#include "CoreTypes.h"
#include "UnrealString.h"

class UWorld;

// The level files: "/Game/Maps/<LevelName>" is Content/Maps/<LevelName>.json, a list of placed actors:
//
//   {"actors": [{"class": "PointLight", "name": "Lamp1", "location": [x, y, z], "rotation": [pitch, yaw, roll],
//                "scale": [x, y, z], "properties": {"Intensity": 5000, ...}}, ...]}
//
// Classes are registered actor classes by name; properties are the class's editable properties by name
// (FEditableProperty). Location, rotation (degrees), scale and properties may be left out.
//
// Bad data never stops a load: a file that is missing or does not parse, an actor of an unknown class or with a
// field of the wrong type, and an unknown or mistyped property each give one warning naming the file and the
// actor; the actor (or the field, or the property) is left out and the rest loads.
class FLevelFile
{
public:
	// "/Game/Maps/Vegas" or "Vegas" gives "Vegas". A level name is a plain name (letters, digits, '_' and '-'), so
	// that no outside text can make the file path point elsewhere; false for anything else.
	static bool LevelNameFromPath(const FString& LevelPath, FString& OutLevelName);
	// The file of a level: <project>/Content/Maps/<LevelName>.json.
	static FString FilePathForLevel(const FString& LevelName);

	// Spawns the file's actors into World in file order, each with its properties set before its spawn finishes.
	// Returns the number of actors spawned: 0, with a warning, for a file that is missing or unreadable.
	static int32 Load(UWorld& World, const FString& FilePath);
};
