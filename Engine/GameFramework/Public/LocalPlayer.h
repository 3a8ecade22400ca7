#pragma once

#include "EnhancedInputLocalPlayerSubsystem.h"
#include "Object.h"

class APlayerController;

// The player at this machine, made by its player controller and living as long as it. Its one subsystem is
// Enhanced Input's.
class ULocalPlayer : public UObject
{
public:
	ULocalPlayer();

	// The subsystem of class T; null when there is none.
	template <typename T>
	T* GetSubsystem() const
	{
		return Cast<T>(EnhancedInput);
	}
	// As above, for a local player that may be null.
	template <typename T>
	static T* GetSubsystem(const ULocalPlayer* LocalPlayer)
	{
		return LocalPlayer ? LocalPlayer->GetSubsystem<T>() : nullptr;
	}

	APlayerController* GetPlayerController() const;

private:
	UEnhancedInputLocalPlayerSubsystem* EnhancedInput = nullptr;
};
