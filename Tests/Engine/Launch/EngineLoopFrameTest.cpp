/*
 * Runs the real engine loop headless for a few frames and judges it by the screenshots it leaves
 * on disk. A script on the core ticker acts at the start of each frame, giving console commands or
 * changing actors, and the loop then draws that frame. After the run the tests read the pictures
 * back and look at their size or at single pixels. Command line, clock and config outlive a run,
 * so they are put back afterwards.
 */
#include "../Core/TemporaryProject.h"
#include "Canvas.h"
#include "CanvasItem.h"
#include "CommandLine.h"
#include "ConfigCacheIni.h"
#include "CoreGlobals.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "GameModeBase.h"
#include "HUD.h"
#include "ObjectMacros.h"
#include "PlatformTime.h"
#include "AssetLoader.h"
#include "PngFile.h"
#include "PointLightComponent.h"
#include "StaticMesh.h"
#include "StaticMeshActor.h"
#include "StaticMeshComponent.h"
#include "UObjectGlobals.h"
#include "World.h"
#include "Ticker.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

// Covers the left half of the canvas in green, counting the frames it is drawn in.
class AFrameTestHUD : public AHUD
{
public:
	// Static, so the test can read it after the run without holding a HUD. It keeps its count from
	// run to run and must be set to zero before one.
	static inline int32 FramesDrawn = 0;
	void DrawHUD() override
	{
		++FramesDrawn;
		// On a frame 40 wide the tile ends at x = 20, so the test finds it at x = 5 and the sky at
		// x = 35.
		Canvas->DrawItem(FCanvasTileItem(FVector2D(0, 0), FVector2D(Canvas->ClipX / 2, Canvas->ClipY),
		                                 FLinearColor(0.f, 1.f, 0.f, 1.f)));
	}
};
class AFrameTestGameMode : public AGameModeBase
{
public:
	AFrameTestGameMode() { HUDClass = StaticClass<AFrameTestHUD>(); }
};
YORL_CLASS(AFrameTestHUD, AHUD, "/Script/LaunchTests", "FrameTestHUD");
// These names make up the path /Script/LaunchTests.FrameTestGameMode, by which the config file in
// the HUD test chooses the game mode.
YORL_CLASS(AFrameTestGameMode, AGameModeBase, "/Script/LaunchTests", "FrameTestGameMode");

namespace
{
// Runs the loop headless on a small frame; on each frame (1-based) Script runs first on the core ticker.
class EngineLoopFrameTest : public testing::Test
{
protected:
	// The image size and the pixel places checked in the tests depend on this 40 by 30.
	void SetUp() override { FCommandLine::Set("-headless -res=40x30"); }
	void TearDown() override
	{
		FCommandLine::Set("");
		FPlatformTime::UseRealClock();
	}

	// A MaxFrames of 0 sets no limit, and the script then has to ask for the exit itself.
	void Run(int32 MaxFrames, TFunction<void(int32 Frame)> Script)
	{
		int32 Frame = 0;
		// The callback refers to Frame and Script, which end with this call, so the ticker must be
		// removed before Run returns. Returning true keeps it for the next frame.
		const FTSTicker::FDelegateHandle Handle = FTSTicker::GetCoreTicker().AddTicker("test.frames", 0.f,
		                                                                               [&Frame, &Script](float)
		                                                                               {
			                                                                               Script(++Frame);
			                                                                               return true;
		                                                                               });
		FLaunchOptions Options;
		Options.MaxFrames = MaxFrames;
		Options.FixedStep = 0.1f;
		Options.LevelPath = "/Game/Maps/NoSuchLevel";
		EXPECT_EQ(FEngineLoop(Options).Run(), 0);
		FTSTicker::RemoveTicker(Handle);
	}
	bool Exists(const FString& Path) const { return std::filesystem::exists(*Path); }

	FTemporaryFolder Folder;
};

// The picture is encoded while the next frame is drawn: on disk by the end of that frame at the latest.
TEST_F(EngineLoopFrameTest, ScreenshotIsWrittenByTheEndOfTheFrameAfterTheOneThatAsked)
{
	// The test does not create the "shots" folder, so the capture has to.
	const FString Path = Folder / "shots/frame.png";
	bool bSeenAfterTheNextFrame = false;
	Run(4,
	    [&](int32 Frame)
	    {
		    if (Frame == 2)
		    {
			    GEngine->Exec(GEngine->GetCurrentPlayWorld(), "screenshot " + Path);
			    EXPECT_FALSE(Exists(Path)) << "not before the frame is drawn";
		    }
		    // Asked for in frame 2, the picture is due by the end of frame 3. The script runs
		    // before drawing, so frame 4 is its first chance to see the file.
		    if (Frame == 4)
		    {
			    bSeenAfterTheNextFrame = Exists(Path);
		    }
	    });

	EXPECT_TRUE(bSeenAfterTheNextFrame) << "not written by the end of the frame after the one that asked";
	FImageRgba8 Image;
	ASSERT_TRUE(FPngFile::Read(Path, Image));
	EXPECT_EQ(Image.Size, FIntPoint(40, 30)) << "the viewport's size";
}

TEST_F(EngineLoopFrameTest, NormalExitStillDrawsAndCapturesTheLastFrame)
{
	const FString Path = Folder / "exit.png";
	// Only the exit request ends this run, and it comes in the same frame as the screenshot. No
	// later frame is left to finish the encoding, so the file must be complete when the loop
	// returns.
	Run(0,
	    [&](int32 Frame)
	    {
		    if (Frame == 3)
		    {
			    GEngine->Exec(GEngine->GetCurrentPlayWorld(), "screenshot " + Path);
			    RequestEngineExit("the test is done");
		    }
	    });

	EXPECT_TRUE(Exists(Path));
}

TEST_F(EngineLoopFrameTest, HUDIsDrawnOverTheSceneInEveryFrameAndCaptured)
{
	const FTemporaryProject Project;
	std::filesystem::create_directories(Project.Path() + "/Config");
	// The stream is a temporary and closes at the end of this statement, so the file is complete
	// before the engine reads it.
	std::ofstream(Project.Path() + "/Config/DefaultGame.ini")
	    << "[/Script/EngineSettings.GameMapsSettings]\nGlobalDefaultGameMode=/Script/LaunchTests.FrameTestGameMode\n";
	// Makes the run take its settings from the file just written. The second reset, after the run,
	// keeps this game mode out of later tests.
	GConfig->Reset();
	AFrameTestHUD::FramesDrawn = 0;
	const FString Path = Folder / "hud.png";
	Run(3,
	    [&](int32 Frame)
	    {
		    if (Frame == 2)
		    {
			    GEngine->Exec(GEngine->GetCurrentPlayWorld(), "screenshot " + Path);
		    }
	    });
	GConfig->Reset();

	EXPECT_EQ(AFrameTestHUD::FramesDrawn, 3);
	FImageRgba8 Image;
	ASSERT_TRUE(FPngFile::Read(Path, Image));
	// Pixels lie row by row, four bytes each with red first: At(5, 15) points to byte (15 * 40 +
	// 5) * 4 = 2420.
	const auto At = [&Image](int32 X, int32 Y) { return Image.Pixels.GetData() + (Y * Image.Size.X + X) * 4; };
	EXPECT_EQ(At(5, 15)[1], 255) << "the HUD's tile";
	EXPECT_EQ(At(5, 15)[0], 0);
	// The tile has no red at all, so any red here comes from the scene.
	EXPECT_NE(At(35, 15)[0], 0) << "the sky beside it";
}
} // namespace

namespace
{
// How much redder than green the middle of a screenshot is.
int32 RedAtCentre(const FString& Path)
{
	FImageRgba8 Image;
	EXPECT_TRUE(FPngFile::Read(Path, Image));
	// For a picture of 40 by 30 this is pixel (20, 15), at byte (15 * 40 + 20) * 4 = 2480. White
	// or grey light adds the same to red and green and cancels out in the difference, which leaves
	// the lamp's red.
	const uint8* Centre = Image.Pixels.GetData() + ((Image.Size.Y / 2) * Image.Size.X + Image.Size.X / 2) * 4;
	return Centre[0] - Centre[1];
}

TEST_F(EngineLoopFrameTest, APointLightOfAHiddenActorLightsNothing)
{
	const FString Lit = Folder / "lit.png";
	const FString Hidden = Folder / "hidden.png";
	// Set in frame 1 and used again in frame 3, so it has to live outside the script.
	AActor* Lamp = nullptr;
	Run(5,
	    [&](int32 Frame)
	    {
		    UWorld* World = GEngine->GetCurrentPlayWorld();
		    // Frame 1 builds the scene, frame 2 captures it lit, and frame 3 hides the lamp and
		    // captures again. The script runs before the frame is drawn, so the second picture
		    // must already be without the light.
		    if (Frame == 1)
		    {
			    AStaticMeshActor* Floor = World->SpawnActor<AStaticMeshActor>();
			    Floor->GetStaticMeshComponent()->SetStaticMesh(
			        LoadObject<UStaticMesh>(nullptr, "/Engine/BasicShapes/Plane.Plane"));
			    Floor->SetActorScale3D(FVector(50.0, 50.0, 1.0));
			    Lamp = World->SpawnActor<AActor>(FVector(0.0, 0.0, 100.0));
			    UPointLightComponent* Light = NewObject<UPointLightComponent>(Lamp);
			    Lamp->SetRootComponent(Light);
			    Light->SetLightColor(FLinearColor(1.f, 0.f, 0.f, 1.f), false);
			    Light->SetIntensity(200000.f);
			    Light->SetAttenuationRadius(1000.f);
			    Light->RegisterComponent();
			    GEngine->Exec(World, "camera 0 0 800 -90 0");
		    }
		    else if (Frame == 2)
		    {
			    GEngine->Exec(World, "screenshot " + Lit);
		    }
		    else if (Frame == 3)
		    {
			    Lamp->SetActorHiddenInGame(true);
			    GEngine->Exec(World, "screenshot " + Hidden);
		    }
	    });

	// Wide bounds on a difference that can run from -255 to 255: clearly red with the lamp, close
	// to neutral or greener without it.
	EXPECT_GT(RedAtCentre(Lit), 40);
	EXPECT_LT(RedAtCentre(Hidden), 10);
}
} // namespace
