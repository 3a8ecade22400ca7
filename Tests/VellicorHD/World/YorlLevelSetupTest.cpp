/*
 * Checks what the world director does to a level as it begins play: it moves and re-covers the
 * placed planes, grades the picture, adds a safety floor, measures a base height and starts an
 * ambience. A test first puts its city into the game's city table and its land and planes into the
 * playing world. StartDirector must come last, because finishing the director's spawn runs the
 * begin-play that reads them. The random generator is seeded for each world, which lets one test
 * replay the director's draws and predict its result.
 */
#include "../../Engine/Core/TemporaryProject.h"
#include "AudioComponent.h"
#include "BoxComponent.h"
#include "City/YorlCity.h"
#include "City/YorlTile.h"
#include "Game/YorlAudio.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "MaterialInterface.h"
#include "PostProcessVolume.h"
#include "SoundBase.h"
#include "StaticMeshActor.h"
#include "StaticMeshComponent.h"
#include "UObjectGlobals.h"
#include "World.h"
#include "World/YorlWorldSync.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
constexpr float TileCm = 200.f;
constexpr unsigned Seed = 17;
// Traced heights come from the collision scene in single precision.
constexpr double Tolerance = 0.01;

// A playing world of the shipped content's project with a game state, into which each test puts a city of its
// own, blocking boxes for land and placed planes, then starts the director.
class YorlLevelSetupTest : public testing::Test
{
protected:
	void SetUp() override
	{
		Instance = NewObject<UGameInstance>();
		Instance->Init();
		NewWorld();
	}

	void TearDown() override
	{
		EndWorld();
		Instance->Shutdown();
		Instance->MarkAsGarbage();
		CollectGarbage();
	}

	// A fresh playing world, the random draws seeded.
	void NewWorld()
	{
		// SetUp has already made a world, so a test that loops over cases replaces it here. The
		// city table belongs to the game instance and outlives the world.
		if (World)
		{
			EndWorld();
		}
		World = NewObject<UWorld>();
		World->SetGameInstance(Instance);
		World->BeginPlay();
		// Seeded after the world begins play, so the director's draws start at the head of the
		// sequence.
		srand(Seed);
	}

	void EndWorld()
	{
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		CollectGarbage();
		World = nullptr;
	}

	// A W x H city of Code under MapId.
	FYorlCity& AddCity(const char* MapId, int32 W, int32 H, uint8 Code = YorlTile::Grass)
	{
		// Adding an id again replaces its city. The returned reference is good until another city
		// is added, which may move the table's entries.
		FYorlCity& City = Instance->GetSubsystem<UYorlGame>()->Cities.Add(MapId, FYorlCity());
		City.Id = MapId;
		City.W = W;
		City.H = H;
		City.Tiles.Init(Code, W * H);
		return City;
	}

	// Land: a blocking box over tiles [I0, I1) x [J0, J1) with its top at Top.
	void AddLand(int32 I0, int32 J0, int32 I1, int32 J1, float Top, float Sy = 1.f)
	{
		UBoxComponent* Box = NewObject<UBoxComponent>(World->SpawnActor<AActor>(), nullptr, "Land");
		// Extents are half sizes: tiles 1 to 7 both ways with Top 100 give a half size of (600,
		// 600, 50) centred on (800, 800, 50), so the upper face is at 100.
		Box->SetBoxExtent(FVector((I1 - I0) * TileCm / 2, (J1 - J0) * TileCm / 2, 50.0));
		Box->SetWorldLocation(FVector((I0 + I1) * TileCm / 2, Sy * (J0 + J1) * TileCm / 2, Top - 50.0));
		Box->SetCollisionProfileName("BlockAll");
		Box->RegisterComponent();
	}

	AStaticMeshActor* AddPlane(float Z, const char* Material = "/Game/Look/M_Water.M_Water")
	{
		AStaticMeshActor* Plane = World->SpawnActorDeferred<AStaticMeshActor>(nullptr, FTransform(FVector(0, 0, Z)));
		// The mesh and material paths are set while the spawn is still open, so the component has
		// them when it starts.
		Plane->GetStaticMeshComponent()->StaticMeshPath = "/Engine/BasicShapes/Plane.Plane";
		Plane->GetStaticMeshComponent()->MaterialPaths = {Material};
		Plane->FinishSpawning(FTransform(FVector(0, 0, Z)));
		return Plane;
	}

	AYorlWorldSync* StartDirector(const char* MapId, float Sy = 1.f)
	{
		AYorlWorldSync* Director = World->SpawnActorDeferred<AYorlWorldSync>(nullptr, FTransform());
		// The map id and Sy must be set before the spawn finishes, as begin-play works from them.
		Director->MapId = MapId;
		Director->Sy = Sy;
		Director->FinishSpawning(FTransform());
		return Director;
	}

	static double ZOf(const AActor* Actor) { return Actor->GetRootComponent()->GetComponentLocation().Z; }

	static FString MaterialOf(const AStaticMeshActor* Plane)
	{
		const UMaterialInterface* Material = Plane->GetStaticMeshComponent()->GetMaterial(0);
		return Material ? Material->GetPathName() : FString();
	}

	FTemporaryProject Project{FTemporaryProject::EContent::Shipped};
	UGameInstance* Instance = nullptr;
	UWorld* World = nullptr;
};

TEST_F(YorlLevelSetupTest, CoastLowersWaterBelowTheLowestLandAndKeepsItsMaterial)
{
	// Water fills the city and the loop below leaves a 6 x 6 island of grass, so the whole border
	// is water and the city counts as coast.
	FYorlCity& City = AddCity("cove", 8, 8, YorlTile::Water);
	for (int32 J = 1; J < 7; ++J)
	{
		for (int32 I = 1; I < 7; ++I)
		{
			City.Tiles[I + 8 * J] = YorlTile::Grass;
		}
	}
	AddLand(1, 1, 7, 7, 100.f);
	AStaticMeshActor* High = AddPlane(500.f);
	AStaticMeshActor* Low = AddPlane(50.f);
	const FString Water = MaterialOf(High);

	StartDirector("cove");

	// Water goes 12 cm below the lowest land: 100 - 12 = 88.
	EXPECT_NEAR(ZOf(High), 88.0, Tolerance);
	EXPECT_NEAR(ZOf(Low), 50.0, Tolerance) << "a plane already lower is not raised";
	EXPECT_EQ(MaterialOf(High), Water);
	EXPECT_EQ(High->GetRootComponent()->GetMobility(), EComponentMobility::Movable);
}

TEST_F(YorlLevelSetupTest, InlandPlanesBecomeGroundJustBelowTheLowestLand)
{
	// The upper-case id shows that the ground is chosen whatever the case of the map id.
	const struct
	{
		const char* MapId;
		const char* Material;
	} Cases[] = {{"burbs", "/Game/Look/MI_Ground_grass.MI_Ground_grass"},
	             {"VEGAS", "/Game/Look/MI_Ground_sand.MI_Ground_sand"}};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.MapId);
		NewWorld();
		AddCity(Case.MapId, 8, 8);
		AddLand(0, 0, 8, 8, 100.f);
		AStaticMeshActor* High = AddPlane(500.f);
		AStaticMeshActor* Low = AddPlane(50.f);

		StartDirector(Case.MapId);

		EXPECT_NEAR(ZOf(High), 96.0, Tolerance);
		// Inland, a plane is set 4 cm below the lowest land even if that raises it, here from 50
		// to 96; on a coast it would have stayed.
		EXPECT_NEAR(ZOf(Low), 96.0, Tolerance);
		EXPECT_TRUE(MaterialOf(High).Equals(Case.Material, ESearchCase::IgnoreCase)) << *MaterialOf(High);
	}
}

TEST_F(YorlLevelSetupTest, AQuarterOfTheBorderInWaterIsStillInland)
{
	// The border of an 8 x 8 city has 32 cells, corners counted twice; none of these is a corner.
	const struct
	{
		// 8 of 32 is exactly a quarter and still inland; 9 of 32, about 0.28, makes a coast.
		int32 WaterCells;
		bool bInland;
	} Cases[] = {{8, true}, {9, false}};
	const int32 Border[][2] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {0, 3}, {7, 3}, {7, 4}};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.WaterCells);
		NewWorld();
		FYorlCity& City = AddCity("burbs", 8, 8);
		for (int32 Cell = 0; Cell < Case.WaterCells; ++Cell)
		{
			City.Tiles[Border[Cell][0] + 8 * Border[Cell][1]] = YorlTile::Water;
		}
		AddLand(0, 0, 8, 8, 100.f);
		AStaticMeshActor* Plane = AddPlane(500.f);

		StartDirector("burbs");

		EXPECT_NEAR(ZOf(Plane), Case.bInland ? 96.0 : 88.0, Tolerance);
	}
}

TEST_F(YorlLevelSetupTest, GradeRaisesExposureAndKeepsTheVolumesOwnSettings)
{
	APostProcessVolume* Volume = World->SpawnActor<APostProcessVolume>();
	// These values differ from what the grade sets, so an overwritten setting would show. The bias
	// ends 0.6 higher.
	Volume->Settings.AutoExposureBias = 1.f;
	Volume->bUnbound = true;
	Volume->BlendWeight = 0.5f;

	StartDirector("nowhere");

	EXPECT_FLOAT_EQ(Volume->Settings.AutoExposureBias, 1.6f);
	EXPECT_TRUE(Volume->Settings.bOverride_AutoExposureBias);
	EXPECT_FLOAT_EQ(Volume->Settings.BloomIntensity, 0.45f);
	EXPECT_TRUE(Volume->Settings.bOverride_ColorGainShadows);
	EXPECT_TRUE(Volume->bUnbound);
	EXPECT_FLOAT_EQ(Volume->BlendWeight, 0.5f);
}

TEST_F(YorlLevelSetupTest, SafetyFloorIsAHiddenBoxUnderTheWidenedCity)
{
	AddCity("burbs", 100, 60);

	const AYorlWorldSync* Director = StartDirector("burbs", -1.f);

	const UBoxComponent* Floor = Director->FindComponentByClass<UBoxComponent>();
	ASSERT_NE(Floor, nullptr);
	// 100 x 60 tiles measure 20000 x 12000 cm; half of that plus 20000 on each side gives 30000
	// and 26000. With Sy -1 the centre's Y is -6000, and a centre at -503 with half height 500
	// puts the top at -3.
	EXPECT_EQ(Floor->GetUnscaledBoxExtent(), FVector(30000, 26000, 500));
	EXPECT_EQ(Floor->GetComponentLocation(), FVector(10000, -6000, -503));
	EXPECT_TRUE(Floor->bHiddenInGame);
	ASSERT_NE(Director->GetRootComponent(), nullptr);
	EXPECT_EQ(Floor->GetAttachParent(), Director->GetRootComponent());
}

// Replays the draws of the director's begin-play: the 600 tile picks of the planes' lowest land, then the road
// tiles that the base height's tries pick, as column indexes.
TArray<int32> RoadColumnsPicked(int32 W, int32 Roads)
{
	// 24 random bits are scaled to 0..N, and the highest draw would give N itself, hence the cap
	// at N - 1. For N = 40 a draw half way up gives 20.
	const auto Pick = [](int32 N) { return std::min(static_cast<int32>((rand() & 0xFFFFFF) / 16777215.f * N), N - 1); };
	srand(Seed);
	// A tile pick takes two draws, column and row, so 600 picks use up 1200.
	for (int32 Draw = 0; Draw < 2 * 600; ++Draw)
	{
		rand();
	}
	TArray<int32> Columns;
	for (int32 Try = 0; Try < 400 && Columns.Num() < 80; ++Try)
	{
		const int32 I = Pick(W);
		// With one row the result is always 0, but the draw must be spent to stay in step with the
		// director.
		Pick(1);
		if (I < Roads)
		{
			Columns.Add(I);
		}
	}
	return Columns;
}

TEST_F(YorlLevelSetupTest, BaseHeightIsTheUpperMedianOfTheRoadHeights)
{
	// Five road tiles of 40, each on land of its own height; the others are grass.
	constexpr int32 W = 40;
	constexpr int32 Roads = 5;
	FYorlCity& City = AddCity("burbs", W, 1);
	for (int32 I = 0; I < Roads; ++I)
	{
		City.Tiles[I] = YorlTile::Road;
		// The road tiles stand at 10, 20, 30, 40 and 50 cm, so a height tells which tile was
		// picked.
		AddLand(I, 0, I + 1, 1, 10.f * (I + 1));
	}
	const TArray<int32> Columns = RoadColumnsPicked(W, Roads);
	ASSERT_GT(Columns.Num(), 1);
	// Fewer than 80 hits means that all 400 tries were made; about 50 are expected with 5 road
	// tiles in 40.
	ASSERT_LT(Columns.Num(), 80);
	TArray<float> Heights;
	for (const int32 I : Columns)
	{
		Heights.Add(10.f * (I + 1));
	}
	Heights.Sort();
	// For heights 10, 20, 30, 40 the index 4 / 2 = 2 gives 30, the upper median, where the lower
	// one is 20.
	ASSERT_NE(Heights[Heights.Num() / 2 - 1], Heights[Heights.Num() / 2])
	    << "the draws must tell the two medians apart";
	// The replay has advanced the generator, so it is seeded again for the director to make the
	// same draws.
	srand(Seed);

	EXPECT_NEAR(StartDirector("burbs")->BaseHeight, Heights[Heights.Num() / 2], Tolerance);
}

TEST_F(YorlLevelSetupTest, BaseHeightIsZeroWithoutRoadHits)
{
	// The city is all grass, so the land at 100 must not count towards the base height.
	AddCity("burbs", 6, 6);
	AddLand(0, 0, 6, 6, 100.f);

	EXPECT_FLOAT_EQ(StartDirector("burbs")->BaseHeight, 0.f);
}

TEST_F(YorlLevelSetupTest, WindMapsPlayTheWindAmbience)
{
	// No city is added and the id is in mixed case, so the ambience must depend on neither.
	const AYorlWorldSync* Director = StartDirector("WildWood");

	const UAudioComponent* Ambience = Director->FindComponentByClass<UAudioComponent>();
	ASSERT_NE(Ambience, nullptr);
	EXPECT_EQ(Ambience->Sound.Get(), YorlAudio::Get("amb_wind"));
	EXPECT_TRUE(Ambience->IsPlaying());
}
} // namespace
