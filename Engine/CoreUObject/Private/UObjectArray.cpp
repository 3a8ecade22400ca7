/*
 * Tracks live objects in reusable slots and destroys them in two stages. BeginConstruction leaves
 * the class, outer and name for the UObject constructor, which collects them through
 * TakeConstruction and gets a slot and an ID. MarkAsGarbage flags an object and what it owns, and
 * CollectGarbage later frees them. Weak pointers resolve through slot and ID together.
 */
#include "UObjectArray.h"

#include "Class.h"
#include "Object.h"

#include <unordered_set>

FUObjectArray& FUObjectArray::Get()
{
	static FUObjectArray Array;
	return Array;
}

FUObjectArray::~FUObjectArray()
{
	for (const FSlot& Slot : Slots)
	{
		if (Slot.Object && !Slot.Object->bGarbage)
		{
			MarkAsGarbage(*Slot.Object);
		}
	}
	// Repeated because a destructor may mark further objects during a collection.
	while (!Garbage.IsEmpty())
	{
		CollectGarbage();
	}
}

void FUObjectArray::BeginConstruction(UClass* Class, UObject* Outer, const FString& Name)
{
	// There is one pending record, so each BeginConstruction must be taken before the next.
	check(!bConstructionPending);
	Pending = FConstruction{Class, Outer, Name.IsEmpty() ? MakeUniqueName(Class) : Name};
	bConstructionPending = true;
}

void FUObjectArray::TakeConstruction(UObject& Object)
{
	check(bConstructionPending);
	// Cleared at once, so the rest of the constructor can create objects of its own.
	bConstructionPending = false;
	Object.Class = Pending.Class;
	Object.Outer = Pending.Outer;
	Object.Name = std::move(Pending.Name);
	// Counts from 1, which leaves 0 to mean no object in empty slots and weak pointers.
	Object.UniqueID = ++LastUniqueID;
	if (Object.Outer)
	{
		Object.Outer->Inners.Add(&Object);
	}
	if (FreeSlots.IsEmpty())
	{
		Object.ObjectIndex = Slots.Add(FSlot());
	}
	else
	{
		Object.ObjectIndex = FreeSlots.Last();
		FreeSlots.RemoveAt(FreeSlots.Num() - 1);
	}
	// Written after the slot is chosen, and replaces whatever a reused slot held.
	Slots[Object.ObjectIndex] = FSlot{&Object, Object.UniqueID};
}

UObject* FUObjectArray::Resolve(int32 Index, uint32 UniqueID) const
{
	if (!Slots.IsValidIndex(Index))
	{
		return nullptr;
	}
	const FSlot& Slot = Slots[Index];
	// The ID tells apart successive users of a slot: if object 7 left slot 2 and object 12 took
	// it, a weak pointer to 7 gets null.
	return Slot.UniqueID == UniqueID && Slot.Object && !Slot.Object->bGarbage ? Slot.Object : nullptr;
}

void FUObjectArray::MarkAsGarbage(UObject& Object)
{
	if (Object.bGarbage)
	{
		return;
	}
	// Flagged before the inners are visited, so an object enters Garbage only once.
	Object.bGarbage = true;
	Garbage.Add(&Object);
	for (UObject* Inner : Object.Inners)
	{
		MarkAsGarbage(*Inner);
	}
}

void FUObjectArray::CollectGarbage()
{
	// Destructors may destroy more objects; those wait for the next collection.
	TArray<UObject*> Doomed = std::move(Garbage);
	Garbage.Reset();
	// An object is always made after its outer, so freeing the newest first frees what an object owns before it.
	Doomed.Sort([](const UObject* A, const UObject* B) { return A->UniqueID > B->UniqueID; });
	// Must come before the frees, since it reads the outer of each doomed object.
	RemoveFromLivingOuters(Doomed);
	for (UObject* Object : Doomed)
	{
		Free(Object);
	}
}

FString FUObjectArray::MakeUniqueName(UClass* Class)
{
	int32& Count = NameCounts.FindOrAdd(Class->GetName());
	// Numbers run per class from 0: Door_0, then Door_1.
	return FString::Printf("%s_%d", *Class->GetName(), Count++);
}

void FUObjectArray::RemoveFromLivingOuters(const TArray<UObject*>& Doomed)
{
	// One pass over each outer that stays, rather than one search per freed object: a world owns thousands.
	const std::unordered_set<const UObject*> DoomedSet(Doomed.begin(), Doomed.end());
	std::unordered_set<UObject*> LivingOuters;
	for (const UObject* Object : Doomed)
	{
		if (Object->Outer && !DoomedSet.contains(Object->Outer))
		{
			LivingOuters.insert(Object->Outer);
		}
	}
	for (UObject* Outer : LivingOuters)
	{
		Outer->Inners.RemoveAll([&DoomedSet](const UObject* Inner) { return DoomedSet.contains(Inner); });
	}
}

void FUObjectArray::Free(UObject* Object)
{
	// The slot is released first, because its index is stored in the object about to be deleted.
	Slots[Object->ObjectIndex] = FSlot();
	FreeSlots.Add(Object->ObjectIndex);
	delete Object;
}
