#pragma once

#include "Array.h"
#include "MeshGeometry.h"
#include "Transform.h"
#include "UnrealString.h"

#include <tiny_gltf.h>

struct FSkinWeight;

// A node transform as a 4 x 4 matrix, column by column; exact where transforms with scales that are not uniform
// nest under rotations.
struct FGltfMatrix
{
	double M[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

	FGltfMatrix operator*(const FGltfMatrix& Right) const;
	FVector TransformPoint(const FVector& P) const;
	// Normals stay perpendicular to the surface under any scale; the result has unit length.
	FVector TransformNormal(const FVector& N) const;
	double Determinant3x3() const;
};

// Reads a .glb file and what the engine takes from it: accessors (every offset and count checked against its
// buffer), node transforms, primitives and material slots. glTF positions are engine X, Y, Z in centimetres as
// they stand. Problems are reported as warnings naming the file.
class FGltfReader
{
public:
	// Reads File; false, with a warning, when it is not a glTF binary file that parses.
	bool Load(const FString& File);

	const tinygltf::Model& GetModel() const { return Model; }
	const FString& GetFile() const { return File; }
	void Warn(const FString& Problem) const;

	// Reads the accessor's elements, which must have Components components each, as numbers (normalised
	// integers scaled to 0..1); false, with a warning, when it is missing, sparse or out of its buffer's bounds.
	bool ReadAccessor(int AccessorIndex, int32 Components, TArray<double>& Out) const;
	// The accessor's components per element; 0 for an accessor that does not exist.
	int32 GetComponents(int AccessorIndex) const;

	FTransform GetNodeTransform(int NodeIndex) const;
	FGltfMatrix GetNodeMatrix(int NodeIndex) const;

	// One empty slot when the file has no materials; otherwise one per glTF material with its default material
	// from extras.material (empty, with a warning, when that does not load).
	TArray<FMeshMaterialSlot> ReadMaterialSlots() const;

	// Appends a triangle primitive transformed by Transform to Geometry as one section. With OutSkin, also its
	// joints (mapped to bones through JointToBone) and weights. False, with a warning, when the primitive is
	// malformed; then nothing is appended. Primitives of other modes are skipped (true).
	bool AppendPrimitive(const tinygltf::Primitive& Primitive, const FGltfMatrix& Transform, FMeshGeometry& Geometry,
	                     TArray<FSkinWeight>* OutSkin = nullptr, const TArray<int32>* JointToBone = nullptr) const;

private:
	bool ReadVertices(const tinygltf::Primitive& Primitive, const FGltfMatrix& Transform,
	                  TArray<FMeshVertex>& Out) const;
	bool ReadTriangles(const tinygltf::Primitive& Primitive, int32 NumVertices, bool bFlip, TArray<uint32>& Out) const;
	bool ReadSkin(const tinygltf::Primitive& Primitive, int32 NumVertices, const TArray<int32>& JointToBone,
	              TArray<FSkinWeight>& Out) const;

	tinygltf::Model Model;
	FString File;
};
