#pragma once

// The engine clock in seconds. By default it is the monotonic real clock; fixed-step headless runs and tests
// switch it to a virtual clock that moves only when told to, so platform-timed behaviour does not depend on
// how long a frame took to compute.
class FPlatformTime
{
public:
	// Seconds on the current clock. The real clock counts from an arbitrary origin; only differences matter.
	static double Seconds();

	// Switches to the virtual clock, which then reads StartSeconds until advanced or set.
	static void UseVirtualClock(double StartSeconds = 0.0);
	// Moves the virtual clock forward by DeltaSeconds. Has no effect on the real clock or for a negative delta:
	// the clock never runs backwards on its own.
	static void AdvanceVirtualClock(double DeltaSeconds);
	// Sets the virtual clock to Seconds (tests may place it anywhere). Has no effect on the real clock.
	static void SetVirtualSeconds(double Seconds);
	// Switches back to the real clock.
	static void UseRealClock();
	static bool IsVirtualClock();
};
