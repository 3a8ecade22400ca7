#pragma once

#include "Object.h"

// An object loaded by object path ("/Game/A/B/N.N") or built into the engine ("/Engine/BasicShapes/Cube.Cube"):
// meshes, animations, materials and textures. Objects made at run time (dynamic material instances, transient
// textures) have an empty path.
class UAssetObject : public UObject
{
public:
	~UAssetObject() override;

	const FString& GetPathName() const { return PathName; }

private:
	friend class FAssetLoader;

	FString PathName;
};
