/*
 * Keeps the program-wide registry of classes and answers lookups by name, path or C++ type. Add
 * stores each class once, and the parent links are resolved through the type map when asked for,
 * not when a class registers. IsChildOf climbs those links.
 */
#include "Class.h"

#include "Logging.h"
#include "SharedPointer.h"

#include <unordered_map>

DEFINE_LOG_CATEGORY_STATIC(LogClass)

namespace
{
struct FClassRegistry
{
	// Owns the classes; each has its own allocation, so the pointers in Classes and ByType stay
	// good as the array grows.
	TArray<TUniquePtr<UClass>> Owned;
	TArray<UClass*> Classes;
	std::unordered_map<std::type_index, UClass*> ByType;

	static FClassRegistry& Get()
	{
		// Built on first use, so classes can register during static initialization in whatever
		// order the source files run.
		static FClassRegistry Registry;
		return Registry;
	}

	UClass* Find(std::type_index Type) const
	{
		const auto Found = ByType.find(Type);
		return Found == ByType.end() ? nullptr : Found->second;
	}
};
} // namespace

UClass::UClass(FString PackagePath, FString Name, std::type_index Type, std::type_index SuperType, FFactory Factory)
    : PackagePath(std::move(PackagePath)), Name(std::move(Name)), Type(Type), SuperType(SuperType), Factory(Factory)
{
}

UClass& UClass::Add(UClass Class)
{
	FClassRegistry& Registry = FClassRegistry::Get();
	// The short name alone decides, ignoring case, so two packages cannot both register the same
	// name.
	if (UClass* Existing = FindClass(Class.GetName()))
	{
		UE_LOG(LogClass, Error, "Class %s is registered twice; the second registration is ignored", *Class.GetName());
		return *Existing;
	}
	Registry.Owned.Add(MakeUnique<UClass>(std::move(Class)));
	UClass* Added = Registry.Owned.Last().get();
	Registry.Classes.Add(Added);
	Registry.ByType.emplace(Added->Type, Added);
	return *Added;
}

FString UClass::GetPathName() const
{
	return PackagePath + "." + Name;
}

UClass* UClass::GetSuperClass() const
{
	// The root class registers void as its parent, for which no class is found, so the climb ends
	// in null.
	return FClassRegistry::Get().Find(SuperType);
}

bool UClass::IsChildOf(const UClass* Base) const
{
	// A null Base gives false, because the loop stops before Class becomes null.
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		if (Class == Base)
		{
			return true;
		}
	}
	return false;
}

UClass* UClass::FindClass(const FString& NameOrPath)
{
	for (UClass* Class : AllClasses())
	{
		if (Class->GetName() == NameOrPath || Class->GetPathName() == NameOrPath)
		{
			return Class;
		}
	}
	return nullptr;
}

const TArray<UClass*>& UClass::AllClasses()
{
	return FClassRegistry::Get().Classes;
}

UClass* UClass::FindByType(const std::type_info& Type)
{
	return FClassRegistry::Get().Find(std::type_index(Type));
}

UClass* UClass::FindByTypeChecked(const std::type_info& Type)
{
	UClass* Class = FindByType(Type);
	if (!Class)
	{
		// Logged before the check stops the program, so that the log names the type.
		UE_LOG(LogClass, Error, "The C++ type %s has no YORL_CLASS registration", Type.name());
	}
	check(Class != nullptr);
	return Class;
}
