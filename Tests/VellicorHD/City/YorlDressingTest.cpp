/*
 * Builds the dressing actor on a ground slab and checks that the planned props become mesh
 * instances at the right height and away from the player start. A test stores StreetCity with
 * UseCity and then calls Build, in that order, because the actor is handed only a map id and a Y
 * sign. Results are read from the actor's Sets, keyed by prop id with "@far" added for woods, and
 * from the Hangouts of the stored city.
 */
#include "City/YorlDressing.h"
#include "City/YorlDressingPlan.h"
#include "CommandLine.h"
#include "HierarchicalInstancedStaticMeshComponent.h"
#include "PlayerStart.h"
#include "StaticMesh.h"
#include "YorlCityWorldTest.h"
#include "YorlTileArt.h"

#include <string>
#include <vector>

namespace
{
constexpr float Sy = -1.f;
// A map cell of 32 units is therefore 200 cm wide in the world.
constexpr double CmPerMapUnit = 6.25;

// A town street between lawns and a plaza, with a building lot on the plaza.
FYorlCity StreetCity()
{
	std::vector<std::string> Rows = {
	    "................................", "................................", "................................",
	    "ssssssssssssssssssssssssssssssss", "################################", "################################",
	    "ssssssssssssssssssssssssssssssss", "pppppppppppppppppppppppppppppppp", "pppppppppppppppppppppppppppppppp",
	    "pppppppppppppppppppppppppppppppp", "pppppppppppppppppppppppppppppppp", "................................",
	};
	FYorlCity City = YorlTileArt::MakeCity("zaziroradoz", Rows);
	City.LotMask.SetNumZeroed(City.W * City.H);
	// The lot takes columns 24 to 27 and rows 7 to 10, the whole depth of the plaza, and faces up
	// toward the street.
	FYorlCity::FLot Lot;
	Lot.X = 24;
	Lot.Y = 7;
	Lot.SizeX = Lot.SizeY = Lot.Width = Lot.Depth = 4;
	Lot.DirY = -1;
	City.Lots.Add(Lot);
	for (int32 Y = Lot.Y; Y < Lot.Y + Lot.SizeY; ++Y)
	{
		for (int32 X = Lot.X; X < Lot.X + Lot.SizeX; ++X)
		{
			// The mask repeats what Lots says, from index 24 + 32 * 7 = 248 to 27 + 32 * 10 = 347,
			// so the two must change together.
			City.LotMask[X + City.W * Y] = 1;
		}
	}
	return City;
}

// The map position of a world point.
FVector2D MapOf(const FVector& World)
{
	// Undoes the scale and mirroring that Build applies to the start: world (900, -700) gives
	// (144, 112). Height is dropped.
	return FVector2D(World.X / CmPerMapUnit, World.Y / (CmPerMapUnit * Sy));
}

class YorlDressingTest : public FYorlCityWorldTest
{
protected:
	// These levels stand on a flat ground slab.
	void SetUp() override
	{
		// The base goes first because MakeWorld needs the game instance it creates. The bare level
		// it made stays in the fixture's list, so TearDown still ends it.
		FYorlCityWorldTest::SetUp();
		World = MakeWorld(true);
	}

	// The player stands on the street beside the lamp post at column 4.
	const FVector2D StartPos = FYorlCity::CellCentre(4, 3);

	AYorlDressing& Build(UWorld& Level)
	{
		// The start must exist before the actor builds, since the actor keeps props away from it.
		Level.SpawnActor<APlayerStart>(FVector(StartPos.X * CmPerMapUnit, StartPos.Y * CmPerMapUnit * Sy, SlabTop));
		AYorlDressing* Dressing = Level.SpawnActor<AYorlDressing>();
		// The city is stored under a lower-case id, so this also requires a lookup that ignores
		// case.
		Dressing->Build("ZAZIRORADOZ", Sy);
		return *Dressing;
	}

	// The planned props that stand too near the start to be placed.
	int32 KeptOut(const TArray<FYorlPropPlacement>& Plan) const
	{
		int32 Count = 0;
		for (const FYorlPropPlacement& Prop : Plan)
		{
			// The limit is two cells and strict: a prop at exactly 64 units is still placed.
			Count += FVector2D::Distance(Prop.Pos, StartPos) < 64.0 ? 1 : 0;
		}
		return Count;
	}

	static bool HasWoods(const AYorlDressing& Dressing)
	{
		for (const auto& [Key, Set] : Dressing.Sets)
		{
			if (Key.EndsWith("@far") && Set->GetInstanceCount() > 0)
			{
				return true;
			}
		}
		return false;
	}
};

TEST_F(YorlDressingTest, PropsStandOnTheGroundAtTheirRealHeightClearOfTheStart)
{
	const FYorlCity& City = UseCity(StreetCity());
	const TArray<FYorlPropPlacement> Plan = YorlDressingPlan::Cells(City, Sy);
	// Without a planned prop near the start, the distance checks below would prove nothing.
	ASSERT_GT(KeptOut(Plan), 0);
	const AYorlDressing& Dressing = Build(*World);
	EXPECT_EQ(Dressing.Start, StartPos);

	int32 Near = 0;
	for (const auto& [Key, Set] : Dressing.Sets)
	{
		const bool bFar = Key.EndsWith("@far");
		const FString Id = bFar ? Key.LeftChop(4) : Key;
		const FBox Box = Set->GetStaticMesh()->GetBoundingBox();
		// Near props vanish beyond 9000 cm, while 0 sets no limit, so the woods stay visible from
		// afar.
		EXPECT_EQ(Set->InstanceEndCullDistance, bFar ? 0 : 9000) << *Key;
		for (const FTransform& Instance : Set->GetInstanceTransforms())
		{
			const FVector Where = Instance.GetLocation();
			const double Scale = Instance.GetScale3D().Z;
			EXPECT_GE(FVector2D::Distance(MapOf(Where), StartPos), 64.0) << *Key;
			// A near prop rests the bottom of its scaled box on the slab: with Min.Z -10 and scale
			// 2 its pivot lies at 140. Woods ignore the box and sink their pivot 20 cm, to 100.
			EXPECT_NEAR(bFar ? SlabTop - 20.0 : SlabTop, Where.Z + (bFar ? 0.0 : Box.Min.Z * Scale), 1e-2) << *Key;
			if (Id == "lantern_post")
			{
				// The instance scale has to make up for the mesh's own size: a mesh 210 cm high
				// needs a scale of 2.
				EXPECT_NEAR(420.0, (Box.Max.Z - Box.Min.Z) * Scale, 1e-2);
			}
			Near += bFar ? 0 : 1;
		}
	}
	// Every planned prop but those round the start.
	EXPECT_EQ(Plan.Num() - KeptOut(Plan), Near);
	EXPECT_TRUE(HasWoods(Dressing));
}

TEST_F(YorlDressingTest, GatheringPlacesJoinTheCityHangoutsOffTheLots)
{
	// UseCity returns the stored city itself, so the spots that Build adds show up through this
	// reference.
	const FYorlCity& City = UseCity(StreetCity());
	int32 Gathering = 0;
	for (const FYorlPropPlacement& Prop : YorlDressingPlan::Cells(City, Sy))
	{
		Gathering += YorlDressingPlan::IsHangout(Prop.Id) && FVector2D::Distance(Prop.Pos, StartPos) >= 64.0 ? 1 : 0;
	}
	ASSERT_GT(Gathering, 0);
	Build(*World);
	ASSERT_EQ(Gathering, City.Hangouts.Num());
	for (const FVector2D& Spot : City.Hangouts)
	{
		int32 I = 0;
		int32 J = 0;
		ASSERT_TRUE(City.CellOf(Spot, I, J));
		EXPECT_FALSE(City.IsOnLot(I, J));
	}
	// Every build of a level of the city adds its spots again.
	Build(*MakeWorld(true));
	EXPECT_EQ(2 * Gathering, City.Hangouts.Num());
}

TEST_F(YorlDressingTest, NoWoodsSwitchLeavesTheWoodsOut)
{
	UseCity(StreetCity());
	FCommandLine::Set("-nowoods");
	const AYorlDressing& Dressing = Build(*World);
	// The command line is shared by the whole process, so it is reset before the checks; otherwise
	// later tests would lose their woods.
	FCommandLine::Set("");
	EXPECT_FALSE(HasWoods(Dressing));
	// Props remain, so the switch removed the woods alone.
	EXPECT_FALSE(Dressing.Sets.IsEmpty());
}
} // namespace
