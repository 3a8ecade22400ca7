// The round minimap in the bottom-right corner: the city's tiles around the player, turned so that the camera's
// forward direction points up, with marks for the waypoint, NPCs of interest, the mission destination and the
// player.

#include "Backend/YorlNet.h"
#include "Canvas.h"
#include "CanvasItem.h"
#include "Controller/YorlPlayerController.h"
#include "Game/YorlGame.h"
#include "Pawn.h"
#include "PlatformTime.h"
#include "Texture2D.h"
#include "World/YorlWorldSync.h"
#include "YorlHUD.h"

#include <cmath>
#include <iterator>

namespace
{
// One texel covers this many map units; the texture is drawn DrawnSize px wide.
constexpr double MapUnitsPerTexel = 9.0;
constexpr double DrawnSize = 210.0;
// Screen pixels per map unit on the drawn map.
constexpr double PixelsPerMapUnit = DrawnSize / AYorlHUD::MiniSize / MapUnitsPerTexel;
// The map disc and its rim, in texels from the centre (squared).
constexpr double DiscRadiusSquared = 88.0 * 88.0;
constexpr double RimInnerSquared = 85.32 * 85.32;
// Marks farther than this from the centre (px) sit on the rim or are not shown.
constexpr double MarkRadius = 92.4;
// Police marks blink red and blue with this period, seconds.
constexpr double PoliceBlink = 0.5;

constexpr uint8 MapAlpha = 225;
const FColor Transparent(0, 0, 0, 0);
const FColor Rim(235, 225, 205, MapAlpha);
const FColor OutsideCity(20, 50, 90, MapAlpha);
const FColor ServiceBuilding(210, 160, 70);
const FColor PlainBuilding(150, 92, 70);

FColor TileColor(uint8 Code)
{
	static const FColor Palette[] = {
	    FColor(38, 58, 44),    // grass
	    FColor(70, 74, 86),    // road
	    FColor(118, 120, 130), // sidewalk
	    FColor(150, 150, 160), // crossing
	    FColor(124, 112, 96),  // building plot or plaza
	    FColor(28, 70, 120),   // water
	    FColor(160, 142, 100), // sand
	    FColor(90, 84, 78),    // paved
	};
	return Code < std::size(Palette) ? Palette[Code] : FColor(84, 88, 98);
}

// Where map point Point lies from the minimap's centre, in screen pixels, for a player at Player.
FVector2D MiniOffset(FVector2D Point, FVector2D Player, FVector2D Forward, FVector2D Right)
{
	const FVector2D D = Point - Player;
	return FVector2D(PixelsPerMapUnit * FVector2D::DotProduct(D, Right),
	                 -PixelsPerMapUnit * FVector2D::DotProduct(D, Forward));
}

// Offset brought in to the rim when it lies beyond it.
FVector2D ClampToRim(FVector2D Offset)
{
	const double Squared = Offset.SizeSquared();
	return Squared <= MarkRadius * MarkRadius ? Offset : Offset * (MarkRadius / std::sqrt(Squared));
}

bool IsPolice(const FString& Kind)
{
	return Kind == "cop" || Kind == "swat" || Kind == "fed";
}
} // namespace

void AYorlHUD::DrawMinimap()
{
	const AYorlPlayerController* Controller = Cast<AYorlPlayerController>(GetOwningPlayerController());
	const UYorlGame* Game = FindGame();
	const AYorlWorldSync* Director = FindDirector();
	const APawn* Pawn = FindPawn();
	if (!Controller || !Game || !Director || !Pawn)
	{
		return;
	}
	const FYorlCity* City = Game->Cities.Find(Director->MapId);
	// A city whose tiles do not fill its grid would be read past its end.
	if (!City || !City->HasGrid())
	{
		return;
	}
	if (!GridMapId.Equals(Director->MapId, ESearchCase::IgnoreCase))
	{
		BuildGrid(*City);
	}
	if (!Mini)
	{
		return;
	}

	const FVector2D Player = MapPosition(*Pawn, *Director);
	const double Yaw = FMath::DegreesToRadians(CameraRotation().Yaw);
	const FVector2D Forward(std::cos(Yaw), std::sin(Yaw) * Director->Sy);
	const FVector2D Right(-std::sin(Yaw), std::cos(Yaw) * Director->Sy);
	PaintMiniPixels(Player, Forward, Right);

	FCanvasTileItem Map(FVector2D(Width() - 238, Height() - 274), Mini, FVector2D(DrawnSize, DrawnSize),
	                    FLinearColor::White);
	Canvas->DrawItem(Map);
	DrawMiniMarks(*Game, *Director, Player, Forward, Right);
}

void AYorlHUD::BuildGrid(const FYorlCity& City)
{
	GridMapId = City.Id;
	GridW = City.W;
	GridH = City.H;
	GridColors.SetNum(GridW * GridH);
	for (int32 Cell = 0; Cell < GridColors.Num(); ++Cell)
	{
		GridColors[Cell] = TileColor(City.Tiles[Cell]);
	}
	for (const FYorlBuilding& Building : City.Buildings)
	{
		const int32 MinX = FMath::Max(0, static_cast<int32>(std::floor(Building.X / 32.0)));
		const int32 MaxX = FMath::Min(GridW, static_cast<int32>(std::ceil((Building.X + Building.W) / 32.0)));
		const int32 MinY = FMath::Max(0, static_cast<int32>(std::floor(Building.Y / 32.0)));
		const int32 MaxY = FMath::Min(GridH, static_cast<int32>(std::ceil((Building.Y + Building.H) / 32.0)));
		const FColor Color = Building.Service.IsEmpty() ? PlainBuilding : ServiceBuilding;
		for (int32 Y = MinY; Y < MaxY; ++Y)
		{
			for (int32 X = MinX; X < MaxX; ++X)
			{
				GridColors[X + GridW * Y] = Color;
			}
		}
	}
	if (!Mini)
	{
		Mini = UTexture2D::CreateTransient(MiniSize, MiniSize, PF_B8G8R8A8);
		Mini->SRGB = true;
		Mini->Filter = TF_Bilinear;
		Mini->UpdateResource();
		MiniPixels.SetNumZeroed(MiniSize * MiniSize);
	}
}

void AYorlHUD::PaintMiniPixels(FVector2D Player, FVector2D Forward, FVector2D Right)
{
	constexpr int32 Centre = MiniSize / 2;
	for (int32 Row = 0; Row < MiniSize; ++Row)
	{
		const double Dy = Row - Centre;
		FColor* Pixel = &MiniPixels[Row * MiniSize];
		for (int32 Column = 0; Column < MiniSize; ++Column, ++Pixel)
		{
			const double Dx = Column - Centre;
			const double RadiusSquared = Dx * Dx + Dy * Dy;
			if (RadiusSquared > DiscRadiusSquared)
			{
				*Pixel = Transparent;
				continue;
			}
			if (RadiusSquared > RimInnerSquared)
			{
				*Pixel = Rim;
				continue;
			}
			const FVector2D Point = Player + (Right * Dx - Forward * Dy) * MapUnitsPerTexel;
			const int32 X = static_cast<int32>(std::floor(Point.X / 32.0));
			const int32 Y = static_cast<int32>(std::floor(Point.Y / 32.0));
			if (X < 0 || Y < 0 || X >= GridW || Y >= GridH)
			{
				*Pixel = OutsideCity;
				continue;
			}
			*Pixel = GridColors[X + GridW * Y];
			Pixel->A = MapAlpha;
		}
	}
	const FUpdateTextureRegion2D Whole{0, 0, 0, 0, MiniSize, MiniSize};
	// The texture copies the pixels at once, so the buffer may change again next frame.
	Mini->UpdateTextureRegions(0, 1, &Whole, MiniSize * sizeof(FColor), sizeof(FColor),
	                           reinterpret_cast<uint8*>(MiniPixels.GetData()));
}

void AYorlHUD::DrawMiniMarks(const UYorlGame& Game, const AYorlWorldSync& Director, FVector2D Player,
                             FVector2D Forward, FVector2D Right)
{
	const FVector2D Centre(Width() - 133, Height() - 169);
	const AYorlPlayerController* Controller = FindController();
	if (Controller && Controller->bWaypoint)
	{
		const FVector2D Waypoint(Controller->WaypointX, Controller->WaypointY);
		Square(Centre + ClampToRim(MiniOffset(Waypoint, Player, Forward, Right)), 6.f,
		       FLinearColor(1.f, 0.85f, 0.2f, 1.f));
	}
	const FYorlMission& Mission = Game.Mission;
	const UYorlNet* Net = FindNet();
	const TArray<FYorlNpcSnap> NoNpcs;
	const TArray<FYorlNpcSnap>& Npcs = Net ? Net->Snapshot.Npcs : NoNpcs;
	const double Now = FPlatformTime::Seconds();
	for (const FYorlNpcSnap& Npc : Npcs)
	{
		const bool bTarget = Mission.bActive && Mission.NpcIds.Contains(Npc.Id);
		const bool bPolice = IsPolice(Npc.Kind);
		const bool bBeast = Npc.Kind == "dino_raptor" || Npc.Kind == "dino_rex";
		if (Npc.State.IsEmpty() && !bTarget && !bPolice && !bBeast)
		{
			continue;
		}
		const FVector2D Offset = MiniOffset(FVector2D(Npc.X, Npc.Y), Player, Forward, Right);
		if (!bTarget && Offset.SizeSquared() > MarkRadius * MarkRadius)
		{
			continue;
		}
		FLinearColor Color(1.f, 0.55f, 0.15f, 1.f);
		if (bTarget)
		{
			Color = FLinearColor(0.8f, 0.5f, 1.f, 1.f);
		}
		else if (bPolice)
		{
			Color = FMath::Fmod(Now, PoliceBlink) >= PoliceBlink / 2 ? FLinearColor(0.3f, 0.5f, 1.f, 1.f)
			                                                         : FLinearColor(1.f, 0.2f, 0.2f, 1.f);
		}
		Square(Centre + ClampToRim(Offset), bTarget ? 4.5f : 3.5f, Color);
	}
	if (Mission.bActive && Mission.MapId.Equals(Director.MapId, ESearchCase::IgnoreCase))
	{
		Square(Centre + ClampToRim(MiniOffset(Mission.Dest, Player, Forward, Right)), 6.f,
		       FLinearColor(0.8f, 0.5f, 1.f, 1.f));
	}
	Triangle(FVector2D(Centre.X, Centre.Y - 9), FVector2D(Centre.X - 6, Centre.Y + 6),
	         FVector2D(Centre.X + 6, Centre.Y + 6), FLinearColor(0.45f, 0.85f, 1.f, 1.f));
}
