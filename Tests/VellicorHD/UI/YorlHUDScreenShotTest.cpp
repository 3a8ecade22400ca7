#include "Game/YorlContentPaths.h"
#include "Controller/YorlPlayerController.h"
#include "../../Engine/Core/TemporaryFolder.h"
#include "../../Engine/Core/TemporaryProject.h"
#include "CommandLine.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "GameplayStatics.h"
#include "Pawns/YorlCar.h"
#include "Pawns/YorlCharacter.h"
#include "PlatformTime.h"
#include "PngFile.h"
#include "Renderer.h"
#include "World.h"
#include "Ticker.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace
{
// The game run headless in the start city with an offline session, for a second and a half of fixed steps, with
// Arrange called at each frame; the last frame's picture is read into Image. With YORL_SCREENSHOT_DIR set it is
// written there as File.
void RunAndShoot(const char* File, const std::function<void(int32 Frame)>& Arrange, FImageRgba8& Image)
{
	const FTemporaryProject Project{FTemporaryProject::EContent::Shipped};
	const FTemporaryFolder Folder;
	const char* Named = std::getenv("YORL_SCREENSHOT_DIR");
	const FString Path = (Named ? FString(Named) : FString(Folder.Path())) + "/" + File;
	std::filesystem::remove(*Path);
	constexpr int32 Frames = 45;
	int32 Frame = 0;
	const FTSTicker::FDelegateHandle Handle = FTSTicker::GetCoreTicker().AddTicker(
	    "hud.shot", 0.f,
	    [&Frame, &Path, &Arrange](float)
	    {
		    Arrange(++Frame);
		    if (Frame == Frames - 1)
		    {
			    GEngine->Exec(GEngine->GetCurrentPlayWorld(), "screenshot " + Path);
		    }
		    return true;
	    });
	FCommandLine::Set("-headless -offline -res=1280x720");
	FLaunchOptions Options;
	Options.MaxFrames = Frames;
	Options.FixedStep = 1.f / 30.f;
	Options.LevelPath = "/Game/Maps/Zaziroradoz";
	EXPECT_EQ(FEngineLoop(Options).Run(), 0);
	FTSTicker::RemoveTicker(Handle);
	FCommandLine::Set("");
	FPlatformTime::UseRealClock();
	ASSERT_TRUE(FPngFile::Read(Path, Image));
	ASSERT_EQ(Image.Size, FIntPoint(1280, 720));
}

bool CanDraw()
{
	return FRenderer(FRenderOptions{FIntPoint(8, 8), true}).CanDraw();
}

// The minimap's light rim, at the top of its disc (drawn 210 px wide from (W - 238, H - 274)).
void ExpectMinimapRim(const FImageRgba8& Image)
{
	const uint8* Rim = Image.Pixels.GetData() + ((720 - 274 + 1) * Image.Size.X + (1280 - 133)) * 4;
	EXPECT_GT(Rim[0], 150) << "the rim is light";
	EXPECT_GT(Rim[1], 150);
}

TEST(YorlHUDScreenShot, OnFootInTheStartCity)
{
	if (!CanDraw())
	{
		GTEST_SKIP() << "no headless OpenGL here";
	}
	FImageRgba8 Image;
	RunAndShoot(
	    "hud-on-foot.png", [](int32) {}, Image);
	ExpectMinimapRim(Image);
}

// The player gets into a car put down beside them a few frames in.
TEST(YorlHUDScreenShot, InACarInTheStartCity)
{
	if (!CanDraw())
	{
		GTEST_SKIP() << "no headless OpenGL here";
	}
	FImageRgba8 Image;
	RunAndShoot(
	    "hud-in-car.png",
	    [](int32 Frame)
	    {
		    UWorld* World = GEngine->GetCurrentPlayWorld();
		    AYorlCharacter* Player = World ? Cast<AYorlCharacter>(UGameplayStatics::GetPlayerPawn(World, 0)) : nullptr;
		    if (Frame != 5 || !Player)
		    {
			    return;
		    }
		    const FTransform At(Player->GetActorRotation(),
		                        Player->GetActorLocation() + Player->GetActorForwardVector() * 250.0);
		    AYorlCar* Car = World->SpawnActorDeferred<AYorlCar>(StaticClass<AYorlCar>(), At);
		    Car->ModelPath = YorlContentPaths::VehicleModel("car_sedan");
		    Car->FinishSpawning(At);
		    Player->Interact();
	    },
	    Image);
	ExpectMinimapRim(Image);
}
// The city list the M key opens, over the street.
TEST(YorlHUDScreenShot, CityListInTheStartCity)
{
	if (!CanDraw())
	{
		GTEST_SKIP() << "no headless OpenGL here";
	}
	FImageRgba8 Image;
	RunAndShoot(
	    "city-list.png",
	    [](int32 Frame)
	    {
		    UWorld* World = GEngine->GetCurrentPlayWorld();
		    AYorlPlayerController* Player = World ? World->GetFirstPlayerController<AYorlPlayerController>() : nullptr;
		    if (Frame == 5 && Player)
		    {
			    Player->bMapOpen = true;
		    }
	    },
	    Image);
	ExpectMinimapRim(Image);
}
} // namespace
