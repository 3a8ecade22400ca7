/*
 * Keeps a program-wide list of editable properties and finds one by class and name. The search
 * climbs from the class to its parents, so the nearest class's property wins over an inherited one
 * of the same name.
 */
#include "EditableProperty.h"

#include "SharedPointer.h"

namespace
{
TArray<TUniquePtr<FEditableProperty>>& Registry()
{
	static TArray<TUniquePtr<FEditableProperty>> Properties;
	return Properties;
}
} // namespace

const FEditableProperty& FEditableProperty::Add(FEditableProperty Property)
{
	Registry().Add(MakeUnique<FEditableProperty>(std::move(Property)));
	return *Registry().Last();
}

const FEditableProperty* FEditableProperty::Find(const UClass* Class, const FString& Name)
{
	for (const UClass* Owner = Class; Owner; Owner = Owner->GetSuperClass())
	{
		for (const TUniquePtr<FEditableProperty>& Property : Registry())
		{
			if (Property->Name == Name && UClass::FindByType(*Property->OwnerType) == Owner)
			{
				return Property.get();
			}
		}
	}
	return nullptr;
}
