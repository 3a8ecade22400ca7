#pragma once

// How a JSON writer lays out its text.

// No spaces or line breaks.
struct TCondensedJsonPrintPolicy
{
	static constexpr bool bPretty = false;
};

// One member or element per line, indented by tabs, with a space after each colon.
struct TPrettyJsonPrintPolicy
{
	static constexpr bool bPretty = true;
};
