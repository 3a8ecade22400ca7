// Reads and writes a game-sized JSON document (about 1 MB, shaped like a city file with a save beside it) through
// FJsonSerializer and FJsonObject, and the same document through nlohmann-json alone, then prints how many times
// slower the engine layer is.

#include "JsonSerializer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace
{
// The braced list is evaluated left to right, so the draws from Random come in a fixed order.
// Adding, removing or moving a field that draws changes every value after it, and with it the
// document being timed.
nlohmann::json MakeBuilding(std::mt19937& Random, int Index)
{
	static const char* const Types[] = {"shop", "bank", "garage", "tower", "diner", "depot"};
	const std::string Id = "building_" + std::to_string(Index);
	// 0 to 5, matching the six entries of Types. Only 0, the shop, gets the buy service.
	const int Type = static_cast<int>(Random() % 6);
	return {
	    {"id", Id},
	    {"type", Types[Type]},
	    {"name", std::string("The ") + Types[Type] + " on " + std::to_string(Random() % 90) + "th"},
	    {"title", "Owner of " + Id},
	    {"address", std::to_string(Random() % 900) + " Harbour Street"},
	    {"service", Type == 0 ? "buy" : "rest"},
	    {"serviceLabel", Type == 0 ? "Buy goods" : "Rest a while"},
	    {"x", static_cast<int>(Random() % 128)},
	    {"y", static_cast<int>(Random() % 128)},
	    {"w", static_cast<int>(Random() % 6) + 1},
	    {"h", static_cast<int>(Random() % 6) + 1},
	    {"basePrice", static_cast<int>(Random() % 500) * 1000},
	    {"servicePrice", static_cast<int>(Random() % 400) * 2.5},
	    {"income", static_cast<int>(Random() % 900) * 0.25},
	    {"airport", Random() % 20 == 0},
	};
}

// Tiles are stored as Base64 text of one byte per tile.
std::string MakeTiles(std::mt19937& Random, int Count)
{
	static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string Tiles;
	// Count bytes rounded up to whole groups of three, four characters a group: 16384 tiles give
	// 16386 / 3 * 4 = 21848 characters. The division has to come first.
	for (int Index = 0; Index < (Count + 2) / 3 * 4; ++Index)
	{
		Tiles += Alphabet[Random() % 64];
	}
	return Tiles;
}

// The tiles come to 18 * 21848 = 393264 characters over the document, one long string per city,
// while the 120 buildings bring many small objects and short strings. The accented letter in the
// name puts non-ASCII text in the mix.
nlohmann::json MakeCity(std::mt19937& Random, int Index)
{
	nlohmann::json Buildings = nlohmann::json::array();
	for (int Building = 0; Building < 120; ++Building)
	{
		Buildings.push_back(MakeBuilding(Random, Building));
	}
	return {
	    {"name", "Vellicor Heights \u00e9st " + std::to_string(Index)},
	    {"spawn", {{"x", 64.5}, {"y", -12.25}}},
	    {"W", 128},
	    {"H", 128},
	    {"tiles", MakeTiles(Random, 128 * 128)},
	    {"buildings", Buildings},
	};
}

nlohmann::json MakeSave(std::mt19937& Random)
{
	nlohmann::json Items = nlohmann::json::object();
	for (int Item = 0; Item < 200; ++Item)
	{
		Items["item_" + std::to_string(Item)] = static_cast<int>(Random() % 99);
	}
	// In these lists, braces holding only pairs that start with a string become an object, and
	// others an array. So ammo is an object, inventory an array of strings, and stunts, with its
	// extra braces, an array of one object. The empty dolls needs array(), since empty braces
	// would not give one.
	return {
	    {"cash", 2500},
	    {"inventory", {"fists", "pistol", "bat"}},
	    {"ammo", {{"pistol", 48}, {"smg", 120}}},
	    {"items", Items},
	    {"globalOwned", {"garage_1", "diner_4"}},
	    {"dolls", nlohmann::json::array()},
	    {"stunts", {{{"id", "jump_1"}, {"best", 41.75}}}},
	};
}

// Built on the first call and shared from then on, so both libraries work on the same bytes.
const std::string& Document()
{
	static const std::string Text = []
	{
		// The fixed seed and the plain remainders, in place of the library's distributions, give
		// the same numbers on every run and standard library.
		std::mt19937 Random(20240611);
		nlohmann::json Cities = nlohmann::json::object();
		for (int City = 0; City < 18; ++City)
		{
			Cities["city_" + std::to_string(City)] = MakeCity(Random, City);
		}
		return nlohmann::json{{"version", 3}, {"cities", Cities}, {"save", MakeSave(Random)}}.dump();
	}();
	return Text;
}

TSharedPtr<FJsonObject> ParseOurs(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	// The result is checked so that a failed read can't pass for a fast one.
	const bool bRead = FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
	check(bRead);
	return Object;
}

FString WriteOurs(const TSharedPtr<FJsonObject>& Object)
{
	FString Out;
	FJsonSerializer::Serialize(Object, TJsonWriterFactory<>::Create(&Out));
	return Out;
}

// Call after the timing loop, when the iteration count is final. A parse and write pass counts the
// document once, not twice.
void SetDocumentBytes(benchmark::State& State)
{
	State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Document().size()));
}

void BM_Parse_FJsonObject(benchmark::State& State)
{
	// Converted before the loop, so that only the parsing is timed. The parsed tree dies within
	// each iteration, so freeing it counts too, as it does for nlohmann-json.
	const FString Text(Document());
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(ParseOurs(Text));
	}
	SetDocumentBytes(State);
}

void BM_Parse_Nlohmann(benchmark::State& State)
{
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(nlohmann::json::parse(Document()));
	}
	SetDocumentBytes(State);
}

void BM_Write_FJsonObject(benchmark::State& State)
{
	const TSharedPtr<FJsonObject> Object = ParseOurs(FString(Document()));
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(WriteOurs(Object));
	}
	SetDocumentBytes(State);
}

void BM_Write_Nlohmann(benchmark::State& State)
{
	const nlohmann::json Object = nlohmann::json::parse(Document());
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(Object.dump());
	}
	SetDocumentBytes(State);
}

void BM_ParseAndWrite_FJsonObject(benchmark::State& State)
{
	const FString Text(Document());
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(WriteOurs(ParseOurs(Text)));
	}
	SetDocumentBytes(State);
}

void BM_ParseAndWrite_Nlohmann(benchmark::State& State)
{
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(nlohmann::json::parse(Document()).dump());
	}
	SetDocumentBytes(State);
}

// FRatioReporter finds these by function name, and its report prints "ms", so the names and the
// unit must stay in step with it.
BENCHMARK(BM_Parse_FJsonObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_FJsonObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndWrite_FJsonObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndWrite_Nlohmann)->Unit(benchmark::kMillisecond);

// The console report, followed by one line per pair of benchmarks giving the engine layer's time over
// nlohmann-json's.
class FRatioReporter : public benchmark::ConsoleReporter
{
public:
	void ReportRuns(const std::vector<Run>& Runs) override
	{
		ConsoleReporter::ReportRuns(Runs);
		for (const Run& Result : Runs)
		{
			// With repetitions, the mean (reported after the single runs) is the figure kept.
			const bool bSingle = Result.run_type == Run::RT_Iteration;
			// Later figures overwrite earlier ones: repetitions of 4, 5 and 9 ms leave 9, then the
			// mean replaces it with 6. The median and deviation are passed over.
			if (!Result.error_occurred && (bSingle || Result.aggregate_name == "mean"))
			{
				RealTimes[Result.run_name.function_name] = Result.GetAdjustedRealTime();
			}
		}
	}

	void Finalize() override
	{
		ConsoleReporter::Finalize();
		std::printf("Document: %zu bytes\n", Document().size());
		for (const char* Task : {"Parse", "Write", "ParseAndWrite"})
		{
			const auto Ours = RealTimes.find(std::string("BM_") + Task + "_FJsonObject");
			const auto Theirs = RealTimes.find(std::string("BM_") + Task + "_Nlohmann");
			// A filter on the command line can leave out half of a pair, which then gets no line.
			// 30 ms against 10 ms prints a ratio of 3.00.
			if (Ours != RealTimes.end() && Theirs != RealTimes.end())
			{
				std::printf("%s: FJsonObject %.2f ms, nlohmann-json %.2f ms, ratio %.2f\n", Task, Ours->second,
				            Theirs->second, Ours->second / Theirs->second);
			}
		}
	}

private:
	// Time per iteration by function name, in the benchmark's own unit.
	std::map<std::string, double> RealTimes;
};
} // namespace

// Written out in place of BENCHMARK_MAIN so that the run can be given the reporter.
int main(int ArgCount, char** Args)
{
	benchmark::Initialize(&ArgCount, Args);
	FRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();
	return 0;
}
