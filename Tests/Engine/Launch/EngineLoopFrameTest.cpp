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
#include "PngFile.h"
#include "Ticker.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

// Covers the left half of the canvas in green, counting the frames it is drawn in.
class AFrameTestHUD : public AHUD
{
public:
	static inline int32 FramesDrawn = 0;
	void DrawHUD() override
	{
		++FramesDrawn;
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
YORL_CLASS(AFrameTestGameMode, AGameModeBase, "/Script/LaunchTests", "FrameTestGameMode");

namespace
{
// Runs the loop headless on a small frame; on each frame (1-based) Script runs first on the core ticker.
class EngineLoopFrameTest : public testing::Test
{
protected:
	void SetUp() override { FCommandLine::Set("-headless -res=40x30"); }
	void TearDown() override
	{
		FCommandLine::Set("");
		FPlatformTime::UseRealClock();
	}

	void Run(int32 MaxFrames, TFunction<void(int32 Frame)> Script)
	{
		int32 Frame = 0;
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

TEST_F(EngineLoopFrameTest, ScreenshotIsWrittenOnceTheFrameThatAskedIsDrawn)
{
	const FString Path = Folder / "shots/frame.png";
	TArray<bool> SeenAtFrameStart;
	Run(4,
	    [&](int32 Frame)
	    {
		    SeenAtFrameStart.Add(Exists(Path));
		    if (Frame == 2)
		    {
			    GEngine->Exec(GEngine->GetCurrentPlayWorld(), "screenshot " + Path);
			    EXPECT_FALSE(Exists(Path)) << "not before the frame is drawn";
		    }
	    });

	EXPECT_EQ(SeenAtFrameStart, TArray<bool>({false, false, true, true}));
	FImageRgba8 Image;
	ASSERT_TRUE(FPngFile::Read(Path, Image));
	EXPECT_EQ(Image.Size, FIntPoint(40, 30)) << "the viewport's size";
}

TEST_F(EngineLoopFrameTest, NormalExitStillDrawsAndCapturesTheLastFrame)
{
	const FString Path = Folder / "exit.png";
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
	std::ofstream(Project.Path() + "/Config/DefaultGame.ini")
	    << "[/Script/EngineSettings.GameMapsSettings]\nGlobalDefaultGameMode=/Script/LaunchTests.FrameTestGameMode\n";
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
	const auto At = [&Image](int32 X, int32 Y) { return Image.Pixels.GetData() + (Y * Image.Size.X + X) * 4; };
	EXPECT_EQ(At(5, 15)[1], 255) << "the HUD's tile";
	EXPECT_EQ(At(5, 15)[0], 0);
	EXPECT_NE(At(35, 15)[0], 0) << "the sky beside it";
}
} // namespace
