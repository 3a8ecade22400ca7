#pragma once

#include "Array.h"
#include "Map.h"
#include "UnrealString.h"

class UClass;
class UObject;

// Every live object by slot, for weak pointers and for freeing destroyed objects.
class FUObjectArray
{
public:
	static FUObjectArray& Get();
	// Frees the objects that are left when the program ends.
	~FUObjectArray();

	// Hands the next constructed object its class, outer and name (see UObject::UObject).
	void BeginConstruction(UClass* Class, UObject* Outer, const FString& Name);
	void TakeConstruction(UObject& Object);

	// The object in Index if it is still the one with UniqueID and not destroyed; null otherwise.
	UObject* Resolve(int32 Index, uint32 UniqueID) const;

	void MarkAsGarbage(UObject& Object);
	void CollectGarbage();

private:
	struct FSlot
	{
		UObject* Object = nullptr;
		uint32 UniqueID = 0;
	};
	struct FConstruction
	{
		UClass* Class = nullptr;
		UObject* Outer = nullptr;
		FString Name;
	};

	FString MakeUniqueName(UClass* Class);
	// Takes the doomed objects out of the lists of their outers that are not doomed themselves.
	void RemoveFromLivingOuters(const TArray<UObject*>& Doomed);
	void Free(UObject* Object);

	TArray<FSlot> Slots;
	TArray<int32> FreeSlots;
	TArray<UObject*> Garbage;
	TMap<FString, int32> NameCounts;
	FConstruction Pending;
	bool bConstructionPending = false;
	uint32 LastUniqueID = 0;
};
