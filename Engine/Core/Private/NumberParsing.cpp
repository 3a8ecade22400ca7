/*
 * Parses numbers with std::from_chars, which ignores the locale and skips no leading blanks, so "
 * 12" fails just as "12x" does. Floats go through the double parser.
 */
#include "NumberParsing.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace
{
// from_chars refuses a leading '+', which people write on command lines.
std::string_view WithoutPlusSign(std::string_view Text)
{
	// "+-5" keeps its plus and is therefore refused, not read as -5.
	if (Text.size() > 1 && Text.front() == '+' && Text[1] != '-')
	{
		Text.remove_prefix(1);
	}
	return Text;
}
} // namespace

bool NumberParsing::TryParseInt32(std::string_view Text, int32& Out)
{
	Text = WithoutPlusSign(Text);
	int32 Number = 0;
	const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Number);
	if (End != Text.data() + Text.size() || Text.empty())
	{
		return false;
	}
	// The end check came first, so "9999999999x" is refused while "-9999999999" gives the int32
	// minimum.
	if (Error == std::errc::result_out_of_range)
	{
		Out = Text.front() == '-' ? std::numeric_limits<int32>::min() : std::numeric_limits<int32>::max();
		return true;
	}
	if (Error != std::errc())
	{
		return false;
	}
	Out = Number;
	return true;
}

bool NumberParsing::TryParseDouble(std::string_view Text, double& Out)
{
	Text = WithoutPlusSign(Text);
	double Number = 0.0;
	const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Number);
	// from_chars also accepts "inf" and "nan", which isfinite turns away.
	if (Error != std::errc() || End != Text.data() + Text.size() || !std::isfinite(Number))
	{
		return false;
	}
	Out = Number;
	return true;
}

bool NumberParsing::TryParseFloat(std::string_view Text, float& Out)
{
	double Number = 0.0;
	// Checked before narrowing: 1e39 fits a double but exceeds the float maximum of about 3.4e38.
	if (!TryParseDouble(Text, Number) || std::fabs(Number) > std::numeric_limits<float>::max())
	{
		return false;
	}
	Out = static_cast<float>(Number);
	return true;
}
