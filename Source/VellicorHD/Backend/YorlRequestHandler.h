#pragma once

#include "CoreMinimal.h"
#include "GameInstanceSubsystem.h"

class FJsonObject;

// The answer to one backend request: success, an HTTP-style status (200, 409, 404, or 0 before any session)
// and the JSON reply, null when there is none.
using FYorlReply = TFunction<void(bool bOk, int32 Status, TSharedPtr<FJsonObject> Reply)>;

// What answers the backend client's requests: a game-instance subsystem that the client looks up among the game
// instance's subsystems when it delivers a request, so that neither knows the other's class. The game has one,
// the offline handler; a game instance without one leaves every request unanswered.
class UYorlRequestHandler : public UGameInstanceSubsystem
{
public:
	// Answers one request through OnReply (which may be empty) before returning. Body is never null: a request
	// without a body arrives as an empty object.
	virtual void Handle(const FString& Method, const FString& Path, const TSharedRef<FJsonObject>& Body,
	                    const FYorlReply& OnReply) = 0;
};
