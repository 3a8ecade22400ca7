// The three road passes (Straighten, LayBlocks, FindJunctions) on synthetic lot-city grids of 64 x 64, 128 x 128
// and 256 x 256 tiles. The passes are meant to be linear in the number of cells: the reported complexity and the
// per-size times should grow about fourfold from one size to the next.

#include "City/YorlCity.h"
#include "City/YorlRoads.h"

#include <benchmark/benchmark.h>

namespace
{
// A town grid: roads two tiles wide every 16 tiles, wobbly edges, a pond and a diagonal avenue in every 64 x 64
// quarter, and one building per 32 x 32 block.
FYorlCity MakeTown(int32 Size)
{
	FYorlCity City;
	City.Id = "zaziroradoz";
	City.W = Size;
	City.H = Size;
	City.Tiles.SetNumZeroed(Size * Size);
	const auto Set = [&City](int32 X, int32 Y, uint8 Code)
	{
		if (X >= 0 && Y >= 0 && X < City.W && Y < City.H)
		{
			City.Tiles[Y * City.W + X] = Code;
		}
	};
	for (int32 Y = 0; Y < Size; ++Y)
	{
		for (int32 X = 0; X < Size; ++X)
		{
			if (X % 16 < 2 || Y % 16 < 2)
			{
				Set(X, Y, YorlTile::Road);
			}
		}
	}
	for (int32 QuarterY = 0; QuarterY < Size; QuarterY += 64)
	{
		for (int32 QuarterX = 0; QuarterX < Size; QuarterX += 64)
		{
			for (int32 Step = 0; Step < 3; ++Step)
			{
				Set(QuarterX + 20 + Step, QuarterY + 2, YorlTile::Road); // a bump on a road's edge
			}
			for (int32 Y = 36; Y < 44; ++Y)
			{
				for (int32 X = 36; X < 44; ++X)
				{
					Set(QuarterX + X, QuarterY + Y, YorlTile::Water);
				}
			}
			for (int32 Along = 0; Along < 24; ++Along)
			{
				for (int32 Across = 0; Across < 3; ++Across)
				{
					Set(QuarterX + 4 + Along + Across, QuarterY + 20 + Along, YorlTile::Road);
				}
			}
		}
	}
	for (int32 Y = 4; Y + 6 < Size; Y += 32)
	{
		for (int32 X = 4; X + 6 < Size; X += 32)
		{
			FYorlBuilding Building;
			Building.X = X * 32.f;
			Building.Y = Y * 32.f;
			Building.W = 150.f;
			Building.H = 110.f;
			City.Buildings.Add(Building);
		}
	}
	return City;
}

void RoadPasses(benchmark::State& State)
{
	const FYorlCity Town = MakeTown(static_cast<int32>(State.range(0)));
	for (auto _ : State)
	{
		State.PauseTiming();
		FYorlCity City = Town;
		State.ResumeTiming();
		YorlRoads::Straighten(City);
		YorlRoads::LayBlocks(City);
		YorlRoads::FindJunctions(City);
		benchmark::DoNotOptimize(City.Junctions.Num());
	}
	State.SetComplexityN(State.range(0) * State.range(0));
	State.counters["cells"] = static_cast<double>(State.range(0) * State.range(0));
}
} // namespace

BENCHMARK(RoadPasses)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
