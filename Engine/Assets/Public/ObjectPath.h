#pragma once

#include "Optional.h"
#include "UnrealString.h"

// An object path split into its parts: "/Game/A/B/N.N" is the package "/Game/A/B/N" and the object "N".
//
// Only paths that name something inside a mount point are accepted: "/Game/..." (the project's Content folder)
// and "/Engine/..." (built into the engine). Paths with empty, "." or ".." folders, backslashes or control
// characters are refused, so no object path can name a file outside the Content folder.
struct FObjectPath
{
	// "Game" or "Engine".
	FString MountPoint;
	// The package's path below the mount point, without extension: "A/B/N".
	FString PackageRelativePath;
	// "N"; a path without ".Object" names the object called like its package.
	FString ObjectName;

	// The parts of Path, or nothing when it is not an acceptable object path.
	static TOptional<FObjectPath> Parse(const FString& Path);

	bool IsGame() const { return MountPoint == "Game"; }
	// The package's file under ContentDir without extension: "<ContentDir>/A/B/N". Only for /Game/ paths.
	FString GetContentFileBase(const FString& ContentDir) const;
};
