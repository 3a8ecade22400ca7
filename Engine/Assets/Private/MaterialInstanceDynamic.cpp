/*
 * Makes material instances in code: Create refuses a parent that is not valid by returning null,
 * so callers must check the result.
 */
#include "MaterialInstanceDynamic.h"

#include "ObjectMacros.h"
#include "UObjectGlobals.h"

YORL_CLASS(UMaterialInstanceDynamic, UMaterialInstance, "/Script/Engine", "MaterialInstanceDynamic");

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* Parent, UObject* Outer)
{
	if (!IsValid(Parent))
	{
		return nullptr;
	}
	UMaterialInstanceDynamic* Instance = NewObject<UMaterialInstanceDynamic>(Outer);
	Instance->Parent = Parent;
	return Instance;
}
