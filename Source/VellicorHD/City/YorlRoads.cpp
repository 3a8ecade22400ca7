#include "YorlRoads.h"

#include "Logging.h"
#include "YorlCity.h"
#include "YorlCityRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

DEFINE_LOG_CATEGORY_STATIC(LogYorlRoads);

namespace
{
// The four side steps, in the order the passes try them.
constexpr int32 DirX[4] = {1, -1, 0, 0};
constexpr int32 DirY[4] = {0, 0, 1, -1};

constexpr int32 Unreached = std::numeric_limits<int32>::max();
constexpr float TileSize = 32.f;

// Road shorter than this along its own direction forms no band.
constexpr int32 MinBandSegments = 16;
// Segments on each side of a segment that its edge median takes in.
constexpr int32 MedianReach = 5;
// Components of more cells than this are road areas, not crossings.
constexpr int32 MaxJunctionCells = 16;

bool IsInside(const FYorlCity& City, int32 X, int32 Y)
{
	return X >= 0 && Y >= 0 && X < City.W && Y < City.H;
}

// The side neighbours of a cell in the order of DirX and DirY; -1 where the step leaves the grid.
std::array<int32, 4> NeighboursOf(const FYorlCity& City, int32 Cell)
{
	const int32 X = Cell % City.W;
	const int32 Y = Cell / City.W;
	return {X + 1 < City.W ? Cell + 1 : -1, X > 0 ? Cell - 1 : -1, Y + 1 < City.H ? Cell + City.W : -1,
	        Y > 0 ? Cell - City.W : -1};
}

// A whole cell coordinate held inside [-2, Limit + 1]: every value beyond covers the same cells of a grid Limit
// cells long, even grown by one, and no float out of the int range is converted.
int32 CellOf(float WholeValue, int32 Limit)
{
	if (!(WholeValue > -2.f))
	{
		return -2;
	}
	return WholeValue < static_cast<float>(Limit + 1) ? static_cast<int32>(WholeValue) : Limit + 1;
}

// Marks in Mask the cells a building covers, grown by Margin cells on every side, inside the grid.
void MarkCover(const FYorlCity& City, const FYorlBuilding& Building, int32 Margin, TArray<uint8>& Mask)
{
	const FIntRect Cover = YorlRoads::BuildingCover(City, Building, Margin);
	for (int32 Y = Cover.Min.Y; Y <= Cover.Max.Y; ++Y)
	{
		for (int32 X = Cover.Min.X; X <= Cover.Max.X; ++X)
		{
			Mask[Y * City.W + X] = 1;
		}
	}
}

// The length of the unbroken run of road cells through each cell, along x (bAlongX) or y; 0 off the road.
TArray<int32> RunLengths(const TArray<uint8>& IsRoad, int32 W, int32 H, bool bAlongX)
{
	TArray<int32> Runs;
	Runs.SetNumZeroed(W * H);
	const int32 Lines = bAlongX ? H : W;
	const int32 Length = bAlongX ? W : H;
	const int32 Step = bAlongX ? 1 : W;
	for (int32 Line = 0; Line < Lines; ++Line)
	{
		const int32 LineStart = bAlongX ? Line * W : Line;
		int32 Position = 0;
		while (Position < Length)
		{
			if (!IsRoad[LineStart + Position * Step])
			{
				++Position;
				continue;
			}
			int32 End = Position;
			while (End < Length && IsRoad[LineStart + End * Step])
			{
				++End;
			}
			for (int32 Cell = Position; Cell < End; ++Cell)
			{
				Runs[LineStart + Cell * Step] = End - Position;
			}
			Position = End;
		}
	}
	return Runs;
}

// A long, thin stretch of road whose axis lies well away from both grid axes.
bool IsDiagonalStretch(const TArray<int32>& Cells, int32 W)
{
	int32 MinX = W, MinY = std::numeric_limits<int32>::max(), MaxX = -1, MaxY = -1;
	double SumX = 0.0, SumY = 0.0;
	for (const int32 Cell : Cells)
	{
		const int32 X = Cell % W;
		const int32 Y = Cell / W;
		MinX = std::min(MinX, X);
		MinY = std::min(MinY, Y);
		MaxX = std::max(MaxX, X);
		MaxY = std::max(MaxY, Y);
		SumX += X;
		SumY += Y;
	}
	if (Cells.Num() < 12 || MaxX - MinX < 5 || MaxY - MinY < 5)
	{
		return false;
	}
	const double MeanX = SumX / Cells.Num();
	const double MeanY = SumY / Cells.Num();
	double Sxx = 0.0, Syy = 0.0, Sxy = 0.0;
	for (const int32 Cell : Cells)
	{
		const double DX = Cell % W - MeanX;
		const double DY = Cell / W - MeanY;
		Sxx += DX * DX;
		Syy += DY * DY;
		Sxy += DX * DY;
	}
	const double Theta = 0.5 * std::atan2(2.0 * Sxy, Sxx - Syy);
	const double Mid = (Sxx + Syy) / 2.0;
	const double Spread = std::sqrt(std::max(0.0, (Sxx + Syy) * (Sxx + Syy) / 4.0 - (Sxx * Syy - Sxy * Sxy)));
	const double Along = Mid + Spread;
	const double Across = std::max(Mid - Spread, 0.001);
	return Along / Across >= 6.0 && std::abs(std::sin(2.0 * Theta)) >= 0.25;
}

// Marks the cells of the diagonal stretches of road: 8-connected groups of road cells whose runs along both axes are
// at most 19.
TArray<uint8> FindDiagonals(const TArray<uint8>& IsRoad, const TArray<int32>& RunsX, const TArray<int32>& RunsY,
                            int32 W, int32 H)
{
	const int32 Count = W * H;
	TArray<uint8> Diagonal;
	Diagonal.SetNumZeroed(Count);
	TArray<uint8> Visited;
	Visited.SetNumZeroed(Count);
	const auto IsCandidate = [&](int32 Cell) { return IsRoad[Cell] && RunsX[Cell] <= 19 && RunsY[Cell] <= 19; };

	TArray<int32> Stretch;
	TArray<int32> Stack;
	for (int32 Start = 0; Start < Count; ++Start)
	{
		if (Visited[Start] || !IsCandidate(Start))
		{
			continue;
		}
		Stretch.Reset();
		Stack.Reset();
		Visited[Start] = 1;
		Stack.Add(Start);
		while (!Stack.IsEmpty())
		{
			const int32 Cell = Stack.Last();
			Stack.RemoveAt(Stack.Num() - 1);
			Stretch.Add(Cell);
			const int32 X = Cell % W;
			const int32 Y = Cell / W;
			for (int32 NY = std::max(Y - 1, 0); NY <= std::min(Y + 1, H - 1); ++NY)
			{
				for (int32 NX = std::max(X - 1, 0); NX <= std::min(X + 1, W - 1); ++NX)
				{
					const int32 Next = NY * W + NX;
					if (!Visited[Next] && IsCandidate(Next))
					{
						Visited[Next] = 1;
						Stack.Add(Next);
					}
				}
			}
		}
		if (IsDiagonalStretch(Stretch, W))
		{
			for (const int32 Cell : Stretch)
			{
				Diagonal[Cell] = 1;
			}
		}
	}
	return Diagonal;
}

// An unbroken run of mask cells within one line, positions inclusive.
struct FSegment
{
	int32 First = 0;
	int32 Last = 0;
};

// Segments taken on consecutive lines, from StartLine on.
struct FBand
{
	int32 StartLine = 0;
	TArray<FSegment> Segments;
};

// The median of the values at Index - MedianReach .. Index + MedianReach (clipped to the band), taking the upper
// middle of an even count.
int32 WindowMedian(const TArray<FSegment>& Segments, int32 Index, bool bFirst)
{
	std::array<int32, 2 * MedianReach + 1> Values;
	const int32 From = std::max(Index - MedianReach, 0);
	const int32 To = std::min(Index + MedianReach, Segments.Num() - 1);
	int32 Count = 0;
	for (int32 Taken = From; Taken <= To; ++Taken)
	{
		Values[Count++] = bFirst ? Segments[Taken].First : Segments[Taken].Last;
	}
	std::nth_element(Values.begin(), Values.begin() + Count / 2, Values.begin() + Count);
	return Values[Count / 2];
}

// Straightens the roads of one direction. With bColumns the mask holds horizontal roads and the lines are the
// columns; otherwise it holds vertical roads and the lines are the rows. Segments of consecutive lines that
// overlap chain into bands; every band of at least MinBandSegments segments is written to Out with each
// segment's ends replaced by the medians of its neighbourhood.
void Bands(const TArray<uint8>& Mask, int32 W, int32 H, bool bColumns, TArray<uint8>& Out)
{
	const int32 Lines = bColumns ? W : H;
	const int32 Length = bColumns ? H : W;
	const auto CellAt = [&](int32 Line, int32 Position)
	{ return bColumns ? Position * W + Line : Line * W + Position; };

	TArray<FBand> AllBands;
	// Bands that took a segment on the previous line, in the order they took it (so by increasing position).
	TArray<int32> Previous;
	TArray<int32> Current;
	for (int32 Line = 0; Line < Lines; ++Line)
	{
		Current.Reset();
		// Bands of Previous before Next have been taken on this line or end before the segment being placed.
		int32 Next = 0;
		int32 Position = 0;
		while (Position < Length)
		{
			if (!Mask[CellAt(Line, Position)])
			{
				++Position;
				continue;
			}
			FSegment Segment{Position, Position};
			while (Segment.Last + 1 < Length && Mask[CellAt(Line, Segment.Last + 1)])
			{
				++Segment.Last;
			}
			Position = Segment.Last + 1;

			while (Next < Previous.Num() && AllBands[Previous[Next]].Segments.Last().Last < Segment.First)
			{
				++Next;
			}
			if (Next < Previous.Num() && AllBands[Previous[Next]].Segments.Last().First <= Segment.Last)
			{
				AllBands[Previous[Next]].Segments.Add(Segment);
				Current.Add(Previous[Next]);
				++Next;
			}
			else
			{
				FBand Started;
				Started.StartLine = Line;
				Started.Segments.Add(Segment);
				Current.Add(AllBands.Add(std::move(Started)));
			}
		}
		std::swap(Previous, Current);
	}

	for (const FBand& Band : AllBands)
	{
		if (Band.Segments.Num() < MinBandSegments)
		{
			continue;
		}
		for (int32 Index = 0; Index < Band.Segments.Num(); ++Index)
		{
			const int32 First = WindowMedian(Band.Segments, Index, true);
			const int32 Last = WindowMedian(Band.Segments, Index, false);
			for (int32 Position = First; Position <= Last; ++Position)
			{
				Out[CellAt(Band.StartLine + Index, Position)] = 1;
			}
		}
	}
}

// Steps from each cell to the nearest straight road and the direction (an index into DirX/DirY) in which that
// road lies from the seed that reached the cell first, by a breadth-first search over unblocked cells.
struct FRoadDistance
{
	TArray<int32> Distance;
	TArray<int8> Direction;
};

FRoadDistance MeasureRoadDistance(const FYorlCity& City)
{
	const int32 Count = City.W * City.H;
	FRoadDistance Result;
	Result.Distance.Init(Unreached, Count);
	Result.Direction.Init(-1, Count);
	TArray<int32> Queue;
	Queue.Reserve(Count);
	for (int32 Cell = 0; Cell < Count; ++Cell)
	{
		if (YorlTile::IsBlocked(City.Tiles[Cell]))
		{
			continue;
		}
		const std::array<int32, 4> Next = NeighboursOf(City, Cell);
		for (int32 Dir = 0; Dir < 4; ++Dir)
		{
			if (Next[Dir] >= 0 && YorlTile::IsRoad(City.Tiles[Next[Dir]]) && !City.DiagonalMask[Next[Dir]])
			{
				Result.Distance[Cell] = 1;
				Result.Direction[Cell] = static_cast<int8>(Dir);
				Queue.Add(Cell);
				break;
			}
		}
	}
	for (int32 Head = 0; Head < Queue.Num(); ++Head)
	{
		const int32 Cell = Queue[Head];
		for (const int32 Next : NeighboursOf(City, Cell))
		{
			if (Next >= 0 && !YorlTile::IsBlocked(City.Tiles[Next]) && Result.Distance[Next] == Unreached)
			{
				Result.Distance[Next] = Result.Distance[Cell] + 1;
				Result.Direction[Next] = Result.Direction[Cell];
				Queue.Add(Next);
			}
		}
	}
	return Result;
}

// Cuts lots along the roads: each unused cell at the start distance tries widths 4, 3 and 2 along its road and
// takes the first whose cells all lie unused, unblocked, away from buildings and within the lot band.
class FLotCutter
{
public:
	FLotCutter(FYorlCity& InCity, const FYorlCityRules& InRule, const FRoadDistance& InRoads,
	           const TArray<uint8>& InNear)
	    : City(InCity), Rule(InRule), Roads(InRoads), Near(InNear)
	{
		Used.SetNumZeroed(City.W * City.H);
	}

	int32 LastDistance() const { return Rule.LotStart + Rule.LotDepth; }
	const TArray<uint8>& UsedCells() const { return Used; }

	void CutAll()
	{
		for (int32 Y = 0; Y < City.H; ++Y)
		{
			for (int32 X = 0; X < City.W; ++X)
			{
				const int32 Cell = Y * City.W + X;
				if (Roads.Distance[Cell] == Rule.LotStart && !Used[Cell] && !Near[Cell] &&
				    !YorlTile::IsBlocked(City.Tiles[Cell]))
				{
					CutAt(X, Y, Roads.Direction[Cell]);
				}
			}
		}
	}

private:
	FYorlCity& City;
	const FYorlCityRules& Rule;
	const FRoadDistance& Roads;
	const TArray<uint8>& Near;
	TArray<uint8> Used;

	bool Fits(int32 X, int32 Y, int32 DX, int32 DY, int32 AX, int32 AY, int32 Width) const
	{
		for (int32 A = 0; A < Width; ++A)
		{
			for (int32 K = 0; K < Rule.LotDepth; ++K)
			{
				const int32 CX = X + A * AX - K * DX;
				const int32 CY = Y + A * AY - K * DY;
				if (!IsInside(City, CX, CY))
				{
					return false;
				}
				const int32 Cell = CY * City.W + CX;
				const int32 Distance = Roads.Distance[Cell];
				if (YorlTile::IsBlocked(City.Tiles[Cell]) || Near[Cell] || Used[Cell] || Distance < Rule.LotStart ||
				    Distance > LastDistance())
				{
					return false;
				}
			}
		}
		return true;
	}

	void CutAt(int32 X, int32 Y, int32 Dir)
	{
		const int32 DX = DirX[Dir];
		const int32 DY = DirY[Dir];
		const int32 AX = DX != 0 ? 0 : 1;
		const int32 AY = DX != 0 ? 1 : 0;
		for (const int32 Width : {4, 3, 2})
		{
			if (Fits(X, Y, DX, DY, AX, AY, Width))
			{
				Lay(X, Y, DX, DY, AX, AY, Width);
				return;
			}
		}
	}

	void Lay(int32 X, int32 Y, int32 DX, int32 DY, int32 AX, int32 AY, int32 Width)
	{
		FYorlCity::FLot Lot;
		Lot.X = std::min(X, X - (Rule.LotDepth - 1) * DX);
		Lot.Y = std::min(Y, Y - (Rule.LotDepth - 1) * DY);
		Lot.SizeX = DX != 0 ? Rule.LotDepth : Width;
		Lot.SizeY = DX != 0 ? Width : Rule.LotDepth;
		Lot.DirX = DX;
		Lot.DirY = DY;
		Lot.Width = Width;
		Lot.Depth = Rule.LotDepth;
		City.Lots.Add(Lot);
		for (int32 A = 0; A < Width; ++A)
		{
			for (int32 K = 0; K < Rule.LotDepth; ++K)
			{
				const int32 Cell = (Y + A * AY - K * DY) * City.W + (X + A * AX - K * DX);
				Used[Cell] = 1;
				City.Tiles[Cell] = YorlTile::Pavement;
			}
			const int32 LawnX = X + DX + A * AX;
			const int32 LawnY = Y + DY + A * AY;
			if (Rule.bFrontLawns && IsInside(City, LawnX, LawnY) && Roads.Distance[LawnY * City.W + LawnX] == 2)
			{
				City.Tiles[LawnY * City.W + LawnX] = YorlTile::Grass;
			}
		}
	}
};

// Numbers the 4-connected components of unblocked cells in the order of their first cells; blocked cells get -1.
TArray<int32> NumberBlocks(const FYorlCity& City)
{
	const int32 Count = City.W * City.H;
	TArray<int32> Block;
	Block.Init(-1, Count);
	TArray<int32> Stack;
	int32 Blocks = 0;
	for (int32 Start = 0; Start < Count; ++Start)
	{
		if (Block[Start] != -1 || YorlTile::IsBlocked(City.Tiles[Start]))
		{
			continue;
		}
		Block[Start] = Blocks;
		Stack.Add(Start);
		while (!Stack.IsEmpty())
		{
			const int32 Cell = Stack.Last();
			Stack.RemoveAt(Stack.Num() - 1);
			for (const int32 Next : NeighboursOf(City, Cell))
			{
				if (Next >= 0 && Block[Next] == -1 && !YorlTile::IsBlocked(City.Tiles[Next]))
				{
					Block[Next] = Blocks;
					Stack.Add(Next);
				}
			}
		}
		++Blocks;
	}
	return Block;
}

// About seven blocks in ten get grass in their depths, the rest plaza.
uint8 BlockFill(int32 Block)
{
	const uint32 Hash = static_cast<uint32>(Block) * 2654435761u;
	return (Hash >> 7) % 10 < 7 ? YorlTile::Grass : YorlTile::Pavement;
}

bool IsJunctionCell(const FYorlCity& City, int32 Cell)
{
	const int32 X = Cell % City.W;
	const int32 Y = Cell / City.W;
	if (X < 1 || Y < 1 || X > City.W - 2 || Y > City.H - 2)
	{
		return false;
	}
	const auto IsCrossable = [&City](int32 Index)
	{ return YorlTile::IsJunctionCode(City.Tiles[Index]) && !City.DiagonalMask[Index]; };
	return IsCrossable(Cell) && IsCrossable(Cell + 1) && IsCrossable(Cell - 1) && IsCrossable(Cell + City.W) &&
	       IsCrossable(Cell - City.W);
}

float PhaseOf(int32 MinX, int32 MinY)
{
	const uint32 Hash = (static_cast<uint32>(MinX) * 73856093u) ^ (static_cast<uint32>(MinY) * 19349663u);
	return static_cast<float>(Hash % 20u);
}
} // namespace

FIntRect YorlRoads::BuildingCover(const FYorlCity& City, const FYorlBuilding& Building, int32 Margin)
{
	const int32 MinX = CellOf(std::floor(Building.X / TileSize), City.W) - Margin;
	const int32 MinY = CellOf(std::floor(Building.Y / TileSize), City.H) - Margin;
	const int32 MaxX = CellOf(std::ceil((Building.X + Building.W) / TileSize), City.W) - 1 + Margin;
	const int32 MaxY = CellOf(std::ceil((Building.Y + Building.H) / TileSize), City.H) - 1 + Margin;
	return FIntRect(FIntPoint(std::max(MinX, 0), std::max(MinY, 0)),
	                FIntPoint(std::min(MaxX, City.W - 1), std::min(MaxY, City.H - 1)));
}

TArray<uint8> YorlRoads::BuildingMask(const FYorlCity& City, int32 Margin)
{
	TArray<uint8> Mask;
	Mask.SetNumZeroed(City.W * City.H);
	for (const FYorlBuilding& Building : City.Buildings)
	{
		MarkCover(City, Building, Margin, Mask);
	}
	return Mask;
}

void YorlRoads::Straighten(FYorlCity& City)
{
	if (!City.HasGrid())
	{
		return;
	}
	const int32 W = City.W;
	const int32 H = City.H;
	const int32 Count = W * H;

	TArray<uint8> IsRoad;
	IsRoad.SetNumZeroed(Count);
	for (int32 Cell = 0; Cell < Count; ++Cell)
	{
		IsRoad[Cell] = YorlTile::IsRoad(City.Tiles[Cell]) ? 1 : 0;
	}
	const TArray<int32> RunsX = RunLengths(IsRoad, W, H, true);
	const TArray<int32> RunsY = RunLengths(IsRoad, W, H, false);
	const TArray<uint8> Diagonal = FindDiagonals(IsRoad, RunsX, RunsY, W, H);

	TArray<uint8> MaskX;
	TArray<uint8> MaskY;
	MaskX.SetNumZeroed(Count);
	MaskY.SetNumZeroed(Count);
	for (int32 Cell = 0; Cell < Count; ++Cell)
	{
		if (IsRoad[Cell] && !Diagonal[Cell])
		{
			MaskX[Cell] = RunsX[Cell] >= 4 ? 1 : 0;
			MaskY[Cell] = RunsY[Cell] >= 4 ? 1 : 0;
		}
	}
	TArray<uint8> Out;
	Out.SetNumZeroed(Count);
	Bands(MaskX, W, H, true, Out);
	Bands(MaskY, W, H, false, Out);
	// The diagonal stretches only keep their cells out of the bands; like every road cell outside a band they end
	// as sidewalk, so the later passes and the terrain see no marked cell.
	City.DiagonalMask.Init(0, Count);

	City.BuildingMask = YorlRoads::BuildingMask(City, 0);
	const TArray<uint8>& UnderBuilding = City.BuildingMask;
	for (int32 Cell = 0; Cell < Count; ++Cell)
	{
		uint8& Code = City.Tiles[Cell];
		if (IsRoad[Cell])
		{
			Code = Out[Cell] ? Code : YorlTile::Sidewalk;
		}
		else if (Out[Cell] && !UnderBuilding[Cell] && YorlTile::MayBecomeRoad(Code))
		{
			Code = YorlTile::Road;
		}
	}
}

void YorlRoads::LayBlocks(FYorlCity& City)
{
	const FYorlCityRules& Rule = FYorlCityRules::Of(City.Id);
	if (!Rule.HasLots() || !City.HasGrid() || City.DiagonalMask.Num() != City.Tiles.Num())
	{
		return;
	}
	const int32 Count = City.W * City.H;
	const TArray<uint8> Near = YorlRoads::BuildingMask(City, 1);
	const FRoadDistance Roads = MeasureRoadDistance(City);

	for (int32 Cell = 0; Cell < Count; ++Cell)
	{
		if (Roads.Distance[Cell] == 1 && !Near[Cell])
		{
			City.Tiles[Cell] = YorlTile::Sidewalk;
		}
	}

	FLotCutter Cutter(City, Rule, Roads, Near);
	Cutter.CutAll();

	const TArray<int32> Block = NumberBlocks(City);
	const TArray<uint8>& Used = Cutter.UsedCells();
	City.LotMask = Used;
	for (int32 Cell = 0; Cell < Count; ++Cell)
	{
		uint8& Code = City.Tiles[Cell];
		const int32 Distance = Roads.Distance[Cell];
		if (Block[Cell] != -1 && !Near[Cell] && !Used[Cell] && Distance != Unreached &&
		    Distance >= Cutter.LastDistance() && Code != YorlTile::Sand)
		{
			Code = BlockFill(Block[Cell]);
		}
	}
}

void YorlRoads::FindJunctions(FYorlCity& City)
{
	if (!City.HasGrid() || City.DiagonalMask.Num() != City.Tiles.Num())
	{
		return;
	}
	const int32 W = City.W;
	const int32 Count = W * City.H;
	City.JunctionOf.Init(-1, Count);

	TArray<uint8> Visited;
	Visited.SetNumZeroed(Count);
	TArray<int32> Component;
	TArray<int32> Stack;
	bool bWarnedFull = false;
	for (int32 Start = 0; Start < Count; ++Start)
	{
		if (Visited[Start] || !IsJunctionCell(City, Start))
		{
			continue;
		}
		Component.Reset();
		Visited[Start] = 1;
		Stack.Add(Start);
		while (!Stack.IsEmpty())
		{
			const int32 Cell = Stack.Last();
			Stack.RemoveAt(Stack.Num() - 1);
			Component.Add(Cell);
			for (const int32 Next : NeighboursOf(City, Cell))
			{
				if (Next >= 0 && !Visited[Next] && IsJunctionCell(City, Next))
				{
					Visited[Next] = 1;
					Stack.Add(Next);
				}
			}
		}
		if (Component.Num() > MaxJunctionCells)
		{
			continue;
		}
		// JunctionOf holds 16-bit indexes; junctions past that range would alias others.
		if (City.Junctions.Num() > std::numeric_limits<int16>::max())
		{
			if (!bWarnedFull)
			{
				UE_LOG(LogYorlRoads, Warning, "City %s has more junctions than fit; the rest get no signals", *City.Id);
				bWarnedFull = true;
			}
			continue;
		}
		FYorlCity::FJunction Junction;
		Junction.MinX = W;
		Junction.MinY = City.H;
		Junction.MaxX = -1;
		Junction.MaxY = -1;
		const int16 Index = static_cast<int16>(City.Junctions.Num());
		for (const int32 Cell : Component)
		{
			Junction.MinX = std::min(Junction.MinX, Cell % W);
			Junction.MinY = std::min(Junction.MinY, Cell / W);
			Junction.MaxX = std::max(Junction.MaxX, Cell % W);
			Junction.MaxY = std::max(Junction.MaxY, Cell / W);
			City.JunctionOf[Cell] = Index;
		}
		Junction.Phase = PhaseOf(Junction.MinX, Junction.MinY);
		City.Junctions.Add(Junction);
	}
}

int32 YorlRoads::Signal(const FYorlCity& City, int32 JunctionIndex, bool bAlongX, double Time)
{
	if (!City.Junctions.IsValidIndex(JunctionIndex))
	{
		return Green;
	}
	float Cycle = std::fmod(City.Junctions[JunctionIndex].Phase + static_cast<float>(Time), 20.f);
	if (!bAlongX)
	{
		Cycle = std::fmod(Cycle + 10.f, 20.f);
	}
	if (Cycle < 8.f)
	{
		return Green;
	}
	return Cycle < 10.f ? Amber : Red;
}
