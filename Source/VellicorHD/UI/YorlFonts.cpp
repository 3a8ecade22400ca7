#include "YorlFonts.h"

#include "Paths.h"

namespace
{
// From this size (points) up, bold headings switch to the display face.
constexpr float DisplaySizePoints = 22.f;
// The condensed faces run small: their sizes are scaled up by this.
constexpr float CondensedScale = 1.18f;
// The display face, a little.
constexpr float DisplayScale = 1.05f;

constexpr const char* DisplayFace = "Anton-Regular.ttf";
constexpr const char* BoldFace = "BarlowCondensed-Bold.ttf";
constexpr const char* SemiBoldFace = "BarlowCondensed-SemiBold.ttf";
constexpr const char* RegularFace = "BarlowCondensed-Medium.ttf";
} // namespace

FSlateFontInfo YorlFonts::Ui(float Size, const FString& Weight)
{
	// FString compares without regard to case.
	const bool bBold = Weight == "Bold" || Weight == "Black";
	if (bBold && Size >= DisplaySizePoints)
	{
		return FSlateFontInfo(Path(DisplayFace), Size * DisplayScale);
	}
	const char* Face = bBold ? BoldFace : (Weight == "SemiBold" ? SemiBoldFace : RegularFace);
	return FSlateFontInfo(Path(Face), Size * CondensedScale);
}

FString YorlFonts::Path(const FString& File)
{
	return FPaths::Combine(FPaths::ProjectContentDir(), "Fonts", File);
}
