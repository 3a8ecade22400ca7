/*
 * Checks how a JSON object stores, finds, replaces and removes its fields, mostly by comparing the
 * condensed text it writes with an exact string. Text goes in through ReadValidJson and comes out
 * through WriteJson, so field order and the case of the names are part of what is compared. Two
 * families of typed getters are covered: those that give a default for a missing or mistyped
 * field, and those that return false and leave their output as it was.
 */
#include "JsonTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
// Compared as exact text, so its field order must follow the order of the Set calls in the first
// test.
const char* const NewSaveText =
    "{\"cash\":2500,\"inventory\":[\"fists\"],\"ammo\":{},\"items\":{},\"globalOwned\":[],\"dolls\":[],\"stunts\":[]}";
} // namespace

TEST(JsonObjectTest, NewSaveBuiltFieldByFieldWritesTheExactText)
{
	const TSharedPtr<FJsonObject> Save = MakeShared<FJsonObject>();
	Save->SetNumberField("cash", 2500);
	Save->SetArrayField("inventory", {MakeShared<FJsonValueString>("fists")});
	Save->SetObjectField("ammo", MakeShared<FJsonObject>());
	Save->SetObjectField("items", MakeShared<FJsonObject>());
	Save->SetArrayField("globalOwned", {});
	Save->SetArrayField("dolls", {});
	Save->SetArrayField("stunts", {});

	const FString Text = WriteJson(Save);
	EXPECT_EQ(Text.ToStdString(), NewSaveText);
	// Reading and writing once more must give the same text, so the reader has to keep the field
	// order too.
	EXPECT_EQ(WriteJson(ReadValidJson(Text)).ToStdString(), NewSaveText);
}

TEST(JsonObjectTest, SettingAFieldInAnotherCaseReplacesItWhereItStands)
{
	const TSharedPtr<FJsonObject> Object = ReadValidJson(NewSaveText);
	// Names match in any case and the first spelling stays: "CASH" turns the 2500 of "cash" into
	// 10 in first place, and "Inventory" even swaps an array for a string without moving it.
	Object->SetNumberField("CASH", 10);
	Object->SetStringField("Inventory", "none");
	Object->SetBoolField("extra", true);
	EXPECT_EQ(WriteJson(Object), "{\"cash\":10,\"inventory\":\"none\",\"ammo\":{},\"items\":{},\"globalOwned\":[],"
	                             "\"dolls\":[],\"stunts\":[],\"extra\":true}");
	EXPECT_TRUE(Object->HasField("GLOBALOWNED"));
	EXPECT_EQ(Object->GetNumberField("Cash"), 10.0);
}

TEST(JsonObjectTest, RemovingAFieldKeepsTheOrderOfTheRest)
{
	const TSharedPtr<FJsonObject> Object = ReadValidJson("{\"a\":1,\"b\":2,\"c\":3}");
	Object->RemoveField("B");
	// Removing a name that is not there is no error and changes nothing.
	Object->RemoveField("missing");
	EXPECT_EQ(WriteJson(Object), "{\"a\":1,\"c\":3}");
}

TEST(JsonObjectTest, NullValuesAndObjectsWriteAsJsonNull)
{
	const TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetField("job", MakeShared<FJsonValueNull>());
	Object->SetField("none", nullptr);
	Object->SetObjectField("object", nullptr);
	Object->SetArrayField("list", {nullptr, MakeShared<FJsonValueObject>(nullptr)});
	EXPECT_EQ(WriteJson(Object), "{\"job\":null,\"none\":null,\"object\":null,\"list\":[null,null]}");
	// A null object is stored as a value of type Null, not as an Object value that holds nothing.
	EXPECT_TRUE(Object->HasTypedField<EJson::Null>("object"));
}

TEST(JsonObjectTest, MissingOrMistypedFieldsReadAsDefaults)
{
	struct FCase
	{
		const char* Field;
		const char* String;
		double Number;
		bool bValue;
		int32 ArrayNum;
		int32 ObjectNum;
	};
	// Each field is read as every type, and only the getter of its own type gives more than the
	// default. The string "7" reads as the number 0, since text is not converted.
	const FCase Cases[] = {
	    {"missing", "", 0.0, false, 0, 0}, {"s", "7", 0.0, false, 0, 0}, {"n", "", 7.0, false, 0, 0},
	    {"b", "", 0.0, true, 0, 0},        {"a", "", 0.0, false, 1, 0},  {"o", "", 0.0, false, 0, 1},
	    {"z", "", 0.0, false, 0, 0},
	};
	const TSharedPtr<FJsonObject> Object =
	    ReadValidJson("{\"s\":\"7\",\"n\":7,\"b\":true,\"a\":[1],\"o\":{\"k\":1},\"z\":null}");
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Object->GetStringField(Case.Field), Case.String) << Case.Field;
		EXPECT_EQ(Object->GetNumberField(Case.Field), Case.Number) << Case.Field;
		EXPECT_EQ(Object->GetIntegerField(Case.Field), static_cast<int32>(Case.Number)) << Case.Field;
		EXPECT_EQ(Object->GetBoolField(Case.Field), Case.bValue) << Case.Field;
		EXPECT_EQ(Object->GetArrayField(Case.Field).Num(), Case.ArrayNum) << Case.Field;
		// Stops the test before the next line dereferences the result; a missing object reads as
		// an empty one, not as a null pointer.
		ASSERT_TRUE(Object->GetObjectField(Case.Field).IsValid()) << Case.Field;
		EXPECT_EQ(Object->GetObjectField(Case.Field)->Values.Num(), Case.ObjectNum) << Case.Field;
	}
}

TEST(JsonObjectTest, TryGetOfAnotherTypeLeavesTheOutputUnchanged)
{
	const TSharedPtr<FJsonObject> Object = ReadValidJson("{\"s\":\"text\",\"n\":3}");
	// The starting values differ from the defaults of the plain getters, so an output overwritten
	// with "", 0 or false would show.
	FString Text = "kept";
	double Number = -1.0;
	int32 Integer = -1;
	bool bValue = true;
	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	const TSharedPtr<FJsonObject>* Inner = nullptr;
	EXPECT_FALSE(Object->TryGetStringField("n", Text));
	EXPECT_FALSE(Object->TryGetNumberField("s", Number));
	EXPECT_FALSE(Object->TryGetNumberField("missing", Integer));
	EXPECT_FALSE(Object->TryGetBoolField("s", bValue));
	EXPECT_FALSE(Object->TryGetArrayField("s", Array));
	EXPECT_FALSE(Object->TryGetObjectField("n", Inner));
	EXPECT_EQ(Text, "kept");
	EXPECT_EQ(Number, -1.0);
	EXPECT_EQ(Integer, -1);
	EXPECT_TRUE(bValue);
	EXPECT_EQ(Array, nullptr);
	EXPECT_EQ(Inner, nullptr);

	EXPECT_TRUE(Object->TryGetStringField("S", Text));
	EXPECT_EQ(Text, "text");
	EXPECT_TRUE(Object->TryGetNumberField("N", Integer));
	EXPECT_EQ(Integer, 3);
}
