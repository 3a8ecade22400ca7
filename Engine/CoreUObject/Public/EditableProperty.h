#pragma once

#include "Class.h"
#include "Function.h"
#include "ObjectMacros.h"
#include "PropertyValue.h"
#include "UnrealString.h"

#include <typeinfo>
#include <utility>

class UObject;

// An editable property: a value that a level file may set on a placed object, by name. A class registers each of
// its editable properties with one line in its .cpp, below its YORL_CLASS line:
//   YORL_PROPERTY(AYorlWorldSync, MapId);
//   YORL_PROPERTY_SETTER(ALight, "Intensity", float, [](ALight& Light, float Value) { Light.SetIntensity(Value); });
// A class has the editable properties of its parents too. Values arrive as JSON and are read by the
// ReadPropertyValue overload of the property's type (PropertyValue.h); the registry costs one lookup by name.
class FEditableProperty
{
public:
	// A property that is the data member Member of ClassType.
	template <typename ClassType, typename ValueType>
	static const FEditableProperty& Register(const char* Name, ValueType ClassType::*Member)
	{
		return RegisterSetter<ClassType, ValueType>(Name, [Member](ClassType& Object, ValueType Value)
		                                            { Object.*Member = std::move(Value); });
	}

	// A property whose value is handed to Setter(ClassType&, ValueType), for values kept elsewhere (on a component).
	template <typename ClassType, typename ValueType, typename SetterType>
	static const FEditableProperty& RegisterSetter(const char* Name, SetterType Setter)
	{
		FSetter TypedSetter = [Setter](UObject& Object, const FJsonValue& Json)
		{
			ValueType Value{};
			if (!ReadPropertyValue(Json, Value))
			{
				return false;
			}
			Setter(static_cast<ClassType&>(Object), std::move(Value));
			return true;
		};
		return Add(FEditableProperty(Name, typeid(ClassType), std::move(TypedSetter)));
	}

	// The property called Name (ignoring case) of Class or its nearest parent that has one; null when none has.
	static const FEditableProperty* Find(const UClass* Class, const FString& Name);

	const FString& GetName() const { return Name; }
	// Sets the property on Object, which must be of a class the property was found for. False, leaving Object
	// unchanged, when Value is not of the property's type.
	bool SetValue(UObject& Object, const FJsonValue& Value) const { return Setter(Object, Value); }

private:
	using FSetter = TFunction<bool(UObject&, const FJsonValue&)>;

	FEditableProperty(FString InName, const std::type_info& InOwnerType, FSetter InSetter)
	    : Name(std::move(InName)), OwnerType(&InOwnerType), Setter(std::move(InSetter))
	{
	}
	static const FEditableProperty& Add(FEditableProperty Property);

	FString Name;
	const std::type_info* OwnerType;
	FSetter Setter;
};

#define YORL_PROPERTY(ClassType, Member)                                                                               \
	static const FEditableProperty& YORL_CLASS_JOIN(YorlProperty_##ClassType##_, Member) =                             \
	    FEditableProperty::Register<ClassType>(#Member, &ClassType::Member)

#define YORL_PROPERTY_SETTER(ClassType, Name, ValueType, Setter)                                                       \
	static const FEditableProperty& YORL_CLASS_JOIN(YorlPropertySetter_##ClassType##_, __LINE__) =                     \
	    FEditableProperty::RegisterSetter<ClassType, ValueType>(Name, Setter)
