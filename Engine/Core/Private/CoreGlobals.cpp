/*
 * Holds a process-wide exit flag; a request logs its reason and sets the flag, and whoever polls
 * it must stop.
 */
#include "CoreGlobals.h"

#include "Logging.h"

#include <atomic>

DEFINE_LOG_CATEGORY_STATIC(LogCore)

namespace
{
std::atomic<bool> bEngineExitRequested{false};
}

void RequestEngineExit(const FString& Reason)
{
	UE_LOG(LogCore, Display, "Engine exit requested: %s", *Reason);
	bEngineExitRequested = true;
}

bool IsEngineExitRequested()
{
	return bEngineExitRequested;
}

void ResetEngineExitRequest()
{
	bEngineExitRequested = false;
}
