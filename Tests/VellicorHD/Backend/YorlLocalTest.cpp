/*
 * Tests the offline backend by handing requests to UYorlLocal and comparing three things: the
 * reply, the save held in memory as SaveData, and the save file on disk. A test may plant a save
 * file, starts the game, which reads or creates the save, and then sends requests through Ask.
 * StartWithCatalogue adds the city, car, item and job that the shop, wage and loot requests look
 * up. A request that succeeds must leave memory and file alike, and one that is refused must
 * change neither. The last tests send malformed and random bodies to hold the handler to the same
 * rules.
 */
#include "YorlBackendFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Compared with the file exactly, so the order of the fields and the way numbers are written count
// too.
constexpr const char* NewSave =
    "{\"cash\":2500,\"inventory\":[\"fists\"],\"ammo\":{},\"items\":{},\"globalOwned\":[],\"dolls\":[],\"stunts\":[]}";

// In the order in which the feed lists its quotes; the feed test compares them by position.
const char* const Tickers[] = {"GRUB", "SLOP", "DRIL", "RIGZ", "VOLT", "CHIP",
                               "MOPP", "DUZZ", "IRON", "HAUL", "NIPN", "EURO"};

// Every path the handler answers, as the senders write them.
const char* const Paths[] = {
    "/profile",          "/profile/sync",     "/auth/migrate-save",  "/tx/property/buy",   "/tx/property/sell",
    "/tx/vehicle/buy",   "/tx/earn/rob",      "/tx/earn/mug",        "/tx/earn/wage",      "/tx/earn/sell-items",
    "/tx/mission/start", "/tx/mission/claim", "/tx/mission/abandon", "/tx/fish/cast",      "/tx/fish/land",
    "/tx/doll/list",     "/tx/stunt/list",    "/tx/doll/claim",      "/tx/stunt/claim",    "/tx/stock/feed?bars=60",
    "/tx/stock/buy",     "/tx/stock/sell",    "/tx/rampage/start",   "/tx/rampage/finish", "/tx/rampage/quit"};
} // namespace

class YorlLocalTest : public FBackendTest
{
protected:
	// A game with one small city and catalogue, and prices that stay at their start values until a test moves
	// the clock on.
	void StartWithCatalogue(const std::string& SaveText = "")
	{
		// An empty text plants nothing. The game then makes the new save with 2500 cash, or goes
		// on with the file an earlier start in the same test left behind.
		if (!SaveText.empty())
		{
			WriteFile(SavedPath("yorl-story-save.json"), SaveText);
		}
		StartGame();
		FYorlCity City;
		City.Id = "zaziroradoz";
		// Prices picked for the edges: 999 gives a fraction when 70 percent is paid back, 2501 is
		// one more than the starting cash, 0 means not for sale, and the largest int64 tests sums
		// at the end of the range.
		City.Buildings.Add(MakeBuilding(7, 999, "shop", 12.5));
		City.Buildings.Add(MakeBuilding(8, 2501, "bank", 40));
		City.Buildings.Add(MakeBuilding(9, 0, "park", 0));
		City.Buildings.Add(MakeBuilding(10, std::numeric_limits<int64>::max(), "tower", 0));
		Game()->Cities.Add(City.Id, City);
		Game()->CarModels.Add(FYorlCarModel{"car_ute", "Ute", 2000});
		Game()->ItemDefs.Add(FYorlItem{"medkit", "Medkit", "", "heal", 120});
		FYorlJob Clerk;
		Clerk.Id = "clerk";
		Clerk.PayPerSec = 2.5;
		Game()->Jobs.Add(Clerk);
		// Counts the last price step as taken now, so no step is due until a test moves the
		// virtual clock.
		Local()->LastPriceWalk = FPlatformTime::Seconds();
	}

	static FYorlBuilding MakeBuilding(int32 Id, int64 BasePrice, const char* Type, double Income)
	{
		FYorlBuilding Building;
		Building.Id = Id;
		Building.BasePrice = BasePrice;
		Building.Type = Type;
		Building.Income = Income;
		return Building;
	}

	FString SaveText() const { return Write(Local()->SaveData); }
};

TEST_F(YorlLocalTest, FirstRunWritesExactlyTheNewSave)
{
	StartGame();
	// The file is there before any request is sent, so starting the game is enough to write it.
	EXPECT_EQ(ReadFile(SavedPath("yorl-story-save.json")), NewSave);
	const FAnswer Profile = Ask("/profile");
	EXPECT_EQ(Profile.Status, 200);
	EXPECT_EQ(Profile.Cash(), 2500);
	EXPECT_FALSE(Profile.Reply->HasField("ok"));
}

TEST_F(YorlLocalTest, StorytestDeletesItsLeftoverSaveAndLeavesTheNormalOne)
{
	// Both files are planted with cash values that differ from the 2500 of a new save, so a read
	// of the wrong file, or of the leftover, would show in the reply.
	const std::string Normal = "{\"cash\":77}";
	WriteFile(SavedPath("yorl-story-save.json"), Normal);
	WriteFile(SavedPath("yorl-story-test.json"), "{\"cash\":5}");
	StartGame("-storytest");
	EXPECT_EQ(ReadFile(SavedPath("yorl-story-test.json")), NewSave);
	EXPECT_EQ(Ask("/profile").Cash(), 2500);
	// A paying request must change only the test save, not the normal one.
	Ask("/tx/earn/mug");
	EXPECT_EQ(ReadFile(SavedPath("yorl-story-save.json")), Normal);
}

TEST_F(YorlLocalTest, Utf16SaveIsReadBackAndStaysUtf16)
{
	const std::u16string Text = u"{\"cash\":40,\"char\":\"Zo\u00eb\"}";
	std::string Bytes = "\xFF\xFE";
	for (const char16_t Unit : Text)
	{
		Bytes.push_back(static_cast<char>(Unit & 0xFF));
		Bytes.push_back(static_cast<char>(Unit >> 8));
	}
	WriteFile(SavedPath("yorl-story-save.json"), Bytes);
	StartGame();
	const FAnswer Profile = Ask("/profile");
	EXPECT_EQ(Profile.Cash(), 40);
	EXPECT_TRUE(Profile.Reply->GetStringField("char").Equals("Zo\u00eb"));

	Ask("/tx/mission/abandon");
	const std::string Written = ReadFile(SavedPath("yorl-story-save.json"));
	// After a request the file must still begin with the mark, and the restart below must read the
	// same letter from it.
	EXPECT_EQ(Written.substr(0, 2), "\xFF\xFE");
	StartGame();
	EXPECT_TRUE(Ask("/profile").Reply->GetStringField("char").Equals("Zo\u00eb"));
}

TEST_F(YorlLocalTest, UnusableSaveIsMovedAsideUnderANewNameBeforeTheNewSave)
{
	// An object cut short, an array where an object is needed, an empty file, and bytes that are
	// no JSON.
	const std::string Broken[] = {"{\"cash\":12", "[1,2]", "", "\x01\x02garbage"};
	int32 Number = 0;
	for (const std::string& Text : Broken)
	{
		SCOPED_TRACE(Text);
		WriteFile(SavedPath("yorl-story-save.json"), Text);
		StartGame();
		++Number;
		// The files moved aside in earlier rounds stay in the folder, so the number has to rise
		// from 1 to 4. Each copy must keep the broken text as it was.
		EXPECT_EQ(ReadFile(SavedPath("yorl-story-save.unreadable-" + std::to_string(Number) + ".json")), Text);
		EXPECT_EQ(ReadFile(SavedPath("yorl-story-save.json")), NewSave);
	}
}

TEST_F(YorlLocalTest, SaveThatCannotBeReadIsNeverReplacedAndWaitsToBeReadAgain)
{
	const std::string Save = SavedPath("yorl-story-save.json");
	struct FCase
	{
		const char* Name;
		TFunction<void()> MakeUnreadable;
		bool bNeedsPermissions = false;
	};
	const FCase Cases[] = {
	    {"a folder in its place",
	     [&]
	     {
		     std::filesystem::create_directories(Save);
		     WriteFile(Save + "/keep", "kept");
	     }},
	    {"a pipe in its place", [&] { ASSERT_EQ(::mkfifo(Save.c_str(), 0600), 0); }},
	    {"no permission to read it",
	     [&]
	     {
		     WriteFile(Save, "{\"cash\":4}");
		     std::filesystem::permissions(Save, std::filesystem::perms::none);
	     },
	     true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		if (Case.bNeedsPermissions && ::geteuid() == 0)
		{
			// Root reads every file; the folder and the pipe stand for an unreadable save.
			continue;
		}
		// Clears what the case before left, so the list of entries below holds only what this
		// start made.
		std::filesystem::remove_all(SavedPath(""));
		std::filesystem::create_directories(SavedPath(""));
		Case.MakeUnreadable();
		// Asks for the kind of entry without opening it; opening a pipe that has no writer to read
		// from it would block. The same kind must still be there after the requests.
		const auto Kind = std::filesystem::symlink_status(Save).type();
		StartGame();

		// The profile request comes last and fails as well, since the save is still unreadable at
		// that point.
		for (const char* Path : {"/tx/earn/mug", "/profile/sync", "/profile"})
		{
			const FAnswer Answer = Ask(Path);
			EXPECT_EQ(Answer.Status, 503) << Path;
			EXPECT_EQ(Answer.Error(), "SAVE_UNREADABLE") << Path;
		}
		EXPECT_EQ(std::filesystem::symlink_status(Save).type(), Kind);
		std::vector<std::string> Entries;
		for (const auto& Entry : std::filesystem::directory_iterator(SavedPath("")))
		{
			Entries.push_back(Entry.path().filename().string());
		}
		std::sort(Entries.begin(), Entries.end());
		// The full list of names: no copy moved aside and no temporary file may appear beside the
		// save.
		EXPECT_EQ(Entries, (std::vector<std::string>{"yorl-guest.json", "yorl-story-save.json"}));

		std::filesystem::permissions(Save, std::filesystem::perms::owner_all);
		std::filesystem::remove_all(Save);
		WriteFile(Save, "{\"cash\":777}");
		// A readable save is not picked up by just any request. Paying out now would build on a
		// state that was never loaded and overwrite the 777, so the request is refused until
		// "/profile" has read the file again.
		EXPECT_EQ(Ask("/tx/earn/mug").Status, 503) << "the profile is read first";
		EXPECT_EQ(ReadFile(Save), "{\"cash\":777}");
		EXPECT_EQ(Ask("/profile").Cash(), 777);
		EXPECT_EQ(Ask("/tx/earn/mug").Status, 200);
		// The file is read back here, so the payment has to have reached the disk on top of the
		// 777.
		EXPECT_GT(Parse(FString(ReadFile(Save)))->GetNumberField("cash"), 777);
		StopGame();
	}
}

TEST_F(YorlLocalTest, ChangeThatCannotBeWrittenIsUndoneAndNotReportedAsSuccess)
{
	StartWithCatalogue();
	// Started while saving still works, so that the claim below has a real mission whose payout it
	// could lose.
	const FAnswer Started = Ask("/tx/mission/start", "{\"kind\":\"hit\",\"payout\":900}");
	// A folder in the save's place makes every write fail.
	std::filesystem::remove(SavedPath("yorl-story-save.json"));
	std::filesystem::create_directory(SavedPath("yorl-story-save.json"));

	// Each request changes the save in memory before or while it tries to write. This text shows
	// whether the change was taken back once the write failed.
	const FString Before = SaveText();
	for (const auto& [Path, Body] : std::vector<std::pair<FString, FString>>{
	         {"/tx/earn/rob", "{}"},
	         {"/tx/property/buy", "{\"mapId\":\"zaziroradoz\",\"buildingId\":7}"},
	         {"/tx/mission/claim", "{\"missionId\":\"" + Started.Reply->GetStringField("missionId") + "\"}"}})
	{
		SCOPED_TRACE(*Path);
		const FAnswer Answer = Ask(Path, Body);
		EXPECT_FALSE(Answer.bOk);
		EXPECT_EQ(Answer.Status, 500);
		EXPECT_EQ(Answer.Error(), "SAVE_FAILED");
		EXPECT_EQ(SaveText(), Before);
	}
	// The failed claim must not use up the mission: its payout is still there to be claimed later.
	EXPECT_EQ(Local()->Run.Payout, 900);
	// Reading the profile needs no write, so it still succeeds.
	EXPECT_EQ(Ask("/profile").Status, 200);
}

// One row: the steps run in order on a fresh game; the last one is checked.
struct FPathCase
{
	const char* Name;
	std::vector<std::pair<const char*, const char*>> Steps;
	int32 Status;
	const char* Error;
	// What "/profile" reports after the last step, also when that step is refused.
	double Cash;
	// The save the row starts from; empty means the new save with 2500 cash.
	const char* Save = "";
	// The save's "items" afterwards, when the row checks them.
	const char* Items = nullptr;
};

// Called by GoogleTest to name the row in its messages; without it the struct would be printed as
// raw bytes.
void PrintTo(const FPathCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class YorlLocalPathTest : public YorlLocalTest, public testing::WithParamInterface<FPathCase>
{
};

TEST_P(YorlLocalPathTest, AnswersWithItsStatusCodeAndCash)
{
	const FPathCase& Case = GetParam();
	StartWithCatalogue(Case.Save);
	// Stops one short of the end. These steps only prepare the state, and their replies are not
	// checked.
	for (size_t Index = 0; Index + 1 < Case.Steps.size(); ++Index)
	{
		Ask(Case.Steps[Index].first, Case.Steps[Index].second);
	}
	// Taken right before the last step, so a refusal is measured against the state the earlier
	// steps left, not against the start.
	const std::string FileBefore = ReadFile(SavedPath("yorl-story-save.json"));
	const FString SaveBefore = SaveText();
	const FAnswer Answer = Ask(Case.Steps.back().first, Case.Steps.back().second);

	EXPECT_EQ(Answer.Calls, 1);
	EXPECT_EQ(Answer.Status, Case.Status);
	EXPECT_EQ(Answer.bOk, Case.Status == 200);
	EXPECT_EQ(Answer.Error(), Case.Error);
	EXPECT_EQ(Ask("/profile").Cash(), Case.Cash);
	if (Case.Items)
	{
		EXPECT_EQ(Write(Local()->SaveData->GetObjectField("items")), Case.Items);
	}
	// A success must have been written out, so the file matches memory. A refusal must leave both
	// as they were, which also rules out a half-applied change.
	if (Case.Status == 200)
	{
		EXPECT_EQ(ReadFile(SavedPath("yorl-story-save.json")), SaveText().ToStdString());
	}
	else
	{
		EXPECT_EQ(ReadFile(SavedPath("yorl-story-save.json")), FileBefore);
		EXPECT_EQ(SaveText(), SaveBefore);
	}
}

// The city id is in capitals while the catalogue holds it in small letters, so each use also
// checks that ids match regardless of case.
const char* const BuySeven = "{\"mapId\":\"ZAZIRORADOZ\",\"buildingId\":7}";

// Amounts owed to the player round down and amounts charged round up. Building 7: 2500 - 999 =
// 1501, and 70 percent of 999 is 699.3, so selling gives 1501 + 699 = 2200. Three GRUB at 42.5 are
// 127.5: buying takes 128 and leaves 2372, selling pays 127 and gives 2499. A wage for 90 s counts
// 60 s: 60 * 2.5 = 150. Loot pays 120 for a medkit and 50 for an unknown item, for no more than is
// held. A rampage id pays 6000 the first time and 800 afterwards.
INSTANTIATE_TEST_SUITE_P(
    Paths, YorlLocalPathTest,
    testing::Values(
        FPathCase{"ProfileInCapitalsWithQuery", {{"/PROFILE?x=1", "{}"}}, 200, "", 2500},
        FPathCase{"SyncReplacesCash", {{"/profile/sync", "{\"cash\":10,\"globalOwned\":[]}"}}, 200, "", 10},
        FPathCase{"SyncIgnoresNegativeCash", {{"/profile/sync", "{\"cash\":-10,\"job\":\"clerk\"}"}}, 200, "", 2500},
        FPathCase{"MigrateTakesTheSaveObject", {{"/auth/migrate-save", "{\"save\":{\"cash\":77}}"}}, 200, "", 77},
        FPathCase{"BuyBuilding", {{"/tx/property/buy", BuySeven}}, 200, "", 1501},
        FPathCase{"BuyOwnedBuilding",
                  {{"/tx/property/buy", BuySeven}, {"/tx/property/buy", BuySeven}},
                  409,
                  "ALREADY_OWNED",
                  1501},
        FPathCase{"BuyOneShort",
                  {{"/tx/property/buy", "{\"mapId\":\"zaziroradoz\",\"buildingId\":8}"}},
                  409,
                  "INSUFFICIENT_FUNDS",
                  2500},
        FPathCase{"BuyNotForSale",
                  {{"/tx/property/buy", "{\"mapId\":\"zaziroradoz\",\"buildingId\":9}"}},
                  409,
                  "NOT_FOR_SALE",
                  2500},
        FPathCase{"BuyUnknownCity",
                  {{"/tx/property/buy", "{\"mapId\":\"vegas\",\"buildingId\":7}"}},
                  409,
                  "NO_SUCH_BUILDING",
                  2500},
        FPathCase{
            "SellPaysSeventyPercent", {{"/tx/property/buy", BuySeven}, {"/tx/property/sell", BuySeven}}, 200, "", 2200},
        FPathCase{"SellAtTheHighestPrice",
                  {{"/tx/property/buy", "{\"mapId\":\"zaziroradoz\",\"buildingId\":10}"},
                   {"/tx/property/sell", "{\"mapId\":\"zaziroradoz\",\"buildingId\":10}"}},
                  200,
                  "",
                  (1e19 - 9223372036854775807.0) + 6456360425798343064.0,
                  "{\"cash\":1e19}"},
        FPathCase{"SellNotOwned", {{"/tx/property/sell", BuySeven}}, 409, "NOT_OWNED", 2500},
        FPathCase{"BuyVehicle", {{"/tx/vehicle/buy", "{\"modelId\":\"CAR_UTE\"}"}}, 200, "", 500},
        FPathCase{"BuyUnknownVehicle", {{"/tx/vehicle/buy", "{\"modelId\":\"car_jet\"}"}}, 409, "NO_SUCH_MODEL", 2500},
        FPathCase{"BuyVehicleShort",
                  {{"/tx/vehicle/buy", "{\"modelId\":\"car_ute\"}"}},
                  409,
                  "INSUFFICIENT_FUNDS",
                  100,
                  "{\"cash\":100}"},
        FPathCase{"WagePaysAtMostAMinute", {{"/tx/earn/wage", "{\"jobId\":\"clerk\",\"seconds\":90}"}}, 200, "", 2650},
        FPathCase{"WageForNegativeTime", {{"/tx/earn/wage", "{\"jobId\":\"clerk\",\"seconds\":-90}"}}, 200, "", 2500},
        FPathCase{"WageForUnknownJob", {{"/tx/earn/wage", "{\"jobId\":\"pilot\",\"seconds\":15}"}}, 200, "", 2500},
        FPathCase{"LootOfAnUnknownItemAtFifty",
                  {{"/tx/earn/sell-items", "{\"items\":{\"rope\":3}}"}},
                  200,
                  "",
                  250,
                  "{\"cash\":100,\"items\":{\"rope\":3}}",
                  "{}"},
        FPathCase{"LootAtMostWhatIsHeld",
                  {{"/tx/earn/sell-items", "{\"items\":{\"medkit\":5,\"rope\":2}}"}},
                  200,
                  "",
                  220,
                  "{\"cash\":100,\"items\":{\"medkit\":1,\"flag_ch1\":1}}",
                  "{\"flag_ch1\":1}"},
        FPathCase{"LootOfPartOfWhatIsHeld",
                  {{"/tx/earn/sell-items", "{\"items\":{\"MEDKIT\":2}}"}},
                  200,
                  "",
                  340,
                  "{\"cash\":100,\"items\":{\"medkit\":5}}",
                  "{\"medkit\":3}"},
        FPathCase{"LootOfNegativeCount",
                  {{"/tx/earn/sell-items", "{\"items\":{\"medkit\":-5}}"}},
                  200,
                  "",
                  100,
                  "{\"cash\":100,\"items\":{\"medkit\":1}}",
                  "{\"medkit\":1}"},
        FPathCase{"ClaimWrongMission",
                  {{"/tx/mission/start", "{\"kind\":\"hit\",\"payout\":900}"},
                   {"/tx/mission/claim", "{\"missionId\":\"x\"}"}},
                  409,
                  "NO_MISSION",
                  2500},
        FPathCase{"ClaimWithNoIdWhileNoneRunsPaysNothing", {{"/tx/mission/claim", "{}"}}, 200, "", 2500},
        FPathCase{"LandWithoutCast", {{"/tx/fish/land", "{\"caught\":true}"}}, 409, "NO_CAST", 2500},
        FPathCase{"FirstDoll", {{"/tx/doll/claim", "{\"id\":\"d1\"}"}}, 200, "", 3750},
        FPathCase{"SameDollAgain",
                  {{"/tx/doll/claim", "{\"id\":\"d1\"}"}, {"/tx/doll/claim", "{\"id\":\"D1\"}"}},
                  409,
                  "ALREADY_DONE",
                  3750},
        FPathCase{"Stunt", {{"/tx/stunt/claim", "{\"id\":\"s1\"}"}}, 200, "", 7500},
        FPathCase{"FirstRampage", {{"/tx/rampage/finish", "{\"id\":\"r1\"}"}}, 200, "", 8500},
        FPathCase{"SameRampageAgain",
                  {{"/tx/rampage/finish", "{\"id\":\"r1\"}"}, {"/tx/rampage/finish", "{\"id\":\"R1\"}"}},
                  200,
                  "",
                  9300},
        FPathCase{"RampageWithoutId", {{"/tx/rampage/finish", "{}"}}, 200, "", 3300},
        FPathCase{"BuyShares", {{"/tx/stock/buy", "{\"ticker\":\"GRUB\",\"qty\":3}"}}, 200, "", 2372},
        FPathCase{"SellShares",
                  {{"/tx/stock/buy", "{\"ticker\":\"grub\",\"qty\":3}"},
                   {"/tx/stock/sell", "{\"ticker\":\"GRUB\",\"qty\":3}"}},
                  200,
                  "",
                  2499},
        FPathCase{"SellMoreSharesThanHeld",
                  {{"/tx/stock/buy", "{\"ticker\":\"GRUB\",\"qty\":3}"},
                   {"/tx/stock/sell", "{\"ticker\":\"GRUB\",\"qty\":4}"}},
                  409,
                  "NOT_ENOUGH_SHARES",
                  2372},
        FPathCase{
            "BuySharesShort", {{"/tx/stock/buy", "{\"ticker\":\"CHIP\",\"qty\":12}"}}, 409, "INSUFFICIENT_FUNDS", 2500},
        FPathCase{"UnknownTicker", {{"/tx/stock/buy", "{\"ticker\":\"NOPE\",\"qty\":1}"}}, 409, "NO_SUCH_TICKER", 2500},
        FPathCase{"ZeroShares", {{"/tx/stock/buy", "{\"ticker\":\"GRUB\",\"qty\":0}"}}, 409, "BAD_QUANTITY", 2500},
        FPathCase{"NegativeShares", {{"/tx/stock/buy", "{\"ticker\":\"GRUB\",\"qty\":-3}"}}, 409, "BAD_QUANTITY", 2500},
        FPathCase{
            "FractionOfAShare", {{"/tx/stock/sell", "{\"ticker\":\"GRUB\",\"qty\":0.5}"}}, 409, "BAD_QUANTITY", 2500},
        FPathCase{
            "SharesAsText", {{"/tx/stock/buy", "{\"ticker\":\"GRUB\",\"qty\":\"3\"}"}}, 409, "BAD_QUANTITY", 2500},
        FPathCase{"UnknownPath", {{"/tx/casino/spin", "{}"}}, 404, "NOT_OFFLINE_YET", 2500}),
    [](const testing::TestParamInfo<FPathCase>& Info) { return Info.param.Name; });

TEST_F(YorlLocalTest, OwnedBuildingsSurviveASyncAndRecordWhatWasBought)
{
	StartWithCatalogue();
	Ask("/tx/property/buy", BuySeven);
	// The empty "globalOwned" in the sync must not take the building away, while cash is replaced
	// and the unknown-to-the-save "weapon" is added at the end. The owned entry keeps the city id
	// as the buyer spelled it, with the type and income of building 7.
	Ask("/profile/sync", "{\"cash\":10,\"globalOwned\":[],\"weapon\":\"bat\"}");
	const TSharedPtr<FJsonObject> Profile = Ask("/profile").Reply;
	EXPECT_EQ(
	    Write(Profile),
	    "{\"cash\":10,\"inventory\":[\"fists\"],\"ammo\":{},\"items\":{},\"globalOwned\":[{\"mapId\":\"ZAZIRORADOZ\","
	    "\"buildingId\":7,\"type\":\"shop\",\"income\":12.5}],\"dolls\":[],\"stunts\":[],\"weapon\":\"bat\"}");
}

TEST_F(YorlLocalTest, ProfileReplyIsACopyOfTheSave)
{
	StartWithCatalogue();
	const TSharedPtr<FJsonObject> Reply = Ask("/profile").Reply;
	// One change at the top level and one in a nested object, since a shallow copy would still
	// share "items" with the save.
	Reply->SetNumberField("cash", 1);
	Reply->GetObjectField("items")->SetNumberField("medkit", 9);
	EXPECT_EQ(SaveText(), NewSave);
}

TEST_F(YorlLocalTest, SharesBoughtAtAFractionalPriceCostTheRoundedUpAmountAndSetTheBasis)
{
	StartWithCatalogue();
	const FAnswer Bought = Ask("/tx/stock/buy", "{\"ticker\":\"GRUB\",\"qty\":3}");
	// The basis is the price per share, 42.5, and not the rounded charge divided by the count, 128
	// / 3.
	EXPECT_EQ(Write(Bought.Reply->GetObjectField("portfolio")),
	          "{\"holdings\":{\"GRUB\":3},\"basis\":{\"GRUB\":42.5}}");
	EXPECT_EQ(Ask("/tx/stock/buy", "{\"ticker\":\"SLOP\",\"qty\":10}").Cash(), 2372 - 112);
}

TEST_F(YorlLocalTest, PricesStepAtMostOnceInThreeSecondsAndNeverFallBelowOne)
{
	StartWithCatalogue();
	// Starts SLOP right at the lower limit, so that a downward step would cross it at once.
	Local()->Prices["SLOP"] = 1.0;
	const auto Quotes = [this] { return Write(Ask("/tx/stock/feed").Reply->GetObjectField("quotes")); };
	const FString Start = Quotes();
	// The step depends on the time since the last one: 2.9 s is too early, and another 0.2 s makes
	// 3.1 s, which is enough. Asking twice within the wait must give the same quotes.
	FPlatformTime::AdvanceVirtualClock(2.9);
	EXPECT_EQ(Quotes(), Start);
	FPlatformTime::AdvanceVirtualClock(0.2);
	EXPECT_NE(Quotes(), Start);
	for (int32 Step = 0; Step < 200; ++Step)
	{
		// Each round waits longer than three seconds and then asks for the feed, because the
		// prices move when a request comes in, not when the clock is advanced.
		FPlatformTime::AdvanceVirtualClock(3.5);
		Ask("/tx/stock/feed");
		ASSERT_GE(Local()->Prices["SLOP"], 1.0);
	}
}

TEST_F(YorlLocalTest, FeedHasSixtyNumbersPerTickerEndingInTheQuote)
{
	StartWithCatalogue();
	// Capitals and a query string in the path must not keep the request from being recognised.
	const FAnswer Feed = Ask("/TX/Stock/Feed?bars=60");
	ASSERT_EQ(Feed.Status, 200);
	const TSharedPtr<FJsonObject> Quotes = Feed.Reply->GetObjectField("quotes");
	const TSharedPtr<FJsonObject> Series = Feed.Reply->GetObjectField("series");
	ASSERT_EQ(Quotes->Values.Num(), 12);
	int32 Index = 0;
	for (const TPair<FString, TSharedPtr<FJsonValue>>& Quote : Quotes->Values)
	{
		EXPECT_EQ(Quote.Key, Tickers[Index++]);
		const TArray<TSharedPtr<FJsonValue>>& Bars = Series->GetArrayField(Quote.Key);
		ASSERT_EQ(Bars.Num(), 60);
		// The last bar is the current price, so a chart drawn from the series ends at the quote
		// shown beside it.
		EXPECT_EQ(Bars.Last()->AsNumber(), Quote.Value->AsNumber());
	}
}

TEST_F(YorlLocalTest, CastBitesWithinItsWindowAndTheCatchPaysOnce)
{
	StartWithCatalogue();
	// A new cast replaces the one before, so the 300 casts can follow each other without landing,
	// and only the last one is still open afterwards.
	for (int32 Cast = 0; Cast < 300; ++Cast)
	{
		const FAnswer Answer = Ask("/tx/fish/cast");
		const double Bite = Answer.Reply->GetNumberField("biteInMs");
		// The bounds leave 0.01 ms of room for rounding.
		ASSERT_GE(Bite, 2200 - 0.01);
		ASSERT_LE(Bite, 7400 + 0.01);
		ASSERT_EQ(Answer.Reply->GetStringField("castId").Len(), 32);
		// The hint must be there exactly when the catch is worth more than 2000.
		ASSERT_EQ(Answer.Reply->HasField("rarityHint"), Local()->Cast.Take > 2000);
	}
	const double Before = Ask("/profile").Cash();
	const int64 Take = Local()->Cast.Take;
	// A miss is answered with 200 and leaves the cast open, so the landing that follows can still
	// pay.
	const FAnswer Missed = Ask("/tx/fish/land", "{\"caught\":false}");
	EXPECT_EQ(Missed.Status, 200);
	EXPECT_FALSE(Missed.Reply->GetBoolField("caught"));
	const FAnswer Landed = Ask("/tx/fish/land", "{\"caught\":true}");
	EXPECT_EQ(Landed.Cash(), Before + Take);
	EXPECT_EQ(Landed.Reply->GetNumberField("take"), Take);
	EXPECT_EQ(Landed.Reply->GetObjectField("fish")->GetStringField("name"), Local()->Cast.Fish);
	// The paid landing has closed the cast; a second one is refused and the cash stays at Before +
	// Take.
	EXPECT_EQ(Ask("/tx/fish/land", "{\"caught\":true}").Error(), "NO_CAST");
	EXPECT_EQ(Ask("/profile").Cash(), Before + Take);
}

TEST_F(YorlLocalTest, MissionPaysItsPayoutOnceToItsOwnId)
{
	StartWithCatalogue();
	// The fraction is dropped: a payout of 900.7 becomes 900, and the claim brings the cash from
	// 2500 to 3400.
	const FAnswer Started = Ask("/tx/mission/start", "{\"kind\":\"delivery\",\"payout\":900.7}");
	const FString Id = Started.Reply->GetStringField("missionId");
	EXPECT_EQ(Id.Len(), 32);
	EXPECT_EQ(Id, Id.ToUpper());
	EXPECT_EQ(Started.Reply->GetNumberField("payout"), 900);
	EXPECT_EQ(Started.Reply->GetArrayField("npcIds").Num(), 0);
	// Claimed in small letters although the id was issued in capitals; the match must not depend
	// on case.
	const FString Claim = "{\"missionId\":\"" + Id.ToLower() + "\"}";
	EXPECT_EQ(Ask("/tx/mission/claim", Claim).Cash(), 3400);
	EXPECT_EQ(Ask("/tx/mission/claim", Claim).Error(), "NO_MISSION");
	// Abandoning ends the run, so even its own id is refused afterwards.
	const FString Abandoned = Ask("/tx/mission/start", "{\"payout\":700}").Reply->GetStringField("missionId");
	Ask("/tx/mission/abandon");
	EXPECT_EQ(Ask("/tx/mission/claim", "{\"missionId\":\"" + Abandoned + "\"}").Error(), "NO_MISSION");
	// A negative payout becomes 0, so that claiming cannot take cash away.
	Ask("/tx/mission/start", "{\"payout\":-5000}");
	EXPECT_EQ(Local()->Run.Payout, 0);
}

TEST_F(YorlLocalTest, TillTakesStayWithinTheirBoundsAndArePaid)
{
	struct FCase
	{
		const char* Path;
		double From;
		double To;
	};
	for (const FCase& Case : {FCase{"/tx/earn/rob", 800, 6000}, FCase{"/TX/Earn/Mug", 20, 400}})
	{
		SCOPED_TRACE(Case.Path);
		// The second round goes on with the save of the first, since no new one is planted. That
		// is why each payment is measured against the cash just before it.
		StartWithCatalogue();
		// Low starts at the top and High at the bottom, so the first draw sets both.
		double Low = Case.To;
		double High = Case.From;
		for (int32 Draw = 0; Draw < 400; ++Draw)
		{
			const double Before = Local()->SaveData->GetNumberField("cash");
			const FAnswer Answer = Ask(Case.Path);
			const double Take = Answer.Reply->GetNumberField("take");
			ASSERT_EQ(Answer.Status, 200);
			ASSERT_EQ(Take, std::trunc(Take));
			ASSERT_EQ(Answer.Cash(), Before + Take);
			Low = std::min(Low, Take);
			High = std::max(High, Take);
		}
		EXPECT_GE(Low, Case.From);
		EXPECT_LE(High, Case.To);
		// Staying within the bounds is not enough; the draws must also reach the lowest and
		// highest tenth of the range. For the robbery the range is 5200 wide, so some take must
		// lie below 1320 and some above 5480.
		EXPECT_LT(Low, Case.From + (Case.To - Case.From) / 10);
		EXPECT_GT(High, Case.To - (Case.To - Case.From) / 10);
	}
}

TEST_F(YorlLocalTest, ListsAndRampageRunIds)
{
	StartWithCatalogue();
	Ask("/tx/doll/claim", "{\"id\":\"d1\"}");
	const FAnswer Second = Ask("/tx/doll/claim", "{\"id\":\"d2\"}");
	// The reward grows with the number claimed: 1250 for the first and 1500 for the second, which
	// makes 2500 + 1250 + 1500 = 5250.
	EXPECT_EQ(Second.Reply->GetNumberField("take"), 1500);
	EXPECT_EQ(Second.Reply->GetNumberField("n"), 2);
	EXPECT_EQ(Write(Ask("/tx/doll/list").Reply), "{\"ok\":true,\"cash\":5250,\"dolls\":[\"d1\",\"d2\"]}");
	EXPECT_EQ(Ask("/tx/stunt/list").Reply->GetArrayField("stunts").Num(), 0);

	const FString RunId = Ask("/tx/rampage/start").Reply->GetStringField("runId");
	EXPECT_EQ(RunId.Len(), 22);
	for (const char Character : RunId)
	{
		// The cast is needed because isalnum is undefined for negative values, which a plain char
		// can have.
		EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(Character)) || Character == '-' || Character == '_');
	}
}

// Bodies with missing, wrong-typed, huge and negative fields for every field any path reads.
TEST_F(YorlLocalTest, BadBodiesOnEveryPathGetADefinedReplyAndKeepTheSaveValid)
{
	const char* const Fields[] = {"mapId",     "buildingId", "modelId", "jobId",  "seconds", "items", "kind", "payout",
	                              "missionId", "caught",     "id",      "ticker", "qty",     "save",  "cash"};
	// 1e308 is still finite, but two of them add up to more than a double can hold. A sum that is
	// not limited would turn into infinity and be caught by the isfinite check.
	const char* const Values[] = {"\"x\"",
	                              "1e308",
	                              "-1e308",
	                              "-1",
	                              "0.5",
	                              "null",
	                              "true",
	                              "[]",
	                              "[1,\"a\"]",
	                              "{}",
	                              "{\"medkit\":1e308,\"rope\":-1e308}"};
	StartWithCatalogue("{\"cash\":1000,\"items\":{\"medkit\":3}}");
	std::vector<std::string> Bodies = {"{}"};
	for (const char* Value : Values)
	{
		std::string Body = "{";
		for (const char* Field : Fields)
		{
			// Gives all fields the same value, so one body per value covers each path whichever
			// fields it reads. The size test leaves out the comma before the first field.
			Body += std::string(Body.size() > 1 ? "," : "") + "\"" + Field + "\":" + Value;
		}
		Bodies.push_back(Body + "}");
	}
	// All requests run on the same game, 25 paths with 12 bodies each, so later ones also meet
	// whatever state the earlier ones left.
	for (const char* Path : Paths)
	{
		for (const std::string& Body : Bodies)
		{
			SCOPED_TRACE(std::string(Path) + " " + Body);
			const FAnswer Answer = Ask(Path, FString(Body));
			ASSERT_EQ(Answer.Calls, 1);
			// 404 is not accepted, since each of these paths is known to the handler.
			ASSERT_TRUE(Answer.Status == 200 || Answer.Status == 409);
			ASSERT_TRUE(Answer.Reply.IsValid());
			const TSharedPtr<FJsonObject> Saved = Parse(FString(ReadFile(SavedPath("yorl-story-save.json"))));
			ASSERT_TRUE(Saved.IsValid());
			// A sync can carry "cash" as text, null or a list; the save must still hold a number
			// afterwards.
			ASSERT_TRUE(Saved->HasTypedField<EJson::Number>("cash"));
			const double Cash = Saved->GetNumberField("cash");
			ASSERT_TRUE(std::isfinite(Cash) && Cash >= 0.0);
		}
	}
}

namespace
{
std::string RandomValue(int32 Depth)
{
	// From depth 3 on only the six plain values are drawn, which ends the recursion. Above that,
	// lists and objects are possible as well.
	switch (rand() % (Depth > 2 ? 6 : 8))
	{
	case 0:
		return std::to_string(rand() % 2000 - 1000);
	case 1:
		// The exponent goes up to 308, the largest power of ten a double can hold.
		return std::string(rand() % 2 ? "-" : "") + "1e" + std::to_string(rand() % 309);
	case 2:
		return "\"" + std::string(1 + rand() % 3, static_cast<char>('a' + rand() % 26)) + "\"";
	case 3:
		return rand() % 2 ? "true" : "false";
	case 4:
		return "null";
	case 5:
		return "\"GRUB\"";
	case 6:
		return "[" + RandomValue(Depth + 1) + "," + RandomValue(Depth + 1) + "]";
	default:
		return "{\"medkit\":" + RandomValue(Depth + 1) + ",\"qty\":" + RandomValue(Depth + 1) + "}";
	}
}
} // namespace

TEST_F(YorlLocalTest, FuzzedRequestsNeverBreakTheSave)
{
	const char* const Fields[] = {"mapId", "buildingId", "modelId",   "jobId",       "seconds", "items",
	                              "kind",  "payout",     "missionId", "caught",      "id",      "ticker",
	                              "qty",   "save",       "cash",      "globalOwned", "dolls"};
	StartWithCatalogue("{\"cash\":5000,\"items\":{\"medkit\":3}}");
	// Replaces the fixture's seed once the game has started, so the rounds do not depend on how
	// many numbers were drawn before.
	srand(2024);
	for (int32 Round = 0; Round < 3000; ++Round)
	{
		FString Path = Paths[rand() % std::size(Paths)];
		// One path in five is cut at a random place and given an ending. "/profile" cut to five
		// letters becomes "/prof/x", which must give 404, while the whole path with "?q" is still
		// a valid request.
		if (rand() % 5 == 0)
		{
			Path = Path.Left(rand() % (Path.Len() + 1)) + (rand() % 2 ? "?q" : "/x");
		}
		std::string Body = "{";
		// Up to four fields, and the same name may come up twice in one body.
		for (int32 Count = rand() % 5; Count > 0; --Count)
		{
			Body += std::string(Body.size() > 1 ? "," : "") + "\"" + Fields[rand() % std::size(Fields)] +
			        "\":" + RandomValue(0);
		}
		Body += "}";
		// Between 0 and 4 seconds, so a price step is due in some rounds and not in others.
		FPlatformTime::AdvanceVirtualClock(rand() % 5);
		SCOPED_TRACE(std::string(*Path) + " " + Body);
		const FAnswer Answer = Ask(Path, FString(Body));
		ASSERT_EQ(Answer.Calls, 1);
		ASSERT_TRUE(Answer.Status == 200 || Answer.Status == 404 || Answer.Status == 409);
		ASSERT_TRUE(Answer.Reply.IsValid());
	}
	const TSharedPtr<FJsonObject> Saved = Parse(FString(ReadFile(SavedPath("yorl-story-save.json"))));
	ASSERT_TRUE(Saved.IsValid());
	// Parsed and written again so that both sides have the same form. After 3000 rounds the file
	// must hold just what memory holds: a refused request that changed one of them, or a change
	// that was not written, would show here.
	EXPECT_EQ(Write(Saved), SaveText());
	EXPECT_GE(Saved->GetNumberField("cash"), 0.0);
}
