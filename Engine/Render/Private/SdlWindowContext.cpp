/*
 * Opens an SDL window with an OpenGL context, shows finished frames in it and turns SDL's input
 * into engine events. Create either returns a complete object or undoes what it had started and
 * returns null, so the other methods can rely on a window and a context. Present copies a frame
 * and swaps; PollEvents empties SDL's queue through Translate.
 */
#include "SdlWindowContext.h"

#include "CoreGlobals.h"
#include "GlLayer.h"
#include "Logging.h"

#include <cstring>

DEFINE_LOG_CATEGORY_STATIC(LogRender)

namespace
{
constexpr const char* WindowTitle = "VellicorHD";

bool IsHeadlessDriver(const char* Driver)
{
	return !Driver || std::strcmp(Driver, "offscreen") == 0 || std::strcmp(Driver, "dummy") == 0;
}

const char* MouseButtonName(uint8 Button)
{
	switch (Button)
	{
	case SDL_BUTTON_LEFT:
		return "LeftMouseButton";
	case SDL_BUTTON_RIGHT:
		return "RightMouseButton";
	case SDL_BUTTON_MIDDLE:
		return "MiddleMouseButton";
	default:
		return nullptr;
	}
}

// The engine's event for an SDL event, or false when the input module has no use for it.
bool Translate(const SDL_Event& Event, FWindowEvent& Out)
{
	switch (Event.type)
	{
	case SDL_KEYDOWN:
	case SDL_KEYUP:
		// Holding a key makes SDL send repeated presses; only the first press and the release are
		// passed on.
		if (Event.key.repeat)
		{
			return false;
		}
		Out.KeyName = SDL_GetKeyName(Event.key.keysym.sym);
		Out.bPressed = Event.type == SDL_KEYDOWN;
		// SDL gives an empty name for a key it cannot name, and such events are dropped.
		return !Out.KeyName.IsEmpty();
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP:
		if (const char* Name = MouseButtonName(Event.button.button))
		{
			Out.KeyName = Name;
			Out.bPressed = Event.type == SDL_MOUSEBUTTONDOWN;
			return true;
		}
		return false;
	case SDL_MOUSEMOTION:
		Out.Kind = FWindowEvent::EKind::MouseMotion;
		Out.MouseDelta = FVector2D(Event.motion.xrel, Event.motion.yrel);
		return true;
	default:
		return false;
	}
}
} // namespace

TUniquePtr<FSdlWindowContext> FSdlWindowContext::Create(FIntPoint Size)
{
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
	{
		UE_LOG(LogRender, Display, "No window: SDL has no video (%s)", SDL_GetError());
		return nullptr;
	}
	if (IsHeadlessDriver(SDL_GetCurrentVideoDriver()))
	{
		UE_LOG(LogRender, Display, "No display: rendering offscreen");
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		return nullptr;
	}
	// These attributes apply to windows and contexts created afterwards, so they have to come
	// first.
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
	SDL_Window* Window = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Size.X, Size.Y,
	                                      SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
	SDL_GLContext Context = Window ? SDL_GL_CreateContext(Window) : nullptr;
	if (!Context)
	{
		UE_LOG(LogRender, Warning, "No window: %s", SDL_GetError());
		if (Window)
		{
			SDL_DestroyWindow(Window);
		}
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		return nullptr;
	}
	// One swap per vertical refresh, where the driver grants it; the result is not checked.
	SDL_GL_SetSwapInterval(1);
	return TUniquePtr<FSdlWindowContext>(new FSdlWindowContext(Window, Context));
}

FSdlWindowContext::~FSdlWindowContext()
{
	// Reverse order of creation: the context goes before its window, and the video subsystem last.
	SDL_GL_DeleteContext(Context);
	SDL_DestroyWindow(Window);
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void FSdlWindowContext::Present(const FGlFramebuffer& Frame)
{
	FIntPoint Drawable;
	SDL_GL_GetDrawableSize(Window, &Drawable.X, &Drawable.Y);
	Frame.BlitToWindow(Drawable);
	SDL_GL_SwapWindow(Window);
}

void FSdlWindowContext::PollEvents(const FWindowEventHandler& Handler)
{
	SDL_Event Event;
	while (SDL_PollEvent(&Event))
	{
		// Handled ahead of the handler test, so closing the window works even without a handler,
		// in which case other events are simply drained.
		if (Event.type == SDL_QUIT)
		{
			RequestEngineExit("the window was closed");
			continue;
		}
		FWindowEvent Translated;
		if (Handler && Translate(Event, Translated))
		{
			Handler(Translated);
		}
	}
}
