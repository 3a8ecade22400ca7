/*
 * Gives backend tests a game they can start, stop and start again, a way to put requests to it,
 * and access to the files it leaves on disk. SetUp brings process-wide state such as the config
 * cache, the clock and the random seed to known values, and TearDown ends the game and clears up
 * after it. A test plants its files first, then calls StartGame, and only then uses Ask or the
 * subsystem accessors, which need a running game.
 */
#pragma once

#include "../../Engine/Core/TemporaryProject.h"
#include "Backend/YorlLocal.h"
#include "Backend/YorlNet.h"
#include "Backend/YorlStats.h"
#include "CommandLine.h"
#include "ConfigCacheIni.h"
#include "FileHelper.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "HttpModule.h"
#include "JsonSerializer.h"
#include "Paths.h"
#include "PlatformCredentials.h"
#include "PlatformTime.h"
#include "Ticker.h"
#include "UObjectGlobals.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>

// A game instance in a project folder of its own under /tmp, with the virtual clock, the in-memory credential
// store, no analytics settings and a quiet network. Each test starts its game with the command line it needs.
class FBackendTest : public testing::Test
{
protected:
	struct FAnswer
	{
		// The start values stand for "no reply yet": a status or cash of -1 in a failed check
		// means the callback did not run or brought no object.
		int32 Calls = 0;
		bool bOk = false;
		int32 Status = -1;
		TSharedPtr<FJsonObject> Reply;

		FString Error() const { return Reply ? Reply->GetStringField("error") : FString(); }
		double Cash() const { return Reply ? Reply->GetNumberField("cash") : -1.0; }
	};

	void SetUp() override
	{
		Project.emplace();
		ProjectDir = Project->Path();
		GConfig->Reset();
		FPlatformTime::UseVirtualClock(1000.0);
		FPlatformCredentials::UseMemoryStoreOnly(true);
		YorlStats::ResetForTesting();
		srand(7);
	}

	void TearDown() override
	{
		// The game goes first, while its project folder, clock and transport are still in place.
		StopGame();
		YorlStats::ResetForTesting();
		FHttpModule::Get().SetTransport(nullptr);
		FCommandLine::Set("");
		FPlatformTime::UseRealClock();
		Project.reset();
		GConfig->Reset();
	}

	void StartGame(const FString& CommandLine = "")
	{
		// A second call works as a restart on the same project folder, so a test can check what
		// survives on disk. The command line is set before Init so that it is there when the game
		// starts up.
		StopGame();
		FCommandLine::Set(CommandLine);
		GameInstance = NewObject<UGameInstance>();
		GameInstance->Init();
	}

	void StopGame()
	{
		if (GameInstance)
		{
			GameInstance->Shutdown();
			GameInstance->MarkAsGarbage();
			GameInstance = nullptr;
			CollectGarbage();
		}
	}

	UYorlLocal* Local() const { return GameInstance->GetSubsystem<UYorlLocal>(); }
	UYorlNet* Net() const { return GameInstance->GetSubsystem<UYorlNet>(); }
	UYorlGame* Game() const { return GameInstance->GetSubsystem<UYorlGame>(); }

	static void Tick(float DeltaTime = 0.f) { FTSTicker::GetCoreTicker().Tick(DeltaTime); }

	std::string SavedPath(const std::string& Name) const { return ProjectDir + "/Saved/" + Name; }

	void WriteFile(const std::string& Path, const std::string& Bytes) const
	{
		// Creates the parent folders, so a save can be planted before any game has run.
		std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
		std::ofstream(Path, std::ios::binary) << Bytes;
	}

	static std::string ReadFile(const std::string& Path)
	{
		// A missing file reads as an empty string, the same as an empty file.
		std::ifstream File(Path, std::ios::binary);
		std::stringstream Bytes;
		Bytes << File.rdbuf();
		return Bytes.str();
	}

	void WriteSettings(const std::string& Endpoint, const std::string& Key) const
	{
		WriteFile(ProjectDir + "/Config/DefaultGame.ini",
		          "[/Script/VellicorHD.YorlStats]\nCaptureEndpoint=" + Endpoint + "\nProjectKey=" + Key + "\n");
		GConfig->Reset();
	}

	static TSharedPtr<FJsonObject> Parse(const FString& Text)
	{
		TSharedPtr<FJsonObject> Object;
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
		return Object;
	}

	static FString Write(const TSharedPtr<FJsonObject>& Object)
	{
		FString Text;
		FJsonSerializer::Serialize(Object, TJsonWriterFactory<>::Create(&Text));
		return Text;
	}

	// Hands one request straight to the offline handler.
	FAnswer Ask(const FString& Path, const FString& Body = "{}") const
	{
		// The callback writes into this local through a reference, so the handler has to reply
		// before Handle returns. Calls counts the replies, which lets a test catch none or two.
		FAnswer Answer;
		TSharedPtr<FJsonObject> Parsed = Parse(Body);
		EXPECT_TRUE(Parsed.IsValid()) << *Body;
		Local()->Handle("POST", Path, Parsed ? Parsed.ToSharedRef() : MakeShared<FJsonObject>(),
		                [&Answer](bool bOk, int32 Status, TSharedPtr<FJsonObject> Reply)
		                {
			                ++Answer.Calls;
			                Answer.bOk = bOk;
			                Answer.Status = Status;
			                Answer.Reply = Reply;
		                });
		return Answer;
	}

	std::optional<FTemporaryProject> Project;
	std::string ProjectDir;
	UGameInstance* GameInstance = nullptr;
};
