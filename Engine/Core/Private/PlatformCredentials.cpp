/*
 * Keeps secrets under a service and an account, either in the desktop's Secret Service or in a map
 * that lasts as long as the process. The first call that needs a backend probes for the service,
 * and the answer is remembered so that later calls reach the same place. The flags and the map
 * have no lock, so callers must keep their calls from overlapping.
 */
#include "PlatformCredentials.h"

#include "Logging.h"
#include "SecretServiceCredentials.h"

#include <map>
#include <string>
#include <utility>

DEFINE_LOG_CATEGORY_STATIC(LogCredentials)

namespace
{
enum class EBackend
{
	NotChosen,
	Memory,
	SecretService,
};

EBackend ChosenBackend = EBackend::NotChosen;
bool bMemoryStoreOnly = false;
bool bRefuseStores = false;

using FCredentialKey = std::pair<std::string, std::string>;

std::map<FCredentialKey, std::string>& MemoryStore()
{
	static std::map<FCredentialKey, std::string> Store;
	return Store;
}

// A pair keeps the two names apart: "a" with "bc" differs from "ab" with "c", which joined text
// would confuse.
FCredentialKey KeyOf(const FString& Service, const FString& Account)
{
	return {Service.ToStdString(), Account.ToStdString()};
}

EBackend CurrentBackend()
{
	// Tested before the remembered choice, so memory-only use never contacts the bus.
	if (bMemoryStoreOnly)
	{
		return EBackend::Memory;
	}
	if (ChosenBackend == EBackend::NotChosen)
	{
		// The probe may wait on the session bus until its deadlines pass, so its answer is kept
		// instead of asked for each time.
		ChosenBackend = FSecretServiceCredentials::IsReachable() ? EBackend::SecretService : EBackend::Memory;
		if (ChosenBackend == EBackend::SecretService)
		{
			UE_LOG(LogCredentials, Log, "Credentials are kept in the Secret Service");
		}
		else
		{
			UE_LOG(LogCredentials, Log, "No Secret Service answers: credentials are kept in memory for this run");
		}
	}
	return ChosenBackend;
}

bool IsNamed(const FString& Service, const FString& Account)
{
	if (Service.IsEmpty() || Account.IsEmpty())
	{
		UE_LOG(LogCredentials, Warning, "A credential needs a service and an account (given '%s' and '%s')", *Service,
		       *Account);
		return false;
	}
	return true;
}
} // namespace

bool FPlatformCredentials::Store(const FString& Service, const FString& Account, const FString& Secret)
{
	if (!IsNamed(Service, Account))
	{
		return false;
	}
	// Refusal comes before a backend is chosen, so it triggers no probe; loading and deleting are
	// unaffected.
	if (bRefuseStores)
	{
		UE_LOG(LogCredentials, Warning, "The credential store refused the credential '%s' of '%s'", *Service, *Account);
		return false;
	}
	if (CurrentBackend() == EBackend::SecretService)
	{
		return FSecretServiceCredentials::Store(Service, Account, Secret);
	}
	// An earlier secret under the same names is replaced.
	MemoryStore()[KeyOf(Service, Account)] = Secret.ToStdString();
	return true;
}

bool FPlatformCredentials::Load(const FString& Service, const FString& Account, FString& OutSecret)
{
	if (!IsNamed(Service, Account))
	{
		return false;
	}
	if (CurrentBackend() == EBackend::SecretService)
	{
		return FSecretServiceCredentials::Load(Service, Account, OutSecret);
	}
	const auto Found = MemoryStore().find(KeyOf(Service, Account));
	// A missing credential is an ordinary outcome: nothing is logged and OutSecret keeps its
	// value.
	if (Found == MemoryStore().end())
	{
		return false;
	}
	OutSecret = FString(Found->second);
	return true;
}

bool FPlatformCredentials::Delete(const FString& Service, const FString& Account)
{
	if (!IsNamed(Service, Account))
	{
		return false;
	}
	if (CurrentBackend() == EBackend::SecretService)
	{
		return FSecretServiceCredentials::Delete(Service, Account);
	}
	// Erasing an absent key does nothing, so deleting an unknown credential from memory still
	// succeeds.
	MemoryStore().erase(KeyOf(Service, Account));
	return true;
}

void FPlatformCredentials::UseMemoryStoreOnly(bool bMemoryOnly)
{
	bMemoryStoreOnly = bMemoryOnly;
	if (!bMemoryOnly)
	{
		// Forgetting the choice makes the next call probe again. Entries already in the memory map
		// stay there.
		ChosenBackend = EBackend::NotChosen;
	}
}

void FPlatformCredentials::RefuseStoresForTesting(bool bRefuse)
{
	bRefuseStores = bRefuse;
}

bool FPlatformCredentials::UsesSecretService()
{
	// Asking can itself run the first probe.
	return CurrentBackend() == EBackend::SecretService;
}
