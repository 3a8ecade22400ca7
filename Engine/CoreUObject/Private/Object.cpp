/*
 * Ties each object to the global object array, which fills in its class, outer and name during
 * construction and later destroys it.
 */
#include "Object.h"

#include "Class.h"
#include "ObjectMacros.h"
#include "UObjectArray.h"
#include "WeakObjectPtr.h"

YORL_CLASS(UObject, void, "/Script/CoreUObject", "Object");

UObject::UObject()
{
	FUObjectArray::Get().TakeConstruction(*this);
}

UObject::~UObject() = default;

UWorld* UObject::GetWorld() const
{
	// Climbs the outers until an override answers; without one the result is null.
	return Outer ? Outer->GetWorld() : nullptr;
}

bool UObject::IsA(const UClass* SomeBase) const
{
	return Class->IsChildOf(SomeBase);
}

void UObject::MarkAsGarbage()
{
	FUObjectArray::Get().MarkAsGarbage(*this);
}

FDelegateLiveness MakeWeakLiveness(const UObject* Object)
{
	return [Weak = FWeakObjectPtr(Object)]() { return Weak.IsValid(); };
}

bool IsValid(const UObject* Object)
{
	return Object != nullptr && !Object->IsGarbage();
}
