// A frame of a city-like scene at 1280 x 720, headless: a terrain of 128 x 128 tiles of 200 cm (50 cm quads, cut
// into 64 x 64-quad sections as the city's terrain is), roads two tiles wide every 16 tiles with lane marks and
// crossings, about 5,000 instanced boxes (kerb stones and props culled at 90 m, buildings never), eight point
// lights and a HUD-like canvas on top (a minimap texture updated every frame, panels, lines and text).
//
// Each frame ends by reading the frame back, as a screenshot does; that also waits for the CPU rasteriser to
// finish. The cases split where the time goes: the whole frame from street level and from above, at 100 % and at
// the game's 75 % screen percentage, the same without the canvas, and an empty frame (clear, post-process and
// read-back only). Run with LP_NUM_THREADS set to the cores llvmpipe may use.

#include "RenderTestScenes.h"
#include "Renderer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace
{
constexpr FIntPoint Viewport{1280, 720};
constexpr int32 CityTiles = 128;
constexpr double TileCm = 200.0;
constexpr int32 QuadsPerTile = 4;
constexpr int32 SectionQuads = 64;
constexpr int32 BlockTiles = 16;
constexpr int32 RoadTiles = 2;
constexpr double NearCullCm = 9000.0;
constexpr int32 MinimapSide = 176;

enum class ETile : uint8
{
	Road,
	Junction,
	Crossing,
	Pavement,
	Grass,
};

bool IsRoadRow(int32 Tile)
{
	return Tile % BlockTiles < RoadTiles;
}

ETile TileAt(int32 X, int32 Y)
{
	const bool bRoadX = IsRoadRow(Y);
	const bool bRoadY = IsRoadRow(X);
	if (bRoadX && bRoadY)
	{
		return ETile::Junction;
	}
	if (bRoadX || bRoadY)
	{
		const int32 Along = bRoadX ? X : Y;
		return Along % BlockTiles == RoadTiles ? ETile::Crossing : ETile::Road;
	}
	const bool bNearRoad = IsRoadRow(X - 1) || IsRoadRow(X + 1) || IsRoadRow(Y - 1) || IsRoadRow(Y + 1);
	return bNearRoad ? ETile::Pavement : ETile::Grass;
}

// The terrain vertex colour and lane values at a world point, as the city's terrain builder gives them.
FColor Classify(const FVector& P, FVector2D& UV1, FVector2D& UV2, FVector2D& UV3)
{
	const int32 X = std::clamp(static_cast<int32>(P.X / TileCm), 0, CityTiles - 1);
	const int32 Y = std::clamp(static_cast<int32>(P.Y / TileCm), 0, CityTiles - 1);
	switch (TileAt(X, Y))
	{
	case ETile::Road:
	{
		const bool bAlongX = IsRoadRow(Y);
		const double Across = (bAlongX ? P.Y : P.X) / 100.0;
		const double Centre = (std::floor(Across / (BlockTiles * 2.0)) * BlockTiles + RoadTiles / 2.0) * 2.0;
		UV1 = FVector2D(Across - Centre, RoadTiles - std::abs(Across - Centre));
		UV3 = FVector2D((bAlongX ? P.X : P.Y) / 100.0, bAlongX ? 1.0 : 0.0);
		return FColor(255, 0, 0, 0);
	}
	case ETile::Crossing:
		UV2 = FVector2D(1.0, IsRoadRow(Y) ? 1.0 : 0.0);
		return FColor(255, 0, 0, 0);
	case ETile::Junction:
		return FColor(255, 0, 0, 0);
	case ETile::Pavement:
		return FColor(0, 255, 0, 0);
	case ETile::Grass:
		return FColor(0, 0, 255, 0);
	}
	return FColor();
}

// The ground as one mesh whose sections are 64 x 64-quad squares, so that the view skips the unseen ones.
FRenderMeshData MakeTerrain()
{
	const int32 Quads = CityTiles * QuadsPerTile;
	FRenderMeshData Mesh =
	    RenderTestScenes::MakeGround(FVector::ZeroVector, Quads, Quads, TileCm / QuadsPerTile, Classify);
	const TArray<uint32> Rows = Mesh.Indices;
	const FRenderMaterial Terrain = Mesh.Sections[0].Material;
	Mesh.Indices.Reset();
	Mesh.Sections.Reset();
	for (int32 SectionRow = 0; SectionRow < Quads; SectionRow += SectionQuads)
	{
		for (int32 SectionColumn = 0; SectionColumn < Quads; SectionColumn += SectionQuads)
		{
			const int32 First = Mesh.Indices.Num();
			for (int32 Row = SectionRow; Row < SectionRow + SectionQuads; ++Row)
			{
				for (int32 Column = SectionColumn; Column < SectionColumn + SectionQuads; ++Column)
				{
					for (int32 Corner = 0; Corner < 6; ++Corner)
					{
						Mesh.Indices.Add(Rows[(Row * Quads + Column) * 6 + Corner]);
					}
				}
			}
			Mesh.Sections.Add(FRenderMeshSection{First, Mesh.Indices.Num() - First, Terrain});
		}
	}
	return Mesh;
}

FRenderMaterial Lit(FLinearColor Color, float Glow = 0.f)
{
	FRenderMaterial Material;
	Material.BaseColorFactor = Color;
	Material.Glow = Glow;
	return Material;
}

// A deterministic value in [0, 1) for a tile, so that every run builds the same city.
double Hash(int32 X, int32 Y, int32 Salt)
{
	uint32 Value =
	    static_cast<uint32>(X) * 73856093u ^ static_cast<uint32>(Y) * 19349663u ^ static_cast<uint32>(Salt) * 83492791u;
	Value ^= Value >> 13;
	Value *= 0x5bd1e995u;
	Value ^= Value >> 15;
	return (Value & 0xffffff) / static_cast<double>(0x1000000);
}

struct FCity
{
	FRenderMeshHandle Cube;
	TArray<FRenderInstanceSetHandle> Sets;
	FRenderTextureHandle Minimap;
	FFont* HudFont = nullptr;
	FFont* SmallFont = nullptr;
};

void AddSet(FRenderer& Renderer, FCity& City, const TArray<FTransform>& Transforms, const FRenderMaterial& Material,
            double CullEnd)
{
	FRenderInstanceSet Set;
	Set.Mesh = City.Cube;
	Set.Transforms = Transforms;
	Set.Materials = {Material};
	Set.CullEndDistance = CullEnd;
	City.Sets.Add(Renderer.AddInstanceSet(Set));
}

void AddBoxes(FRenderer& Renderer, FCity& City)
{
	City.Cube = Renderer.AddMesh(RenderTestScenes::MakeBox(FVector(50.0)));
	TArray<FTransform> Kerbs;
	TArray<FTransform> Props;
	TArray<FTransform> Buildings[4];
	for (int32 Y = 0; Y < CityTiles; ++Y)
	{
		for (int32 X = 0; X < CityTiles; ++X)
		{
			const FVector Corner(X * TileCm, Y * TileCm, 0.0);
			const ETile Tile = TileAt(X, Y);
			if (Tile == ETile::Road)
			{
				const bool bAlongX = IsRoadRow(Y);
				const int32 Side = bAlongX ? Y % BlockTiles : X % BlockTiles;
				const double Offset = Side == 0 ? -9.0 : TileCm + 9.0;
				const FVector Centre =
				    bAlongX ? Corner + FVector(100.0, Offset, 1.0) : Corner + FVector(Offset, 100.0, 1.0);
				Kerbs.Add(FTransform(FRotator::ZeroRotator, Centre,
				                     bAlongX ? FVector(2.18, 0.18, 0.3) : FVector(0.18, 2.18, 0.3)));
			}
			if (Tile == ETile::Pavement && Hash(X, Y, 1) < 0.25)
			{
				Props.Add(FTransform(FRotator(0.0, Hash(X, Y, 2) * 90.0, 0.0), Corner + FVector(100.0, 100.0, 60.0),
				                     FVector(0.4, 0.4, 1.2)));
			}
			const bool bBlockCorner = X % 8 == 4 && Y % 8 == 4;
			if (Tile == ETile::Grass && bBlockCorner)
			{
				const double Height = 600.0 + Hash(X, Y, 3) * 2400.0;
				Buildings[static_cast<int32>(Hash(X, Y, 4) * 4)].Add(
				    FTransform(FRotator::ZeroRotator, Corner + FVector(100.0, 100.0, Height * 0.5),
				               FVector(9.0, 9.0, Height / 100.0)));
			}
		}
	}
	AddSet(Renderer, City, Kerbs, Lit(FLinearColor(0.42f, 0.42f, 0.41f)), NearCullCm);
	AddSet(Renderer, City, Props, Lit(FLinearColor(0.1f, 0.3f, 0.08f)), NearCullCm);
	const FLinearColor Facades[4] = {
	    {0.55f, 0.3f, 0.2f}, {0.7f, 0.68f, 0.6f}, {0.35f, 0.4f, 0.45f}, {0.8f, 0.75f, 0.55f}};
	for (int32 Kind = 0; Kind < 4; ++Kind)
	{
		AddSet(Renderer, City, Buildings[Kind], Lit(Facades[Kind]), 0.0);
	}
}

FCity BuildCity(FRenderer& Renderer)
{
	FCity City;
	FRenderInstanceSet Ground;
	Ground.Mesh = Renderer.AddMesh(MakeTerrain());
	Ground.Transforms = {FTransform::Identity};
	City.Sets.Add(Renderer.AddInstanceSet(Ground));
	AddBoxes(Renderer, City);
	RenderTestScenes::SetDaylight(Renderer);
	TArray<FRenderPointLight> Lights;
	for (int32 Index = 0; Index < 8; ++Index)
	{
		FRenderPointLight Light;
		Light.Location = FVector(3300.0 + Index * 1600.0, 3300.0, 150.0);
		Light.Color = FLinearColor(1.f, 0.15f, 0.1f);
		Light.Intensity = 9000.f;
		Light.AttenuationRadius = 700.f;
		Lights.Add(Light);
	}
	Renderer.SetPointLights(Lights);
	Renderer.SetPostProcess(FRenderPostProcess{0.6f, 1.12f, 0.35f});
	City.Minimap = Renderer.CreateTexture(FIntPoint(MinimapSide, MinimapSide));
	City.HudFont = Renderer.GetFonts().Find("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
	                                        FFont::PixelSizeForPoints(20.f));
	City.SmallFont = Renderer.GetFonts().Find("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
	                                          FFont::PixelSizeForPoints(12.f));
	return City;
}

FRenderView StreetView()
{
	FRenderView View;
	View.Location = FVector(3000.0, 3280.0, 170.0);
	View.Rotation = FRotator(-4.0, 8.0, 0.0);
	return View;
}

FRenderView AboveView()
{
	FRenderView View;
	View.Location = FVector(12800.0, -5000.0, 14000.0);
	View.Rotation = FRotator(-52.0, 90.0, 0.0);
	return View;
}

// A HUD of the game's kind: a minimap updated every frame, panels, a compass line, text with shadows.
void DrawHud(FRenderer& Renderer, FCity& City, int32 Frame)
{
	static TArray<uint8> Pixels;
	Pixels.SetNum(MinimapSide * MinimapSide * 4);
	for (int32 Index = 0; Index < MinimapSide * MinimapSide; ++Index)
	{
		const uint8 Shade = static_cast<uint8>((Index + Frame) % 251);
		Pixels[Index * 4 + 0] = Shade;
		Pixels[Index * 4 + 1] = 80;
		Pixels[Index * 4 + 2] = 40;
		Pixels[Index * 4 + 3] = 255;
	}
	Renderer.UpdateTextureRegion(City.Minimap, FIntPoint(0, 0), FIntPoint(MinimapSide, MinimapSide), Pixels.GetData(),
	                             MinimapSide * 4, ERenderPixelOrder::Bgra8);
	FCanvas2D& Canvas = Renderer.GetCanvas();
	Canvas.DrawRoundedBox(FVector2D(24, 24), FVector2D(196, 196), 12.f, FLinearColor(0.f, 0.f, 0.f, 0.5f),
	                      FLinearColor::White, 2.f);
	Canvas.DrawTexturedTile(FVector2D(34, 34), FVector2D(MinimapSide, MinimapSide), City.Minimap, FLinearColor::White);
	Canvas.DrawTriangle(FVector2D(122, 112), FVector2D(130, 132), FVector2D(114, 132), FLinearColor::Yellow);
	Canvas.DrawRoundedBox(FVector2D(1000, 24), FVector2D(256, 120), 10.f, FLinearColor(0.f, 0.f, 0.f, 0.45f));
	FCanvas2D::FTextShadow Shadow;
	Canvas.DrawText(*City.HudFont, "$ 12,480", FVector2D(1020, 34), FLinearColor(0.4f, 1.f, 0.4f), &Shadow);
	Canvas.DrawText(*City.SmallFont, "WANTED \u00B7 \u2605\u2605\u2606", FVector2D(1020, 80), FLinearColor::White,
	                &Shadow);
	Canvas.DrawText(*City.SmallFont, "ZAZIRORADOZ \u00B7 MARKET ST \u2197", FVector2D(1020, 106), FLinearColor::White,
	                &Shadow);
	Canvas.DrawLine(FVector2D(440, 30), FVector2D(840, 30), 3.f, FLinearColor(1.f, 1.f, 1.f, 0.7f));
	Canvas.DrawText(*City.HudFont, "Deliver the package to the docks", FVector2D(440, 640), FLinearColor::White,
	                &Shadow);
}

FRenderer& SharedRenderer()
{
	setenv("LP_NUM_THREADS", "2", 0);
	static FRenderer Renderer(FRenderOptions{Viewport, true});
	return Renderer;
}

FCity& SharedCity()
{
	static FCity City = BuildCity(SharedRenderer());
	return City;
}

// Arguments: the view (0 street, 1 above), the screen percentage, whether the HUD is drawn.
void BM_CityFrame(benchmark::State& State)
{
	FRenderer& Renderer = SharedRenderer();
	FCity& City = SharedCity();
	if (!Renderer.CanDraw())
	{
		State.SkipWithError("no headless OpenGL");
		return;
	}
	Renderer.SetView(State.range(0) == 0 ? StreetView() : AboveView());
	Renderer.SetScreenPercentage(static_cast<float>(State.range(1)));
	int32 Frame = 0;
	for (auto _ : State)
	{
		Renderer.BeginFrame();
		Renderer.DrawScene();
		if (State.range(2))
		{
			DrawHud(Renderer, City, Frame++);
		}
		Renderer.DrawFade();
		Renderer.EndFrame();
		benchmark::DoNotOptimize(Renderer.ReadFrame());
	}
}
BENCHMARK(BM_CityFrame)
    ->ArgNames({"above", "percent", "hud"})
    ->Args({0, 100, 1})
    ->Args({1, 100, 1})
    ->Args({0, 75, 1})
    ->Args({1, 75, 1})
    ->Args({0, 100, 0})
    ->Args({1, 100, 0})
    ->Unit(benchmark::kMillisecond);

// The fixed cost of a frame: clear, the canvas flush, the read-back.
void BM_EmptyFrame(benchmark::State& State)
{
	FRenderer& Renderer = SharedRenderer();
	for (auto _ : State)
	{
		Renderer.BeginFrame();
		Renderer.EndFrame();
		benchmark::DoNotOptimize(Renderer.ReadFrame());
	}
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
