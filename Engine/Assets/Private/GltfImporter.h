#pragma once

#include "UnrealString.h"

class FGltfReader;
class UObject;

// Makes the asset a .glb file holds: a UAnimSequence when it has an animation (its first), else a USkeletalMesh
// when it has a skin (its first), else a UStaticMesh of its scene.
class FGltfImporter
{
public:
	// The asset, or null with a warning naming File when the file or what it holds is malformed.
	static UObject* Import(const FString& File, const FString& ObjectName);

private:
	static UObject* ImportStaticMesh(const FGltfReader& Reader, const FString& ObjectName);
	static UObject* ImportSkeletalMesh(const FGltfReader& Reader, const FString& ObjectName);
	static UObject* ImportAnimSequence(const FGltfReader& Reader, const FString& ObjectName);
};
