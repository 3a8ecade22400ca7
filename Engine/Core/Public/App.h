#pragma once

// Application-wide frame state that the frame loop publishes.
class FApp
{
public:
	// The last frame's unscaled duration in seconds (time dilation does not apply); 0 before the first frame.
	static double GetDeltaTime();
	static void SetDeltaTime(double DeltaSeconds);
};
