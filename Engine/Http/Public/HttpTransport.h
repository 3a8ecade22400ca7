#pragma once

#include "HttpRequestData.h"

// Carries processed requests somewhere. Requests are fire and forget: nobody reads an answer.
class IHttpTransport
{
public:
	virtual ~IHttpTransport() = default;

	// Takes the request on; false when it is refused (a full queue, or after Shutdown). Never blocks.
	virtual bool Send(FHttpRequestData Request) = 0;
	// Stops taking requests and ends the work in flight within a bounded time.
	virtual void Shutdown() {}
};
