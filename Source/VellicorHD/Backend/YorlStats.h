#pragma once

#include "CoreMinimal.h"

// The game's usage events, posted one by one to the analytics capture service without waiting for an answer.
// Analytics are off for the whole run when the command line holds -selftest, -nostats or "trailer=", and when
// the capture endpoint or the project key is not configured ([/Script/VellicorHD.YorlStats] CaptureEndpoint and
// ProjectKey in the game's configuration). The key travels in every body, so the endpoint must be an https address,
// or a plain http one whose host, as libcurl reads it, is this machine; any other turns analytics off.
namespace YorlStats
{
// Once per run, when analytics are on: posts "game_launched" and then "game_heartbeat" every 300 s.
void Start();
// Posts one event with its own properties, each sent as a string in the order given, when analytics are on.
void Event(const FString& Name, const TMap<FString, FString>& Properties = {});
// Ends the posting when the game instance ends: the heartbeat stops, events are dropped from now on and the
// HTTP module finishes its work within a bounded time.
void Stop();

// Forgets what this run settled (the enabled flag, ids, the heartbeat), so that a test can begin a new run.
void ResetForTesting();
} // namespace YorlStats
