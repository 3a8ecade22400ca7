/*
 * Checks that the virtual clock stands still between explicit changes and that the real clock
 * ignores the virtual controls. The clock mode is shared by the whole process, so the fixture
 * returns to the real clock after each test.
 */
#include "PlatformTime.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace
{
class FPlatformTimeTest : public testing::Test
{
protected:
	void TearDown() override { FPlatformTime::UseRealClock(); }
};
} // namespace

TEST_F(FPlatformTimeTest, VirtualClockMovesOnlyWhenTold)
{
	FPlatformTime::UseVirtualClock(100.0);
	EXPECT_TRUE(FPlatformTime::IsVirtualClock());
	EXPECT_EQ(FPlatformTime::Seconds(), 100.0);

	std::this_thread::sleep_for(std::chrono::milliseconds(5));
	EXPECT_EQ(FPlatformTime::Seconds(), 100.0);

	FPlatformTime::AdvanceVirtualClock(1.0 / 32.0);
	FPlatformTime::AdvanceVirtualClock(1.0 / 32.0);
	// 1/32 is a power of two, so 100 + 2 * 0.03125 is exact and needs no tolerance.
	EXPECT_EQ(FPlatformTime::Seconds(), 100.0625);

	// A negative step is ignored, though SetVirtualSeconds below may move the clock backwards.
	FPlatformTime::AdvanceVirtualClock(-5.0);
	EXPECT_EQ(FPlatformTime::Seconds(), 100.0625);

	FPlatformTime::SetVirtualSeconds(3.5);
	EXPECT_EQ(FPlatformTime::Seconds(), 3.5);
}

TEST_F(FPlatformTimeTest, RealClockRunsOnAndIgnoresTheVirtualControls)
{
	FPlatformTime::UseVirtualClock(1e9);
	FPlatformTime::UseRealClock();
	EXPECT_FALSE(FPlatformTime::IsVirtualClock());

	const double Start = FPlatformTime::Seconds();
	FPlatformTime::SetVirtualSeconds(Start + 1000.0);
	FPlatformTime::AdvanceVirtualClock(1000.0);
	std::this_thread::sleep_for(std::chrono::milliseconds(5));
	const double Later = FPlatformTime::Seconds();
	EXPECT_GT(Later, Start);
	// Had either control taken effect, Later would be at least Start + 1000.
	EXPECT_LT(Later, Start + 1000.0);
}
