#pragma once

#include "../Assets/GlbBuilder.h"
#include "../Assets/TestContent.h"
#include "RecordingActor.h"
#include "World.h"

// A world over a test project whose content the test writes: box-shaped meshes and materials by object path.
class WorldContentTest : public ContentTest
{
protected:
	void SetUp() override { World = NewObject<UWorld>(); }
	void TearDown() override
	{
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		CollectGarbage();
	}

	// A mesh whose bounds are Min..Max: one triangle per material slot across the box, the slots holding the
	// materials at SlotMaterials (object paths). Returns the mesh's object path.
	FString WriteBoxMesh(const std::string& Name, const FVector& Min, const FVector& Max,
	                     const std::vector<FString>& SlotMaterials) const
	{
		FGlbBuilder Glb;
		const float X0 = float(Min.X), Y0 = float(Min.Y), Z0 = float(Min.Z);
		const float X1 = float(Max.X), Y1 = float(Max.Y), Z1 = float(Max.Z);
		const int Positions = Glb.AddFloats({X0, Y0, Z0, X1, Y0, Z0, X1, Y1, Z1}, "VEC3");
		nlohmann::json Primitives = nlohmann::json::array();
		for (const FString& Material : SlotMaterials)
		{
			const int Slot =
			    Glb.Add("materials", {{"name", "slot"}, {"extras", {{"material", Material.ToStdString()}}}});
			Primitives.push_back({{"attributes", {{"POSITION", Positions}}}, {"material", Slot}});
		}
		const int Mesh = Glb.Add("meshes", {{"primitives", Primitives}});
		Glb.Add("scenes", {{"nodes", {Glb.Add("nodes", {{"name", Name}, {"mesh", Mesh}})}}});
		Glb.Json["scene"] = 0;
		Write(Name + ".glb", Glb.Bytes());
		return PathOf(Name);
	}

	// A base material with a white "BaseColorFactor" and a "Glow" of 0.
	FString WriteMaterial(const std::string& Name) const
	{
		Write(Name + ".mat.json", R"({"scalars": {"Glow": 0}, "vectors": {"BaseColorFactor": [1, 1, 1, 1]}})");
		return PathOf(Name);
	}

	UWorld* World = nullptr;
};
