#include "../Core/TemporaryFolder.h"
#include "CommandLine.h"
#include "CoreGlobals.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "PlatformTime.h"
#include "PngFile.h"
#include "Ticker.h"

#include <filesystem>
#include <gtest/gtest.h>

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
} // namespace
