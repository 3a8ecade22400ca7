#pragma once

#include "CoreMinimal.h"

// What a request sends: its verb, address, headers in the order set, and body.
struct FHttpRequestData
{
	FString Verb;
	FString URL;
	TArray<TPair<FString, FString>> Headers;
	FString Content;
};
