#pragma once

#include "UnrealString.h"

// The desktop Secret Service, reached through libsecret. Every call has a deadline: a bus or service that does
// not answer (a stalled bus, a locked keyring waiting on its unlock prompt) makes the call fail instead of hang.
class FSecretServiceCredentials
{
public:
	// True when a session bus is configured, answers, and has a Secret Service running or ready to start.
	// Without a configured bus this returns at once and never starts one.
	static bool IsReachable();

	static bool Store(const FString& Service, const FString& Account, const FString& Secret);
	static bool Load(const FString& Service, const FString& Account, FString& OutSecret);
	static bool Delete(const FString& Service, const FString& Account);
};
