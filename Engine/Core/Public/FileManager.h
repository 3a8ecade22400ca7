#pragma once

#include "CoreTypes.h"
#include "UnrealString.h"

// File and folder operations on the local file system. Each reports success and never throws.
class IFileManager
{
public:
	static IFileManager& Get();

	// Deletes a file (never a folder); false when there was none or it could not be deleted.
	bool Delete(const FString& Path);
	// Renames From to To, replacing a file at To and creating To's missing parent folders.
	bool Move(const FString& To, const FString& From);
	// True when the folder exists afterwards. With bTree missing parent folders are created too.
	bool MakeDirectory(const FString& Path, bool bTree = false);
	// Deletes a folder: with bTree everything in it, otherwise only when it is empty. True when no folder is
	// left at Path, except that a folder that was not there fails when bRequireExists is set. Never deletes a
	// file, and refuses an empty path and the root folder.
	bool DeleteDirectory(const FString& Path, bool bRequireExists = false, bool bTree = false);
	// The file's size in bytes, or -1 when there is no such file.
	int64 FileSize(const FString& Path);
};
