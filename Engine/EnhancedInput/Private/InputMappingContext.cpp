/*
 * Collects a context's key mappings in the order they are made.
 */
#include "InputMappingContext.h"

#include "InputAction.h"
#include "Logging.h"
#include "ObjectMacros.h"

DEFINE_LOG_CATEGORY_STATIC(LogEnhancedInput)

YORL_CLASS(UInputMappingContext, UObject, "/Script/EnhancedInput", "InputMappingContext");

FEnhancedActionKeyMapping& UInputMappingContext::MapKey(const UInputAction* Action, const FKey& Key)
{
	// An incomplete mapping is logged but added all the same, so the caller still gets an entry to
	// put modifiers on.
	if (!Action || !Key.IsValid())
	{
		UE_LOG(LogEnhancedInput, Warning, "%s maps %s to %s: the mapping does nothing", *GetName(), *Key.ToString(),
		       Action ? *Action->GetName() : "no action");
	}
	return Mappings[Mappings.Add({Action, Key, {}})];
}
