#pragma once

#include "Array.h"
#include "CoreTypes.h"
#include "UnrealString.h"

// Why a whole-file read gave nothing.
enum class EFileReadError : uint8
{
	None,
	// Nothing is at the path, or a folder on the way to it is missing.
	Missing,
	// Something is there but cannot be read: its permissions, a folder or another kind of non-regular file, a
	// failing disk.
	Unreadable,
};

// Whole-file reads and writes.
class FFileHelper
{
public:
	// Reads a text file: UTF-16 (little or big endian) or UTF-8 after a byte-order mark, else UTF-8.
	// False when the file is missing; false with a log warning when it exists but cannot be read. OutError, when
	// given, tells which (None after a read).
	static bool LoadFileToString(FString& Out, const FString& Path, EFileReadError* OutError = nullptr);
	// Reads a file's bytes; fails like LoadFileToString.
	static bool LoadFileToArray(TArray<uint8>& Out, const FString& Path);

	// Writes Text as one byte per character when every character is below 128, otherwise as UTF-16 little
	// endian with a byte-order mark. Creates missing parent folders. False (with a log warning) on failure.
	static bool SaveStringToFile(const FString& Text, const FString& Path);
	// Writes like SaveStringToFile, but through a temporary file in the same folder that is flushed to disk and
	// then renamed over Path, so Path holds either its old or its new content, never a part. On failure the old
	// file is left as it was and false is returned. The file written is readable and writable by its owner only.
	// The temporary file is named Path + ".tmp" and six unique characters; each call first removes those that
	// interrupted writes of Path left behind, so at most one is ever left per file. (A write of the same file by
	// another process at that moment then fails and leaves that file as it was.)
	static bool SaveStringToFileAtomically(const FString& Text, const FString& Path);
};
