/*
 * Supplies one shared fallback button style, a dark grey box with small padding, built on first
 * use.
 */
#include "ButtonStyle.h"

#include "SlateColorBrush.h"

namespace
{
constexpr FLinearColor DefaultButtonColor{0.2f, 0.2f, 0.2f, 1.f};
constexpr FMargin DefaultButtonPadding{4.f, 2.f};
} // namespace

const FButtonStyle& FButtonStyle::GetDefault()
{
	static const FButtonStyle Default{FSlateColorBrush(DefaultButtonColor), DefaultButtonPadding};
	return Default;
}
