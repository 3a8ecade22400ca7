/*
 * Gives engine tests a running engine on a throwaway project folder. SetUp points the paths at a
 * new temporary folder, clears the configuration and starts an engine with a game instance;
 * TearDown undoes this and deletes the folder. Derived fixtures call SetUp before they use Engine,
 * and can add files to the project with Write. The list behind Events is shared by the whole
 * process, which is why SetUp empties it.
 */
#pragma once

#include "ConfigCacheIni.h"
#include "Engine.h"
#include "GameInstance.h"
#include "Paths.h"
#include "UObjectGlobals.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// What the test's actors did, in order.
inline TArray<FString>& Events()
{
	static TArray<FString> Recorded;
	return Recorded;
}

inline std::string Joined(const TArray<FString>& Lines)
{
	std::string Text;
	for (const FString& Line : Lines)
	{
		Text += Line.ToStdString() + "\n";
	}
	return Text;
}

// A project folder of its own for each test (configuration and level files), with a game instance and an
// engine; all of it is removed afterwards.
class TestProject : public testing::Test
{
protected:
	void SetUp() override
	{
		Events().Reset();
		// The process id keeps test runs at the same time apart, and the test's name keeps tests
		// within one run apart.
		Root = std::filesystem::temp_directory_path() / ("yorl-game-framework-" + std::to_string(::getpid()) + "-" +
		                                                 testing::UnitTest::GetInstance()->current_test_info()->name());
		std::filesystem::create_directories(Root / "Content");
		FPaths::SetProjectDir(FString(Root.string()));
		GConfig->Reset();
		GameInstance = NewObject<UGameInstance>();
		GameInstance->Init();
		Engine = NewObject<UEngine>();
		Engine->Start(GameInstance);
	}
	void TearDown() override
	{
		// The engine stops before the game instance it was started with. Both must be marked as
		// garbage before the collection, and the folder goes last, when nothing started here is
		// running any more.
		Engine->Shutdown();
		Engine->MarkAsGarbage();
		GameInstance->Shutdown();
		GameInstance->MarkAsGarbage();
		CollectGarbage();
		FPaths::SetProjectDir("");
		GConfig->Reset();
		std::filesystem::remove_all(Root);
	}

	void Write(const std::string& Relative, const std::string& Text) const
	{
		const std::filesystem::path File = Root / Relative;
		std::filesystem::create_directories(File.parent_path());
		// The temporary stream closes at the end of this statement, so the file is complete when
		// Write returns. An existing file is replaced, not appended to.
		std::ofstream(File) << Text;
	}
	void WriteGameMode(const std::string& ClassPath) const
	{
		Write("Config/DefaultGame.ini", "[/Script/EngineSettings.GameMapsSettings]\nGameDefaultMap=/Game/Maps/Start\n"
		                                "GlobalDefaultGameMode=" +
		                                    ClassPath + "\n");
	}

	std::filesystem::path Root;
	UGameInstance* GameInstance = nullptr;
	UEngine* Engine = nullptr;
};
