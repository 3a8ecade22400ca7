/*
 * Serves brushes and button styles by name from one shared table, which is built on the first call
 * to Get.
 */
#include "AppStyle.h"

#include "SlateColorBrush.h"

const FAppStyle& FAppStyle::Get()
{
	static const FAppStyle Style;
	return Style;
}

FAppStyle::FAppStyle()
{
	NoBrush.DrawAs = ESlateBrushDrawType::NoDrawType;
	Brushes.Add("GenericWhiteBox", FSlateColorBrush(FLinearColor::White));
	ButtonStyles.Add("NoBorder", FButtonStyle{NoBrush, FMargin()});
}

const FSlateBrush* FAppStyle::GetBrush(const FName& Name) const
{
	const FSlateBrush* Found = Brushes.Find(Name);
	// An unknown name gives a brush that draws nothing, so callers need no null check here.
	return Found ? Found : &NoBrush;
}

const FButtonStyle* FAppStyle::FindButtonStyle(const FName& Name) const
{
	return ButtonStyles.Find(Name);
}
