#pragma once

#include "CoreTypes.h"

#include <string_view>

// Strict parsing of whole texts as numbers, shared by the command line and the config reader.
// Each returns false (leaving Out untouched) unless all of Text is the number.
namespace NumberParsing
{
// A decimal integer with an optional sign; out-of-range values saturate at the int32 limits.
bool TryParseInt32(std::string_view Text, int32& Out);
// A finite decimal number with an optional sign; out-of-range values are refused.
bool TryParseDouble(std::string_view Text, double& Out);
bool TryParseFloat(std::string_view Text, float& Out);
} // namespace NumberParsing
