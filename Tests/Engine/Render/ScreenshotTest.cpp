/*
 * Checks that a screenshot requested during a frame ends up as a PNG file holding the finished
 * frame, and that failures are reported without stopping the game. A request is made between
 * BeginFrame and EndFrame, and the file must be there after FlushScreenshots, after the end of the
 * next frame or after the renderer's destruction. The tests look for it at those points. FPngFile
 * is also tested without a renderer, and the last test runs where no GL driver can load.
 */
#include "../Core/LogCapture.h"
#include "../Core/TemporaryFolder.h"
#include "FileManager.h"
#include "Paths.h"
#include "RenderTestProbes.h"
#include "Renderer.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace RenderTestProbes;

namespace
{
constexpr FIntPoint FrameSize{32, 24};

class Screenshot : public testing::Test
{
protected:
	Screenshot() : Renderer(FRenderOptions{FrameSize, true}) {}

	// A fatal failure in SetUp makes GoogleTest leave out the test body, so the tests of this
	// fixture need not check CanDraw again.
	void SetUp() override { ASSERT_TRUE(Renderer.CanDraw()) << "no headless OpenGL here"; }

	FRenderer Renderer;
	FTemporaryFolder Folder;
};

TEST_F(Screenshot, IsWrittenAfterTheFrameThatAskedAndHoldsAllOfIt)
{
	const FString Path = Folder / "Saved/shots/frame.png";
	Renderer.BeginFrame();
	Renderer.DrawScene();
	ASSERT_TRUE(Renderer.RequestScreenshot(Path));
	Renderer.DrawFade();
	// Drawn after the request, in the same frame: it must be in the picture.
	Renderer.GetCanvas().DrawTile(FVector2D(0, 0), FVector2D(8, 8), FLinearColor::Red);
	EXPECT_FALSE(FPaths::FileExists(Path)) << "written before the frame was complete";
	Renderer.EndFrame();
	Renderer.FlushScreenshots();

	FImageRgba8 Written;
	ASSERT_TRUE(FPngFile::Read(Path, Written));
	EXPECT_EQ(Written.Size, FrameSize);
	// Pixel 2, 2 lies inside the 8 x 8 tile, which is drawn after the fade and so not covered by
	// it. Pixel 20, 2 lies outside the tile and must match the frame with a tolerance of 0.
	EXPECT_TRUE(ColorsNear(PixelAt(Written, 2, 2), FColor(255, 0, 0)));
	EXPECT_TRUE(ColorsNear(PixelAt(Written, 20, 2), PixelAt(Renderer.ReadFrame(), 20, 2), 0));
}

TEST_F(Screenshot, EveryRequestOfAFrameIsWrittenOnceAndOnlyForThatFrame)
{
	// More requests than pictures may wait for the writers.
	TArray<FString> Paths;
	for (int32 Index = 0; Index < 9; ++Index)
	{
		Paths.Add(Folder / ("shot" + std::to_string(Index) + ".png"));
	}
	const FString& First = Paths[0];
	Renderer.BeginFrame();
	for (const FString& Path : Paths)
	{
		Renderer.RequestScreenshot(Path);
	}
	Renderer.EndFrame();
	// Without a flush: the next frame's end is the latest they may land.
	Renderer.BeginFrame();
	Renderer.EndFrame();
	for (const FString& Path : Paths)
	{
		ASSERT_TRUE(FPaths::FileExists(Path)) << *Path;
	}

	// With the file gone, a repeated write would show up as a new file after the next frame.
	IFileManager::Get().Delete(First);
	Renderer.BeginFrame();
	Renderer.EndFrame();
	Renderer.FlushScreenshots();
	EXPECT_FALSE(FPaths::FileExists(First)) << "a request was written again on a later frame";
}

TEST_F(Screenshot, UnwritablePathWarnsAndTheNextFramesGoOn)
{
	FLogCapture Log;
	Folder.Write("taken", "a file where a folder should be");
	Renderer.BeginFrame();
	Renderer.RequestScreenshot(Folder / "taken/shot.png");
	Renderer.EndFrame();
	Renderer.FlushScreenshots();
	EXPECT_TRUE(Log.AnyLineContains("taken/shot.png"));

	const FString Later = Folder / "later.png";
	Renderer.BeginFrame();
	Renderer.RequestScreenshot(Later);
	Renderer.EndFrame();
	Renderer.FlushScreenshots();
	EXPECT_TRUE(FPaths::FileExists(Later));
}

TEST(ScreenshotAtExit, TheLastFrameIsWrittenBeforeTheRendererGoes)
{
	FTemporaryFolder Folder;
	const FString Path = Folder / "last.png";
	{
		// Lives in a block that ends without a flush, so its destructor has to finish the picture.
		FRenderer Renderer(FRenderOptions{FrameSize, true});
		if (!Renderer.CanDraw())
		{
			GTEST_SKIP() << "no headless OpenGL here";
		}
		Renderer.BeginFrame();
		Renderer.RequestScreenshot(Path);
		Renderer.EndFrame();
	}
	EXPECT_TRUE(FPaths::FileExists(Path));
}

TEST(PngFile, ReadsBackWhatItWrote)
{
	FTemporaryFolder Folder;
	FImageRgba8 Image;
	Image.Size = FIntPoint(3, 2);
	// 3 x 2 pixels of 4 bytes make 24. The pixel 200, 100, 50, 0 keeps its colour only if nothing
	// multiplies colour by alpha on the way.
	Image.Pixels = {0, 0, 0, 255, 10, 20, 30, 40, 255, 255, 255, 255, 1, 2, 3, 4, 200, 100, 50, 0, 9, 8, 7, 6};
	ASSERT_TRUE(FPngFile::Write(Folder / "a/b.png", Image));

	FImageRgba8 Read;
	ASSERT_TRUE(FPngFile::Read(Folder / "a/b.png", Read));
	EXPECT_EQ(Read.Size, Image.Size);
	EXPECT_TRUE(Read.Pixels == Image.Pixels);
}

TEST(PngFile, DamagedOrMissingFilesFailWithAWarningAndLeaveTheImage)
{
	FLogCapture Log;
	FTemporaryFolder Folder;
	FImageRgba8 Image;
	Image.Size = FIntPoint(1, 1);
	Image.Pixels = {1, 2, 3, 4};
	// Begins with the PNG signature, so a check of the signature alone would not reject it.
	const FString Damaged = Folder.Write("damaged.png", "\x89PNG\r\n\x1a\n not really");

	EXPECT_FALSE(FPngFile::Read(Damaged, Image));
	EXPECT_FALSE(FPngFile::Read(Folder / "missing.png", Image));
	EXPECT_EQ(Image.Size, FIntPoint(1, 1));
	EXPECT_EQ(Log.Lines.Num(), 2);
	EXPECT_FALSE(FPngFile::Write(Folder / "empty.png", FImageRgba8()));
	EXPECT_FALSE(FPaths::FileExists(Folder / "empty.png"));
}
} // namespace

namespace
{
// Runs a frame with a screenshot request where no GL driver loads; exits 0 when the game went on without
// drawing and the request failed without leaving a file.
int RunFrameWithoutGl(const FString& Path)
{
	// Must come before the renderer, which looks for a driver when it is made. The variable holds
	// for the whole process, so this function belongs in a child process.
	setenv("LIBGL_DRIVERS_PATH", "/nonexistent", 1);
	// Both start at the failing value and outlive the block, so that the file is looked for only
	// after the renderer is gone.
	bool bCanDraw = true;
	bool bRequested = true;
	{
		FRenderer Renderer(FRenderOptions{FrameSize, true});
		bCanDraw = Renderer.CanDraw();
		Renderer.BeginFrame();
		Renderer.DrawScene();
		bRequested = Renderer.RequestScreenshot(Path);
		Renderer.DrawFade();
		Renderer.EndFrame();
	}
	return !bCanDraw && !bRequested && !FPaths::FileExists(Path) ? 0 : 1;
}

TEST(ScreenshotWithoutGl, RequestFailsAndTheFrameStillRuns)
{
	// A fresh process, so that no earlier test has opened the driver already.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	FTemporaryFolder Folder;
	EXPECT_EXIT(std::exit(RunFrameWithoutGl(Folder / "shot.png")), testing::ExitedWithCode(0),
	            "No OpenGL: the game runs without drawing");
}
} // namespace
