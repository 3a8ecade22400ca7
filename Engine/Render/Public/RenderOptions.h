#pragma once

#include "CoreTypes.h"
#include "IntPoint.h"

// The renderer's command-line options. A bad value is reported in the log and the option keeps its default.
struct FRenderOptions
{
	// -res=WxH: the viewport in pixels (the window, the offscreen frame, the canvas and every screenshot).
	FIntPoint Resolution{1280, 720};
	// -headless: never open a window, render offscreen.
	bool bHeadless = false;

	static FRenderOptions Parse(const char* CommandLine);
};
