#pragma once

#include "UnrealString.h"

class UStaticMesh;

// The meshes built into the engine under "/Engine/BasicShapes/": a 100 cm cube centred on its origin, a cylinder
// 100 cm across and 100 cm high, centred, a sphere 100 cm across, and a 100 x 100 cm plane at Z 0 facing +Z.
// Each has one section and one empty material slot.
class FBasicShapes
{
public:
	// A new mesh for "BasicShapes/Cube" (and Cylinder, Sphere, Plane); null for any other path.
	static UStaticMesh* Make(const FString& PackageRelativePath);
};
