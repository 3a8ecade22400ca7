/*
 * Parses command lines and checks the resolution and the headless switch that FRenderOptions takes
 * from them.
 */
#include "RenderOptions.h"

#include <gtest/gtest.h>

namespace
{
struct FResolutionCase
{
	const char* CommandLine;
	FIntPoint Expected;
};

class RenderOptionsResolution : public testing::TestWithParam<FResolutionCase>
{
};

TEST_P(RenderOptionsResolution, ParsesWidthByHeightOrKeepsTheDefault)
{
	EXPECT_EQ(FRenderOptions::Parse(GetParam().CommandLine).Resolution, GetParam().Expected);
}

// A bad half rejects the whole value: "-res=0x360" gives 1280x720, not 1280x360. An upper-case X
// also separates the two numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderOptionsResolution,
    testing::Values(FResolutionCase{"", {1280, 720}}, FResolutionCase{"-res=640x360", {640, 360}},
                    FResolutionCase{"Vegas -res=64X48 -headless", {64, 48}}, FResolutionCase{"-res=640", {1280, 720}},
                    FResolutionCase{"-res=0x360", {1280, 720}}, FResolutionCase{"-res=-640x360", {1280, 720}},
                    FResolutionCase{"-res=640x3.5", {1280, 720}}, FResolutionCase{"-res=99999x360", {1280, 720}}));

TEST(RenderOptions, HeadlessOnlyWithTheSwitch)
{
	EXPECT_TRUE(FRenderOptions::Parse("Vegas -headless").bHeadless);
	// The switch must match as a whole word, so a longer word that begins with it does not count.
	EXPECT_FALSE(FRenderOptions::Parse("Vegas -headlessly").bHeadless);
}
} // namespace
