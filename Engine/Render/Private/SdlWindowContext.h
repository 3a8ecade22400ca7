#pragma once

#include "RenderContext.h"

#include <SDL2/SDL.h>

// A window with an OpenGL 3.3 core context through SDL2. The frame is scaled into the window's drawable area
// and swapped; key, mouse-button and mouse-motion events go to the handler, closing the window asks the engine
// to exit.
class FSdlWindowContext final : public FRenderContext
{
public:
	// Null when SDL finds no display (its chosen video driver is "offscreen" or "dummy") or cannot open a
	// window with a 3.3 core context; the reason goes to the log.
	static TUniquePtr<FSdlWindowContext> Create(FIntPoint Size);
	~FSdlWindowContext() override;

	bool HasWindow() const override { return true; }
	void Present(const FGlFramebuffer& Frame) override;
	void PollEvents(const FWindowEventHandler& Handler) override;

private:
	FSdlWindowContext(SDL_Window* InWindow, SDL_GLContext InContext) : Window(InWindow), Context(InContext) {}

	SDL_Window* Window;
	SDL_GLContext Context;
};
