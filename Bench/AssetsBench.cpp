// Loading assets by object path: a kit-sized static mesh from its .glb, a cached lookup, a material parameter
// read through a chain of parents (what the renderer does for every drawn section), and one animation pose.
#include "AnimSequence.h"
#include "AssetLoader.h"
#include "GlbBuilder.h"
#include "Logging.h"
#include "Material.h"
#include "MaterialInstanceDynamic.h"
#include "Paths.h"
#include "StaticMesh.h"
#include "UObjectGlobals.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// A kit building's size: a grid of Cells x Cells quads (two triangles each) over three material slots.
constexpr int GridCells = 32;
// Fixes the iteration count of the mesh benchmark, because each iteration adds one more file name
// to the folder and loads one more mesh.
constexpr int MeshLoads = 200;

// Puts three primitives in one mesh, one flat layer per material slot, 100 units apart in Z. A
// layer has 33 x 33 = 1089 vertices, so its indices fit in 16 bits.
std::string GridGlb()
{
	FGlbBuilder Glb;
	nlohmann::json Primitives = nlohmann::json::array();
	for (int Slot = 0; Slot < 3; ++Slot)
	{
		std::vector<float> Positions;
		std::vector<float> Normals;
		std::vector<uint16_t> Indices;
		for (int Y = 0; Y <= GridCells; ++Y)
		{
			for (int X = 0; X <= GridCells; ++X)
			{
				Positions.insert(Positions.end(), {X * 10.0f, Y * 10.0f, Slot * 100.0f});
				Normals.insert(Normals.end(), {0.0f, 0.0f, 1.0f});
			}
		}
		for (int Y = 0; Y < GridCells; ++Y)
		{
			for (int X = 0; X < GridCells; ++X)
			{
				// Vertices lie row by row with a stride of 33. For X = 1, Y = 2, Corner is 67 and
				// Above is 100, giving triangles 67, 68, 101 and 67, 101, 100, both
				// counter-clockwise seen from +Z, as the normals expect.
				const uint16_t Corner = static_cast<uint16_t>(Y * (GridCells + 1) + X);
				const uint16_t Above = static_cast<uint16_t>(Corner + GridCells + 1);
				Indices.insert(Indices.end(),
				               {Corner, uint16_t(Corner + 1), uint16_t(Above + 1), Corner, uint16_t(Above + 1), Above});
			}
		}
		// Materials are added in slot order, so the index Slot in the primitive below refers to
		// this entry.
		Glb.Add("materials", {{"name", "slot" + std::to_string(Slot)}});
		Primitives.push_back(
		    {{"attributes",
		      {{"POSITION", Glb.AddFloats(Positions, "VEC3")}, {"NORMAL", Glb.AddFloats(Normals, "VEC3")}}},
		     {"indices", Glb.AddIndices(Indices)},
		     {"material", Slot}});
	}
	// The inner Add runs first, and its result becomes the node's mesh index.
	Glb.Add("nodes", {{"mesh", Glb.Add("meshes", {{"primitives", Primitives}})}});
	return Glb.Bytes();
}

// A project folder under /tmp, removed at the end.
class FBenchProject
{
public:
	// The process id keeps simultaneous runs apart. Benchmarks within one run reuse the same path,
	// so only one project may exist at a time.
	FBenchProject() : Root(std::filesystem::temp_directory_path() / ("yorl-assets-bench-" + std::to_string(::getpid())))
	{
		// The folders must exist before Write, since opening a stream does not create them.
		std::filesystem::create_directories(Root / "Content/Bench");
		FPaths::SetProjectDir(FString(Root.string()));
		// Slot materials are absent on purpose; their warnings are not what is measured.
		FLog::SetSink([](const FLogCategory&, ELogVerbosity, const FString&) {});
	}
	~FBenchProject()
	{
		FLog::SetSink(nullptr);
		FPaths::SetProjectDir(FString());
		std::filesystem::remove_all(Root);
	}

	void Write(const std::string& Relative, const std::string& Bytes) const
	{
		// The temporary stream closes at the end of the statement, so the bytes are written out
		// before a load follows.
		std::ofstream(Root / "Content/Bench" / Relative, std::ios::binary) << Bytes;
	}
	// Gives the same bytes a second name without copying them. It throws if To already exists, so
	// callers need a fresh name each time.
	void Link(const std::string& From, const std::string& To) const
	{
		std::filesystem::create_hard_link(Root / "Content/Bench" / From, Root / "Content/Bench" / To);
	}

private:
	std::filesystem::path Root;
};

void BM_LoadStaticMeshGlb(benchmark::State& State)
{
	FBenchProject Project;
	Project.Write("grid.glb", GridGlb());
	int Load = 0;
	for (auto _ : State)
	{
		// Making the link is kept out of the timing. The new name makes every iteration a first
		// load instead of a repeated lookup.
		State.PauseTiming();
		const std::string Name = "grid" + std::to_string(Load++);
		Project.Link("grid.glb", Name + ".glb");
		State.ResumeTiming();
		benchmark::DoNotOptimize(LoadObject<UStaticMesh>(nullptr, FString("/Game/Bench/" + Name + "." + Name)));
	}
	// 3 * 32 * 32 * 2 = 6144 triangles per load.
	State.counters["triangles"] = 3 * GridCells * GridCells * 2;
}
BENCHMARK(BM_LoadStaticMeshGlb)->Iterations(MeshLoads)->Unit(benchmark::kMillisecond);

void BM_LoadCachedAsset(benchmark::State& State)
{
	FBenchProject Project;
	Project.Write("M_Cached.mat.json", "{}");
	// Built once outside the loop, so the timing leaves out making the string. The first iteration
	// still has to load the file.
	const FString Path = "/Game/Bench/M_Cached.M_Cached";
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(LoadObject<UMaterialInterface>(nullptr, Path));
	}
}
BENCHMARK(BM_LoadCachedAsset);

void BM_MaterialParameterThroughParents(benchmark::State& State)
{
	FBenchProject Project;
	Project.Write("M_Root.mat.json", R"({"vectors": {"BaseColorFactor": [1, 1, 1, 1]}})");
	// The child sets only Glow, so a query for BaseColorFactor has to pass from the dynamic
	// instance through the child to the root.
	Project.Write("MI_Child.mat.json", R"({"parent": "/Game/Bench/M_Root.M_Root", "scalars": {"Glow": 2}})");
	UMaterialInstanceDynamic* Dynamic = UMaterialInstanceDynamic::Create(
	    LoadObject<UMaterialInterface>(nullptr, "/Game/Bench/MI_Child.MI_Child"), nullptr);
	const FName Name("BaseColorFactor");
	for (auto _ : State)
	{
		FLinearColor Color;
		benchmark::DoNotOptimize(Dynamic->GetVectorParameterValue(Name, Color));
		benchmark::DoNotOptimize(Color);
	}
}
BENCHMARK(BM_MaterialParameterThroughParents);
// A people skeleton's size: every bone keyed in all three channels, 30 keys each.
void BM_SampleAnimationPose(benchmark::State& State)
{
	constexpr int Bones = 30;
	constexpr int Keys = 30;
	FReferenceSkeleton Skeleton;
	TArray<FBoneTrack> Tracks;
	for (int Bone = 0; Bone < Bones; ++Bone)
	{
		const FName Name(FString("bone_" + std::to_string(Bone)));
		// Bone 0 gets parent -1 and becomes the root; each later bone hangs from the one before
		// it, which has already been added.
		Skeleton.AddBone(Name, Bone - 1, FTransform(FVector(0, 0, 10)));
		FBoneTrack Track{Name, {}, {}, {}};
		for (int Key = 0; Key < Keys; ++Key)
		{
			const float Time = Key / 30.0f;
			Track.Translation.Times.Add(Time);
			Track.Translation.Values.Add(FVector(0, 0, 10 + Key));
			Track.Rotation.Times.Add(Time);
			Track.Rotation.Values.Add(FQuat(FVector::UpVector, Key * 0.05));
			Track.Scale.Times.Add(Time);
			Track.Scale.Values.Add(FVector(1));
		}
		Tracks.Add(Track);
	}
	UAnimSequence* Sequence = NewObject<UAnimSequence>();
	Sequence->Build(std::move(Tracks));
	TArray<FTransform> Pose;
	float Time = 0.0f;
	for (auto _ : State)
	{
		Sequence->SamplePose(Time, true, Skeleton, Pose);
		benchmark::DoNotOptimize(Pose.GetData());
		// Time is not wrapped here. After 58 steps it passes the last key at 29/30 s, and
		// SamplePose has to handle the times beyond it.
		Time += 0.0167f;
	}
	State.counters["bones"] = Bones;
}
BENCHMARK(BM_SampleAnimationPose);
} // namespace

BENCHMARK_MAIN();
