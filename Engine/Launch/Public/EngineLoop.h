#pragma once

#include "CoreTypes.h"
#include "LaunchOptions.h"

class UGameInstance;

// The headless engine: the game instance with its subsystems and the frame loop.
//
// Each frame first ticks the core ticker with the frame time (so a request made anywhere in one frame is
// answered at the start of the next), then frees the objects destroyed during the frame. On the real clock a
// frame lasts at least 1/60 s, as there is nothing to render yet; with a fixed step frames follow each other at
// once. The loop ends after MaxFrames frames, on an exit request (see RequestEngineExit) or on SIGINT or
// SIGTERM, and then shuts the game instance down so every subsystem deinitialises.
class FEngineLoop
{
public:
	explicit FEngineLoop(FLaunchOptions Options);

	// Runs from start-up to the clean exit; returns the process exit code.
	int32 Run();

private:
	void Init();
	// Starts a frame (on the real clock, once the previous one has lasted long enough) and returns its time.
	float BeginFrame();
	void Tick(float DeltaTime);
	void Exit();
	bool ShouldContinue(int32 FramesDone) const;

	FLaunchOptions Options;
	UGameInstance* GameInstance = nullptr;
	double LastFrameStart = 0.0;
};
