#pragma once

#include "HttpTransport.h"

#include <memory>

struct FCurlHttpSettings
{
	// Requests queued or in flight at most; more are dropped with a log line.
	int32 QueueCapacity = 64;
	double ConnectTimeoutSeconds = 5.0;
	double TotalTimeoutSeconds = 10.0;
	// How long Shutdown lets requests in flight finish before it aborts them.
	double ShutdownGraceSeconds = 1.5;
};

// Sends requests with libcurl on one worker thread. Send only queues, so the caller never waits for the network.
// Only http and https addresses are followed; redirects are not.
class FCurlHttpTransport : public IHttpTransport
{
public:
	explicit FCurlHttpTransport(const FCurlHttpSettings& Settings = FCurlHttpSettings());
	virtual ~FCurlHttpTransport() override;

	virtual bool Send(FHttpRequestData Request) override;
	virtual void Shutdown() override;

	// Requests queued or in flight.
	int32 GetOutstandingCount() const;

private:
	class FWorker;
	std::unique_ptr<FWorker> Worker;
};
