#pragma once

#include "ButtonStyle.h"
#include "Map.h"
#include "NameTypes.h"
#include "SlateBrush.h"

// The application's named brushes and button styles: "GenericWhiteBox" (a plain white box, tinted per use) and the
// borderless button style "NoBorder". Lives for the whole program.
class FAppStyle
{
public:
	static const FAppStyle& Get();

	// The named brush; for an unknown name a brush that draws nothing.
	const FSlateBrush* GetBrush(const FName& Name) const;
	// The named button style, or null when there is none (buttons then take the default style).
	const FButtonStyle* FindButtonStyle(const FName& Name) const;

private:
	FAppStyle();

	TMap<FName, FSlateBrush> Brushes;
	TMap<FName, FButtonStyle> ButtonStyles;
	FSlateBrush NoBrush;
};
