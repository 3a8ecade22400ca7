#pragma once

#include "../../Engine/Assets/GlbBuilder.h"
#include "AnimSequence.h"
#include "ReferenceSkeleton.h"
#include "UObjectGlobals.h"

#include <filesystem>
#include <fstream>
#include <string>

// Skeletons, sequences and content files for the puppet and animation tests.
//
// The skeleton:
//   root
//   `- pelvis (0, 0, 100)
//      |- chest (0, 0, 30)      "spine" in the skeleton without a chest
//      |  `- head (0, 0, 20)
//      `- leg (0, 10, -50)
namespace PuppetFixture
{
inline constexpr int32 Pelvis = 1;
inline constexpr int32 Chest = 2;
inline constexpr int32 Head = 3;
inline constexpr int32 Leg = 4;

inline constexpr const char* NoChest = "spine";

inline FReferenceSkeleton Skeleton(const char* ChestName = "chest")
{
	FReferenceSkeleton Bones;
	Bones.AddBone("root", INDEX_NONE, FTransform::Identity);
	Bones.AddBone("pelvis", 0, FTransform(FVector(0, 0, 100)));
	Bones.AddBone(ChestName, Pelvis, FTransform(FVector(0, 0, 30)));
	Bones.AddBone("head", Chest, FTransform(FVector(0, 0, 20)));
	Bones.AddBone("leg", Pelvis, FTransform(FVector(0, 10, -50)));
	return Bones;
}

inline FQuat Yaw(double Degrees)
{
	return FQuat(FVector::UpVector, FMath::DegreesToRadians(Degrees));
}

// A clip of Length seconds that holds every bone's translation X at Tag (its other axes at the reference pose's),
// so a blended pose's X tells the weights of the clips in it. ChestTurn keys the chest's rotation. The chest's
// track is there under both of its names.
inline UAnimSequence* Tagged(double Tag, float Length = 1.f, const FQuat& ChestTurn = FQuat::Identity)
{
	const FReferenceSkeleton Bones = Skeleton();
	TArray<FBoneTrack> Tracks;
	for (int32 Bone = 0; Bone < Bones.GetNum(); ++Bone)
	{
		FBoneTrack Track;
		Track.BoneName = Bones.GetBoneName(Bone);
		FVector At = Bones.GetRefBonePose()[Bone].Translation;
		At.X = Tag;
		Track.Translation.Times = {0.f, Length};
		Track.Translation.Values = {At, At};
		if (Bone == Chest)
		{
			Track.Rotation.Times = {0.f, Length};
			Track.Rotation.Values = {ChestTurn, ChestTurn};
		}
		Tracks.Add(Track);
		if (Bone == Chest)
		{
			Track.BoneName = NoChest;
			Tracks.Add(Track);
		}
	}
	UAnimSequence* Sequence = NewObject<UAnimSequence>();
	Sequence->Build(std::move(Tracks));
	return Sequence;
}

// Content files: a skinned mesh on the skeleton above whose vertices reach from MinZ to MaxZ (cm), and a clip of
// one second.
inline std::string MeshFile(float MinZ, float MaxZ)
{
	FGlbBuilder Glb;
	Glb.Add("nodes", {{"name", "root"}, {"children", {1}}});
	Glb.Add("nodes", {{"name", "pelvis"}, {"translation", {0, 0, 100}}, {"children", {2}}});
	Glb.Add("nodes", {{"name", "chest"}, {"translation", {0, 0, 30}}});
	Glb.Add("skins", {{"joints", {0, 1, 2}}});
	const int Positions = Glb.AddFloats({-20, 0, MinZ, 20, 0, MinZ, 0, 10, MaxZ}, "VEC3");
	const int Joints = Glb.AddJoints({0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0});
	const int Weights = Glb.AddFloats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
	const int Mesh = Glb.Add(
	    "meshes",
	    {{"primitives", {{{"attributes", {{"POSITION", Positions}, {"JOINTS_0", Joints}, {"WEIGHTS_0", Weights}}}}}}});
	const int Body = Glb.Add("nodes", {{"name", "body"}, {"mesh", Mesh}, {"skin", 0}});
	Glb.Add("scenes", {{"nodes", {0, Body}}});
	return Glb.Bytes();
}

inline std::string ClipFile()
{
	FGlbBuilder Glb;
	Glb.Add("nodes", {{"name", "chest"}, {"translation", {0, 0, 30}}});
	const int Times = Glb.AddFloats({0, 1}, "SCALAR");
	const int Moves = Glb.AddFloats({0, 0, 30, 0, 0, 40}, "VEC3");
	Glb.Add("animations", {{"samplers", {{{"input", Times}, {"output", Moves}}}},
	                       {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "translation"}}}}}}});
	Glb.Add("scenes", {{"nodes", {0}}});
	return Glb.Bytes();
}

// Writes Bytes to the file Relative under Project (made with its folders).
inline void WriteFile(const std::string& Project, const std::string& Relative, const std::string& Bytes)
{
	const std::filesystem::path Path = std::filesystem::path(Project) / Relative;
	std::filesystem::create_directories(Path.parent_path());
	std::ofstream(Path, std::ios::binary) << Bytes;
}

// A look's mesh (reaching from MinZ to MaxZ) and, with bAnimated, its six animations, in the content folder of
// the project Project, where the puppet looks for them.
inline void WriteLook(const std::string& Project, const std::string& Group, const std::string& Look, float MinZ,
                      float MaxZ, bool bAnimated)
{
	const std::string Folder = "Content/Characters/" + Group + "/" + Look + "/SkeletalMeshes/";
	WriteFile(Project, Folder + Look + ".glb", MeshFile(MinZ, MaxZ));
	if (!bAnimated)
	{
		return;
	}
	for (const char* Name : {"idle", "walk", "run", "hit", "aim_pistol", "shoot_pistol"})
	{
		WriteFile(Project, Folder + Look + Name + ".glb", ClipFile());
	}
}
} // namespace PuppetFixture
