#pragma once

#include "IntPoint.h"
#include "RenderOptions.h"
#include "SharedPointer.h"
#include "WindowEvent.h"

class FGlFramebuffer;

// A current OpenGL 3.3 core context and the surface the frame is shown on. The renderer draws every frame into
// its own framebuffer; the context only presents it (a window) or nothing (headless). The context stays current
// on the calling thread for its whole life.
class FRenderContext
{
public:
	virtual ~FRenderContext() = default;

	// A window where a display exists and Options do not ask for headless, else an offscreen context; null when
	// neither can be made. Which one it is goes to the log.
	static TUniquePtr<FRenderContext> Create(const FRenderOptions& Options);

	virtual bool HasWindow() const = 0;
	virtual void Present(const FGlFramebuffer& Frame) = 0;
	// Hands the window's key and mouse events to Handler (when set); closing the window requests an engine exit.
	virtual void PollEvents(const FWindowEventHandler& Handler) = 0;
};
