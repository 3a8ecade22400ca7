/*
 * Loads static meshes from .glb files written into a temporary content folder and checks the
 * geometry that results from node transforms, primitives and material slots. The crate case
 * follows the whole path from file to bounds, sections, materials and collision hull; the flip
 * case builds its own file to check triangle winding under a mirroring node.
 */
#include "StaticMesh.h"
#include "AssetLoader.h"
#include "MaterialInterface.h"
#include "MeshFixtures.h"
#include "TestContent.h"

namespace
{
class StaticMeshTest : public ContentTest
{
protected:
	UStaticMesh* LoadCrate()
	{
		// The material goes in first, because slot "brick" of the crate refers to it by object
		// path.
		Write("Look/brick.mat.json", R"({"vectors": {"BaseColorFactor": [0.5, 0.4, 0.3, 1]}})");
		Write("crate.glb", MeshFixtures::Crate(PathOf("Look/brick").ToStdString()).Bytes());
		return LoadObject<UStaticMesh>(nullptr, PathOf("crate"));
	}
};

TEST_F(StaticMeshTest, GlbGivesBoundsSectionsAndSlotMaterials)
{
	FLogCapture Log;
	UStaticMesh* Mesh = LoadCrate();
	ASSERT_NE(Mesh, nullptr);
	EXPECT_EQ(Mesh->GetName(), "crate");
	EXPECT_EQ(Mesh->GetPathName(), PathOf("crate"));

	// Node transforms applied (scale 2 under a parent 100 cm up); the hull is not part of the drawn bounds.
	EXPECT_TRUE(Mesh->GetBoundingBox().Min.Equals(FVector(-20, 0, 100), 1e-4));
	// Highest points: 20 in Y doubles to 40, and 15 in Z doubles to 30 and gains the parent's 100,
	// giving 130.
	EXPECT_TRUE(Mesh->GetBoundingBox().Max.Equals(FVector(20, 40, 130), 1e-4));
	EXPECT_TRUE(Mesh->GetBounds().BoxExtent.Equals(FVector(20, 20, 15), 1e-4));

	const FMeshGeometry& Geometry = Mesh->GetGeometry();
	ASSERT_EQ(Mesh->GetNumSections(), 2);
	EXPECT_EQ(Geometry.Sections[0].MaterialIndex, 0);
	EXPECT_EQ(Geometry.Sections[1].MaterialIndex, 1);
	// The first triangle takes indices 0 to 2. The second primitive has no index list in the file,
	// yet still gets indices, starting at 3.
	EXPECT_EQ(Geometry.Sections[1].FirstIndex, 3);
	EXPECT_EQ(Geometry.Sections[1].NumTriangles, 1);
	ASSERT_EQ(Geometry.Vertices.Num(), 6);
	EXPECT_EQ(Geometry.Vertices[1].UV0, FVector2D(1, 0));
	EXPECT_EQ(Geometry.Vertices[1].Color, FLinearColor(0, 1, 0, 1));
	EXPECT_TRUE(Geometry.Vertices[0].Normal.Equals(FVector::UpVector));
	// Without normals in the file, they follow from the triangle's front.
	EXPECT_TRUE(Geometry.Vertices[3].Normal.Equals(FVector::RightVector));

	ASSERT_EQ(Mesh->GetStaticMaterials().Num(), 2);
	EXPECT_EQ(Mesh->GetStaticMaterials()[0].SlotName, FName("brick"));
	EXPECT_EQ(Mesh->GetStaticMaterials()[1].SlotName, FName("trim"));
	ASSERT_NE(Mesh->GetMaterial(0), nullptr);
	EXPECT_EQ(Mesh->GetMaterial(0)->GetName(), "brick");
	// A slot whose material fails to load keeps its place and yields null, as does an index past
	// the last slot.
	EXPECT_EQ(Mesh->GetMaterial(1), nullptr);
	EXPECT_EQ(Mesh->GetMaterial(2), nullptr);
	EXPECT_TRUE(Log.AnyLineContains("\"trim\""));

	ASSERT_EQ(Mesh->GetCollisionHull().Num(), 4);
	EXPECT_EQ(Mesh->GetCollisionHull()[1], FVector(300, 0, 0));
}

TEST_F(StaticMeshTest, MirroringNodeKeepsFrontFacesOutside)
{
	FGlbBuilder Glb;
	const int Positions = Glb.AddFloats({0, 0, 0, 10, 0, 0, 0, 10, 0}, "VEC3");
	const int Mesh = Glb.Add("meshes", {{"primitives", {{{"attributes", {{"POSITION", Positions}}}}}}});
	Glb.Add("nodes", {{"mesh", Mesh}, {"scale", {1, 1, -1}}, {"rotation", {1, 0, 0, 0}}});
	Write("flip.glb", Glb.Bytes());

	UStaticMesh* Loaded = LoadObject<UStaticMesh>(nullptr, PathOf("flip"));
	ASSERT_NE(Loaded, nullptr);
	const FMeshGeometry& Geometry = Loaded->GetGeometry();
	// The node sends corner (0, 10, 0) to (0, -10, 0), so the file's corner order would give a
	// cross product with Z -100. The loader must swap two corners to bring it back to +100.
	const FVector A = Geometry.Vertices[Geometry.Indices[0]].Position;
	const FVector Front =
	    (Geometry.Vertices[Geometry.Indices[1]].Position - A) ^ (Geometry.Vertices[Geometry.Indices[2]].Position - A);
	// Mirrored in Z, then turned half round X: a mirror in Y in all. The face still looks up, along its normal.
	EXPECT_GT(Front.Z, 0.0);
	EXPECT_GT(Geometry.Vertices[0].Normal.Z, 0.0);
}
} // namespace
