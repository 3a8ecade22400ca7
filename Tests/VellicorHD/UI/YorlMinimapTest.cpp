/*
 * Checks the HUD's minimap on two levels: the colours in its texel buffer, and the marks drawn
 * above it as untextured squares. A test arranges the map, the player and the game state, then
 * calls Draw and reads the buffers or the drawn items it returns, so a change shows from the next
 * Draw on. Expected places follow from the scale: a texel covers 9 map units, a tile 32, and an
 * offset on screen is the map offset times K.
 */
#include "Texture2D.h"
#include "YorlHUDFixture.h"

namespace
{
using EKind = FDrawnItem::EKind;

// Screen pixels per map unit on the drawn minimap.
constexpr double K = 210.0 / 176.0 / 9.0;

const FColor Grass(38, 58, 44, 225);
const FColor Road(70, 74, 86, 225);
const FColor Sidewalk(118, 120, 130, 225);
const FColor Crossing(150, 150, 160, 225);
const FColor Water(28, 70, 120, 225);
const FColor Outside(20, 50, 90, 225);
const FColor Rim(235, 225, 205, 225);
const FColor Clear(0, 0, 0, 0);

const FLinearColor Violet(0.8f, 0.5f, 1.f, 1.f);
const FLinearColor Orange(1.f, 0.55f, 0.15f, 1.f);
const FLinearColor PoliceBlue(0.3f, 0.5f, 1.f, 1.f);
const FLinearColor PoliceRed(1.f, 0.2f, 0.2f, 1.f);

// The player stands on the crossing of hudtown (tile 4, 3), the road running along X, the sidewalk and the
// water below it (towards +Y), grass above.
class YorlMinimapTest : public FYorlHUDTest
{
protected:
	// The minimap texel Dx, Dy texels from its centre.
	FColor Texel(int32 Dx, int32 Dy) const { return HUD->MiniPixels[(88 + Dy) * 176 + (88 + Dx)]; }

	// The map is 210 pixels square with its corner at (W - 238, H - 274), so its centre is at -238
	// + 105 = -133 and -274 + 105 = -169.
	FVector2D Centre() const { return FVector2D(W - 133, H - 169); }

	// The square marks drawn of Color and half-size Half, by their centres.
	static TArray<FVector2D> Marks(const TArray<FDrawnItem>& Items, const FLinearColor& Color, double Half)
	{
		TArray<FVector2D> Found;
		for (const FDrawnItem& Item : Items)
		{
			// Textured tiles are passed over, which leaves out the map itself. Colour alone is not
			// enough: violet of half-size 4.5 is the mission's target, violet of half-size 6 its
			// destination.
			if (Item.Kind == EKind::Tile && !Item.Texture && Near(Item.Color, Color) &&
			    std::abs(Item.Size.X - 2 * Half) < 1e-4 && std::abs(Item.Size.Y - 2 * Half) < 1e-4)
			{
				Found.Add(Item.Position + FVector2D(Half, Half));
			}
		}
		return Found;
	}

	static FYorlNpcSnap Npc(int64 Id, const char* Kind, FVector2D At, const char* State = "")
	{
		FYorlNpcSnap Made;
		Made.Id = Id;
		Made.Kind = Kind;
		Made.X = static_cast<float>(At.X);
		Made.Y = static_cast<float>(At.Y);
		Made.State = State;
		return Made;
	}

	// The corner of tile (4, 3): 4 * 32 = 128 and 3 * 32 = 96. Four texels are 36 units, just over
	// a tile, so a step of 4 texels leaves the crossing.
	const FVector2D Here{128.0, 96.0};
};

TEST_F(YorlMinimapTest, TexelsShowTheTilesAroundThePlayerWithForwardUp)
{
	// The edges in numbers: 12 texels right is Y = 96 + 108 = 204, past the six rows that end at
	// 192. 15 texels behind is X = 128 - 135 = -7, while 14 gives 2, still in column 0. The point
	// (-88, 1) is 88.006 texels out, just beyond the rim.
	const struct
	{
		const char* Name;
		double Yaw;
		float Sy;
		int32 Dx;
		int32 Dy;
		FColor Expected;
	} Cases[] = {
	    {"centre", 0, 1, 0, 0, Crossing},
	    {"ahead (+X) is up", 0, 1, 0, -4, Road},
	    {"+Y is to the right", 0, 1, 4, 0, Sidewalk},
	    {"farther right", 0, 1, 8, 0, Water},
	    {"left", 0, 1, -4, 0, Grass},
	    {"past the grid's last row", 0, 1, 12, 0, Outside},
	    {"behind, just past the grid's first column", 0, 1, 0, 15, Outside},
	    {"behind, inside the first column", 0, 1, 0, 14, Road},
	    {"rim at 88 texels", 0, 1, -88, 0, Rim},
	    {"outside the disc", 0, 1, -88, 1, Clear},
	    {"rim at 86 texels", 0, 1, 86, 0, Rim},
	    {"map at 85 texels", 0, 1, 0, 85, Outside},
	    {"turned to +Y, +Y is up", 90, 1, 0, -4, Sidewalk},
	    {"turned to +Y, -X is to the right", 90, 1, 4, 0, Road},
	    {"mirrored: +Y in the world is -Y on the map", 0, -1, 4, 0, Grass},
	    {"mirrored: ahead is still up", 0, -1, 0, -4, Road},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Director->Sy = Case.Sy;
		Player->SetActorLocation(MapToWorld(Here));
		Face(Case.Yaw);
		Draw();
		EXPECT_EQ(Texel(Case.Dx, Case.Dy), Case.Expected) << Texel(Case.Dx, Case.Dy);
	}
}

TEST_F(YorlMinimapTest, TheTextureHoldsThePixelsAsBlueGreenRedAlphaAndIsDrawnInTheCorner)
{
	const TArray<FDrawnItem>& Items = Draw();
	ASSERT_NE(HUD->Mini, nullptr);
	EXPECT_EQ(HUD->Mini->GetSizeX(), 176);
	EXPECT_EQ(HUD->Mini->GetPixelFormat(), PF_B8G8R8A8);
	// The texel 4 above the centre, at four bytes a texel: (84 * 176 + 88) * 4 = 59488. It shows
	// road, whose red of 70 must come third.
	const int32 AheadByte = ((88 - 4) * 176 + 88) * 4;
	const TArray<uint8>& Bytes = HUD->Mini->GetPixels();
	EXPECT_EQ(Bytes[AheadByte + 0], 86);
	EXPECT_EQ(Bytes[AheadByte + 1], 74);
	EXPECT_EQ(Bytes[AheadByte + 2], 70);
	EXPECT_EQ(Bytes[AheadByte + 3], 225);
	const FDrawnItem* Map =
	    Items.FindByPredicate([this](const FDrawnItem& Item) { return Item.Texture == HUD->Mini; });
	ASSERT_NE(Map, nullptr);
	EXPECT_EQ(Map->Position, FVector2D(W - 238, H - 274));
	EXPECT_EQ(Map->Size, FVector2D(210, 210));
}

TEST_F(YorlMinimapTest, BuildingsPaintTheirTilesOnceForEachCity)
{
	FYorlCity& City = Game->Cities.FindChecked("hudtown");
	// The clinic spans X 40 to 90 and Y 10 to 30: columns 1 and 2 of row 0. The shed spans X 80 to
	// 90 and Y 0 to 40: column 2 of rows 0 and 1. They meet in tile (2, 0).
	FYorlBuilding Clinic;
	Clinic.Service = "heal";
	Clinic.X = 40;
	Clinic.Y = 10;
	Clinic.W = 50;
	Clinic.H = 20;
	FYorlBuilding Shed;
	Shed.X = 80;
	Shed.Y = 0;
	Shed.W = 10;
	Shed.H = 40;
	City.Buildings = {Clinic, Shed};
	Draw();

	const FColor Ochre(210, 160, 70);
	const FColor Brown(150, 92, 70);
	const FColor OpenGrass(38, 58, 44);
	const auto Cell = [this](int32 X, int32 Y) { return HUD->GridColors[X + HUD->GridW * Y]; };
	EXPECT_EQ(Cell(1, 0), Ochre) << "from floor(40 / 32)";
	EXPECT_EQ(Cell(2, 0), Brown) << "the later building paints over";
	EXPECT_EQ(Cell(2, 1), Brown) << "up to ceil(40 / 32) rows";
	EXPECT_EQ(Cell(0, 0), OpenGrass);
	EXPECT_EQ(Cell(3, 0), OpenGrass) << "ceil(90 / 32) is not painted";
	EXPECT_EQ(Cell(1, 1), OpenGrass);

	// Without buildings a rebuilt grid would be grass at (1, 0), so ochre there proves that the
	// cached grid was used again.
	City.Buildings.Reset();
	Director->MapId = "HudTown";
	Draw();
	EXPECT_EQ(Cell(1, 0), Ochre) << "the same city in other letters keeps its grid";
}

TEST_F(YorlMinimapTest, ACityWhoseTilesFallShortOfItsGridIsNotDrawn)
{
	FYorlCity& City = Game->Cities.FindChecked("hudtown");
	// Ten tiles cannot fill six rows of at least five columns. The HUD has to refuse the city
	// before it makes the grid or the texture.
	City.Tiles.SetNum(10);
	const TArray<FDrawnItem>& Items = Draw();
	EXPECT_FALSE(Items.ContainsByPredicate([](const FDrawnItem& Item) { return Item.Texture != nullptr; }));
	EXPECT_TRUE(HUD->GridColors.IsEmpty());
	EXPECT_EQ(HUD->Mini, nullptr);
}

TEST_F(YorlMinimapTest, MarksShowNpcsOfInterestTheDestinationAndThePlayer)
{
	Game->Mission.bActive = true;
	Game->Mission.MapId = "hudtown";
	Game->Mission.Dest = Here + FVector2D(20, 0);
	// As the mission's target, npc 7 gets the violet mark in place of the orange one. It is also
	// held to the rim at any distance tried here, where the cop at 3000 units is dropped.
	Game->Mission.NpcIds = {7};
	Net->Snapshot.Npcs = {
	    Npc(1, "civilian", Here + FVector2D(0, 40)),
	    Npc(2, "civilian", Here + FVector2D(0, 50), "aim"),
	    Npc(3, "cop", Here + FVector2D(3000, 0)),
	    Npc(4, "COP", Here + FVector2D(-100, 0)),
	    Npc(5, "dino_rex", Here + FVector2D(0, -60)),
	    Npc(7, "gang", Here + FVector2D(20000, 0)),
	};
	// 0.3 s lies past the first quarter second of the blink, so the police mark is blue here;
	// 1000.1 below falls inside it and gives red.
	FPlatformTime::SetVirtualSeconds(1000.3);
	const TArray<FDrawnItem>& Items = Draw();

	const TArray<FVector2D> Others = Marks(Items, Orange, 3.5);
	ASSERT_EQ(Others.Num(), 2) << "the aiming civilian and the beast; the idle civilian is not shown";
	EXPECT_NEAR((Others[0] - (Centre() + FVector2D(50 * K, 0))).Size(), 0.0, 1e-4) << "+Y is to the right";
	EXPECT_NEAR((Others[1] - (Centre() + FVector2D(-60 * K, 0))).Size(), 0.0, 1e-4);

	const TArray<FVector2D> Police = Marks(Items, PoliceBlue, 3.5);
	ASSERT_EQ(Police.Num(), 1) << "the far cop leaves no mark";
	EXPECT_NEAR((Police[0] - (Centre() + FVector2D(0, 100 * K))).Size(), 0.0, 1e-4) << "behind is down";

	const TArray<FVector2D> Target = Marks(Items, Violet, 4.5);
	ASSERT_EQ(Target.Num(), 1);
	// 20000 * K is about 2652 pixels, so the mark stops 92.4 pixels from the centre, inside the
	// map's half-width of 105.
	EXPECT_NEAR((Target[0] - (Centre() + FVector2D(0, -92.4))).Size(), 0.0, 1e-4) << "on the rim, ahead";

	const TArray<FVector2D> Destination = Marks(Items, Violet, 6);
	ASSERT_EQ(Destination.Num(), 1);
	EXPECT_NEAR((Destination[0] - (Centre() + FVector2D(0, -20 * K))).Size(), 0.0, 1e-4) << "2.65 px up";

	const FDrawnItem* Arrow = Items.FindByPredicate(
	    [](const FDrawnItem& Item)
	    { return Item.Kind == EKind::Triangle && Near(Item.Color, FLinearColor(0.45f, 0.85f, 1.f, 1.f)); });
	ASSERT_NE(Arrow, nullptr);
	EXPECT_EQ(Arrow->Position, Centre() + FVector2D(0, -9)) << "the player's arrow points up";

	FPlatformTime::SetVirtualSeconds(1000.1);
	EXPECT_EQ(Marks(Draw(), PoliceRed, 3.5).Num(), 1) << "the police mark blinks red in the first quarter second";
	Game->Mission.bActive = false;
	EXPECT_TRUE(Marks(Draw(), Violet, 4.5).IsEmpty()) << "no target without an active mission";
}
TEST_F(YorlMinimapTest, TheWaypointIsMarkedOnTheMapAndHeldToTheRim)
{
	const FLinearColor Gold(1.f, 0.85f, 0.2f, 1.f);
	Controller->SetWaypoint(Here + FVector2D(20, 0), "DOCKS");
	TArray<FVector2D> Mark = Marks(Draw(), Gold, 6);
	ASSERT_EQ(Mark.Num(), 1);
	EXPECT_NEAR((Mark[0] - (Centre() + FVector2D(0, -20 * K))).Size(), 0.0, 1e-4) << "2.65 px up";

	// 2000 * K is about 265 pixels, beyond the rim, so this mark is pulled in; the one before
	// keeps its true distance.
	Controller->SetWaypoint(Here + FVector2D(-2000, 0), "DOCKS");
	Mark = Marks(Draw(), Gold, 6);
	ASSERT_EQ(Mark.Num(), 1);
	EXPECT_NEAR((Mark[0] - (Centre() + FVector2D(0, 92.4))).Size(), 0.0, 1e-4) << "on the rim, behind";

	Controller->bWaypoint = false;
	EXPECT_TRUE(Marks(Draw(), Gold, 6).IsEmpty());
}
} // namespace
