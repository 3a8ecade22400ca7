/*
 * Remembers an object by slot and ID instead of by address; null or destroyed objects leave the
 * pointer empty.
 */
#include "WeakObjectPtr.h"

#include "Object.h"
#include "UObjectArray.h"

FWeakObjectPtr::FWeakObjectPtr(const UObject* Object)
{
	if (::IsValid(Object))
	{
		ObjectIndex = Object->ObjectIndex;
		UniqueID = Object->GetUniqueID();
	}
}

UObject* FWeakObjectPtr::Get() const
{
	return UniqueID == 0 ? nullptr : FUObjectArray::Get().Resolve(ObjectIndex, UniqueID);
}
