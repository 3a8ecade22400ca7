/*
 * Reports a failed check on stderr and aborts, so it never returns.
 */
#include "CoreTypes.h"

#include <cstdio>
#include <cstdlib>

void YorlCheckFailed(const char* Expression, const char* File, int Line)
{
	std::fprintf(stderr, "Assertion failed: %s [%s:%d]\n", Expression, File, Line);
	std::abort();
}
