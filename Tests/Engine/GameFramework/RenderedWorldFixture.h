#pragma once

#include "../Render/RenderTestProbes.h"
#include "AssetLoader.h"
#include "Renderer.h"
#include "TestProject.h"
#include "World.h"
#include "WorldRenderScene.h"

using RenderTestProbes::PixelAt;

inline constexpr int32 FrameSize = 64;

// Red, green or blue, whichever channel clearly leads; '?' when none does (the sky at the horizon).
inline char DominantChannel(const FColor& Color)
{
	const auto Leads = [](int32 Channel, int32 A, int32 B) { return Channel > A + 40 && Channel > B + 40; };
	return Leads(Color.R, Color.G, Color.B)   ? 'R'
	       : Leads(Color.G, Color.R, Color.B) ? 'G'
	       : Leads(Color.B, Color.R, Color.G) ? 'B'
	                                          : '?';
}

// A level of one cube straight ahead of a camera at the origin looking along +X, drawn in a red material the
// level names by path, over a green floor (a plane, which shows only its upper face).
class RenderedWorldFixture : public TestProject
{
protected:
	void SetUp() override
	{
		TestProject::SetUp();
		Write("Content/Scene/M_Red.mat.json", R"({"vectors": {"BaseColorFactor": [0.8, 0.05, 0.05, 1]}})");
		Write("Content/Scene/M_Green.mat.json", R"({"vectors": {"BaseColorFactor": [0.05, 0.8, 0.05, 1]}})");
		Write("Content/Maps/Cube.json", R"({"actors": [
			{"class": "StaticMeshActor", "name": "Cube", "location": [600, 0, 0], "scale": [2, 2, 2],
			 "properties": {"StaticMesh": "/Engine/BasicShapes/Cube.Cube", "Materials": ["/Game/Scene/M_Red.M_Red"]}},
			{"class": "StaticMeshActor", "name": "Floor", "location": [0, 0, -150], "scale": [20, 20, 1],
			 "properties": {"StaticMesh": "/Engine/BasicShapes/Plane.Plane", "Materials": ["/Game/Scene/M_Green.M_Green"]}}
		]})");
		Renderer = MakeUnique<FRenderer>(FRenderOptions{FIntPoint(FrameSize, FrameSize), true});
		ASSERT_TRUE(Renderer->CanDraw());
		Scene = MakeUnique<FWorldRenderScene>(*Renderer);
		Renderer->SetView(FRenderView{FVector::ZeroVector, FRotator::ZeroRotator, 60.f});
	}
	void TearDown() override
	{
		Scene = nullptr;
		Renderer = nullptr;
		TestProject::TearDown();
	}

	// The frame drawn of World, with what Overlay draws on the canvas on top.
	FImageRgba8 Draw(
	    UWorld* World, const TFunction<void()>& Overlay = [] {})
	{
		Scene->Follow(World);
		Renderer->BeginFrame();
		Renderer->DrawScene();
		Overlay();
		Renderer->DrawFade();
		return Renderer->ReadFrame();
	}
	// One pixel (the centre unless given) of the frame drawn of World.
	FColor DrawCentre(UWorld* World, FVector2D Screen = FVector2D(FrameSize / 2, FrameSize / 2))
	{
		return PixelAt(Draw(World), Screen);
	}

	TUniquePtr<FRenderer> Renderer;
	TUniquePtr<FWorldRenderScene> Scene;
};
