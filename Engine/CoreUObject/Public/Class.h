#pragma once

#include "Array.h"
#include "UnrealString.h"

#include <cstddef>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

class UObject;

// A class of the object model: its name, its parent and how to make an instance. Classes register themselves
// with one YORL_CLASS line in their .cpp and can then be found by name.
class UClass
{
public:
	// Registers ClassType, a child of SuperType (void for the root class), under Name in PackagePath.
	template <typename ClassType, typename SuperType>
	static UClass& Register(const char* PackagePath, const char* Name)
	{
		static_assert(std::is_void_v<SuperType> || std::is_base_of_v<SuperType, ClassType>,
		              "a class must derive from the parent it registers with");
		FFactory Factory = nullptr;
		if constexpr (!std::is_abstract_v<ClassType>)
		{
			Factory = []() -> UObject* { return new ClassType(); };
		}
		return Add(UClass(PackagePath, Name, typeid(ClassType), typeid(SuperType), Factory));
	}

	// "YorlGame"
	const FString& GetName() const { return Name; }
	// "/Script/VellicorHD.YorlGame"
	FString GetPathName() const;
	// Null for the root class.
	UClass* GetSuperClass() const;
	// True when this class is Base or derives from it.
	bool IsChildOf(const UClass* Base) const;
	// An abstract class has no instances of its own.
	bool IsAbstract() const { return Factory == nullptr; }

	// The class with that name or path name, ignoring case; null when there is none.
	static UClass* FindClass(const FString& NameOrPath);
	// Every registered class, in the order of registration.
	static const TArray<UClass*>& AllClasses();
	// The class registered for a C++ type; null when it was not registered.
	static UClass* FindByType(const std::type_info& Type);
	// As FindByType, for a type that must be registered (a missing YORL_CLASS line is a programmer error).
	static UClass* FindByTypeChecked(const std::type_info& Type);

private:
	using FFactory = UObject* (*)();
	friend UObject* StaticConstructObject(UClass* Class, UObject* Outer, const FString& Name,
	                                      const UClass* RequiredBase);

	UClass(FString PackagePath, FString Name, std::type_index Type, std::type_index SuperType, FFactory Factory);
	static UClass& Add(UClass Class);

	FString PackagePath;
	FString Name;
	std::type_index Type;
	std::type_index SuperType;
	FFactory Factory;
};

// The class of T, which must be registered.
template <typename T>
UClass* StaticClass()
{
	static UClass* const Class = UClass::FindByTypeChecked(typeid(T));
	return Class;
}

// A class that is T or derives from it, or null. Assigning a class of another family leaves it null.
template <typename T>
class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	TSubclassOf(UClass* InClass) : Class(InClass && InClass->IsChildOf(StaticClass<T>()) ? InClass : nullptr) {}

	UClass* Get() const { return Class; }
	operator UClass*() const { return Class; }
	UClass* operator->() const { return Class; }
	explicit operator bool() const { return Class != nullptr; }

private:
	UClass* Class = nullptr;
};
