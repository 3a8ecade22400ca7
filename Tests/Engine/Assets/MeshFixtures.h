#pragma once

#include "GlbBuilder.h"

// The .glb files the mesh tests load.
namespace MeshFixtures
{
// A static mesh: two triangles in two material slots under a node moved up 100 cm and scaled by 2, and a hull
// node. Slot "brick" names MaterialPath; slot "trim" names a material that does not exist.
inline FGlbBuilder Crate(const std::string& MaterialPath)
{
	FGlbBuilder Glb;
	const int Positions = Glb.AddFloats({0, 0, 0, 10, 0, 0, 0, 20, 0}, "VEC3");
	const int Normals = Glb.AddFloats({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
	const int UVs = Glb.AddFloats({0, 0, 1, 0, 0, 1}, "VEC2");
	const int Colors = Glb.AddFloats({1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1}, "VEC4");
	const int Upper = Glb.AddFloats({0, 0, 5, -10, 0, 5, 0, 0, 15}, "VEC3");
	const int Hull = Glb.AddFloats({0, 0, 0, 300, 0, 0, 0, 300, 0, 0, 0, 300}, "VEC3");
	const int Indices = Glb.AddIndices({0, 1, 2});
	Glb.Add("materials", {{"name", "brick"}, {"extras", {{"material", MaterialPath}}}});
	Glb.Add("materials", {{"name", "trim"}, {"extras", {{"material", "/Game/Nowhere/none.none"}}}});
	const nlohmann::json First = {
	    {"attributes", {{"POSITION", Positions}, {"NORMAL", Normals}, {"TEXCOORD_0", UVs}, {"COLOR_0", Colors}}},
	    {"indices", Indices},
	    {"material", 0}};
	const nlohmann::json Second = {{"attributes", {{"POSITION", Upper}}}, {"material", 1}};
	const int Mesh = Glb.Add("meshes", {{"primitives", {First, Second}}});
	const int HullMesh = Glb.Add("meshes", {{"primitives", {{{"attributes", {{"POSITION", Hull}}}}}}});
	const int Child = Glb.Add("nodes", {{"name", "body"}, {"mesh", Mesh}, {"scale", {2, 2, 2}}});
	const int Root = Glb.Add("nodes", {{"name", "crate"}, {"translation", {0, 0, 100}}, {"children", {Child}}});
	const int HullNode = Glb.Add("nodes", {{"name", "UCX_crate"}, {"mesh", HullMesh}});
	Glb.Add("scenes", {{"nodes", {Root, HullNode}}});
	Glb.Json["scene"] = 0;
	return Glb;
}

// The joints of the people skeleton: root, spine 50 cm above it, chest 30 cm above the spine, listed in the skin
// children first so that the loader must order them.
inline void AddSkeleton(FGlbBuilder& Glb)
{
	Glb.Add("nodes", {{"name", "chest"}, {"translation", {0, 0, 30}}});
	Glb.Add("nodes", {{"name", "root"}, {"children", {2}}});
	Glb.Add("nodes", {{"name", "spine"}, {"translation", {0, 0, 50}}, {"children", {0}}});
	Glb.Add("skins", {{"joints", {0, 1, 2}}});
}

inline FGlbBuilder Person()
{
	FGlbBuilder Glb;
	AddSkeleton(Glb);
	const int Positions = Glb.AddFloats({-20, 0, 0, 20, 0, 0, 0, 10, 180}, "VEC3");
	const int Joints = Glb.AddJoints({1, 0, 0, 0, 2, 1, 0, 0, 0, 2, 0, 0});
	const int Weights = Glb.AddFloats({1, 0, 0, 0, 3, 1, 0, 0, 1, 1, 0, 0}, "VEC4");
	const int Mesh = Glb.Add(
	    "meshes",
	    {{"primitives", {{{"attributes", {{"POSITION", Positions}, {"JOINTS_0", Joints}, {"WEIGHTS_0", Weights}}}}}}});
	const int Body = Glb.Add("nodes", {{"name", "body"}, {"mesh", Mesh}, {"skin", 0}, {"translation", {0, 0, 999}}});
	Glb.Add("scenes", {{"nodes", {1, Body}}});
	return Glb;
}

// Chest turns 90 degrees about Z over the first second; the spine rises 20 cm over two seconds.
inline FGlbBuilder PersonWalk()
{
	FGlbBuilder Glb;
	AddSkeleton(Glb);
	const int ChestTimes = Glb.AddFloats({0, 1}, "SCALAR");
	const float Half = 0.70710678f;
	const int ChestTurns = Glb.AddFloats({0, 0, 0, 1, 0, 0, Half, Half}, "VEC4");
	const int SpineTimes = Glb.AddFloats({0, 2}, "SCALAR");
	const int SpineMoves = Glb.AddFloats({0, 0, 50, 0, 0, 70}, "VEC3");
	Glb.Add("animations", {{"samplers",
	                        {{{"input", ChestTimes}, {"output", ChestTurns}, {"interpolation", "LINEAR"}},
	                         {{"input", SpineTimes}, {"output", SpineMoves}}}},
	                       {"channels",
	                        {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "rotation"}}}},
	                         {{"sampler", 1}, {"target", {{"node", 2}, {"path", "translation"}}}}}}});
	Glb.Add("scenes", {{"nodes", {1}}});
	return Glb;
}
} // namespace MeshFixtures
