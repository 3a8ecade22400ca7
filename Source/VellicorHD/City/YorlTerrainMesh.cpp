/*
 * Turns a city's tile map into terrain sections, kerb stones and a grid of road weights. Build
 * classifies the tiles with a margin round them, spreads each class over 50 cm sub-cells as
 * weights, replaces diagonal road pieces with straight bands, and blurs the weights. FVertexGrid
 * then averages them onto the vertices and derives the heights, from which BuildSection makes
 * geometry in blocks. The steps must keep this order, since each reads what the one before wrote.
 * Geometry is computed in map space, and the Y sign is applied when positions, normals and
 * triangle winding are written.
 */
#include "YorlTerrainMesh.h"

#include "UnrealMathUtility.h"
#include "YorlCity.h"
#include "YorlRoads.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr int32 MarginTiles = 30;
constexpr int32 SubCellsPerTile = 4;
// 30 tiles of 4 sub-cells make 120, the sub-cell and vertex index at which the city itself begins
// on both axes.
constexpr int32 MarginSubCells = MarginTiles * SubCellsPerTile;
constexpr float SubCellCm = 50.f;
constexpr float TileCm = 200.f;
// Roads lie this far above the measured ground, and pavement Curb higher still.
constexpr float RoadLiftCm = 22.f;
constexpr float CurbCm = 14.f;
// A full section is 64 by 64 quads, 32 m square, with 65 by 65 vertices.
constexpr int32 SectionQuads = 64;
// A road this many tiles wide or wider has no lane marks.
constexpr int32 MaxMarkedRoadTiles = 6;
// No lane value on a vertex: UV1 in both channels.
constexpr float NoLane = 99.f;
// Kerb stones: half a stone's thickness past the tile edge, and its scale along and across the edge.
constexpr float KerbOffsetCm = 9.f;
// On a 100 cm cube this is 218 cm: the 200 cm tile edge plus 9 cm at either end, so that stones
// meeting at a road's corner overlap.
constexpr float KerbLength = 2.18f;
// 18 cm, twice KerbOffsetCm, which puts the stone's inner face exactly on the tile edge. The two
// values must change together.
constexpr float KerbThickness = 0.18f;
constexpr float KerbHeight = 0.3f;

// The values index FWeights::Ground and BlurSigma, so a new class goes before GroundCount and
// needs its own sigma at the same position.
enum EGround : uint8
{
	GroundRoad,
	GroundPavement,
	GroundGrass,
	GroundSand,
	GroundNone,
	GroundCount
};

// Blur radii of the ground weights, in sub-cells (sigma of the Gaussian).
constexpr float BlurSigma[GroundCount] = {1.f, 3.f, 3.f, 3.f, 1.4f};

// A row-major grid of floats, x fastest.
struct FGrid
{
	int32 W = 0;
	int32 H = 0;
	TArray<float> Values;

	FGrid(int32 InW, int32 InH) : W(InW), H(InH) { Values.SetNumZeroed(InW * InH); }
	float& At(int32 X, int32 Y) { return Values[Y * W + X]; }
	float At(int32 X, int32 Y) const { return Values[Y * W + X]; }

	// The mean of the up to four cells that touch vertex (C, R): (C - 1, R - 1), (C, R - 1), (C - 1, R), (C, R).
	float VertexMean(int32 C, int32 R) const
	{
		float Sum = 0.f;
		int32 Count = 0;
		for (int32 Y = R - 1; Y <= R; ++Y)
		{
			for (int32 X = C - 1; X <= C; ++X)
			{
				if (X >= 0 && Y >= 0 && X < W && Y < H)
				{
					Sum += At(X, Y);
					++Count;
				}
			}
		}
		// Dividing by the cells found, not by four, keeps weights from fading at the border:
		// vertex (0, 0) touches one cell and takes its full value.
		return Count > 0 ? Sum / static_cast<float>(Count) : 0.f;
	}
};

bool IsDryCity(const FString& MapId)
{
	// In these cities water and the land outside the map become sand, so water leaves no holes in
	// their mesh.
	return MapId == "vegas" || MapId == "oldvegas" || MapId == "vegas_outskirts" || MapId == "route66";
}

EGround GroundOfCode(uint8 Code, bool bDry)
{
	switch (Code)
	{
	case YorlTile::Road:
	case YorlTile::Crossing:
		return GroundRoad;
	case YorlTile::Sidewalk:
	case YorlTile::Pavement:
	case YorlTile::Paved:
	case YorlTile::Apron:
		return GroundPavement;
	case YorlTile::Grass:
	case YorlTile::Meadow:
		return GroundGrass;
	case YorlTile::Sand:
		return GroundSand;
	case YorlTile::Water:
		return bDry ? GroundSand : GroundNone;
	case YorlTile::Outside:
		return bDry ? GroundSand : GroundGrass;
	default:
		// Further road codes form a contiguous range. A code that matches nothing becomes
		// GroundNone and so opens a hole.
		return Code >= YorlTile::FirstFurtherRoad && Code <= YorlTile::LastFurtherRoad ? GroundRoad : GroundNone;
	}
}

// The city's tiles with the margin round them: one ground class per extended tile, building tiles paved.
struct FExtendedTiles
{
	const FYorlCity& City;
	int32 W = 0;
	int32 H = 0;
	TArray<uint8> Ground;

	FExtendedTiles(const FYorlCity& InCity, bool bDry)
	    : City(InCity), W(InCity.W + 2 * MarginTiles), H(InCity.H + 2 * MarginTiles)
	{
		// Everything starts as outside ground; the loops below overwrite the city's part and leave
		// the margin as it is.
		Ground.Init(GroundOfCode(YorlTile::Outside, bDry), W * H);
		for (int32 Y = 0; Y < City.H; ++Y)
		{
			for (int32 X = 0; X < City.W; ++X)
			{
				Ground[(Y + MarginTiles) * W + X + MarginTiles] = GroundOfCode(City.Tiles[Y * City.W + X], bDry);
			}
		}
		const TArray<uint8> Covered = YorlRoads::BuildingMask(City, 0);
		for (int32 Cell = 0; Cell < Covered.Num(); ++Cell)
		{
			if (Covered[Cell])
			{
				// Written after the tile classes, so a building's footprint is paved whatever its
				// tile code says. Cell is a row-major index in the city and is shifted by the
				// margin on both axes.
				Ground[(Cell / City.W + MarginTiles) * W + Cell % City.W + MarginTiles] = GroundPavement;
			}
		}
	}

	EGround At(int32 I, int32 J) const { return static_cast<EGround>(Ground[J * W + I]); }
	bool IsInside(int32 I, int32 J) const { return I >= 0 && J >= 0 && I < W && J < H; }
};

bool IsCityTile(const FYorlCity& City, int32 X, int32 Y)
{
	return X >= 0 && Y >= 0 && X < City.W && Y < City.H;
}

uint8 CodeAt(const FYorlCity& City, int32 X, int32 Y)
{
	// Positions off the map read as Outside, so callers can look at neighbours of border tiles
	// without a bounds check of their own.
	return IsCityTile(City, X, Y) ? City.Tiles[Y * City.W + X] : YorlTile::Outside;
}

bool IsRoadOrCrossing(uint8 Code)
{
	return Code == YorlTile::Road || Code == YorlTile::Crossing;
}

// The sub-cell weights of every ground class and of the crossings, before blurring.
struct FWeights
{
	TArray<FGrid> Ground;
	FGrid CrossingWeight;
	FGrid CrossingAlongX;

	FWeights(int32 S, int32 R) : CrossingWeight(S, R), CrossingAlongX(S, R)
	{
		for (int32 Class = 0; Class < GroundCount; ++Class)
		{
			Ground.Emplace(S, R);
		}
	}
	int32 W() const { return CrossingWeight.W; }
	int32 H() const { return CrossingWeight.H; }
};

void FillWeights(const FExtendedTiles& Tiles, FWeights& Weights)
{
	const FYorlCity& City = Tiles.City;
	for (int32 R = 0; R < Weights.H(); ++R)
	{
		for (int32 C = 0; C < Weights.W(); ++C)
		{
			const int32 I = C / SubCellsPerTile;
			const int32 J = R / SubCellsPerTile;
			// Each sub-cell gives its whole weight to one class; the mixing of classes comes
			// later, from the blur. Sub-cell column 130 falls in extended tile 32, which is city
			// tile 2.
			Weights.Ground[Tiles.At(I, J)].At(C, R) = 1.f;
			const int32 X = I - MarginTiles;
			const int32 Y = J - MarginTiles;
			if (CodeAt(City, X, Y) == YorlTile::Crossing)
			{
				Weights.CrossingWeight.At(C, R) = 1.f;
				// A crossing counts as along x only when road or crossing tiles lie on both its x
				// sides; otherwise the weight stays 0, which stands for along y.
				const bool bAlongX =
				    IsRoadOrCrossing(CodeAt(City, X - 1, Y)) && IsRoadOrCrossing(CodeAt(City, X + 1, Y));
				Weights.CrossingAlongX.At(C, R) = bAlongX ? 1.f : 0.f;
			}
		}
	}
}

// The 8-connected pieces of marked cells of the diagonal mask, each in the order the fill reached it.
TArray<TArray<int32>> DiagonalPieces(const FYorlCity& City)
{
	TArray<TArray<int32>> Pieces;
	if (City.DiagonalMask.Num() != City.W * City.H)
	{
		return Pieces;
	}
	TArray<uint8> Visited;
	Visited.SetNumZeroed(City.W * City.H);
	for (int32 Start = 0; Start < City.W * City.H; ++Start)
	{
		if (!City.DiagonalMask[Start] || Visited[Start])
		{
			continue;
		}
		// The reference stays valid because Pieces does not grow until this fill has ended.
		TArray<int32>& Piece = Pieces[Pieces.Emplace()];
		TArray<int32> Stack{Start};
		Visited[Start] = 1;
		while (!Stack.IsEmpty())
		{
			const int32 Cell = Stack.Last();
			Stack.RemoveAt(Stack.Num() - 1);
			Piece.Add(Cell);
			for (int32 DY = -1; DY <= 1; ++DY)
			{
				for (int32 DX = -1; DX <= 1; ++DX)
				{
					const int32 X = Cell % City.W + DX;
					const int32 Y = Cell / City.W + DY;
					const int32 Next = Y * City.W + X;
					// The bounds test must come first: Next is a meaningless index for a position
					// off the map, and at a row's end it would point into a neighbouring row.
					if (IsCityTile(City, X, Y) && City.DiagonalMask[Next] && !Visited[Next])
					{
						// Marked when pushed, not when popped, so a cell reachable from several
						// neighbours enters the stack and the piece just once.
						Visited[Next] = 1;
						Stack.Add(Next);
					}
				}
			}
		}
	}
	return Pieces;
}

// Paves a diagonal piece and lays a straight road band along its principal axis.
void LayDiagonalBand(const FYorlCity& City, const TArray<int32>& Piece, FWeights& Weights)
{
	// The first loop sums the tile centres for the mean and turns the piece's own sub-cells from
	// road to pavement, which clears the stair-stepped tile outline before the band is drawn.
	double MeanX = 0.0;
	double MeanY = 0.0;
	for (const int32 Cell : Piece)
	{
		MeanX += Cell % City.W + 0.5;
		MeanY += Cell / City.W + 0.5;
		for (int32 Sub = 0; Sub < SubCellsPerTile * SubCellsPerTile; ++Sub)
		{
			const int32 C = (Cell % City.W + MarginTiles) * SubCellsPerTile + Sub % SubCellsPerTile;
			const int32 R = (Cell / City.W + MarginTiles) * SubCellsPerTile + Sub / SubCellsPerTile;
			Weights.Ground[GroundRoad].At(C, R) = 0.f;
			Weights.Ground[GroundPavement].At(C, R) = 1.f;
		}
	}
	const double N = Piece.Num();
	MeanX /= N;
	MeanY /= N;
	double Sxy = 0.0;
	double Sxx = 0.0;
	double Syy = 0.0;
	for (const int32 Cell : Piece)
	{
		const double DX = Cell % City.W + 0.5 - MeanX;
		const double DY = Cell / City.W + 0.5 - MeanY;
		Sxy += DX * DY;
		Sxx += DX * DX;
		Syy += DY * DY;
	}
	// The angle of greatest spread, from the second moments. For tiles along a 45 degree line Sxx
	// equals Syy and Sxy is positive, so atan2 gives 90 degrees and Theta is 45.
	const double Theta = 0.5 * std::atan2(2.0 * Sxy, Sxx - Syy);
	const double CosT = std::cos(Theta);
	const double SinT = std::sin(Theta);
	double Least = 0.0;
	double Greatest = 0.0;
	// Projects the tile centres onto the axis to find how far the piece reaches on either side of
	// its mean.
	for (int32 Index = 0; Index < Piece.Num(); ++Index)
	{
		const int32 Cell = Piece[Index];
		const double P = CosT * (Cell % City.W + 0.5 - MeanX) + SinT * (Cell / City.W + 0.5 - MeanY);
		Least = Index == 0 ? P : std::min(Least, P);
		Greatest = Index == 0 ? P : std::max(Greatest, P);
	}
	const double Length = std::max(Greatest - Least + 1.0, 1.0);
	// Average width is area over length, held between 1.5 and 5 tiles. Thirty tiles over a length
	// of 10 make 3 tiles, hence a half width of 6 sub-cells.
	const double HalfWidth = std::clamp(N / Length, 1.5, 5.0) * 0.5 * SubCellsPerTile;
	const auto SubCellAt = [&](double Along)
	{
		return FVector2D((MeanX + CosT * Along + MarginTiles) * SubCellsPerTile,
		                 (MeanY + SinT * Along + MarginTiles) * SubCellsPerTile);
	};
	// The band runs one tile past the outermost tile centres at both ends, so that it joins the
	// roads it leads into.
	const FVector2D A = SubCellAt(Least - 1.0);
	const FVector2D B = SubCellAt(Greatest + 1.0);
	const FVector2D AB = B - A;
	const double ABLengthSquared = AB.SizeSquared();
	// Limits the scan to the band's bounding box plus two sub-cells, cut to the grid so that the
	// writes below stay in range.
	const int32 MinC = std::max(0, FMath::FloorToInt(std::min(A.X, B.X) - HalfWidth - 2.0));
	const int32 MaxC = std::min(Weights.W() - 1, FMath::CeilToInt(std::max(A.X, B.X) + HalfWidth + 2.0));
	const int32 MinR = std::max(0, FMath::FloorToInt(std::min(A.Y, B.Y) - HalfWidth - 2.0));
	const int32 MaxR = std::min(Weights.H() - 1, FMath::CeilToInt(std::max(A.Y, B.Y) + HalfWidth + 2.0));
	for (int32 R = MinR; R <= MaxR; ++R)
	{
		for (int32 C = MinC; C <= MaxC; ++C)
		{
			const FVector2D Centre(C + 0.5, R + 0.5);
			// The nearest point on the segment AB, as a fraction of its length. The clamp gives
			// the band round ends, and the length test avoids a division by zero.
			const double T = ABLengthSquared > 0.0
			                     ? std::clamp(FVector2D::DotProduct(Centre - A, AB) / ABLengthSquared, 0.0, 1.0)
			                     : 0.0;
			if (HalfWidth > (Centre - (A + AB * T)).Size())
			{
				for (int32 Class = 0; Class < GroundCount; ++Class)
				{
					// All classes are written, so the band also replaces ground outside the piece
					// that it passes over.
					Weights.Ground[Class].At(C, R) = Class == GroundRoad ? 1.f : 0.f;
				}
			}
		}
	}
}

// The horizontal pass of the blur: each value becomes the kernel-weighted sum of its row's values, the columns
// held inside the row.
void BlurRows(const TArray<float>& From, TArray<float>& To, int32 Width, int32 Height, const TArray<float>& Kernel)
{
	const int32 Radius = Kernel.Num() / 2;
	const float* Weights = Kernel.GetData();
	for (int32 Y = 0; Y < Height; ++Y)
	{
		const float* In = From.GetData() + static_cast<int64>(Y) * Width;
		float* Out = To.GetData() + static_cast<int64>(Y) * Width;
		for (int32 X = 0; X < Width; ++X)
		{
			float Value = 0.f;
			for (int32 Tap = 0; Tap < Kernel.Num(); ++Tap)
			{
				// Clamping repeats the edge value outward, so the kernel keeps its full weight at
				// the borders.
				Value += Weights[Tap] * In[std::clamp(X + Tap - Radius, 0, Width - 1)];
			}
			Out[X] = Value;
		}
	}
}

// The vertical pass: each row becomes the kernel-weighted sum of the rows around it, the rows held inside the
// grid; whole rows at a time, so the memory is read in order.
void BlurColumns(const TArray<float>& From, TArray<float>& To, int32 Width, int32 Height, const TArray<float>& Kernel)
{
	const int32 Radius = Kernel.Num() / 2;
	for (int32 Y = 0; Y < Height; ++Y)
	{
		float* Out = To.GetData() + static_cast<int64>(Y) * Width;
		// The taps add to Out, so the old contents of the target have to be cleared first.
		std::fill(Out, Out + Width, 0.f);
		for (int32 Tap = 0; Tap < Kernel.Num(); ++Tap)
		{
			const float Weight = Kernel[Tap];
			const float* In = From.GetData() + static_cast<int64>(std::clamp(Y + Tap - Radius, 0, Height - 1)) * Width;
			for (int32 X = 0; X < Width; ++X)
			{
				Out[X] += Weight * In[X];
			}
		}
	}
}

// A separable Gaussian blur with the edges clamped: radius ceil(2.5 sigma), across the rows, then down the
// columns.
void Blur(TArray<float>& Grid, int32 Width, int32 Height, float Sigma)
{
	// Sigma 1 gives radius 3 and 7 taps; sigma 3 gives radius 8 and 17 taps.
	const int32 Radius = static_cast<int32>(std::ceil(2.5f * Sigma));
	TArray<float> Kernel;
	float Sum = 0.f;
	for (int32 D = -Radius; D <= Radius; ++D)
	{
		Sum += Kernel[Kernel.Add(std::exp(-static_cast<float>(D * D) / (2.f * Sigma * Sigma)))];
	}
	for (float& Weight : Kernel)
	{
		// Scales the taps to a sum of 1, so an area of uniform weight keeps its value.
		Weight /= Sum;
	}
	// The passes need separate source and target, since a value overwritten early would feed into
	// its neighbours' sums. The second pass writes back into Grid.
	TArray<float> Across;
	Across.SetNumZeroed(Grid.Num());
	BlurRows(Grid, Across, Width, Height, Kernel);
	BlurColumns(Across, Grid, Width, Height, Kernel);
}

// The per-vertex values of the grid: the means of the sub-cell weights that touch each vertex, and the surface.
struct FVertexGrid
{
	int32 W = 0;
	int32 H = 0;
	float Base = 0.f;
	TArray<float> Road;
	TArray<float> None;
	TArray<float> Pavement;
	TArray<float> Grass;
	TArray<float> Sand;
	TArray<float> Crossing;
	TArray<float> CrossingAlongX;
	TArray<float> Height;

	// N sub-cells have N + 1 vertices, hence the extra column and row. The crossing weights come
	// in unblurred, so they soften only through the vertex mean.
	FVertexGrid(const FWeights& Weights, float InBase) : W(Weights.W() + 1), H(Weights.H() + 1), Base(InBase)
	{
		const auto Means = [this](const FGrid& Grid)
		{
			TArray<float> Values;
			Values.SetNum(W * H);
			for (int32 R = 0; R < H; ++R)
			{
				for (int32 C = 0; C < W; ++C)
				{
					Values[R * W + C] = Grid.VertexMean(C, R);
				}
			}
			return Values;
		};
		Road = Means(Weights.Ground[GroundRoad]);
		None = Means(Weights.Ground[GroundNone]);
		Pavement = Means(Weights.Ground[GroundPavement]);
		Grass = Means(Weights.Ground[GroundGrass]);
		Sand = Means(Weights.Ground[GroundSand]);
		Crossing = Means(Weights.CrossingWeight);
		CrossingAlongX = Means(Weights.CrossingAlongX);
		Height.SetNum(W * H);
		for (int32 Vertex = 0; Vertex < W * H; ++Vertex)
		{
			Height[Vertex] = FYorlTerrainMesh::SurfaceHeight(Base, CurbCm, Road[Vertex]);
		}
	}

	int32 Index(int32 C, int32 R) const { return R * W + C; }
	// The surface height at vertex (C, R), the indexes held inside the grid.
	float Z(int32 C, int32 R) const { return Height[Index(std::clamp(C, 0, W - 1), std::clamp(R, 0, H - 1))]; }
};

// The lane values of a vertex: UV1 (signed distance from the centre line, distance to the nearer kerb) and UV3
// (distance along the road, direction), in metres.
struct FLane
{
	FVector2D UV1{NoLane, NoLane};
	FVector2D UV3{0.0, 0.0};
};

// The run of plain road through (X, Y) along the other axis than the road's, bounded so that a run wider than
// a marked road stops the scan; false when the run is too wide.
bool RoadRunAcross(const FYorlCity& City, int32 X, int32 Y, bool bAlongX, int32& OutFirst, int32& OutLast)
{
	// Tests for plain road only, so a crossing ends the run just as a pavement does.
	const auto IsPlainRoad = [&](int32 Offset)
	{ return CodeAt(City, bAlongX ? X : X + Offset, bAlongX ? Y + Offset : Y) == YorlTile::Road; };
	int32 Before = 0;
	while (Before < MaxMarkedRoadTiles && IsPlainRoad(-(Before + 1)))
	{
		++Before;
	}
	int32 After = 0;
	while (After < MaxMarkedRoadTiles && IsPlainRoad(After + 1))
	{
		++After;
	}
	const int32 At = bAlongX ? Y : X;
	OutFirst = At - Before;
	OutLast = At + After;
	// For a road over rows 10 to 13 seen from row 11, Before is 1 and After is 2, giving the run
	// 10 to 13 and a width of 4, which passes.
	return OutLast - OutFirst + 1 <= MaxMarkedRoadTiles;
}

FLane LaneOf(const FYorlCity& City, int32 C, int32 R, float CrossingMean)
{
	FLane Lane;
	// Vertex position in city tiles: column 130 lies at 2.5. A vertex on a tile border counts to
	// the tile on its greater side.
	const float FX = static_cast<float>(C) / SubCellsPerTile - MarginTiles;
	const float FY = static_cast<float>(R) / SubCellsPerTile - MarginTiles;
	const int32 X = FMath::FloorToInt(FX);
	const int32 Y = FMath::FloorToInt(FY);
	// The road test comes first because it also proves that (X, Y) is on the map, which the
	// JunctionOf index relies on. Junctions and vertices touching a crossing get no lane values.
	if (CodeAt(City, X, Y) != YorlTile::Road || City.JunctionOf.Num() != City.W * City.H ||
	    City.JunctionOf[Y * City.W + X] >= 0 || CrossingMean >= 0.01f)
	{
		return Lane;
	}
	// Road on both x sides decides for x, even where the road also continues along y.
	bool bAlongX = CodeAt(City, X - 1, Y) == YorlTile::Road && CodeAt(City, X + 1, Y) == YorlTile::Road;
	if (!bAlongX && !(CodeAt(City, X, Y - 1) == YorlTile::Road && CodeAt(City, X, Y + 1) == YorlTile::Road))
	{
		return Lane;
	}
	int32 First = 0;
	int32 LastTile = 0;
	if (!RoadRunAcross(City, X, Y, bAlongX, First, LastTile))
	{
		return Lane;
	}
	const float F = bAlongX ? FY : FX;
	const float Width = static_cast<float>(LastTile - First + 1);
	// The factor 2 turns tiles into metres. In a run of rows 10 to 13 the centre is at 12, so a
	// vertex at 11.5 gets -1 m here and 3 m to the nearer kerb below. A road one tile wide has no
	// centre line but still gets its kerb distance.
	Lane.UV1.X = Width >= 2.f ? 2.f * (F - static_cast<float>(First + LastTile + 1) / 2.f) : NoLane;
	Lane.UV1.Y = 2.f * std::min(F - static_cast<float>(First), static_cast<float>(LastTile + 1) - F);
	Lane.UV3 = FVector2D(2.f * (bAlongX ? FX : FY), bAlongX ? 1.f : 0.f);
	return Lane;
}

FColor GroundColour(float RoadWeight, float Pavement, float Grass, float Sand)
{
	// Road goes to red, with a narrow transition around weight 0.5. The other three channels share
	// what the road leaves over.
	const float L = FMath::SmoothStep(0.42f, 0.58f, RoadWeight);
	// Cubing sharpens the borders between soft grounds: pavement 0.6 and grass 0.4 become shares
	// of about 0.77 and 0.23. Dividing by the sum is needed because the classes are blurred by
	// different amounts and need not add up to 1.
	const float P3 = Pavement * Pavement * Pavement;
	const float G3 = Grass * Grass * Grass;
	const float S3 = Sand * Sand * Sand;
	// The lower bound prevents a division by zero where none of the three grounds has any weight.
	const float M = std::max(P3 + G3 + S3, 0.0001f);
	const auto Channel = [](float Value) { return static_cast<uint8>(std::clamp(Value * 255.f, 0.f, 255.f)); };
	return FColor(Channel(L), Channel((1.f - L) * P3 / M), Channel((1.f - L) * G3 / M), Channel((1.f - L) * S3 / M));
}

void AddVertex(const FYorlCity& City, const FVertexGrid& Grid, float Sy, int32 C, int32 R,
               FYorlTerrainMesh::FSection& Section)
{
	const int32 Vertex = Grid.Index(C, R);
	const double WorldX = (C - MarginSubCells) * SubCellCm;
	const double WorldY = (R - MarginSubCells) * SubCellCm;
	Section.Vertices.Add(FVector(WorldX, Sy * WorldY, Grid.Height[Vertex]));
	// Central differences over two vertex steps, 100 cm. Dividing by Sy turns the y slope along
	// with the mirrored positions.
	const FVector Slope(-(Grid.Z(C + 1, R) - Grid.Z(C - 1, R)) / 100.0,
	                    -(Grid.Z(C, R + 1) - Grid.Z(C, R - 1)) / (100.0 * Sy), 1.0);
	Section.Normals.Add(Slope.GetSafeNormal());
	// Metres in map space, without the Y sign.
	Section.UV0.Add(FVector2D(WorldX / 100.0, WorldY / 100.0));
	const FLane Lane = LaneOf(City, C, R, Grid.Crossing[Vertex]);
	Section.UV1.Add(Lane.UV1);
	Section.UV2.Add(FVector2D(Grid.Crossing[Vertex], Grid.CrossingAlongX[Vertex]));
	Section.UV3.Add(Lane.UV3);
	Section.Colors.Add(GroundColour(Grid.Road[Vertex], Grid.Pavement[Vertex], Grid.Grass[Vertex], Grid.Sand[Vertex]));
}

// The quads of rows R0 to R0 + Rows - 1 and columns C0 to C0 + Columns - 1 as one section.
FYorlTerrainMesh::FSection BuildSection(const FYorlCity& City, const FVertexGrid& Grid, float Sy, int32 C0, int32 R0,
                                        int32 Columns, int32 Rows)
{
	FYorlTerrainMesh::FSection Section;
	const int32 Vertices = (Rows + 1) * (Columns + 1);
	for (TArray<FVector>* Vectors : {&Section.Vertices, &Section.Normals})
	{
		Vectors->Reserve(Vertices);
	}
	for (TArray<FVector2D>* Channel : {&Section.UV0, &Section.UV1, &Section.UV2, &Section.UV3})
	{
		Channel->Reserve(Vertices);
	}
	Section.Colors.Reserve(Vertices);
	Section.Triangles.Reserve(Rows * Columns * 6);
	for (int32 R = R0; R <= R0 + Rows; ++R)
	{
		for (int32 C = C0; C <= C0 + Columns; ++C)
		{
			// Vertices are added even where the quads turn out to be holes, so that the index
			// arithmetic below holds. Vertices on a section's border are repeated in the next
			// section with equal values, which leaves no seam.
			AddVertex(City, Grid, Sy, C, R, Section);
		}
	}
	const int32 RowLength = Columns + 1;
	const auto IsHole = [&](int32 C, int32 R) { return Grid.None[Grid.Index(C, R)] > 0.5f; };
	for (int32 I = 0; I < Rows; ++I)
	{
		for (int32 J = 0; J < Columns; ++J)
		{
			const int32 C = C0 + J;
			const int32 R = R0 + I;
			// A quad is dropped only when all four corners are holes, so the ground reaches a
			// little way over the edge of the hole.
			if (IsHole(C, R) && IsHole(C + 1, R) && IsHole(C, R + 1) && IsHole(C + 1, R + 1))
			{
				continue;
			}
			const int32 A = I * RowLength + J;
			const int32 B = A + RowLength;
			// A negative Sy mirrors the mesh and would turn the triangles over; the second order
			// reverses the winding to keep them facing up.
			const std::array<int32, 6> Corners = Sy > 0.f ? std::array<int32, 6>{A, B, A + 1, A + 1, B, B + 1}
			                                              : std::array<int32, 6>{A, A + 1, B, A + 1, B + 1, B};
			for (const int32 Corner : Corners)
			{
				Section.Triangles.Add(Corner);
			}
		}
	}
	return Section;
}

void AddKerbStones(const FExtendedTiles& Tiles, float Sy, float Base, TArray<FTransform>& Out)
{
	struct FEdge
	{
		int32 DI;
		int32 DJ;
		float CentreX;
		float CentreY;
		FVector Scale;
	};
	const float Far = TileCm + KerbOffsetCm;
	const float Mid = TileCm / 2.f;
	const FVector AcrossX(KerbThickness, KerbLength, KerbHeight);
	const FVector AcrossY(KerbLength, KerbThickness, KerbHeight);
	const FEdge Edges[] = {{1, 0, Far, Mid, AcrossX},
	                       {-1, 0, -KerbOffsetCm, Mid, AcrossX},
	                       {0, 1, Mid, Far, AcrossY},
	                       {0, -1, Mid, -KerbOffsetCm, AcrossY}};
	// A 30 cm stone from 14 cm below the road to 2 cm above the pavement.
	const float StoneZ = ((Base + CurbCm) + 2.f) - 15.f;
	for (int32 J = 0; J < Tiles.H; ++J)
	{
		for (int32 I = 0; I < Tiles.W; ++I)
		{
			// Stones are placed from the road side only, so an edge between road and pavement gets
			// one stone, not two. Edges toward holes or other road get none.
			if (Tiles.At(I, J) != GroundRoad)
			{
				continue;
			}
			const float X0 = (I - MarginTiles) * TileCm;
			const float Y0 = (J - MarginTiles) * TileCm;
			for (const FEdge& Edge : Edges)
			{
				const int32 NI = I + Edge.DI;
				const int32 NJ = J + Edge.DJ;
				if (!Tiles.IsInside(NI, NJ))
				{
					continue;
				}
				const EGround Neighbour = Tiles.At(NI, NJ);
				if (Neighbour == GroundPavement || Neighbour == GroundGrass || Neighbour == GroundSand)
				{
					Out.Add(FTransform(FQuat::Identity, FVector(X0 + Edge.CentreX, Sy * (Y0 + Edge.CentreY), StoneZ),
					                   Edge.Scale));
				}
			}
		}
	}
}
} // namespace

float FYorlTerrainMesh::SurfaceHeight(float InBase, float InCurb, float RoadWeight)
{
	// Weights up to 0.4 give full pavement height and from 0.6 road height. On a straight road
	// edge the weight is 0.5, which is half the kerb, 7 cm for a 14 cm one.
	return InBase + InCurb * (1.f - FMath::SmoothStep(0.4f, 0.6f, RoadWeight));
}

FYorlTerrainMesh FYorlTerrainMesh::Build(const FYorlCity& City, float Sy, float BaseHeight)
{
	FYorlTerrainMesh Mesh;
	// An empty map or a tile count that does not fit returns an empty mesh; callers recognise it
	// by its empty Heights.
	if (City.W <= 0 || City.H <= 0 || City.Tiles.Num() != City.W * City.H)
	{
		return Mesh;
	}
	const FExtendedTiles Tiles(City, IsDryCity(City.Id));
	FWeights Weights(Tiles.W * SubCellsPerTile, Tiles.H * SubCellsPerTile);
	FillWeights(Tiles, Weights);
	for (const TArray<int32>& Piece : DiagonalPieces(City))
	{
		// Bands are laid before the blur so that their edges are softened like those of other
		// roads.
		LayDiagonalBand(City, Piece, Weights);
	}
	for (int32 Class = 0; Class < GroundCount; ++Class)
	{
		Blur(Weights.Ground[Class].Values, Weights.W(), Weights.H(), BlurSigma[Class]);
	}

	FVertexGrid Grid(Weights, BaseHeight + RoadLiftCm);
	for (int32 R0 = 0; R0 < Weights.H(); R0 += SectionQuads)
	{
		for (int32 C0 = 0; C0 < Weights.W(); C0 += SectionQuads)
		{
			// The last section of a row or column takes the quads that remain: 200 sub-cells make
			// sections of 64, 64, 64 and 8.
			FSection Section = BuildSection(City, Grid, Sy, C0, R0, std::min(SectionQuads, Weights.W() - C0),
			                                std::min(SectionQuads, Weights.H() - R0));
			// A section consisting only of holes is left out, so section numbers follow the kept
			// blocks and do not give a position in the grid.
			if (!Section.Triangles.IsEmpty())
			{
				Mesh.Sections.Add(std::move(Section));
			}
		}
	}
	AddKerbStones(Tiles, Sy, Grid.Base, Mesh.KerbStones);

	// These are road weights, not centimetres; SurfaceHeight converts them using Base and Curb.
	// The move comes after the sections are built because they still read Grid.Road.
	Mesh.Heights = std::move(Grid.Road);
	Mesh.GridW = Grid.W;
	Mesh.GridH = Grid.H;
	Mesh.Origin = -MarginSubCells * SubCellCm;
	Mesh.YScale = Sy;
	Mesh.Base = Grid.Base;
	Mesh.Curb = CurbCm;
	return Mesh;
}
