// Animating a crowd: 200 puppets of the shipped looks and the player's body, every one animated by UYorlAnim. A
// quarter of the puppets aim (the upper-body hold), one flinches every few frames (a one-shot layer), and all walk
// or run toward targets that move on as snapshots would. Two figures: the animation alone (each instance's update
// and evaluation into a pose) and a whole world frame (the puppets' glide and ground probes, the animation and the
// bones put into component space).
// Goal: the 200 puppets and the player animate in under 1 ms a frame in total.

#include "Actor.h"
#include "Paths.h"
#include "Pawns/YorlAnim.h"
#include "Pawns/YorlAnimProxy.h"
#include "Pawns/YorlNpc.h"
#include "PoseContext.h"
#include "SkeletalMesh.h"
#include "SkeletalMeshComponent.h"
#include "UObjectGlobals.h"
#include "World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
constexpr int32 PuppetCount = 200;
constexpr float Frame = 1.f / 60.f;
// Snapshots move the targets on this often (s).
constexpr float SnapshotInterval = 0.5f;
constexpr int32 FlinchEveryFrames = 6;

const char* const Looks[] = {"civ-0",       "civ-1",    "civ-2",     "civ-3",    "civ-4",    "civ-5",
                             "civ-6",       "civ-7",    "civ-8",     "civ-9",    "civ-10",   "civ-11",
                             "npc-npc_cop", "npc-gang", "npc-guard", "npc-boss", "dino_rex", "dino_raptor"};

void UseShippedContent()
{
	if (const char* SourceDir = std::getenv("YORL_SOURCE_DIR"))
	{
		FPaths::SetProjectDir(SourceDir);
	}
}

// The player's body as its character will have it: a skeletal mesh animated by UYorlAnim, holding a pistol.
class APuppetBenchPlayer : public AActor
{
public:
	APuppetBenchPlayer()
	{
		PrimaryActorTick.bCanEverTick = true;
		Body = CreateDefaultSubobject<USkeletalMeshComponent>("Body");
		SetRootComponent(Body);
	}

	USkeletalMeshComponent* Body = nullptr;
};

// Puppet Index's target at Time: walkers (slow circles) and runners (wide ones).
FVector TargetOf(int32 Index, float Time)
{
	const double Radius = Index % 3 == 0 ? 900.0 : 300.0;
	const double Angle = Time * (Index % 3 == 0 ? 0.9 : 0.6) + Index;
	const FVector Home((Index % 20) * 600.0, (Index / 20) * 600.0, 0.0);
	return Home + FVector(std::cos(Angle) * Radius, std::sin(Angle) * Radius, 0.0);
}

struct FCrowd
{
	UWorld* World = nullptr;
	TArray<AYorlNpc*> Puppets;
	APuppetBenchPlayer* Player = nullptr;
	float Time = 0.f;
	int32 Frames = 0;

	FCrowd()
	{
		UseShippedContent();
		World = NewObject<UWorld>();
		World->BeginPlay();
		for (int32 Index = 0; Index < PuppetCount; ++Index)
		{
			AYorlNpc* Npc = World->SpawnActor<AYorlNpc>(TargetOf(Index, 0.f));
			Npc->SetLook(Looks[Index % std::size(Looks)]);
			Npc->SetTarget(TargetOf(Index, 0.f), true);
			Npc->Role = "civilian";
			if (Index % 4 == 1)
			{
				Npc->SetState("aim");
			}
			Puppets.Add(Npc);
		}
		Player = World->SpawnActor<APuppetBenchPlayer>();
		Player->Body->SetSkeletalMesh(Puppets[0]->Body->GetSkeletalMeshAsset());
		Player->Body->SetAnimInstanceClass(StaticClass<UYorlAnim>());
		UYorlAnim* PlayerAnim = Cast<UYorlAnim>(Player->Body->GetAnimInstance());
		PlayerAnim->Idle = Puppets[0]->Idle;
		PlayerAnim->Walk = Puppets[0]->Walk;
		PlayerAnim->Run = Puppets[0]->Run;
		PlayerAnim->Hold = Puppets[0]->AimPistol;
		PlayerAnim->Speed = 500.f;
		// Settle the blends and the first targets.
		for (int32 Warm = 0; Warm < 60; ++Warm)
		{
			Step();
		}
	}
	~FCrowd()
	{
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		CollectGarbage();
	}

	// What the world director and the fights do to the puppets in a frame.
	void Direct()
	{
		Time += Frame;
		++Frames;
		if (std::fmod(Time, SnapshotInterval) < Frame)
		{
			for (int32 Index = 0; Index < Puppets.Num(); ++Index)
			{
				Puppets[Index]->SetTarget(TargetOf(Index, Time), false);
			}
		}
		if (Frames % FlinchEveryFrames == 0)
		{
			Puppets[(Frames / FlinchEveryFrames) % Puppets.Num()]->Flinch(FVector::ZeroVector);
		}
	}
	void Step()
	{
		Direct();
		World->Tick(Frame);
	}
};

void BM_CrowdWorldFrame(benchmark::State& State)
{
	FCrowd Crowd;
	for (auto _ : State)
	{
		Crowd.Step();
	}
	State.counters["bones"] = Crowd.Puppets[0]->Body->GetNumBones();
}
BENCHMARK(BM_CrowdWorldFrame)->Unit(benchmark::kMicrosecond);

// The animation of the crowd alone: each instance's proxy copies its inputs, updates and evaluates a pose, as the
// skeletal mesh components ask them to each frame.
void BM_CrowdAnimation(benchmark::State& State)
{
	FCrowd Crowd;
	struct FAnimated
	{
		UYorlAnim* Anim;
		std::unique_ptr<FYorlAnimProxy> Proxy;
		FBoneContainer Bones;
		std::unique_ptr<FPoseContext> Pose;
	};
	std::vector<FAnimated> Animated;
	TArray<USkeletalMeshComponent*> Bodies;
	for (AYorlNpc* Npc : Crowd.Puppets)
	{
		Bodies.Add(Npc->Body);
	}
	Bodies.Add(Crowd.Player->Body);
	for (USkeletalMeshComponent* Body : Bodies)
	{
		UYorlAnim* Anim = Cast<UYorlAnim>(Body->GetAnimInstance());
		FAnimated Entry{Anim, std::make_unique<FYorlAnimProxy>(Anim), Body->GetBoneContainer(), nullptr};
		Entry.Pose = std::make_unique<FPoseContext>(Entry.Bones);
		Animated.push_back(std::move(Entry));
	}
	for (auto _ : State)
	{
		Crowd.Direct();
		for (FAnimated& Entry : Animated)
		{
			Entry.Proxy->PreUpdate(Entry.Anim, Frame);
			Entry.Proxy->Update(Frame);
			Entry.Proxy->Evaluate(*Entry.Pose);
		}
		benchmark::DoNotOptimize(Animated.front().Pose->Pose[FCompactPoseBoneIndex(0)]);
	}
	State.counters["animated"] = static_cast<double>(Animated.size());
}
BENCHMARK(BM_CrowdAnimation)->Unit(benchmark::kMicrosecond);
} // namespace

YORL_CLASS(APuppetBenchPlayer, AActor, "/Script/PuppetAnimBench", "PuppetBenchPlayer");

BENCHMARK_MAIN();
