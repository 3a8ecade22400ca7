#pragma once

#include "CoreTypes.h"
#include "LaunchOptions.h"
#include "SharedPointer.h"

class FGameFrame;
class UEngine;
class UGameInstance;

// The engine: the game instance with its subsystems, the engine with its world, the renderer, and the frame loop.
//
// Start-up makes the renderer and the Slate application (measuring text with the renderer's fonts), then the game
// instance (every subsystem initialised), then opens the level of the command line or the
// configured startup level. Each frame then runs, in this order:
//   1. the window's events (see FRenderer::BeginFrame);
//   2. the core ticker, with the frame time (so a request made anywhere in one frame is answered at the start of
//      the next);
//   3. the input events queued since the last frame, through the Slate application (to the focused screen or
//      the game);
//   4. the world: PrePhysics, physics step, PostPhysics, timers; then the camera managers; then Slate's widgets;
//   5. the frame drawn: the player's point of view, the level's lights, the scene, the HUD, the camera fade, the
//      viewport's widgets; screenshots asked for so far are taken once it is drawn and written by the end of the
//      next frame, or at exit;
//   6. level travel requested during the frame, which also empties the viewport of widgets;
//   7. after the first frame only, the -ExecCmds console commands;
//   8. freeing of the objects destroyed during the frame.
// The console command "screenshot <file>" asks for a picture of the next frame drawn; "camera X Y Z Pitch Yaw"
// makes the player look from that place. On the real clock a frame
// lasts at least 1/60 s; with a fixed step frames follow each other at once. The loop ends after MaxFrames frames, on
// an exit request (see RequestEngineExit) or on SIGINT or SIGTERM; the world then ends and the game instance shuts down
// so every subsystem deinitialises.
//
// With -run=Name the loop runs the commandlet instead: no game instance, no world, and its Main's result as the
// exit code (1 when there is no such commandlet).
class FEngineLoop
{
public:
	explicit FEngineLoop(FLaunchOptions Options);
	~FEngineLoop();

	// Runs from start-up to the clean exit; returns the process exit code.
	int32 Run();

private:
	void Init();
	void RegisterConsoleCommands();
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
	TUniquePtr<FGameFrame> Frame;
};
