// The per-frame cost of keeping the renderer's skinned sets in step with a crowd of puppets: each frame the world
// ticks (poses sampled, outside the timing) and the scene's Follow brings the sets up to date (timed). The cases:
// puppets walking while they play a looping clip (every set moved and posed each frame), puppets standing still
// with their pose held (nothing to update), and hidden puppets that only work out a pose when drawn.
#include "Actor.h"
#include "AnimSequence.h"
#include "ObjectMacros.h"
#include "Renderer.h"
#include "SkeletalMesh.h"
#include "SkeletalMeshComponent.h"
#include "UObjectGlobals.h"
#include "World.h"
#include "WorldRenderScene.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>

namespace
{
// About a person's skeleton: a chain of bones, each with a box of skin around it, each keyed in rotation.
constexpr int32 BoneCount = 24;
constexpr double BoneLengthCm = 8.0;
constexpr double BoxHalfCm = 4.0;
constexpr float FrameSeconds = 1.f / 60.f;

enum class ECrowd : int64
{
	Walking,
	Still,
	Hidden,
};

class ABenchPuppet : public AActor
{
public:
	ABenchPuppet()
	{
		Mesh = CreateDefaultSubobject<USkeletalMeshComponent>("Mesh");
		SetRootComponent(Mesh);
	}

	USkeletalMeshComponent* Mesh = nullptr;
};

// Eight corners around each bone, following it, and the box's twelve triangles.
USkeletalMesh* PuppetMesh()
{
	FReferenceSkeleton Skeleton;
	FMeshGeometry Geometry;
	TArray<FSkinWeight> Weights;
	for (int32 Bone = 0; Bone < BoneCount; ++Bone)
	{
		Skeleton.AddBone(FName(FString::Printf("bone%d", Bone)), Bone - 1, FTransform(FVector(0, 0, BoneLengthCm)));
		const uint32 First = static_cast<uint32>(Geometry.Vertices.Num());
		for (int32 Corner = 0; Corner < 8; ++Corner)
		{
			FMeshVertex Vertex;
			Vertex.Position = FVector(Corner & 1 ? BoxHalfCm : -BoxHalfCm, Corner & 2 ? BoxHalfCm : -BoxHalfCm,
			                          (Bone + 1) * BoneLengthCm + (Corner & 4 ? BoxHalfCm : -BoxHalfCm));
			Geometry.Vertices.Add(Vertex);
			FSkinWeight Weight;
			Weight.BoneIndices[0] = Bone;
			Weights.Add(Weight);
		}
		for (const uint32 Index : {0, 1, 3, 0, 3, 2, 4, 7, 5, 4, 6, 7, 0, 5, 1, 0, 4, 5, 2, 3, 7, 2, 7, 6, 0, 2, 6,
		                           0, 6, 4, 1, 5, 7, 1, 7, 3})
		{
			Geometry.Indices.Add(First + Index);
		}
	}
	Geometry.Sections.Add(FMeshSection{0, 0, Geometry.Indices.Num() / 3});
	Geometry.MaterialSlots.Add(FMeshMaterialSlot{"Body", nullptr});
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>();
	Mesh->Build(std::move(Geometry), std::move(Weights), std::move(Skeleton));
	return Mesh;
}

UAnimSequence* SwayClip()
{
	TArray<FBoneTrack> Tracks;
	for (int32 Bone = 0; Bone < BoneCount; ++Bone)
	{
		FBoneTrack Track;
		Track.BoneName = FName(FString::Printf("bone%d", Bone));
		for (int32 Key = 0; Key <= 30; ++Key)
		{
			Track.Rotation.Times.Add(Key / 30.f);
			Track.Rotation.Values.Add(FQuat(FVector::UpVector, 0.02 * Key));
		}
		Tracks.Add(Track);
	}
	UAnimSequence* Clip = NewObject<UAnimSequence>();
	Clip->Build(std::move(Tracks));
	return Clip;
}

// Arguments: the number of puppets, the crowd (ECrowd).
void BM_FollowPuppets(benchmark::State& State)
{
	setenv("LP_NUM_THREADS", "2", 0);
	FRenderer Renderer(FRenderOptions{FIntPoint(320, 180), true});
	if (!Renderer.CanDraw())
	{
		State.SkipWithError("no renderer");
		return;
	}
	FWorldRenderScene Scene(Renderer);
	UWorld* World = NewObject<UWorld>();
	World->BeginPlay();
	USkeletalMesh* Mesh = PuppetMesh();
	UAnimSequence* Clip = SwayClip();
	const ECrowd Crowd = static_cast<ECrowd>(State.range(1));
	TArray<ABenchPuppet*> Puppets;
	for (int32 Index = 0; Index < State.range(0); ++Index)
	{
		ABenchPuppet* Puppet = World->SpawnActor<ABenchPuppet>(FVector(Index * 100.0, 0, 0));
		Puppet->Mesh->SetSkeletalMesh(Mesh);
		Puppet->Mesh->PlayAnimation(Clip, true);
		Puppet->Mesh->VisibilityBasedAnimTickOption = EVisibilityBasedAnimTickOption::OnlyTickPoseWhenRendered;
		Puppet->Mesh->bPauseAnims = Crowd == ECrowd::Still;
		Puppet->SetActorHiddenInGame(Crowd == ECrowd::Hidden);
		Puppets.Add(Puppet);
	}
	Scene.Follow(World);
	for (auto _ : State)
	{
		World->Tick(FrameSeconds);
		if (Crowd == ECrowd::Walking)
		{
			for (ABenchPuppet* Puppet : Puppets)
			{
				Puppet->Mesh->AddWorldOffset(FVector(1.0, 0, 0));
			}
		}
		const auto Start = std::chrono::steady_clock::now();
		Scene.Follow(World);
		State.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
	}
	Scene.Follow(nullptr);
	World->EndPlay(EEndPlayReason::Quit);
	World->MarkAsGarbage();
	CollectGarbage();
}
BENCHMARK(BM_FollowPuppets)
    ->ArgNames({"puppets", "crowd"})
    ->ArgsProduct({{100, 400}, {static_cast<int64>(ECrowd::Walking), static_cast<int64>(ECrowd::Still),
                                static_cast<int64>(ECrowd::Hidden)}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
} // namespace

YORL_CLASS(ABenchPuppet, AActor, "/Script/RenderSceneBench", "BenchPuppet");

BENCHMARK_MAIN();
