#pragma once

#include "CoreTypes.h"
#include "TypeHash.h"
#include "UnrealString.h"

// An interned, case-insensitive name: parameter, profile, bone, socket, tag, key and level names.
// Names that differ only in letter case are the same name and keep the spelling first seen.
// Comparing and hashing names is as cheap as comparing integers.
class FName
{
public:
	// The empty name, "None".
	FName() = default;
	FName(const char* Text);
	FName(const FString& Text);

	FString ToString() const;
	bool IsNone() const { return Index == 0; }

	bool operator==(const FName& Other) const { return Index == Other.Index; }
	bool operator!=(const FName& Other) const { return Index != Other.Index; }
	friend uint32 GetTypeHash(const FName& Name) { return GetTypeHash(Name.Index); }

private:
	// Position in the name table; 0 is "None".
	int32 Index = 0;
};

inline const FName NAME_None;
