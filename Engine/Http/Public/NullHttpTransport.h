#pragma once

#include "HttpTransport.h"

// Takes every request and sends nothing: the transport when there is nowhere to send to.
class FNullHttpTransport : public IHttpTransport
{
public:
	virtual bool Send(FHttpRequestData Request) override;
};
