#pragma once

#include "CoreTypes.h"
#include "LaunchOptions.h"

class UEngine;
class UGameInstance;

// The headless engine: the game instance with its subsystems, the engine with its world, and the frame loop.
//
// Start-up makes the game instance (every subsystem initialised), then opens the level of the command line or the
// configured startup level. Each frame then runs, in this order:
//   1. the core ticker, with the frame time (so a request made anywhere in one frame is answered at the start of
//      the next);
//   2. input (none yet: the input module joins here);
//   3. the world: PrePhysics, physics step, PostPhysics, timers; then the camera managers;
//   4. rendering (the render module joins here);
//   5. level travel requested during the frame;
//   6. after the first frame only, the -ExecCmds console commands;
//   7. freeing of the objects destroyed during the frame.
// On the real clock a frame lasts at least 1/60 s, as there is nothing to render yet; with a fixed step frames
// follow each other at once. The loop ends after MaxFrames frames, on an exit request (see RequestEngineExit) or on
// SIGINT or SIGTERM; the world then ends and the game instance shuts down so every subsystem deinitialises.
//
// With -run=Name the loop runs the commandlet instead: no game instance, no world, and its Main's result as the
// exit code (1 when there is no such commandlet).
class FEngineLoop
{
public:
	explicit FEngineLoop(FLaunchOptions Options);

	// Runs from start-up to the clean exit; returns the process exit code.
	int32 Run();

private:
	void Init();
	int32 RunCommandlet();
	// Starts a frame (on the real clock, once the previous one has lasted long enough) and returns its time.
	float BeginFrame();
	void Tick(float DeltaTime, int32 FrameIndex);
	void RunExecCmds();
	void Exit();
	bool ShouldContinue(int32 FramesDone) const;

	FLaunchOptions Options;
	UGameInstance* GameInstance = nullptr;
	UEngine* Engine = nullptr;
	double LastFrameStart = 0.0;
};
