// One frame of the player's movement on foot in the built start city: the move input through the character's
// handler, its tick (fall recovery, aim camera, speed, footsteps, the career and mission ticks, the building
// lookup), the movement component's swept move and the camera arm's probe. The character walks from the start
// along a slowly turning heading at 60 frames a second, back at the start every ten seconds of walking.
// Goal: well under 0.5 ms a frame.

#include "ActorIterator.h"
#include "CharacterMovementComponent.h"
#include "GameInstance.h"
#include "HitResult.h"
#include "InputActionValue.h"
#include "LevelFile.h"
#include "Paths.h"
#include "Pawns/YorlCharacter.h"
#include "PlayerController.h"
#include "PlayerStart.h"
#include "SpringArmComponent.h"
#include "UObjectGlobals.h"
#include "World.h"
#include "WorldCollisionQueryParams.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
constexpr float FrameSeconds = 1.f / 60.f;
constexpr int64 FramesPerWalk = 600;
// Degrees the heading turns each frame.
constexpr double TurnPerFrame = 0.2;

// The start level, opened once in a game instance over the project's content; its director has built the city.
UWorld& StartCity()
{
	static UWorld* World = []
	{
		if (const char* SourceDir = std::getenv("YORL_SOURCE_DIR"))
		{
			FPaths::SetProjectDir(SourceDir);
		}
		UGameInstance* Instance = NewObject<UGameInstance>();
		Instance->Init();
		UWorld* Made = NewObject<UWorld>();
		Made->SetGameInstance(Instance);
		Instance->SetWorld(Made);
		Made->BeginPlay();
		FLevelFile::Load(*Made, FLevelFile::FilePathForLevel("Zaziroradoz"));
		return Made;
	}();
	return *World;
}

// Where the character's capsule stands on the ground at the level's player start; false without a start.
bool StandingPlaceAtStart(FVector& Out)
{
	TActorIterator<APlayerStart> Start(&StartCity());
	if (!Start)
	{
		return false;
	}
	const FVector At = Start->GetActorLocation();
	FHitResult Ground;
	StartCity().LineTraceSingleByChannel(Ground, At + FVector(0, 0, 3000), At - FVector(0, 0, 3000), ECC_WorldStatic,
	                                     FCollisionQueryParams("YorlBench"));
	Out = (Ground.bBlockingHit ? Ground.Location : At) + FVector(0, 0, 97);
	return true;
}

void PlayerMovementFrameInBuiltCity(benchmark::State& State)
{
	FVector Home;
	if (!StandingPlaceAtStart(Home))
	{
		State.SkipWithError("no start level: run from the repository root or set YORL_SOURCE_DIR");
		return;
	}
	UWorld& World = StartCity();
	APlayerController* Controller = World.SpawnActor<APlayerController>();
	AYorlCharacter* Hero = World.SpawnActor<AYorlCharacter>(Home, FRotator::ZeroRotator);
	Controller->Possess(Hero);
	UCharacterMovementComponent& Movement = *Hero->GetCharacterMovement();
	const FInputActionValue Forward(EInputActionValueType::Axis2D, FVector(0.0, 1.0, 0.0));
	int64 Frame = 0;
	int64 GroundFrames = 0;
	for (auto _ : State)
	{
		if (Frame % FramesPerWalk == 0)
		{
			Hero->SetActorLocation(Home);
			Movement.StopMovementImmediately();
		}
		Controller->SetControlRotation(FRotator(0.0, double(Frame % 1800) * TurnPerFrame, 0.0));
		Hero->Move(Forward);
		Hero->Tick(FrameSeconds);
		Movement.TickComponent(FrameSeconds, LEVELTICK_All, nullptr);
		Hero->Boom->TickComponent(FrameSeconds, LEVELTICK_All, nullptr);
		GroundFrames += Movement.IsMovingOnGround();
		++Frame;
	}
	State.counters["on ground"] = static_cast<double>(GroundFrames) / static_cast<double>(State.iterations());
	Controller->Destroy();
	Hero->Destroy();
}
} // namespace

BENCHMARK(PlayerMovementFrameInBuiltCity)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
