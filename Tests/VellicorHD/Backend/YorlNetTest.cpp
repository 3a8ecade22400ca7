/*
 * Exercises the network client through a started game: requests go in through Api, attack, crime
 * and respawn reports through the Send methods, and the results are read from callbacks, hooks and
 * the client's own fields. With -offline a local handler answers, and its replies wait for the
 * next Tick; without a session a request fails on the spot. The later tests cover start-up order,
 * the guest identity file and the credential store behind it. Anything the game reads at start,
 * such as files, settings or subsystem order, has to be in place before StartGame.
 */
#include "../../Engine/Core/LogCapture.h"
#include "Logging.h"
#include "ObjectMacros.h"
#include "RecordingHttpTransport.h"
#include "YorlBackendFixture.h"

namespace
{
constexpr const char* GuestService = "VellicorHD guest";

// An empty string passes, so callers check the length separately.
bool IsLowerHex(const FString& Text)
{
	return std::all_of(Text.begin(), Text.end(),
	                   [](char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f'); });
}
} // namespace

class YorlNetTest : public FBackendTest
{
protected:
	// Makes a request whose reply appends Label to Order.
	void Request(const FString& Path, const FString& Label, TArray<FString>& Order, TFunction<void()> Then = {})
	{
		// Order is held by reference and must outlive the tick that delivers the reply, while
		// Label and Then are copied. A failed reply is recorded with a trailing "!", so comparing
		// Order checks success as well as sequence.
		Net()->Api("POST", Path, nullptr,
		           [&Order, Label, Then](bool bOk, int32 Status, TSharedPtr<FJsonObject> Reply)
		           {
			           Order.Add(Label + (bOk && Status == 200 && Reply ? "" : "!"));
			           if (Then)
			           {
				           Then();
			           }
		           });
	}
};

TEST_F(YorlNetTest, RequestsAreDeliveredAtTheNextTickInTheOrderMade)
{
	StartGame("-offline");
	Tick();
	TArray<FString> Order;
	Request("/tx/doll/list", "first", Order);
	// The inner request is made while replies are being delivered. It lands behind "third" but
	// still within the same Tick.
	Request("/profile/sync", "second", Order, [&] { Request("/tx/stunt/list", "made inside", Order); });
	Request("/profile", "third", Order);
	EXPECT_EQ(Order.Num(), 0);
	Tick();
	EXPECT_EQ(Order, (TArray<FString>{"first", "second", "third", "made inside"}));
	// A further tick must add nothing, which shows that delivered requests have left the queue.
	Tick();
	EXPECT_EQ(Order.Num(), 4);
}

TEST_F(YorlNetTest, RequestWithoutCallbackIsStillHandled)
{
	StartGame("-offline");
	// With an empty callback the effect can be seen only in the save, where cash has to rise above
	// the 2500 a new story starts with.
	Net()->Api("POST", "/tx/earn/mug", nullptr, FYorlReply());
	Tick();
	EXPECT_GT(Local()->SaveData->GetNumberField("cash"), 2500);
}

TEST_F(YorlNetTest, WithoutASessionRequestsFailAndReportsGoNowhere)
{
	StartGame();
	int32 Calls = 0;
	Net()->Api("GET", "/profile", nullptr,
	           [&](bool bOk, int32 Status, TSharedPtr<FJsonObject> Reply)
	           {
		           ++Calls;
		           EXPECT_FALSE(bOk);
		           EXPECT_EQ(Status, 0);
		           EXPECT_FALSE(Reply.IsValid());
	           });
	// No Tick has run yet, so the failure was reported from inside Api itself.
	EXPECT_EQ(Calls, 1);
	int32 Hooked = 0;
	Net()->OnLocalAttack.BindLambda([&](int64, const FString&, int32) { ++Hooked; });
	Net()->OnLocalCrime.BindLambda([&](const FString&, int32) { ++Hooked; });
	Net()->SendAttack(4, "spirit", 10);
	Net()->SendCrime("theft", 1);
	// Set by hand so that a respawn taking effect without a session would show up as a cleared
	// flag.
	Net()->bDown = true;
	Net()->SendRespawned();
	EXPECT_EQ(Hooked, 0);
	EXPECT_TRUE(Net()->bDown);
	Tick();
	// The tick must not report the same failure a second time.
	EXPECT_EQ(Calls, 1);
}

TEST_F(YorlNetTest, RequestOfAClientThatIsGoneIsNeverAnswered)
{
	StartGame("-offline");
	int32 Calls = 0;
	Net()->Api("GET", "/profile", nullptr, [&](bool, int32, TSharedPtr<FJsonObject>) { ++Calls; });
	// The request is still waiting for its tick when the client goes away, so its callback has to
	// be dropped with it.
	StopGame();
	Tick();
	EXPECT_EQ(Calls, 0);
}

// Stands for a subsystem that asks for the profile from its own initialisation, as the game state does once
// -offline has started the session. It does nothing unless a test arms it.
class UYorlProfileProbe : public UGameInstanceSubsystem
{
public:
	// Both values are static because the game instance creates the probe itself and the test has
	// no object to set up beforehand. AnsweredCash stays -1 until a reply comes; -2 means the
	// reply was a failure.
	static inline bool bArmed = false;
	static inline double AnsweredCash = -1.0;

	virtual void Initialize(FSubsystemCollectionBase& Collection) override
	{
		// Asking for the dependency brings the network client up first, even in an order that
		// lists the probe ahead of it.
		UYorlNet* Net = bArmed ? Collection.InitializeDependency<UYorlNet>() : nullptr;
		if (Net)
		{
			Net->Api("GET", "/profile", nullptr,
			         [](bool bOk, int32, TSharedPtr<FJsonObject> Reply)
			         { AnsweredCash = bOk && Reply ? Reply->GetNumberField("cash") : -2.0; });
		}
	}
};
YORL_CLASS(UYorlProfileProbe, UGameInstanceSubsystem, "/Script/VellicorHDTests", "YorlProfileProbe");

TEST_F(YorlNetTest, OfflineAtStartAnswersARequestMadeDuringInitialisationWhereverTheHandlerComes)
{
	TArray<FString> HandlerLast;
	// Gathers the concrete game instance subsystems except the local handler, which is then
	// appended, so that it comes after all the others.
	for (const UClass* Class : UClass::AllClasses())
	{
		if (Class->IsChildOf(StaticClass<UGameInstanceSubsystem>()) && !Class->IsAbstract() &&
		    Class != StaticClass<UYorlLocal>())
		{
			HandlerLast.Add(Class->GetName());
		}
	}
	HandlerLast.Add("YorlLocal");
	const TArray<FString> Orders[] = {{"YorlLocal", "YorlProfileProbe", "YorlNet"}, HandlerLast};
	UYorlProfileProbe::bArmed = true;
	for (const TArray<FString>& Order : Orders)
	{
		SCOPED_TRACE(*Order[0]);
		// 777 differs from the starting 2500, so the answer can only match if it was read from
		// this save.
		WriteFile(SavedPath("yorl-story-save.json"), "{\"cash\":777}");
		UYorlProfileProbe::AnsweredCash = -1.0;
		UGameInstance::SetSubsystemOrderForTesting(Order);
		StartGame("-offline");
		EXPECT_TRUE(Net()->bStarted);
		EXPECT_EQ(Net()->Token, "offline");
		// The request has been accepted but not answered: even one made during initialisation
		// waits for the first Tick.
		EXPECT_EQ(UYorlProfileProbe::AnsweredCash, -1.0);
		Tick();
		EXPECT_EQ(UYorlProfileProbe::AnsweredCash, 777);
		StopGame();
	}
	// The armed flag and the order outlive this test's game, so both are put back for the tests
	// that follow.
	UYorlProfileProbe::bArmed = false;
	UGameInstance::SetSubsystemOrderForTesting({});
}

TEST_F(YorlNetTest, EveryStartBroadcastsReadyButTheStoryStartsOnce)
{
	WriteSettings("https://capture.invalid/capture/", "pk_test");
	auto Recorder = MakeShared<FRecordingHttpTransport>();
	FHttpModule::Get().SetTransport(Recorder);
	StartGame();
	int32 Ready = 0;
	// Bound after StartGame, so the count covers just the two explicit starts below.
	Net()->OnReady.AddLambda([&] { ++Ready; });
	Net()->StartOffline();
	Net()->StartOnline();
	EXPECT_EQ(Ready, 2);
	// The later online start does not replace the token of the session already running.
	EXPECT_EQ(Net()->Token, "offline");
	int32 Stories = 0;
	for (const FHttpRequestData& Sent : Recorder->GetRequests())
	{
		// The recorder also holds other posts, such as the launch event, so stories are picked out
		// by name.
		Stories += Parse(Sent.Content)->GetStringField("event") == "story_started" ? 1 : 0;
	}
	EXPECT_EQ(Stories, 1);
}

TEST_F(YorlNetTest, ReportsReachTheHooksInASessionAndRespawnRestoresThePlayer)
{
	StartGame("-offline");
	TArray<FString> Reports;
	Net()->OnLocalAttack.BindLambda(
	    [&](int64 Id, const FString& Kind, int32 Damage)
	    { Reports.Add(FString::Printf("%lld %s %d", static_cast<long long>(Id), *Kind, Damage)); });
	Net()->OnLocalCrime.BindLambda([&](const FString& Kind, int32 Stars)
	                               { Reports.Add(FString::Printf("%s %d", *Kind, Stars)); });
	Net()->SendAttack(12, "blast", 40);
	Net()->SendCrime("robbery", 2);
	EXPECT_EQ(Reports, (TArray<FString>{"12 blast 40", "robbery 2"}));

	Net()->Hp = 0;
	Net()->bDown = true;
	Net()->Wanted = 4;
	Net()->bSeen = true;
	Net()->SendRespawned();
	EXPECT_FALSE(Net()->bDown);
	EXPECT_EQ(Net()->Hp, 100);
	EXPECT_EQ(Net()->Wanted, 0);
	// A respawn resets health, the down flag and the wanted level, 4 to 0 here, but leaves bSeen
	// as it was.
	EXPECT_TRUE(Net()->bSeen);
}

TEST_F(YorlNetTest, SnapshotMovedIntoTheSlotLeavesTheStepEmpty)
{
	StartGame();
	FYorlSnapshot Step;
	Step.MapId = "zaziroradoz";
	Step.Npcs.Add(FYorlNpcSnap{1, "civilian", 1.f, 2.f, 100, "look"});
	Step.Cars.Add(FYorlCarSnap());
	// The move must hand over the contents and leave the source empty, so that a step can be
	// filled again without carrying over old entries.
	Net()->Snapshot = std::move(Step);
	++Net()->SnapshotSeq;
	EXPECT_TRUE(Step.MapId.IsEmpty());
	EXPECT_EQ(Step.Npcs.Num(), 0);
	EXPECT_EQ(Step.Cars.Num(), 0);
	EXPECT_EQ(Net()->Snapshot.Npcs.Num(), 1);
	EXPECT_EQ(Net()->SnapshotSeq, 1);
}

TEST_F(YorlNetTest, GuestIdentityIsKeptOrMadeAndItsPasswordNeverLeavesTheStore)
{
	struct FCase
	{
		const char* Name;
		const char* File;     // nullptr for none
		const char* Stored;   // the password already in the store, nullptr for none
		const char* KeptName; // nullptr when a new identity is expected
	};
	// An identity survives only if the file gives a name and a long enough password is found, in
	// the store or in the file itself. The 16-character password is accepted and the 7-character
	// one is not; in the failing cases both name and password are made anew. The names differ
	// between cases, so a password stored for one cannot help another.
	const FCase Cases[] = {
	    {"no file", nullptr, nullptr, nullptr},
	    {"garbage", "{name", nullptr, nullptr},
	    {"not an object", "[\"hd12345678\"]", nullptr, nullptr},
	    {"empty name", "{\"name\":\"\"}", "0123456789abcdef", nullptr},
	    {"stored password", "{\"name\":\"hdcafe0001\"}", "0123456789abcdef", "hdcafe0001"},
	    {"no stored password", "{\"name\":\"hdcafe0002\"}", nullptr, nullptr},
	    {"short stored password", "{\"name\":\"hdcafe0003\"}", "0123456", nullptr},
	    {"legacy password", "{\"name\":\"hdcafe0004\",\"password\":\"0123456789abcdef\"}", nullptr, "hdcafe0004"},
	    {"short legacy password", "{\"name\":\"hdcafe0005\",\"password\":\"0123456\"}", nullptr, nullptr},
	};
	TArray<FString> Lines;
	// The sink writes to a local array, so the previous one has to be restored before the test
	// ends.
	FLog::FSink Previous =
	    FLog::SetSink([&](const FLogCategory&, ELogVerbosity, const FString& Text) { Lines.Add(Text); });
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		std::filesystem::remove(SavedPath("yorl-guest.json"));
		if (Case.File)
		{
			WriteFile(SavedPath("yorl-guest.json"), Case.File);
		}
		const TSharedPtr<FJsonObject> Before = Case.File ? Parse(Case.File) : nullptr;
		const FString FileName = Before ? Before->GetStringField("name") : FString();
		// Credentials are filed under the name, so the "empty name" case stores nothing despite
		// listing a password.
		if (Case.Stored && !FileName.IsEmpty())
		{
			FPlatformCredentials::Store(GuestService, FileName, Case.Stored);
		}
		StartGame();
		const FString Name = Net()->GuestName;
		// The file ends up holding the name alone, even where it began with a legacy password.
		EXPECT_EQ(ReadFile(SavedPath("yorl-guest.json")), "{\"name\":\"" + Name.ToStdString() + "\"}");
		FString Password;
		ASSERT_TRUE(FPlatformCredentials::Load(GuestService, Name, Password));
		if (Case.KeptName)
		{
			EXPECT_EQ(Name, Case.KeptName);
			EXPECT_EQ(Password, "0123456789abcdef");
		}
		else
		{
			// Two letters of prefix and eight hex digits make ten characters.
			ASSERT_EQ(Name.Len(), 10);
			EXPECT_TRUE(Name.StartsWith("hd"));
			EXPECT_TRUE(IsLowerHex(Name.RightChop(2)));
			EXPECT_EQ(Password.Len(), 32);
			EXPECT_TRUE(IsLowerHex(Password));
			// The password must not repeat the digits of the name, which is written in plain text.
			EXPECT_FALSE(Password.Contains(Name.RightChop(2)));
		}
		for (const FString& Line : Lines)
		{
			EXPECT_FALSE(Line.Contains(Password)) << *Line;
		}
		StopGame();
	}
	FLog::SetSink(Previous);
}

TEST_F(YorlNetTest, LegacyPasswordIsNeverLeftReadableByOthers)
{
	const std::string Legacy = "{\"name\":\"hdcafe0006\",\"password\":\"0123456789abcdef\"}";
	for (const bool bStoreRefuses : {false, true})
	{
		SCOPED_TRACE(bStoreRefuses ? "the store refuses" : "the store takes it");
		const std::string GuestFile = SavedPath("yorl-guest.json");
		WriteFile(GuestFile, Legacy);
		std::filesystem::permissions(GuestFile, std::filesystem::perms(0644));
		// Refusal covers just the start below and is lifted straight after it, so it cannot spill
		// into the next round.
		FPlatformCredentials::RefuseStoresForTesting(bStoreRefuses);
		const FLogCapture Log;

		StartGame();
		FPlatformCredentials::RefuseStoresForTesting(false);

		EXPECT_EQ(Net()->GuestName, "hdcafe0006");
		EXPECT_EQ(std::filesystem::status(GuestFile).permissions(), std::filesystem::perms(0600));
		// If the store refuses, the file is the only place left for the password and must keep it,
		// or the identity would be lost. The file's mode is tightened from 0644 to 0600 either
		// way.
		EXPECT_EQ(ReadFile(GuestFile), bStoreRefuses ? Legacy : "{\"name\":\"hdcafe0006\"}");
		EXPECT_FALSE(Log.AnyLineContains("0123456789abcdef"));
		StopGame();
	}
}
