#pragma once

#include "HttpRequestData.h"

// One HTTP request, filled in by its maker and handed to the module's transport by ProcessRequest.
class FHttpRequest
{
public:
	void SetURL(const FString& URL) { Data.URL = URL; }
	void SetVerb(const FString& Verb) { Data.Verb = Verb; }
	// Sets a header, replacing one of the same name (names compare without regard to case).
	void SetHeader(const FString& Name, const FString& Value);
	void SetContentAsString(const FString& Content) { Data.Content = Content; }

	const FString& GetURL() const { return Data.URL; }
	const FString& GetVerb() const { return Data.Verb; }
	// The header's value, or empty when it is not set.
	FString GetHeader(const FString& Name) const;
	const FString& GetContentAsString() const { return Data.Content; }

	// Sends the request in the background; false when the transport refuses it or the request has no address.
	bool ProcessRequest();

private:
	FHttpRequestData Data;
};
