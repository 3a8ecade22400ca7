#pragma once

#include "HttpRequest.h"
#include "HttpTransport.h"

// The HTTP entry point. Requests go to the current transport: the null transport until the network is started
// or a test sets its own.
class FHttpModule
{
public:
	static FHttpModule& Get();

	TSharedRef<FHttpRequest> CreateRequest() const;

	// Sends requests through libcurl from now on, unless a transport was set with SetTransport.
	void StartNetwork();
	// Replaces the transport (tests); the previous one is shut down. Null restores the null transport.
	void SetTransport(TSharedPtr<IHttpTransport> Transport);
	IHttpTransport& GetTransport() const { return *Transport; }

	// Ends the transport's work within a bounded time and goes back to the null transport, so later requests are
	// dropped until the network is started again or a test sets a transport.
	void Shutdown();

	~FHttpModule();

private:
	FHttpModule();

	TSharedPtr<IHttpTransport> Transport;
	bool bTransportSet = false;
};
