#pragma once

// The engine's renderer: the 3-D view, the 2-D canvas, screenshots and the window.
//
// Lifecycle: the constructor makes the GL context (a window where a display exists and -headless is not given, else
// offscreen) and keeps it until the renderer is destroyed. Without any GL the renderer still exists: it says so
// once, every drawing call does nothing, handles come back invalid, screenshot requests fail, and Project still
// answers, so the game runs its simulation without pictures.
//
// Records in, handles out: meshes, instance sets and textures are copied in and named by handles the caller
// keeps; the per-frame state (view, lights, post-process, fade, screen percentage) is set whenever it changes
// and holds until set again.
//
// Each frame, after the game's ticks, in this order:
//   BeginFrame()  window events to the handler, the canvas emptied, the frame cleared to black
//   DrawScene()   the sky, meshes and instanced sets, fog, then the post-process, into the frame
//   ...           the HUD draws into GetCanvas()
//   DrawFade()    the canvas so far, then the fade colour over the 3-D view and the HUD
//   ...           the screens draw into GetCanvas()
//   EndFrame()    the rest of the canvas, then every screenshot requested before it is handed to the writers,
//                 then the window shows it
//
// Screenshots are encoded and written on worker threads while the next frame is drawn. A frame's screenshots are
// on disk by the end of the next frame, at FlushScreenshots, or when the renderer is destroyed, whichever is first.
//
// Skinned meshes are meshes with bone influences; their sets carry the pose (bone transforms), updated per frame
// with UpdateInstanceSet like any other change.
//
// Costs: one instanced draw per set and mesh section, nearest first; instances beyond their cull distance or out
// of view, and sections of a single instance out of view, are dropped on the CPU (a set's visible list is sent
// again only when it changes); each draw is lit by the point lights that reach it (16 at most); the 3-D pass runs at
// the screen percentage of the viewport and is scaled up; the canvas is one draw per texture change. Must be used on
// the thread that created it, and only one renderer may live at a time (its context is the thread's current one from
// creation to destruction).

#include "Canvas2D.h"
#include "CoreTypes.h"
#include "FontLibrary.h"
#include "IntPoint.h"
#include "Map.h"
#include "PngFile.h"
#include "RenderOptions.h"
#include "RenderRecords.h"
#include "SharedPointer.h"
#include "UnrealString.h"
#include "WindowEvent.h"

class FRenderContext;
class FSceneRenderer;
class FCanvasRenderer;
class FGlFramebuffer;
class FGlTexture;
class FScreenshotWriter;

enum class ERenderPixelOrder : uint8
{
	Rgba8,
	Bgra8,
};

class FRenderer
{
public:
	explicit FRenderer(const FRenderOptions& Options);
	~FRenderer();
	FRenderer(const FRenderer&) = delete;
	FRenderer& operator=(const FRenderer&) = delete;

	// True when a GL context exists and frames are drawn.
	bool CanDraw() const { return bCanDraw; }
	bool HasWindow() const;
	FIntPoint GetViewportSize() const { return ViewportSize; }
	// Window key and mouse events go to Handler from BeginFrame on.
	void SetWindowEventHandler(FWindowEventHandler Handler) { WindowEventHandler = std::move(Handler); }

	// ---- Meshes and instance sets ----
	// Invalid (with a warning) when the streams do not fit the positions or an index or section is out of range.
	FRenderMeshHandle AddMesh(const FRenderMeshData& Mesh);
	// Sets of a removed mesh stop drawing.
	void RemoveMesh(FRenderMeshHandle Mesh);
	FRenderInstanceSetHandle AddInstanceSet(const FRenderInstanceSet& Set);
	void UpdateInstanceSet(FRenderInstanceSetHandle Handle, const FRenderInstanceSet& Set);
	void RemoveInstanceSet(FRenderInstanceSetHandle Handle);

	// ---- Textures ----
	// Colour textures (sRGB), bilinear; contents black until updated.
	FRenderTextureHandle CreateTexture(FIntPoint Size);
	// Writes Size pixels at Offset; Pixels holds rows RowPitchBytes apart. Regions outside the texture are
	// clipped; a pitch shorter than a row is refused with a warning.
	void UpdateTextureRegion(FRenderTextureHandle Texture, FIntPoint Offset, FIntPoint Size, const uint8* Pixels,
	                         int32 RowPitchBytes, ERenderPixelOrder Order);
	// Invalid (with a warning) when the file is not a readable PNG.
	FRenderTextureHandle LoadTexture(const FString& PngPath);
	FIntPoint GetTextureSize(FRenderTextureHandle Texture) const;
	void RemoveTexture(FRenderTextureHandle Texture);

	// ---- Per-frame state ----
	void SetView(const FRenderView& View) { CurrentView = View; }
	const FRenderView& GetView() const { return CurrentView; }
	void SetDirectionalLight(const FRenderDirectionalLight& Light) { Sun = Light; }
	void SetSkyLight(const FRenderSkyLight& Light) { Sky = Light; }
	void SetPointLights(const TArray<FRenderPointLight>& Lights) { PointLights = Lights; }
	void SetPostProcess(const FRenderPostProcess& Settings) { PostProcess = Settings; }
	// r.ScreenPercentage: the 3-D pass at this percentage of the viewport (clamped to 10 to 100).
	void SetScreenPercentage(float Percentage);
	void SetFade(const FRenderFade& Fade) { CurrentFade = Fade; }

	// ---- Projection (what the HUD's Project calls) ----
	// Where World lands on the viewport in the current view.
	FProjectedPoint Project(const FVector& World) const;
	// The ray through a viewport pixel: its start on the camera and its unit direction.
	void Deproject(FVector2D Screen, FVector& OutOrigin, FVector& OutDirection) const;

	// ---- The frame ----
	void BeginFrame();
	void DrawScene();
	FCanvas2D& GetCanvas() { return Canvas; }
	FFontLibrary& GetFonts() { return Fonts; }
	void DrawFade();
	void EndFrame();

	// Queues a capture of the frame being drawn, taken at EndFrame and written as a PNG to Path (folders created)
	// by the end of the next frame; every request of a frame is written. False (with a warning) when nothing is
	// drawn, as no picture will come.
	bool RequestScreenshot(const FString& Path);
	// Waits until every screenshot taken so far is on disk (or has failed with a warning).
	void FlushScreenshots();
	// The frame as drawn so far, rows from the top; empty without GL.
	FImageRgba8 ReadFrame() const;

private:
	void FlushCanvas();
	void TakePendingScreenshots();

	FIntPoint ViewportSize;
	TUniquePtr<FRenderContext> Context;
	bool bCanDraw = false;
	TUniquePtr<FGlFramebuffer> Frame;
	TUniquePtr<FSceneRenderer> Scene;
	TUniquePtr<FCanvasRenderer> CanvasRenderer;
	TMap<uint32, TUniquePtr<FGlTexture>> Textures;
	// Meshes, sets and textures share one counter, so a handle is never reused.
	uint32 LastHandleId = 0;

	FFontLibrary Fonts;
	FCanvas2D Canvas;
	FWindowEventHandler WindowEventHandler;
	TArray<FString> PendingScreenshots;
	TUniquePtr<FScreenshotWriter> ScreenshotWriter;

	FRenderView CurrentView;
	FRenderDirectionalLight Sun;
	FRenderSkyLight Sky;
	TArray<FRenderPointLight> PointLights;
	FRenderPostProcess PostProcess;
	float ScreenPercentage = 100.f;
	FRenderFade CurrentFade;
};
