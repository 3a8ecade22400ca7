#pragma once

#include "EnhancedPlayerInput.h"
#include "ModifyContextOptions.h"
#include "Object.h"

class UInputMappingContext;

// A local player's Enhanced Input: which mapping contexts are active (see FEnhancedPlayerInput for how they are
// evaluated). Reached through the player controller's local player (ULocalPlayer::GetSubsystem).
class UEnhancedInputLocalPlayerSubsystem : public UObject
{
public:
	void ClearAllMappings() { PlayerInput.ClearAllMappings(); }
	void AddMappingContext(const UInputMappingContext* Context, int32 Priority,
	                       const FModifyContextOptions& Options = FModifyContextOptions())
	{
		PlayerInput.AddMappingContext(Context, Priority, Options);
	}
	bool HasMappingContext(const UInputMappingContext* Context) const { return PlayerInput.HasMappingContext(Context); }

	FEnhancedPlayerInput& GetPlayerInput() { return PlayerInput; }

private:
	FEnhancedPlayerInput PlayerInput;
};
