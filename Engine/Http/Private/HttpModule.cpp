/*
 * Holds one current transport, which is never null, and shuts the old one down before putting
 * another in its place.
 */
#include "HttpModule.h"

#include "CurlHttpTransport.h"
#include "NullHttpTransport.h"

FHttpModule& FHttpModule::Get()
{
	static FHttpModule Module;
	return Module;
}

FHttpModule::FHttpModule() : Transport(MakeShared<FNullHttpTransport>()) {}

FHttpModule::~FHttpModule()
{
	Transport->Shutdown();
}

TSharedRef<FHttpRequest> FHttpModule::CreateRequest() const
{
	return MakeShared<FHttpRequest>();
}

void FHttpModule::StartNetwork()
{
	// The flag is also set by an earlier StartNetwork, so a second call keeps the running
	// transport and its requests.
	if (!bTransportSet)
	{
		Transport->Shutdown();
		Transport = MakeShared<FCurlHttpTransport>();
		bTransportSet = true;
	}
}

void FHttpModule::SetTransport(TSharedPtr<IHttpTransport> NewTransport)
{
	Transport->Shutdown();
	bTransportSet = NewTransport.IsValid();
	Transport = bTransportSet ? NewTransport : TSharedPtr<IHttpTransport>(MakeShared<FNullHttpTransport>());
}

void FHttpModule::Shutdown()
{
	Transport->Shutdown();
	Transport = MakeShared<FNullHttpTransport>();
	bTransportSet = false;
}
