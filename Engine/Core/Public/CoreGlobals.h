#pragma once

#include "UnrealString.h"

// Asks the frame loop to end after the current frame, as a normal exit: the frame completes, then everything is
// shut down in order. The reason goes to the log.
void RequestEngineExit(const FString& Reason);
bool IsEngineExitRequested();
// Withdraws a pending request; the frame loop calls it before a run starts.
void ResetEngineExitRequest();
