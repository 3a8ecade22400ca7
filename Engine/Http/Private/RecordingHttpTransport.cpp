/*
 * Appends requests in the order sent and refuses none.
 */
#include "RecordingHttpTransport.h"

bool FRecordingHttpTransport::Send(FHttpRequestData Request)
{
	Requests.Add(std::move(Request));
	return true;
}
