#pragma once

#include "HttpTransport.h"

// Keeps every request it is given, for tests to read.
class FRecordingHttpTransport : public IHttpTransport
{
public:
	virtual bool Send(FHttpRequestData Request) override;

	const TArray<FHttpRequestData>& GetRequests() const { return Requests; }

private:
	TArray<FHttpRequestData> Requests;
};
