/*
 * Checks how a profile gets into the game's state, out to the save file and through a restart.
 * Play() writes a save and loads it; the tests then change the state directly or through the
 * game's operations, run Tick() so that pending requests are answered, and look at the state, the
 * file or a restarted game. The last test is about order within one frame: transactions and local
 * changes are pending together when Tick() runs, and the cash must reflect them all.
 */
#include "YorlGameOpsFixture.h"

#include <functional>

namespace
{
class YorlGameProfileTest : public FGameOpsTest
{
};
} // namespace

TEST_F(YorlGameProfileTest, ReadProfileAppliesEachKey)
{
	struct FCase
	{
		const char* Name;
		const char* Profile;
		std::function<void(const UYorlGame&)> Check;
	};
	// The cases share one game and run in this order, so whatever a profile leaves untouched may
	// stem from the case before, unless the loop below sets it again.
	const FCase Cases[] = {
	    {"no cash reads 0", R"({"inventory": []})", [](const UYorlGame& State) { EXPECT_EQ(State.Cash, 0); }},
	    {"fists come first", R"({"inventory": ["pistol"]})",
	     [](const UYorlGame& State) {
		     EXPECT_EQ(State.Inventory, (TArray<FString>{"fists", "pistol"}));
	     }},
	    {"fists in any case are kept as they are", R"({"inventory": ["Fists", "pistol"]})",
	     [](const UYorlGame& State)
	     {
		     // FString's == ignores case, so only the case-sensitive comparison shows that the
		     // spelling was kept and no second "fists" was put in front.
		     ASSERT_EQ(State.Inventory.Num(), 2);
		     EXPECT_TRUE(State.Inventory[0].Equals("Fists", ESearchCase::CaseSensitive));
	     }},
	    {"team entries",
	     R"({"items": {"team_0_spirit_wisp": 3012, "team_1_spirit_gloom": 0, "team_2_spirit_ash": 500, "medkit": 2}})",
	     [](const UYorlGame& State)
	     {
		     // A value holds level and experience together: 3012 is level 3 with 12 experience.
		     // 500 would give level 0 and is raised to level 1, and an entry of 0 is no team
		     // member. The raw entries stay in Items as well.
		     ASSERT_EQ(State.Team.Num(), 2);
		     EXPECT_EQ(State.Team[0].Id, "spirit_wisp");
		     EXPECT_EQ(State.Team[0].Level, 3);
		     EXPECT_EQ(State.Team[0].Xp, 12);
		     EXPECT_EQ(State.Team[1].Id, "spirit_ash");
		     EXPECT_EQ(State.Team[1].Level, 1);
		     EXPECT_EQ(State.Team[1].Xp, 500);
		     EXPECT_EQ(State.Items.FindRef("team_0_spirit_wisp"), 3012);
		     EXPECT_EQ(State.Items.FindRef("medkit"), 2);
	     }},
	    {"owned buildings", R"({"globalOwned": [{"mapId": "vegas", "buildingId": 12.7, "type": "inn", "income": 3}]})",
	     [](const UYorlGame& State)
	     {
		     // The fraction of the building id is cut off, 12.7 to 12, before it becomes part of
		     // the key "map#id".
		     EXPECT_TRUE(State.Owned.Contains("vegas#12"));
		     ASSERT_EQ(State.GlobalOwned.Num(), 1);
		     EXPECT_EQ(State.GlobalOwned[0]->GetStringField("type"), "inn");
	     }},
	    {"no portfolio keeps the holdings", R"({})",
	     [](const UYorlGame& State) { EXPECT_EQ(State.Holdings.FindRef("GRUB"), 5.0); }},
	    {"an empty portfolio empties them", R"({"portfolio": {}})",
	     [](const UYorlGame& State)
	     {
		     EXPECT_TRUE(State.Holdings.IsEmpty());
		     EXPECT_TRUE(State.Basis.IsEmpty());
	     }},
	    {"a null job is none", R"({"job": null})", [](const UYorlGame& State) { EXPECT_TRUE(State.Job.IsEmpty()); }},
	    {"career", R"({"job": "porter", "education": 2.9, "studyProgress": 4.5})",
	     [](const UYorlGame& State)
	     {
		     EXPECT_EQ(State.Job, "porter");
		     EXPECT_EQ(State.Education, 2);
		     EXPECT_FLOAT_EQ(State.StudyProgress, 4.5f);
		     // The profile has no studyEnrolled key, so the value set before the read must
		     // survive.
		     EXPECT_TRUE(State.bEnrolled);
	     }},
	    {"an empty weapon keeps the held one", R"({"weapon": ""})",
	     [](const UYorlGame& State) { EXPECT_EQ(State.Weapon, "smg"); }},
	};
	Play();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UYorlGame& State = *Game();
		// Known values that differ from those a profile brings, to tell a key that was applied
		// from one that was left alone.
		State.Holdings.Add("GRUB", 5.0);
		State.Basis.Add("GRUB", 40.0);
		State.bEnrolled = true;
		State.Weapon = "smg";
		State.ReadProfile(Parse(Case.Profile));
		EXPECT_TRUE(State.bProfileLoaded);
		Case.Check(State);
	}
}

TEST_F(YorlGameProfileTest, SyncSendsTheWholeProfileAndTakesTheBackendsCash)
{
	Play();
	UYorlGame& State = *Game();
	State.Items.Add("intro_seen", 1);
	State.Education = 1;
	State.CurrentMapId = "vegas";
	// The backend keeps no cash below 0; its own figure comes back and counts.
	State.Cash = -5;
	State.SyncProfile();
	Tick();
	EXPECT_EQ(State.Cash, 100000);

	const TSharedPtr<FJsonObject> Saved = SavedProfile();
	EXPECT_EQ(Saved->GetObjectField("items")->GetNumberField("intro_seen"), 1.0);
	// Having no job is saved as null, which ReadProfile turns back into an empty id.
	EXPECT_TRUE(Saved->HasTypedField<EJson::Null>("job"));
	EXPECT_EQ(Saved->GetStringField("currentMapId"), "vegas");
	TArray<FString> Keys;
	Saved->Values.GetKeys(Keys);
	// The seven keys of the fixture's save keep their places and the ones added by the sync
	// follow. The team has no key of its own, as it travels inside items.
	EXPECT_EQ(Keys, (TArray<FString>{"cash", "inventory", "ammo", "items", "globalOwned", "dolls", "stunts", "weapon",
	                                 "job", "education", "studyProgress", "studyEnrolled", "char", "currentMapId"}));

	State.Job = "porter";
	State.SyncProfile();
	Tick();
	EXPECT_EQ(SavedProfile()->GetStringField("job"), "porter");
}

TEST_F(YorlGameProfileTest, AFreshGameLoadsWhatTheLastOneSynced)
{
	Play();
	{
		UYorlGame& State = *Game();
		State.BuyWeapon("pistol", nullptr);
		State.BuyItem("medkit", nullptr);
		State.ApplyJob("porter", nullptr);
		State.Enroll(nullptr);
		// 12.5 seconds at the library fall short of the 30 that NIGHT SCHOOL takes, so the step
		// stays open. A porter works in warehouses, so no pay enters the cash expected below.
		State.TickCareer(12.5f, StartCity, &Building(StartCity, Library), FVector2D(0, 2000));
		State.AddToTeam("spirit_wisp");
		State.SpiritXp(0, 5);
		State.AdvanceStory(0);
		Tick();
	}
	Restart();
	const UYorlGame& After = *Game();
	EXPECT_EQ(After.Cash, 100000 - 1200 - 250 - 1500);
	EXPECT_EQ(After.Inventory, (TArray<FString>{"fists", "pistol"}));
	EXPECT_EQ(After.Ammo.FindRef("pistol"), 6);
	EXPECT_EQ(After.Items.FindRef("medkit"), 1);
	EXPECT_EQ(After.StoryChapter(), 1);
	EXPECT_EQ(After.Weapon, "pistol");
	EXPECT_EQ(After.Job, "porter");
	EXPECT_TRUE(After.bEnrolled);
	EXPECT_FLOAT_EQ(After.StudyProgress, 12.5f);
	ASSERT_EQ(After.Team.Num(), 1);
	EXPECT_EQ(After.Team[0].Id, "spirit_wisp");
	// Experience below a level-up travels with the next sync of any kind.
	EXPECT_EQ(After.Team[0].Xp, 5);
}

// A transaction answered just before a sync that was made in the same frame
// must not be undone by it, and the sync must not lose what the frame changed
// here.
TEST_F(YorlGameProfileTest, NothingIsLostWhenATransactionAndALocalChangeShareAFrame)
{
	Play();
	UYorlGame& State = *Game();
	FOutcome Robbed;
	// The point lies 6 units below the bank, whose rectangle ends at y = 64.
	State.RobTill(StartCity, Building(StartCity, Bank), FVector2D(1000, 70), Into(Robbed));
	State.BuyItem("medkit", nullptr);
	State.Cash += 700; // a casino win, synced by its screen
	State.SyncProfile();
	Tick();
	ASSERT_TRUE(Robbed.bOk);
	const int64 Take = AmountIn(Robbed.Message);
	EXPECT_GE(Take, 800);
	// With the smallest take, 800, this comes to 101,250.
	EXPECT_EQ(State.Cash, 100000 + Take - 250 + 700);
	EXPECT_EQ(SavedCash(), static_cast<double>(State.Cash));

	// A purchase whose profile reload is still on its way, and a weapon bought in
	// the same frame.
	State.BuyProperty(StartCity, Building(StartCity, Bank), nullptr);
	State.BuyWeapon("pistol", nullptr);
	// Read after the weapon purchase, so the pistol's 1,200 is already off, while the bank's
	// 50,000 is still to come with the answer.
	const int64 Expected = State.Cash - 50000;
	Tick();
	EXPECT_TRUE(State.Owns(StartCity, Bank));
	EXPECT_TRUE(State.Inventory.Contains("pistol"));
	EXPECT_EQ(State.Cash, Expected);
	EXPECT_EQ(SavedCash(), static_cast<double>(Expected));
	Restart();
	// State still names the instance from before the restart, so the new one has to be fetched
	// through Game().
	EXPECT_TRUE(Game()->Inventory.Contains("pistol"));
	EXPECT_EQ(Game()->Items.FindRef("medkit"), 1);

	// Sold goods do not come back with a sync of the same frame.
	UYorlGame& Later = *Game();
	Later.SellLoot(nullptr);
	Later.BuyItem("rope", nullptr);
	Tick();
	Restart();
	EXPECT_FALSE(Game()->Items.Contains("medkit"));
	EXPECT_EQ(Game()->Items.FindRef("rope"), 1);
	// The medkit sells for 250 and the rope costs 40, a gain of 210.
	EXPECT_EQ(Game()->Cash, Expected + 250 - 40);
}
