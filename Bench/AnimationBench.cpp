// One world tick of skeletal mesh components playing a looping sequence: each samples its pose and puts it in
// component space and skinning transforms, as every puppet's body does each frame.
#include "Actor.h"
#include "AnimSequence.h"
#include "ObjectMacros.h"
#include "SkeletalMesh.h"
#include "SkeletalMeshComponent.h"
#include "UObjectGlobals.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
// About a person's skeleton: a chain of bones, each keyed in rotation and translation.
constexpr int32 BoneCount = 24;

class ABenchSkinnedActor : public AActor
{
public:
	ABenchSkinnedActor()
	{
		Mesh = CreateDefaultSubobject<USkeletalMeshComponent>("Mesh");
		SetRootComponent(Mesh);
	}

	USkeletalMeshComponent* Mesh = nullptr;
};

USkeletalMesh* ChainMesh()
{
	FReferenceSkeleton Skeleton;
	for (int32 Bone = 0; Bone < BoneCount; ++Bone)
	{
		Skeleton.AddBone(FName(FString::Printf("bone%d", Bone)), Bone - 1, FTransform(FVector(0, 0, 10)));
	}
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>();
	Mesh->Build(FMeshGeometry(), {}, std::move(Skeleton));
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
			const float Time = Key / 30.f;
			Track.Rotation.Times.Add(Time);
			Track.Rotation.Values.Add(FQuat(FVector::UpVector, 0.2 * Key));
			Track.Translation.Times.Add(Time);
			Track.Translation.Values.Add(FVector(0, 0, 10 + Key * 0.1));
		}
		Tracks.Add(Track);
	}
	UAnimSequence* Clip = NewObject<UAnimSequence>();
	Clip->Build(std::move(Tracks));
	return Clip;
}

void BM_TickPlayingMeshes(benchmark::State& State)
{
	UWorld* World = NewObject<UWorld>();
	World->BeginPlay();
	USkeletalMesh* Mesh = ChainMesh();
	UAnimSequence* Clip = SwayClip();
	for (int32 Index = 0; Index < State.range(0); ++Index)
	{
		ABenchSkinnedActor* Actor = World->SpawnActor<ABenchSkinnedActor>(FVector(Index * 100.0, 0, 0));
		Actor->Mesh->SetSkeletalMesh(Mesh);
		Actor->Mesh->PlayAnimation(Clip, true);
	}
	for (auto _ : State)
	{
		World->Tick(1.f / 60.f);
	}
	State.SetComplexityN(State.range(0));
	World->EndPlay(EEndPlayReason::Quit);
	World->MarkAsGarbage();
	CollectGarbage();
}
BENCHMARK(BM_TickPlayingMeshes)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond)->Complexity();
} // namespace

YORL_CLASS(ABenchSkinnedActor, AActor, "/Script/AnimationBench", "BenchSkinnedActor");

BENCHMARK_MAIN();
