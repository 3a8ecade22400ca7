/*
 * Reads render options from the command line, starting from the defaults; a valid resolution
 * replaces the default, and a bad one only logs a warning.
 */
#include "RenderOptions.h"

#include "Logging.h"
#include "Parse.h"

#include <algorithm>
#include <string>

DEFINE_LOG_CATEGORY_STATIC(LogRender)

namespace
{
// Larger frames than this are refused: they would not fit a GL texture on common drivers.
constexpr int32 MaxViewportPixels = 8192;

bool ParseSide(const FString& Text, int32& Out)
{
	const auto IsDigit = [](char Character) { return Character >= '0' && Character <= '9'; };
	// Five digits at most keep std::stoi from overflowing or throwing; 08192 passes, while 99999
	// converts and then fails the range check.
	if (Text.IsEmpty() || Text.Len() > 5 || !std::all_of(Text.begin(), Text.end(), IsDigit))
	{
		return false;
	}
	Out = std::stoi(Text.ToStdString());
	return Out >= 1 && Out <= MaxViewportPixels;
}

void ParseResolution(const char* CommandLine, FRenderOptions& Options)
{
	FString Text;
	if (!FParse::Value(CommandLine, "res=", Text))
	{
		return;
	}
	FString WidthText;
	FString HeightText;
	FIntPoint Parsed;
	// Both sides go into Parsed first, so 1280x0 leaves Options untouched, width included.
	if (!Text.Split("x", &WidthText, &HeightText) || !ParseSide(WidthText, Parsed.X) ||
	    !ParseSide(HeightText, Parsed.Y))
	{
		UE_LOG(LogRender, Warning, "-res=%s is not WIDTHxHEIGHT in pixels (1 to %d each); using %dx%d", *Text,
		       MaxViewportPixels, Options.Resolution.X, Options.Resolution.Y);
		return;
	}
	Options.Resolution = Parsed;
}
} // namespace

FRenderOptions FRenderOptions::Parse(const char* CommandLine)
{
	FRenderOptions Options;
	ParseResolution(CommandLine, Options);
	Options.bHeadless = FParse::Param(CommandLine, "headless");
	return Options;
}
