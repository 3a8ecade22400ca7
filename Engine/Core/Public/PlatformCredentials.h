#pragma once

#include "UnrealString.h"

// Secrets kept for the player by service and account, such as the guest password under the guest name.
// They live in the desktop's Secret Service when one answers on the session bus, otherwise in memory for the
// rest of the run. A secret is never written to a plain file or to the log. Service and account match exactly
// (letter case counts). Game thread only.
class FPlatformCredentials
{
public:
	// Stores Secret under the pair, replacing an earlier one. False when the service and account are not both
	// given, or when the Secret Service refused the secret or did not answer in time; it is then kept nowhere.
	static bool Store(const FString& Service, const FString& Account, const FString& Secret);
	// False, leaving OutSecret untouched, when nothing is stored under the pair or the store could not be asked.
	static bool Load(const FString& Service, const FString& Account, FString& OutSecret);
	// True when nothing is stored under the pair afterwards, also when nothing was.
	static bool Delete(const FString& Service, const FString& Account);

	// With true, only the in-memory store is used. With false, the Secret Service is looked for again and used
	// from the next call on if one answers then.
	static void UseMemoryStoreOnly(bool bMemoryOnly);
	// Whether calls go to the Secret Service (looks for it first if that has not been done yet).
	static bool UsesSecretService();
	// Tests: with true, every Store fails and keeps nothing, as a Secret Service that answers but refuses does.
	static void RefuseStoresForTesting(bool bRefuse);
};
