#pragma once

#include "Class.h"
#include "Object.h"
#include "UnrealString.h"

// Makes an object of Class (by default T's own class) owned by Outer. An empty Name becomes the class name and a
// running number ("YorlGame_0"). Returns null, with a log line, when Class is abstract or not a T.
template <typename T>
T* NewObject(UObject* Outer = nullptr, UClass* Class = nullptr, const FString& Name = FString())
{
	UClass* const BaseClass = StaticClass<T>();
	return static_cast<T*>(StaticConstructObject(Class ? Class : BaseClass, Outer, Name, BaseClass));
}

// Makes an object of Class, which must be RequiredBase or derive from it.
UObject* StaticConstructObject(UClass* Class, UObject* Outer, const FString& Name, const UClass* RequiredBase);

// Frees every destroyed object. The frame loop runs it at the end of each frame.
void CollectGarbage();
