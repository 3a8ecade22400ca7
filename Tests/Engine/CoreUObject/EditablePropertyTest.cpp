/*
 * Checks that registered properties can be found by name on a class and set from JSON. The macros
 * below register two test classes and the properties of the parent; a lookup on the child must
 * reach them through its superclass. A value of the wrong JSON kind is refused and leaves the
 * object unchanged.
 */
#include "EditableProperty.h"

#include "JsonSerializer.h"
#include "UObjectGlobals.h"

#include <gtest/gtest.h>

class UPropertyOwner : public UObject
{
public:
	FString MapId;
	float Sy = 1.f;
	TArray<FName> Labels;
	int32 SetterCalls = 0;
};
// Declares nothing of its own, so each property found on it is inherited.
class UPropertyOwnerChild : public UPropertyOwner
{
};

YORL_CLASS(UPropertyOwner, UObject, "/Script/CoreUObjectTests", "PropertyOwner");
YORL_CLASS(UPropertyOwnerChild, UPropertyOwner, "/Script/CoreUObjectTests", "PropertyOwnerChild");
YORL_PROPERTY(UPropertyOwner, MapId);
YORL_PROPERTY(UPropertyOwner, Sy);
// Runs the lambda with the converted array instead of assigning the field, and counts how often
// that happens.
YORL_PROPERTY_SETTER(UPropertyOwner, "Labels", TArray<FName>,
                     [](UPropertyOwner& Owner, TArray<FName> Labels)
                     {
	                     Owner.Labels = std::move(Labels);
	                     ++Owner.SetterCalls;
                     });

namespace
{
TSharedPtr<FJsonValue> ParseValue(const char* Text)
{
	TSharedPtr<FJsonObject> Root;
	// The value is wrapped in an object because the reader is asked for an object, then taken out
	// again by its key.
	EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString("{\"v\": ") + Text + "}"), Root));
	return Root ? Root->GetField("v") : nullptr;
}

TEST(EditablePropertyTest, PropertiesAreFoundByNameAlsoOnSubclassesAndSetFromJson)
{
	UPropertyOwnerChild* Object = NewObject<UPropertyOwnerChild>();
	const UClass* Class = Object->GetClass();
	struct FCase
	{
		const char* Name;
		const char* Json;
		bool bSet;
	};
	// Order matters: the first three rows set values and the last three must fail without
	// disturbing them. "mapid" also shows that case is ignored, and a null in a name array becomes
	// the None name.
	const FCase Cases[] = {
	    {"mapid", "\"vegas\"", true}, {"Sy", "-1", true},        {"Labels", "[\"a\", null, \"b\"]", true},
	    {"MapId", "12", false},       {"Sy", "\"down\"", false}, {"Labels", "[\"a\", 3]", false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FEditableProperty* Property = FEditableProperty::Find(Class, Case.Name);
		ASSERT_NE(Property, nullptr);
		EXPECT_EQ(Property->SetValue(*Object, *ParseValue(Case.Json)), Case.bSet);
	}
	EXPECT_EQ(Object->MapId, "vegas") << "a refused value leaves the property as it was";
	EXPECT_EQ(Object->Sy, -1.f);
	EXPECT_EQ(Object->Labels.Num(), 3);
	EXPECT_TRUE(Object->Labels[1].IsNone());
	// The array holding a number is refused before the setter is called, so only one call is
	// counted.
	EXPECT_EQ(Object->SetterCalls, 1);
	EXPECT_EQ(FEditableProperty::Find(Class, "Nothing"), nullptr);
	EXPECT_EQ(FEditableProperty::Find(StaticClass<UObject>(), "MapId"), nullptr) << "not on a parent class";
	// The object has no owner, so the test destroys and collects it itself.
	Object->MarkAsGarbage();
	CollectGarbage();
}

TEST(EditablePropertyTest, SubclassSlotsHoldOnlyTheirFamily)
{
	EXPECT_EQ(TSubclassOf<UPropertyOwner>(StaticClass<UPropertyOwnerChild>()).Get(),
	          StaticClass<UPropertyOwnerChild>());
	// A parent class does not fit a child's slot, and the slot becomes null instead of keeping it.
	EXPECT_EQ(TSubclassOf<UPropertyOwnerChild>(StaticClass<UPropertyOwner>()).Get(), nullptr);
	EXPECT_FALSE(TSubclassOf<UPropertyOwner>(nullptr));
}
} // namespace
