#pragma once

#include "AudioDevice.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

// Loudness of what a loopback device mixes: the root mean square of each channel.
struct FLoudness
{
	double Left = 0.0;
	double Right = 0.0;
	double Total() const { return std::sqrt(Left * Left + Right * Right); }
};

// Mixes a little to let the voices settle, then measures the next 4096 frames.
inline FLoudness Measure(FAudioDevice& Device)
{
	constexpr int32 Settle = 2048;
	constexpr int32 Frames = 4096;
	std::vector<float> Samples(2 * Frames);
	EXPECT_TRUE(Device.RenderSamples(Samples.data(), Settle));
	EXPECT_TRUE(Device.RenderSamples(Samples.data(), Frames));
	double Left = 0.0;
	double Right = 0.0;
	for (int32 Frame = 0; Frame < Frames; ++Frame)
	{
		Left += Samples[2 * Frame] * Samples[2 * Frame];
		Right += Samples[2 * Frame + 1] * Samples[2 * Frame + 1];
	}
	return FLoudness{std::sqrt(Left / Frames), std::sqrt(Right / Frames)};
}
