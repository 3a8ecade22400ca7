#pragma once

#include "UnrealString.h"

class UObject;

// Reads a material file, Name.mat.json:
//   {"parent": "/Game/...", "scalars": {"Glow": 0}, "vectors": {"BaseColorFactor": [r, g, b, a]},
//    "textures": {"Albedo": "/Game/..."}}
// Every key is optional. Without "parent" the material is a UMaterial; with one, a UMaterialInstance of it.
// A parent or texture that does not load, or a value of the wrong type, is left out with a warning.
class FMaterialImporter
{
public:
	// The material, or null with a warning naming File when it does not parse as a JSON object.
	static UObject* Import(const FString& File, const FString& ObjectName);
};
