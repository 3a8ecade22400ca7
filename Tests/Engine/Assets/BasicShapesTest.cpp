/*
 * Loads each built-in shape by its engine path and checks size, centre, section count and the
 * direction its triangles and normals face. One parameterised test walks the triangles of every
 * shape, and a separate test covers an unknown name and the short form of a path.
 */
#include "AssetLoader.h"
#include "StaticMesh.h"

#include <gtest/gtest.h>

namespace
{
struct FShapeCase
{
	const char* Path;
	FVector Size;
	// Front faces point away from the centre (closed shapes) or up (the plane).
	bool bClosed;
};

class BasicShapes : public testing::TestWithParam<FShapeCase>
{
};

TEST_P(BasicShapes, AreBuiltInWithTheirSizesFacingOutwards)
{
	const FShapeCase& Case = GetParam();
	UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, Case.Path);
	ASSERT_NE(Mesh, nullptr);
	EXPECT_EQ(Mesh->GetPathName(), Case.Path);
	EXPECT_TRUE(Mesh->GetBoundingBox().GetSize().Equals(Case.Size, 1e-6)) << Case.Path;
	EXPECT_TRUE(Mesh->GetBoundingBox().GetCenter().Equals(FVector::ZeroVector, 1e-6));
	EXPECT_EQ(Mesh->GetNumSections(), 1);
	EXPECT_EQ(Mesh->GetStaticMaterials().Num(), 1);

	const FMeshGeometry& Geometry = Mesh->GetGeometry();
	// Ties the section's triangle count to the whole index list, so the loop below can read
	// complete groups of three.
	ASSERT_EQ(Geometry.Sections[0].NumTriangles * 3, Geometry.Indices.Num());
	for (int32 Index = 0; Index < Geometry.Indices.Num(); Index += 3)
	{
		const FMeshVertex& A = Geometry.Vertices[Geometry.Indices[Index]];
		const FVector B = Geometry.Vertices[Geometry.Indices[Index + 1]].Position;
		const FVector C = Geometry.Vertices[Geometry.Indices[Index + 2]].Position;
		// The order of the corners decides the direction: with edges along +X and +Y the cross
		// product points to +Z. Its length is twice the triangle's area, so a triangle without
		// area has no direction to test.
		const FVector Front = (B - A.Position) ^ (C - A.Position);
		if (Front.SizeSquared() < 1e-6)
		{
			continue; // the sphere's poles
		}
		// The centre was checked to be at the origin, so in these convex shapes the middle of a
		// triangle, taken as a vector, points outwards. The plane passes through the origin, where
		// that vector is useless, so it uses up instead.
		const FVector Outward = Case.bClosed ? (A.Position + B + C) / 3.0 : FVector::UpVector;
		ASSERT_GT(Front | Outward, 0.0) << Case.Path << " triangle " << Index / 3;
		ASSERT_GT(A.Normal | Outward, 0.0) << Case.Path << " triangle " << Index / 3;
		ASSERT_NEAR(A.Normal.Size(), 1.0, 1e-9);
	}
	// The same object by any spelling of its path.
	EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, FString(Case.Path).ToLower()), Mesh);
}

// Sizes are full extents: FVector(100) sets all three axes, and the plane has no height.
INSTANTIATE_TEST_SUITE_P(Shapes, BasicShapes,
                         testing::Values(FShapeCase{"/Engine/BasicShapes/Cube.Cube", FVector(100), true},
                                         FShapeCase{"/Engine/BasicShapes/Cylinder.Cylinder", FVector(100), true},
                                         FShapeCase{"/Engine/BasicShapes/Sphere.Sphere", FVector(100), true},
                                         FShapeCase{"/Engine/BasicShapes/Plane.Plane", FVector(100, 100, 0), false}));

TEST(BasicShapesOther, UnknownEngineAssetIsNull)
{
	EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, "/Engine/BasicShapes/Cone.Cone", nullptr, LOAD_NoWarn), nullptr);
	// A path without the name after the dot must give the same object, not a second copy.
	EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, "/Engine/BasicShapes/Cube"),
	          LoadObject<UStaticMesh>(nullptr, "/Engine/BasicShapes/Cube.Cube"));
}
} // namespace
