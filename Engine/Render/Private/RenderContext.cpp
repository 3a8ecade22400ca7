/*
 * Picks the surface to draw on: a window first, unless headless, with EGL as the fallback.
 */
#include "RenderContext.h"

#include "EglRenderContext.h"
#include "SdlWindowContext.h"

TUniquePtr<FRenderContext> FRenderContext::Create(const FRenderOptions& Options)
{
	if (!Options.bHeadless)
	{
		if (TUniquePtr<FSdlWindowContext> Window = FSdlWindowContext::Create(Options.Resolution))
		{
			return Window;
		}
	}
	return FEglRenderContext::Create();
}
