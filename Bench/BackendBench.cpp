// The offline backend's cost per request: a profile read, and a building purchase with the save write it makes.

#include "Backend/YorlLocal.h"
#include "CommandLine.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "JsonObject.h"
#include "Paths.h"
#include "PlatformCredentials.h"
#include "UObjectGlobals.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// A game instance in a project folder of its own, with one city of buildings for sale and a save that holds a
// played-through amount of progress.
class FBackend
{
public:
	FBackend()
	{
		std::string Pattern = (std::filesystem::temp_directory_path() / "yorl-bench-XXXXXX").string();
		ProjectDir = mkdtemp(Pattern.data());
		FPaths::SetProjectDir(FString(ProjectDir));
		FCommandLine::Set("");
		FPlatformCredentials::UseMemoryStoreOnly(true);
		GameInstance = NewObject<UGameInstance>();
		GameInstance->Init();
		Local = GameInstance->GetSubsystem<UYorlLocal>();

		FYorlCity City;
		City.Id = "zaziroradoz";
		for (int32 Id = 1; Id <= 200; ++Id)
		{
			FYorlBuilding Building;
			Building.Id = Id;
			Building.Type = "shop";
			Building.BasePrice = 100;
			Building.Income = 4.5;
			City.Buildings.Add(Building);
		}
		GameInstance->GetSubsystem<UYorlGame>()->Cities.Add(City.Id, City);
		Local->SaveData->SetNumberField("cash", 1e12);
		for (int32 Id = 1; Id < 100; ++Id)
		{
			Ask("/tx/property/buy", Id);
			Ask("/tx/doll/claim", Id);
		}
	}

	~FBackend()
	{
		GameInstance->Shutdown();
		GameInstance->MarkAsGarbage();
		CollectGarbage();
		FPaths::SetProjectDir("");
		std::filesystem::remove_all(ProjectDir);
	}

	bool Ask(const FString& Path, int32 Id)
	{
		TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
		Body->SetStringField("mapId", "zaziroradoz");
		Body->SetNumberField("buildingId", Id);
		Body->SetStringField("id", FString::Printf("spot%d", Id));
		bool bOk = false;
		Local->Handle("POST", Path, Body, [&bOk](bool bSuccess, int32, TSharedPtr<FJsonObject>) { bOk = bSuccess; });
		return bOk;
	}

	std::string ProjectDir;
	UGameInstance* GameInstance = nullptr;
	UYorlLocal* Local = nullptr;
};

void BM_Profile(benchmark::State& State)
{
	FBackend Backend;
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(Backend.Ask("/profile", 0));
	}
}
BENCHMARK(BM_Profile);

// Buys and sells one building in turn; each request writes the whole save.
void BM_BuyWithSaveWrite(benchmark::State& State)
{
	FBackend Backend;
	bool bOwned = false;
	for (auto _ : State)
	{
		if (!Backend.Ask(bOwned ? "/tx/property/sell" : "/tx/property/buy", 150))
		{
			State.SkipWithError("the request was refused");
			break;
		}
		bOwned = !bOwned;
	}
}
BENCHMARK(BM_BuyWithSaveWrite)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
