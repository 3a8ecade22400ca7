#pragma once

#include "UnrealString.h"

// Project folders and path text. Paths use '/'; the project folders end with '/'.
class FPaths
{
public:
	// Sets the project root (made absolute against the current directory); an empty one restores the default.
	static void SetProjectDir(const FString& Directory);
	// The project root. Unless set, the nearest folder holding "Content/", searched from the current directory
	// upwards and then from the executable's folder upwards; the current directory when there is none.
	static FString ProjectDir();
	static FString ProjectContentDir();
	static FString ProjectSavedDir();
	static FString ProjectConfigDir();

	// Joins the parts with exactly one '/' between them; empty parts are skipped.
	template <typename... PartTypes>
	static FString Combine(const FString& First, const PartTypes&... Rest)
	{
		FString Result = First;
		((Result = CombineTwo(Result, FString(Rest))), ...);
		return Result;
	}

	static bool FileExists(const FString& Path);
	static bool DirectoryExists(const FString& Path);

	// "a/b/c.txt" -> "c.txt"
	static FString GetCleanFilename(const FString& Path);
	// "a/b/c.txt" -> "a/b", "/c.txt" -> "/"; "" when the path has no folder part.
	static FString GetPath(const FString& Path);
	// "a/b/c.txt" -> "txt" (or ".txt"); "" when the file name has no extension.
	static FString GetExtension(const FString& Path, bool bIncludeDot = false);
	// Absolute and without "." or ".." parts; a relative path is taken against the current directory.
	static FString ConvertRelativePathToFull(const FString& Path);

private:
	static FString CombineTwo(const FString& Left, const FString& Right);
};
