#pragma once

#include "PrimitiveComponent.h"
#include "Vector2D.h"

// A vertex's tangent: the X axis of its tangent space, and whether the Y axis is flipped.
struct FProcMeshTangent
{
	FVector TangentX = FVector(1.0, 0.0, 0.0);
	bool bFlipTangentY = false;

	FProcMeshTangent() = default;
	FProcMeshTangent(double X, double Y, double Z) : TangentX(X, Y, Z) {}
	FProcMeshTangent(const FVector& InTangentX, bool bInFlipTangentY)
	    : TangentX(InTangentX), bFlipTangentY(bInFlipTangentY)
	{
	}
};

// One section of a procedural mesh: triangles over vertices with optional per-vertex channels. A channel is
// either empty or holds one value per vertex.
struct FProcMeshSection
{
	TArray<FVector> Vertices;
	// Three vertex indexes per triangle.
	TArray<int32> Triangles;
	TArray<FVector> Normals;
	TArray<FVector2D> UV0;
	TArray<FVector2D> UV1;
	TArray<FVector2D> UV2;
	TArray<FVector2D> UV3;
	TArray<FColor> Colors;
	TArray<FProcMeshTangent> Tangents;
	// The triangles collide (for traces that need the real surface, such as the terrain).
	bool bEnableCollision = false;
};

// A mesh built at run time from sections of triangles. The data is checked when a section is made: a section
// whose triangle list is not whole triangles, names a vertex that does not exist, or has a channel whose length
// is neither 0 nor the vertex count is refused with a warning and left empty.
class UProceduralMeshComponent : public UPrimitiveComponent
{
public:
	// Replaces section SectionIndex (0 or more), growing the section list as needed.
	void CreateMeshSection(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
	                       const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1,
	                       const TArray<FVector2D>& UV2, const TArray<FVector2D>& UV3,
	                       const TArray<FColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents,
	                       bool bCreateCollision);
	void CreateMeshSection(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
	                       const TArray<FVector>& Normals, const TArray<FVector2D>& UV0,
	                       const TArray<FColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents,
	                       bool bCreateCollision);
	void ClearMeshSection(int32 SectionIndex);
	void ClearAllMeshSections();
	int32 GetNumSections() const { return Sections.Num(); }
	// Null when SectionIndex names no section.
	const FProcMeshSection* GetProcMeshSection(int32 SectionIndex) const;

	// Collision is built on the game thread here, so this changes nothing.
	bool bUseAsyncCooking = false;

private:
	static bool IsValidSection(const FProcMeshSection& Section, FString& OutProblem);

	TArray<FProcMeshSection> Sections;
};
