#pragma once

#include "Array.h"
#include "Box.h"
#include "Color.h"
#include "NameTypes.h"
#include "Vector.h"
#include "Vector2D.h"

class UMaterialInterface;

// One vertex of a mesh, in the mesh's own space (centimetres, X forward, Y right, Z up).
struct FMeshVertex
{
	FVector Position = FVector::ZeroVector;
	// Unit length.
	FVector Normal = FVector::UpVector;
	// glTF's convention: (0, 0) is the top left of a texture.
	FVector2D UV0 = FVector2D::ZeroVector;
	FLinearColor Color = FLinearColor::White;
};

// A run of triangles drawn with one material slot.
struct FMeshSection
{
	int32 MaterialIndex = 0;
	// Into FMeshGeometry::Indices; three indices per triangle.
	int32 FirstIndex = 0;
	int32 NumTriangles = 0;
};

// A named material slot and the material it holds by default (null when it has none).
struct FMeshMaterialSlot
{
	FName SlotName;
	UMaterialInterface* Material = nullptr;
};

// What a mesh draws: vertices, triangles grouped into sections, and material slots. Every index is below
// Vertices.Num() and every section's MaterialIndex names a slot. For each triangle (A, B, C), the cross product
// (B - A) ^ (C - A) points out of its front face, for the built-in shapes and imported meshes alike.
struct FMeshGeometry
{
	TArray<FMeshVertex> Vertices;
	TArray<uint32> Indices;
	TArray<FMeshSection> Sections;
	TArray<FMeshMaterialSlot> MaterialSlots;

	// The slot's material; null when the slot is empty or there is no such slot.
	UMaterialInterface* GetMaterial(int32 SlotIndex) const
	{
		return MaterialSlots.IsValidIndex(SlotIndex) ? MaterialSlots[SlotIndex].Material : nullptr;
	}
	// The axis-aligned box of every vertex; not valid when there are none.
	FBox ComputeBox() const
	{
		FBox Box;
		for (const FMeshVertex& Vertex : Vertices)
		{
			Box += Vertex.Position;
		}
		return Box;
	}
};
