// The start city after half a minute of play with a mission taken: people and cars around the player and the
// mission beacon, drawn by the renderer. With YORL_SCREENSHOT_DIR set the picture is also written there.

#include "../../Engine/Core/TemporaryProject.h"
#include "ActorIterator.h"
#include "Backend/YorlNet.h"
#include "Character.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "LevelFile.h"
#include "PlatformTime.h"
#include "PlayerController.h"
#include "PlayerStart.h"
#include "Renderer.h"
#include "StaticMeshActor.h"
#include "Ticker.h"
#include "UObjectGlobals.h"
#include "World.h"
#include "World/YorlWorldSync.h"
#include "Pawns/YorlNpc.h"
#include "WorldRenderScene.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
// 300 frames of 0.1 s make the 30 seconds of play before the picture.
constexpr float Frame = 0.1f;
constexpr int32 WarmUpFrames = 300;
constexpr FIntPoint Resolution{1280, 720};
// The beacon column stands 60 m high, its origin at its middle.
constexpr double BeaconHalfHeight = 3000.0;
constexpr double StreetViewBehindCm = 700.0;
constexpr double StreetViewHeightCm = 260.0;

// Runs the shipped start city on a virtual clock with a player standing at its start. PlayFrames
// drives the simulation, and the test then draws the result and reads pixels back.
class YorlStartCityShotTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// A fixed clock and a fixed random seed make the crowd and traffic repeatable from run to
		// run.
		FPlatformTime::UseVirtualClock(5000.0);
		srand(7);
		Instance = NewObject<UGameInstance>();
		Instance->Init();
		World = NewObject<UWorld>();
		World->SetGameInstance(Instance);
		// Instance and world have to know each other before play begins and the level's actors are
		// loaded into it.
		Instance->SetWorld(World);
		World->BeginPlay();
		FLevelFile::Load(*World, FLevelFile::FilePathForLevel("Zaziroradoz"));
		// The level must contain a director and a player start; the first of each is taken.
		Director = *TActorIterator<AYorlWorldSync>(World);
		const APlayerStart* Start = *TActorIterator<APlayerStart>(World);
		Facing = Start->GetActorRotation().Yaw;
		Player = World->SpawnActor<ACharacter>(Start->GetActorLocation());
		World->SpawnActor<APlayerController>()->Possess(Player);
		// The offline session comes last, when the player is already in the world.
		Instance->GetSubsystem<UYorlNet>()->StartOffline();
	}

	// The world ends and is detached before the instance shuts down. The clock is shared by the
	// whole process, so later tests need the real one back.
	void TearDown() override
	{
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		Instance->SetWorld(nullptr);
		Instance->Shutdown();
		Instance->MarkAsGarbage();
		CollectGarbage();
		FPlatformTime::UseRealClock();
	}

	void PlayFrames(int32 Count)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// The clock moves first, so tickers and actors see the time of the frame they are run
			// for.
			FPlatformTime::AdvanceVirtualClock(Frame);
			FTSTicker::GetCoreTicker().Tick(Frame);
			World->Tick(Frame);
		}
	}

	const FTemporaryProject Project{FTemporaryProject::EContent::Shipped};
	UGameInstance* Instance = nullptr;
	UWorld* World = nullptr;
	AYorlWorldSync* Director = nullptr;
	ACharacter* Player = nullptr;
	// The player start's heading: down the street the level opens on.
	double Facing = 0.0;
};

TEST_F(YorlStartCityShotTest, PeopleCarsAndTheMissionBeaconAreDrawnAroundThePlayer)
{
	// The renderer is tried before the warm-up, so a machine that can't draw skips the test
	// without simulating 30 seconds.
	FRenderer Renderer(FRenderOptions{Resolution, true});
	if (!Renderer.CanDraw())
	{
		GTEST_SKIP() << "no headless OpenGL here";
	}
	PlayFrames(WarmUpFrames);
	UYorlGame* Game = Instance->GetSubsystem<UYorlGame>();
	const FVector At = Player->GetActorLocation();
	// Offers are made around a place in map units, hence the division of centimetres by 6.25.
	const TArray<FYorlMission> Offers = Game->MakeOffers(Director->MapId, FVector2D(At.X / 6.25, At.Y / 6.25));
	ASSERT_FALSE(Offers.IsEmpty());
	Game->TakeMission(Offers[0], {});
	// A few frames let the director react to the taken mission and put up its beacon.
	PlayFrames(3);
	ASSERT_TRUE(Director->Beacon.IsValid());
	EXPECT_GT(Director->Npcs.Num(), 10);
	EXPECT_GT(Director->Cars.Num(), 0);

	FWorldRenderScene Scene(Renderer);
	Scene.Follow(World);
	Scene.ReadLights(*World);
	const auto Draw = [&](const FVector& Eye, const FRotator& Rotation, const char* ShotName)
	{
		Renderer.SetView(FRenderView{Eye, Rotation, 75.f});
		// The scene is matched to the world again for each picture. The pixels are read, and a
		// screenshot requested, before EndFrame closes the frame.
		Scene.Follow(World);
		Renderer.BeginFrame();
		Renderer.DrawScene();
		FImageRgba8 Image = Renderer.ReadFrame();
		if (const char* Folder = std::getenv("YORL_SCREENSHOT_DIR"))
		{
			Renderer.RequestScreenshot(FString(Folder) + "/" + ShotName + ".png");
		}
		Renderer.EndFrame();
		return Image;
	};

	// Behind the nearest passer-by at head height, looking the way the street runs.
	const AYorlNpc* Nearest = nullptr;
	for (const auto& Shown : Director->Npcs)
	{
		const AYorlNpc* Npc = Shown.Value.Get();
		// Entries whose actor is gone are passed over; the first live one is taken, then replaced
		// by any nearer one.
		if (Npc && (!Nearest || FVector::Dist(Npc->GetActorLocation(), At) < FVector::Dist(Nearest->GetActorLocation(), At)))
		{
			Nearest = Npc;
		}
	}
	ASSERT_NE(Nearest, nullptr);
	// The person's local y axis is used as the walking direction, and the camera stands 7 m back
	// along it.
	const FVector Ahead = Nearest->GetActorRotation().RotateVector(FVector(0.0, 1.0, 0.0));
	Draw(Nearest->GetActorLocation() - Ahead * StreetViewBehindCm + FVector(0.0, 0.0, StreetViewHeightCm),
	     FRotator(-8.0, Ahead.Rotation().Yaw, 0.0), "Zaziroradoz-people");

	// High above and behind the player, the beacon standing over the roofs.
	const FVector Beacon = Director->Beacon->GetActorLocation();
	// The height difference is dropped, so the camera backs away 15 m level with the ground and is
	// then raised by 50 m.
	const FVector Toward = (Beacon - At).GetSafeNormal2D();
	const FImageRgba8 Image = Draw(At - Toward * 1500.0 + FVector(0.0, 0.0, 5000.0),
	                               FRotator(-38.0, Toward.Rotation().Yaw, 0.0), "Zaziroradoz-beacon");
	int32 VioletPoints = 0;
	// Samples 25 points from the foot of the column to its top, 2.5 m apart, and skips those
	// outside the picture.
	for (double Height = 0.0; Height <= 2.0 * BeaconHalfHeight; Height += 250.0)
	{
		const FProjectedPoint Point = Renderer.Project(FVector(Beacon.X, Beacon.Y, Beacon.Z - BeaconHalfHeight + Height));
		const int32 X = static_cast<int32>(Point.Screen.X);
		const int32 Y = static_cast<int32>(Point.Screen.Y);
		if (Point.bInFront && X >= 0 && X < Resolution.X && Y >= 0 && Y < Resolution.Y)
		{
			const uint8* Pixel = Image.Pixels.GetData() + (Y * Resolution.X + X) * 4;
			// Violet means blue more than 30 above green and red above green: (150, 80, 200)
			// counts, (90, 120, 200) doesn't.
			VioletPoints += Pixel[2] > Pixel[1] + 30 && Pixel[0] > Pixel[1] ? 1 : 0;
		}
	}
	// Four of the 25 points are enough, since roofs or the picture's edge may hide part of the
	// column.
	EXPECT_GT(VioletPoints, 3) << "the beacon's violet column stands in the picture";
}
} // namespace
