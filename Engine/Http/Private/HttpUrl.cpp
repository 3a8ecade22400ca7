/*
 * Has libcurl split an address into scheme and host, filling a local result that replaces the
 * caller's only when every step succeeds.
 */
#include "HttpUrl.h"

#include <curl/curl.h>
#include <memory>

namespace
{
struct FCurlUrlDeleter
{
	void operator()(CURLU* Handle) const { curl_url_cleanup(Handle); }
};

bool GetPart(CURLU* Handle, CURLUPart Part, FString& Out)
{
	char* Text = nullptr;
	if (curl_url_get(Handle, Part, &Text, 0) != CURLUE_OK)
	{
		return false;
	}
	// The text is libcurl's allocation, so it is copied and then released with curl_free.
	Out = FString(Text);
	curl_free(Text);
	return true;
}
} // namespace

bool FHttpUrl::Parse(const FString& Url, FHttpUrl& Out)
{
	const std::unique_ptr<CURLU, FCurlUrlDeleter> Handle(curl_url());
	FHttpUrl Parsed;
	// With no flags set, an address without a scheme fails instead of getting a guessed one.
	if (!Handle || curl_url_set(Handle.get(), CURLUPART_URL, *Url, 0) != CURLUE_OK ||
	    !GetPart(Handle.get(), CURLUPART_SCHEME, Parsed.Scheme) || !GetPart(Handle.get(), CURLUPART_HOST, Parsed.Host))
	{
		return false;
	}
	Out = std::move(Parsed);
	return true;
}

bool FHttpUrl::IsLoopback() const
{
	return Host == "localhost" || Host == "127.0.0.1" || Host == "[::1]";
}
