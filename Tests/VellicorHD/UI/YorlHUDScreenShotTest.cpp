#include "../../Engine/Core/TemporaryFolder.h"
#include "../../Engine/Core/TemporaryProject.h"
#include "CommandLine.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "PlatformTime.h"
#include "PngFile.h"
#include "Renderer.h"
#include "Ticker.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
// The game run headless in the start city with an offline session, the player on foot, for a second and a half
// of fixed steps; the last frame's picture is kept. With YORL_SCREENSHOT_DIR set it is written there as
// "hud-on-foot.png".
TEST(YorlHUDScreenShot, OnFootInTheStartCity)
{
	if (!FRenderer(FRenderOptions{FIntPoint(8, 8), true}).CanDraw())
	{
		GTEST_SKIP() << "no headless OpenGL here";
	}
	const FTemporaryProject Project{FTemporaryProject::EContent::Shipped};
	const FTemporaryFolder Folder;
	const char* Named = std::getenv("YORL_SCREENSHOT_DIR");
	const FString Path = (Named ? FString(Named) : FString(Folder.Path())) + "/hud-on-foot.png";
	std::filesystem::remove(*Path);
	constexpr int32 Frames = 45;
	int32 Frame = 0;
	const FTSTicker::FDelegateHandle Handle =
	    FTSTicker::GetCoreTicker().AddTicker("hud.shot", 0.f,
	                                         [&Frame, &Path](float)
	                                         {
		                                         if (++Frame == Frames - 1)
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

	FImageRgba8 Image;
	ASSERT_TRUE(FPngFile::Read(Path, Image));
	ASSERT_EQ(Image.Size, FIntPoint(1280, 720));
	const auto At = [&Image](int32 X, int32 Y) { return Image.Pixels.GetData() + (Y * Image.Size.X + X) * 4; };
	// The minimap's light rim, at the top of its disc (drawn 210 px wide from (W - 238, H - 274)).
	const uint8* Rim = At(1280 - 133, 720 - 274 + 1);
	EXPECT_GT(Rim[0], 150) << "the rim is light";
	EXPECT_GT(Rim[1], 150);
}
} // namespace
