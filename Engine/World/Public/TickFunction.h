#pragma once

#include "CoreTypes.h"
#include "EngineTypes.h"
#include "Optional.h"

// How an actor or a component ticks. Set bCanEverTick (and the rest) in the constructor; the world then ticks
// it every frame in TickGroup, or, with a TickInterval above 0, once the accumulated time reaches the interval,
// passing that accumulated time as the delta.
struct FTickFunction
{
	bool bCanEverTick = false;
	bool bStartWithTickEnabled = true;
	ETickingGroup TickGroup = TG_PrePhysics;
	// Seconds of world time between ticks; 0 ticks every frame.
	float TickInterval = 0.f;

	// Until enabled or disabled explicitly, the tick is on when bStartWithTickEnabled is.
	bool IsTickFunctionEnabled() const { return bCanEverTick && bEnabled.Get(bStartWithTickEnabled); }
	void SetTickFunctionEnable(bool bInEnabled) { bEnabled = bInEnabled; }

	// Adds a frame's delta; true, with the delta to tick by, when the tick is due this frame.
	bool Accumulate(float DeltaSeconds, float& OutTickDelta)
	{
		AccumulatedSeconds += DeltaSeconds;
		if (AccumulatedSeconds < TickInterval)
		{
			return false;
		}
		OutTickDelta = AccumulatedSeconds;
		AccumulatedSeconds = 0.f;
		return true;
	}

private:
	TOptional<bool> bEnabled;
	float AccumulatedSeconds = 0.f;
};

struct FActorTickFunction : FTickFunction
{
};

struct FActorComponentTickFunction : FTickFunction
{
};
