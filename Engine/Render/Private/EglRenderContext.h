#pragma once

#include "RenderContext.h"

#include <epoxy/egl.h>

// An offscreen context on EGL's surfaceless platform (Mesa; llvmpipe on a machine without a GPU). The EGL
// display is initialised once per process and never terminated: terminating it unloads the driver while
// its allocations are still live, which leak checkers then report.
class FEglRenderContext final : public FRenderContext
{
public:
	// Null (and logged) when the platform or a 3.3 core context is not available.
	static TUniquePtr<FEglRenderContext> Create();
	~FEglRenderContext() override;

	bool HasWindow() const override { return false; }
	void Present(const FGlFramebuffer&) override {}
	void PollEvents(const FWindowEventHandler&) override {}

private:
	FEglRenderContext(EGLDisplay InDisplay, EGLContext InContext) : Display(InDisplay), Context(InContext) {}

	EGLDisplay Display;
	EGLContext Context;
};
