/*
 * Checks what the analytics code posts, when it posts and when it must stay silent. Most tests
 * replace the HTTP transport with a recorder and read the JSON bodies back from it, while
 * heartbeats are driven by a virtual clock; the last two send to a loopback server instead. The
 * analytics state outlives a game, so a test that starts several games calls ResetForTesting in
 * between. Settings and transport have to be in place before StartGame, because the launch event
 * is posted during it.
 */
#include "../../Engine/Http/LoopbackHttpServer.h"
#include "RecordingHttpTransport.h"
#include "YorlBackendFixture.h"

#include <algorithm>

namespace
{
// Pairs are added in the order given, and the body test expects them to come out in that order.
TMap<FString, FString> Properties(std::initializer_list<std::pair<const char*, const char*>> Entries)
{
	TMap<FString, FString> Map;
	for (const auto& [Key, Value] : Entries)
	{
		Map.Add(Key, Value);
	}
	return Map;
}
} // namespace

class YorlStatsTest : public FBackendTest
{
protected:
	// These settings are the default; a test that needs another endpoint or key overwrites them
	// before it starts the game.
	void SetUp() override
	{
		FBackendTest::SetUp();
		WriteSettings("https://capture.invalid/capture/", "pk_test");
		UseRecorder();
	}

	// A new recorder starts empty, so counts and indexes taken afterwards refer to the current
	// game alone.
	void UseRecorder()
	{
		Recorder = MakeShared<FRecordingHttpTransport>();
		FHttpModule::Get().SetTransport(Recorder);
	}

	TArray<FString> PostedEvents() const
	{
		TArray<FString> Events;
		for (const FHttpRequestData& Request : Recorder->GetRequests())
		{
			Events.Add(Parse(Request.Content)->GetStringField("event"));
		}
		return Events;
	}

	// Needs at least one recorded request, since it reads the last one.
	TSharedPtr<FJsonObject> LastProperties() const
	{
		return Parse(Recorder->GetRequests().Last().Content)->GetObjectField("properties");
	}

	// Names come in the object's own iteration order, which the callers compare exactly.
	static TArray<FString> Keys(const FJsonObject& Object)
	{
		TArray<FString> Names;
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Field : Object.Values)
		{
			Names.Add(Field.Key);
		}
		return Names;
	}

	// Runs the core ticker second by second on the virtual clock.
	static void PlaySeconds(int32 Seconds)
	{
		for (int32 Second = 0; Second < Seconds; ++Second)
		{
			// The clock moves before the tick, so the ticker sees the second that has just passed.
			// Steps of one second let a test stop right before a deadline.
			FPlatformTime::AdvanceVirtualClock(1.0);
			Tick(1.f);
		}
	}

	TSharedPtr<FRecordingHttpTransport> Recorder;
};

TEST_F(YorlStatsTest, SwitchedOffOrUnconfiguredAnalyticsPostNothingAndTouchNoInstallFile)
{
	struct FCase
	{
		const char* CommandLine;
		const char* Endpoint;
		const char* Key;
	};
	const FCase Cases[] = {
	    {"-offline -nostats", "https://capture.invalid/capture/", "pk_test"},
	    {"-offline -selftest", "https://capture.invalid/capture/", "pk_test"},
	    {"-offline -level=TRAILER=intro", "https://capture.invalid/capture/", "pk_test"},
	    {"-offline", "", "pk_test"},
	    {"-offline", "https://capture.invalid/capture/", ""},
	    {"-offline", "http://capture.invalid/capture/", "pk_test"},
	    {"-offline", "http://localhost:@any.host/capture/", "pk_test"},
	    {"-offline", "http://127.0.0.1@any.host/capture/", "pk_test"},
	    {"-offline", "http://[::1]:x@any.host/capture/", "pk_test"},
	    {"-offline", "http://localhost.any.host/capture/", "pk_test"},
	    {"-offline", "localhost:8080/capture/", "pk_test"},
	    {"-offline", "ftp://localhost/capture/", "pk_test"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.CommandLine + std::string(" ") + Case.Endpoint + " " + Case.Key);
		YorlStats::ResetForTesting();
		WriteSettings(Case.Endpoint, Case.Key);
		UseRecorder();
		StartGame(Case.CommandLine);
		YorlStats::Event("mission_started", Properties({{"kind", "hit"}}));
		// One second past the first heartbeat at 300, so a timer left running would be caught too.
		PlaySeconds(301);
		EXPECT_EQ(Recorder->GetRequests().Num(), 0);
		// An install id must not be created for a player whose events are not sent.
		EXPECT_FALSE(std::filesystem::exists(SavedPath("yorl-install.txt")));
		StopGame();
	}
}

TEST_F(YorlStatsTest, SecureOrLoopbackEndpointsArePostedTo)
{
	for (const char* Endpoint : {"HTTPS://Capture.invalid/capture/", "https://user@capture.invalid/capture/",
	                             "http://LOCALHOST:9/capture/", "http://127.0.0.1/capture/", "http://[::1]:9/capture/"})
	{
		SCOPED_TRACE(Endpoint);
		YorlStats::ResetForTesting();
		WriteSettings(Endpoint, "pk_test");
		UseRecorder();
		StartGame();
		// Without -offline no story starts here, which leaves the launch as the single post.
		ASSERT_EQ(Recorder->GetRequests().Num(), 1);
		// Upper and lower case do not matter for accepting the scheme and host, but the address is
		// used exactly as written.
		EXPECT_EQ(Recorder->GetRequests()[0].URL, Endpoint);
		StopGame();
	}
}

TEST_F(YorlStatsTest, BodyCarriesItsKeysInOrderAndOwnPropertiesAsStrings)
{
	StartGame();
	YorlStats::Event("mission_completed", Properties({{"kind", "hit"}, {"version", "2.0"}, {"title", "THE SNITCH"}}));
	ASSERT_EQ(Recorder->GetRequests().Num(), 2);
	// Index 0 is the launch event posted by StartGame.
	const FHttpRequestData& Sent = Recorder->GetRequests()[1];
	EXPECT_EQ(Sent.Verb, "POST");
	EXPECT_EQ(Sent.URL, "https://capture.invalid/capture/");
	const TSharedPtr<FJsonObject> Body = Parse(Sent.Content);
	EXPECT_EQ(Keys(*Body), (TArray<FString>{"api_key", "event", "distinct_id", "properties"}));
	EXPECT_EQ(Body->GetStringField("api_key"), "pk_test");
	const TSharedPtr<FJsonObject> Properties = Body->GetObjectField("properties");
	// The event's own "version" replaces the standard value and keeps its place in fourth
	// position; "kind" and "title" are new and go to the end.
	EXPECT_EQ(Keys(*Properties), (TArray<FString>{"site", "brand", "os", "version", "game_session",
	                                              "$process_person_profile", "kind", "title"}));
	EXPECT_EQ(Properties->GetStringField("version"), "2.0");
	EXPECT_TRUE(Properties->HasTypedField<EJson::Boolean>("$process_person_profile"));
	// A GUID with hyphens: 32 digits and 4 separators.
	EXPECT_EQ(Properties->GetStringField("game_session").Len(), 36);
	EXPECT_EQ(Properties->GetStringField("game_session"), LastProperties()->GetStringField("game_session"));
}

TEST_F(YorlStatsTest, FirstHeartbeatAtThreeHundredSecondsSaysFive)
{
	StartGame();
	// The game has already started the analytics, so this repeated call must not add a launch or
	// shift the heartbeat.
	YorlStats::Start();
	PlaySeconds(299);
	EXPECT_EQ(PostedEvents(), TArray<FString>{"game_launched"});
	PlaySeconds(1);
	ASSERT_EQ(PostedEvents(), (TArray<FString>{"game_launched", "game_heartbeat"}));
	// 300 seconds divided by 60 gives 5, sent as a string like the other event properties.
	EXPECT_EQ(LastProperties()->GetStringField("minutes_played"), "5");
	PlaySeconds(300);
	EXPECT_EQ(LastProperties()->GetStringField("minutes_played"), "10");
	EXPECT_EQ(PostedEvents().Num(), 3);
}

TEST_F(YorlStatsTest, InstallIdIsKeptAcrossRunsAndTheGameSessionIsNot)
{
	struct FCase
	{
		const char* FileContent; // nullptr for no file
		bool bKept;
	};
	// Seven characters are too short, so that id is replaced by a new one of 36. The last entry is
	// trimmed to "abcdefgh-install", which is 16 characters, and kept.
	const FCase Cases[] = {{nullptr, false}, {"1234567", false}, {"  abcdefgh-install\n", true}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.FileContent ? Case.FileContent : "no file");
		std::filesystem::remove(SavedPath("yorl-install.txt"));
		if (Case.FileContent)
		{
			WriteFile(SavedPath("yorl-install.txt"), Case.FileContent);
		}
		// The second game of the previous round is still running here, and in the first round
		// there is none to stop.
		StopGame();
		YorlStats::ResetForTesting();
		UseRecorder();
		StartGame();
		const TSharedPtr<FJsonObject> First = Parse(Recorder->GetRequests()[0].Content);
		const FString InstallId = First->GetStringField("distinct_id");
		EXPECT_EQ(InstallId.Len(), Case.bKept ? 16 : 36);
		// A kept file is left untouched, including its spaces and newline; a new one holds the
		// bare id.
		EXPECT_EQ(ReadFile(SavedPath("yorl-install.txt")), Case.bKept ? Case.FileContent : InstallId.ToStdString());

		StopGame();
		// Forgetting the state in memory imitates a new process, so the id can only come back from
		// the file.
		YorlStats::ResetForTesting();
		UseRecorder();
		StartGame();
		const TSharedPtr<FJsonObject> Next = Parse(Recorder->GetRequests()[0].Content);
		EXPECT_EQ(Next->GetStringField("distinct_id"), InstallId);
		EXPECT_NE(Next->GetObjectField("properties")->GetStringField("game_session"),
		          First->GetObjectField("properties")->GetStringField("game_session"));
	}
}

TEST_F(YorlStatsTest, StartTwicePostsOneLaunchAndKeepsOneHeartbeat)
{
	StartGame();
	YorlStats::Start();
	YorlStats::Start();
	// A second ticker left by the repeated starts would show up as a second heartbeat at this
	// point.
	PlaySeconds(300);
	EXPECT_EQ(PostedEvents(), (TArray<FString>{"game_launched", "game_heartbeat"}));
}

TEST_F(YorlStatsTest, PostsReachARealServerWithTheirBodies)
{
	FLoopbackHttpServer Server;
	WriteSettings(Server.Url("/capture/"), "pk_loop");
	// Removes the recorder installed by SetUp, so that the posts go out over a real connection.
	FHttpModule::Get().SetTransport(nullptr);
	StartGame("-offline");
	// Delivery happens in the background, so the test waits for both posts, launch and story,
	// before it stops the game.
	ASSERT_TRUE(Server.WaitForRequests(2));
	StopGame();

	std::vector<FLoopbackHttpServer::FReceived> Received = Server.GetReceived();
	ASSERT_EQ(Received.size(), 2u);
	TArray<FString> Events;
	for (const FLoopbackHttpServer::FReceived& Request : Received)
	{
		EXPECT_EQ(Request.Method, "POST");
		EXPECT_EQ(Request.Path, "/capture/");
		EXPECT_EQ(Request.Headers.at("content-type"), "application/json");
		const TSharedPtr<FJsonObject> Body = Parse(FString(Request.Body));
		ASSERT_TRUE(Body.IsValid());
		EXPECT_EQ(Keys(*Body), (TArray<FString>{"api_key", "event", "distinct_id", "properties"}));
		// Neither event brings properties of its own, so just the standard set is present.
		EXPECT_EQ(Keys(*Body->GetObjectField("properties")),
		          (TArray<FString>{"site", "brand", "os", "version", "game_session", "$process_person_profile"}));
		EXPECT_EQ(Body->GetStringField("distinct_id").ToStdString(), ReadFile(SavedPath("yorl-install.txt")));
		Events.Add(Body->GetStringField("event"));
	}
	// The two posts may arrive in either order, so the names are sorted before they are compared.
	std::sort(Events.begin(), Events.end());
	EXPECT_EQ(Events, (TArray<FString>{"game_launched", "story_started"}));
}

TEST_F(YorlStatsTest, GameRunPostsItsLaunchAndStoryAndWritesTheSaveAndGuestFile)
{
	// The game is located relative to the running test binary through /proc, which ties this test
	// to Linux.
	const std::filesystem::path Game =
	    std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../Source/VellicorHD/VellicorHD";
	if (!std::filesystem::exists(Game))
	{
		GTEST_SKIP() << "the game is not built";
	}
	FLoopbackHttpServer Server;
	WriteSettings(Server.Url("/capture/"), "pk_loop");
	// The game runs as a separate process on the test's project directory, where it finds the
	// settings written above. A hang is ended after 60 seconds, and timeout then returns a
	// non-zero status that fails the assertion below.
	const std::string Command =
	    "timeout 60 " + Game.string() + " -project=" + ProjectDir + " -offline -maxframes=5 2>/dev/null";
	ASSERT_EQ(std::system(Command.c_str()), 0);

	ASSERT_TRUE(Server.WaitForRequests(2));
	TArray<FString> Events;
	for (const FLoopbackHttpServer::FReceived& Request : Server.GetReceived())
	{
		Events.Add(Parse(FString(Request.Body))->GetStringField("event"));
	}
	std::sort(Events.begin(), Events.end());
	EXPECT_EQ(Events, (TArray<FString>{"game_launched", "story_started"}));
	// The whole text is compared, so a new field, another order or a changed starting value in the
	// save has to be reflected here.
	EXPECT_EQ(ReadFile(SavedPath("yorl-story-save.json")),
	          "{\"cash\":2500,\"inventory\":[\"fists\"],\"ammo\":{},\"items\":{},\"globalOwned\":[],\"dolls\":[],"
	          "\"stunts\":[]}");
	const TSharedPtr<FJsonObject> Guest = Parse(FString(ReadFile(SavedPath("yorl-guest.json"))));
	ASSERT_TRUE(Guest.IsValid());
	EXPECT_EQ(Guest->GetStringField("name").Len(), 10);
	EXPECT_FALSE(Guest->HasField("password"));
}
