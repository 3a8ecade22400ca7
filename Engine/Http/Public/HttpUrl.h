#pragma once

#include "CoreTypes.h"
#include "UnrealString.h"

// An address taken apart by libcurl's own URL parser, the one the transfers use, so the host read here is the
// host that a request to the address connects to (a user name such as "localhost:@" before the host is not).
// Parsing costs one small allocation by libcurl; nothing touches the network.
class FHttpUrl
{
public:
	// False, leaving Out untouched, unless libcurl takes Url as an absolute address with a scheme it supports.
	static bool Parse(const FString& Url, FHttpUrl& Out);

	// In lower case: "https".
	const FString& GetScheme() const { return Scheme; }
	// As libcurl connects to it: "capture.example", "127.0.0.1", "[::1]".
	const FString& GetHost() const { return Host; }
	// The host is this machine by name or address: "localhost", "127.0.0.1" or "[::1]".
	bool IsLoopback() const;

private:
	FString Scheme;
	FString Host;
};
