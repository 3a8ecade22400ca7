/*
 * Checks the conversion between keys and their names: names are found in whatever letter case they
 * are asked for, come back in one fixed spelling, and give the invalid key when unknown.
 */
#include "InputCoreTypes.h"
#include "Set.h"

#include <gtest/gtest.h>

namespace
{
TEST(KeysTest, EveryKeyRoundTripsThroughItsNameInAnyLetterCase)
{
	// The macro turns the engine's own key list into array entries, so a key added there is tested
	// without a change here.
	const TArray<FKey> Keys = {
#define YORL_LIST_KEY(Name) EKeys::Name,
	    YORL_EKEYS_LIST(YORL_LIST_KEY)
#undef YORL_LIST_KEY
	};
	TSet<FKey> Distinct;
	for (const FKey& Key : Keys)
	{
		ASSERT_TRUE(Key.IsValid());
		const FString Name = Key.ToString();
		EXPECT_EQ(FKey(*Name), Key) << *Name;
		EXPECT_EQ(FKey(*Name.ToLower()), Key) << *Name;
		EXPECT_EQ(FKey(*Name.ToUpper()), Key) << *Name;
		Distinct.Add(Key);
	}
	// Equal counts mean that no two entries of the list are the same key.
	EXPECT_EQ(Distinct.Num(), Keys.Num());
}

TEST(KeysTest, NamesKeepTheirCanonicalSpelling)
{
	struct FCase
	{
		const char* Asked;
		FKey Expected;
		const char* Spelled;
	};
	const FCase Cases[] = {
	    {"spacebar", EKeys::SpaceBar, "SpaceBar"},
	    {"BACKSPACE", EKeys::BackSpace, "BackSpace"},
	    {"gamepad_dpad_down", EKeys::Gamepad_DPad_Down, "Gamepad_DPad_Down"},
	    {"One", EKeys::One, "One"},
	    {"mouse2d", EKeys::Mouse2D, "Mouse2D"},
	};
	for (const FCase& Case : Cases)
	{
		const FKey Key(Case.Asked);
		EXPECT_EQ(Key, Case.Expected) << Case.Asked;
		// Compared with case, since the spelling is the point: "spacebar" has to come back as
		// "SpaceBar".
		EXPECT_TRUE(Key.ToString().Equals(Case.Spelled, ESearchCase::CaseSensitive)) << *Key.ToString();
	}
}

TEST(KeysTest, UnknownNamesMakeTheInvalidKey)
{
	// "None" is the text the invalid key itself gives, so it leads back to the invalid key.
	// "Space" shows that part of a name such as SpaceBar is not enough.
	for (const char* Name : {"", "None", "F13", "Space", "Gamepad_DPad_Left"})
	{
		EXPECT_FALSE(FKey(Name).IsValid()) << Name;
		EXPECT_EQ(FKey(Name), EKeys::Invalid) << Name;
	}
	EXPECT_EQ(EKeys::Invalid.ToString(), "None");
}
} // namespace
