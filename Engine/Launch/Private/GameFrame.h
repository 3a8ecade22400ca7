#pragma once

#include "RenderTextureCache.h"
#include "Renderer.h"
#include "WorldRenderScene.h"

class UCanvas;
class UWorld;

// Draws each frame of the engine loop: the renderer (a window where a display exists and -headless is not given,
// else offscreen), the played world's scene kept in step with it, and the per-frame state read from the world.
//
// BeginFrame runs at the start of the frame (the window's events into the input queue), DrawFrame after the ticks: the
// r.ScreenPercentage, the player camera's point of view, the level's lights and post-process, the 3-D scene, the
// player's HUD on the canvas, the camera fade, the Slate application's viewport widgets (when it exists), then
// EndFrame, which takes the screenshots asked for during the frame (written by the end of the next one, or when the
// frame goes at exit).
class FGameFrame
{
public:
	explicit FGameFrame(const FRenderOptions& Options);
	~FGameFrame();
	FGameFrame(const FGameFrame&) = delete;
	FGameFrame& operator=(const FGameFrame&) = delete;

	FRenderer& GetRenderer() { return Renderer; }
	void BeginFrame();
	void DrawFrame(UWorld* World);

private:
	void ReadView(UWorld& World);
	void DrawHUD(UWorld& World);
	void PaintSlate();

	FRenderer Renderer;
	FWorldRenderScene Scene;
	FRenderTextureCache Textures;
	UCanvas* Canvas = nullptr;
};
