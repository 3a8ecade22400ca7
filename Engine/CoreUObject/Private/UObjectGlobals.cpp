/*
 * Makes objects by class after checking the request, and forwards garbage collection to the object
 * array. A refused request is logged and gives null.
 */
#include "UObjectGlobals.h"

#include "Logging.h"
#include "UObjectArray.h"

DEFINE_LOG_CATEGORY_STATIC(LogObject)

UObject* StaticConstructObject(UClass* Class, UObject* Outer, const FString& Name, const UClass* RequiredBase)
{
	if (!Class->IsChildOf(RequiredBase))
	{
		UE_LOG(LogObject, Error, "Cannot make a %s as a %s: it is not one", *Class->GetName(),
		       *RequiredBase->GetName());
		return nullptr;
	}
	if (Class->IsAbstract())
	{
		UE_LOG(LogObject, Error, "Cannot make an object of the abstract class %s", *Class->GetName());
		return nullptr;
	}
	if (Outer && Outer->IsGarbage())
	{
		UE_LOG(LogObject, Error, "Cannot make a %s in %s: it is destroyed", *Class->GetName(), *Outer->GetName());
		return nullptr;
	}
	// Must directly precede the factory call, whose UObject constructor takes this record; the
	// checks above return before anything is left pending.
	FUObjectArray::Get().BeginConstruction(Class, Outer, Name);
	return Class->Factory();
}

void CollectGarbage()
{
	FUObjectArray::Get().CollectGarbage();
}
