#pragma once

#include "Array.h"
#include "EnhancedActionKeyMapping.h"
#include "Object.h"

// A set of keys mapped to actions, which the local player's Enhanced Input subsystem makes active.
class UInputMappingContext : public UObject
{
public:
	// Adds a mapping of Key to Action and returns it, to add modifiers to. The reference holds until the next
	// MapKey. A key may be mapped to several actions and an action to several keys.
	FEnhancedActionKeyMapping& MapKey(const UInputAction* Action, const FKey& Key);
	const TArray<FEnhancedActionKeyMapping>& GetMappings() const { return Mappings; }

private:
	TArray<FEnhancedActionKeyMapping> Mappings;
};
