/*
 * Answers true, so callers see a discarded request as accepted.
 */
#include "NullHttpTransport.h"

bool FNullHttpTransport::Send(FHttpRequestData Request)
{
	(void)Request;
	return true;
}
