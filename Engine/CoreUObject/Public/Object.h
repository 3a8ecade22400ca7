#pragma once

#include "Array.h"
#include "CoreTypes.h"
#include "Delegate.h"
#include "UnrealString.h"

class UClass;
class UWorld;

// The root of the object model. Objects are made with NewObject and owned by their outer (the object they were
// created in); one without an outer lives until it is destroyed or the program ends.
//
// Destroying an object (MarkAsGarbage) also destroys everything it owns. A destroyed object is no longer valid
// (IsValid, weak pointers and weak delegate bindings see it as gone at once) but stays allocated until the next
// CollectGarbage, which the frame loop runs at the end of every frame, so raw pointers taken this frame do not
// dangle before then.
class UObject
{
public:
	// Only NewObject constructs objects: it hands the new object its class, outer and name.
	UObject();
	virtual ~UObject();
	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;

	const FString& GetName() const { return Name; }
	UClass* GetClass() const { return Class; }
	UObject* GetOuter() const { return Outer; }
	// A running number, distinct for every object made in this run.
	uint32 GetUniqueID() const { return UniqueID; }

	// The world this object lives in: by default its outer's; null for objects outside any world.
	virtual UWorld* GetWorld() const;

	bool IsA(const UClass* SomeBase) const;
	template <typename T>
	bool IsA() const
	{
		return dynamic_cast<const T*>(this) != nullptr;
	}

	// Destroys this object and everything it owns.
	void MarkAsGarbage();
	bool IsGarbage() const { return bGarbage; }

	// Lets delegates bind weakly to objects: the result reports whether Object still exists.
	friend FDelegateLiveness MakeWeakLiveness(const UObject* Object);

private:
	friend class FUObjectArray;
	friend class FWeakObjectPtr;

	FString Name;
	UClass* Class = nullptr;
	UObject* Outer = nullptr;
	// The objects created with this one as outer, which it owns.
	TArray<UObject*> Inners;
	uint32 UniqueID = 0;
	int32 ObjectIndex = INDEX_NONE;
	bool bGarbage = false;
};

// True when Object is set and not destroyed.
bool IsValid(const UObject* Object);

// Object as a T, or null when it is null or not a T.
template <typename T>
T* Cast(UObject* Object)
{
	return dynamic_cast<T*>(Object);
}
template <typename T>
const T* Cast(const UObject* Object)
{
	return dynamic_cast<const T*>(Object);
}
