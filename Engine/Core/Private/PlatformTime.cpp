/*
 * Reports seconds from the steady clock or from a virtual clock that moves only when told to. The
 * two have unrelated starting points, so compare only readings taken from the same clock.
 */
#include "PlatformTime.h"

#include <atomic>
#include <chrono>

namespace
{
// The HTTP worker may read the clock while the game thread steps it, hence atomics.
std::atomic<bool> bVirtualClock{false};
std::atomic<double> VirtualSeconds{0.0};

double RealSeconds()
{
	using FSeconds = std::chrono::duration<double>;
	return std::chrono::duration_cast<FSeconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

double FPlatformTime::Seconds()
{
	return bVirtualClock ? VirtualSeconds.load() : RealSeconds();
}

void FPlatformTime::UseVirtualClock(double StartSeconds)
{
	// Set before the flag, so a thread that sees the virtual clock on also sees its start value.
	VirtualSeconds = StartSeconds;
	bVirtualClock = true;
}

void FPlatformTime::AdvanceVirtualClock(double DeltaSeconds)
{
	// Steps of zero or less are ignored; SetVirtualSeconds can move time back.
	if (bVirtualClock && DeltaSeconds > 0.0)
	{
		VirtualSeconds.fetch_add(DeltaSeconds);
	}
}

void FPlatformTime::SetVirtualSeconds(double Seconds)
{
	if (bVirtualClock)
	{
		VirtualSeconds = Seconds;
	}
}

void FPlatformTime::UseRealClock()
{
	bVirtualClock = false;
}

bool FPlatformTime::IsVirtualClock()
{
	return bVirtualClock;
}
