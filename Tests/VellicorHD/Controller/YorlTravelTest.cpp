/*
 * Moves the player between cities by flight or cab, and within a city by cab, and checks the
 * money, the screen fade and the place of arrival. The fixture supplies a loaded offline profile
 * with 5000 cash and a world director whose sign flips map Y. A trip is started by one call or key
 * press and then plays out on timers, so the waits in a test add up and their order matters. A
 * flight replaces the world and its controller while the game state lives on, so the tests ask for
 * World() and Player() afresh afterwards.
 */
#include "City/YorlTerrain.h"
#include "GameplayStatics.h"
#include "Pawns/YorlCar.h"
#include "Pawns/YorlCharacter.h"
#include "PlayerCameraManager.h"
#include "World/YorlWorldSync.h"
#include "YorlControllerWorld.h"

namespace
{
TEST(YorlTravel, LevelNamesAndMapIdsConvertWithoutRegardToCase)
{
	ASSERT_EQ(AYorlPlayerController::Cities().Num(), AYorlPlayerController::NumCities);
	EXPECT_EQ(AYorlPlayerController::Cities()[2].Value, "THE BURBS");
	EXPECT_EQ(AYorlPlayerController::Cities()[17].Key, "Thedeep");
	const struct
	{
		const char* Level;
		const char* MapId;
	} Levels[] = {{"VegasOutskirts", "vegas_outskirts"},
	              {"VEGASOUTSKIRTS", "vegas_outskirts"},
	              {"oceana", "oceana"},
	              {"Nowhere", "nowhere"}};
	// The comparison is case-sensitive on purpose, as FString's == ignores case and would pass a
	// wrongly cased id. A level that is not in the list gives its own name in lower case.
	for (const auto& Case : Levels)
	{
		EXPECT_TRUE(AYorlPlayerController::MapIdOfLevel(Case.Level).Equals(Case.MapId, ESearchCase::CaseSensitive))
		    << Case.Level;
	}
	// A map id that no city has, such as atlantis, falls back to the Zaziroradoz level.
	const struct
	{
		const char* MapId;
		const char* Level;
	} MapIds[] = {{"VEGAS_OUTSKIRTS", "VegasOutskirts"}, {"route66", "Route66"}, {"atlantis", "Zaziroradoz"}};
	for (const auto& Case : MapIds)
	{
		EXPECT_TRUE(AYorlPlayerController::LevelOfMapId(Case.MapId).Equals(Case.Level, ESearchCase::CaseSensitive))
		    << Case.MapId;
	}
}

// A started offline session in a level with a world director whose map Y runs against world Y.
class FYorlTravelTest : public FYorlControllerWorld
{
protected:
	const char* CommandLine() const override { return "-offline"; }

	void SetUp() override
	{
		FYorlControllerWorld::SetUp();
		// Spawning is deferred so that the map id and the Y sign are in place before the director
		// begins play.
		AYorlWorldSync* Spawned = World()->SpawnActorDeferred<AYorlWorldSync>(nullptr, FTransform::Identity);
		Spawned->MapId = "nowhere";
		Spawned->Sy = -1.f;
		Spawned->FinishSpawning(FTransform::Identity);
		Director = Spawned;
		// The profile arrives some frames after the start. The limit of ten turns a profile that
		// never loads into a failed assertion instead of an endless loop.
		for (int32 Tries = 0; Tries < 10 && !Game->bProfileLoaded; ++Tries)
		{
			Frame();
		}
		ASSERT_TRUE(Game->bProfileLoaded);
		Game->Cash = 5000;
	}

	FString LastFeed() const { return Game->FeedLines.IsEmpty() ? FString() : Game->FeedLines.Last().Value; }
	float Fade() const { return Player()->PlayerCameraManager->GetFadeAmount(); }

	AYorlWorldSync* Director = nullptr;
};

TEST_F(FYorlTravelTest, ThePawnsPlaceInMapUnitsFollowsTheDirectorsYSign)
{
	Pawn()->SetActorLocation(FVector(625.0, 1250.0, 90.0));
	// One map unit is 6.25 world units: 625 / 6.25 = 100, and 1250 / 6.25 = 200, which the sign of
	// -1 turns into -200.
	EXPECT_EQ(Player()->MyPx(), FVector2D(100.0, -200.0));
	Director->Destroy();
	EXPECT_EQ(Player()->MyPx(), FVector2D::ZeroVector);
}

TEST_F(FYorlTravelTest, AFlightFadesOutThenOpensTheCityKeepingTheGameStateAndRefusesASecondOneMeanwhile)
{
	UWorld* Before = World();
	Player()->SetWaypoint(FVector2D(10.0, 20.0), "HOME");
	Press(EKeys::M);
	// Number keys count from one, so Three picks entry 2 of the city list, the burbs.
	Press(EKeys::Three);
	EXPECT_FALSE(Player()->bMapOpen);
	EXPECT_EQ(Game->CurrentMapId, "burbs");
	// The map id changes as soon as a flight starts, well before the level opens, so it shows at
	// once whether a second flight was taken.
	Player()->Fly("vegas");
	EXPECT_EQ(Game->CurrentMapId, "burbs") << "a second flight while one is under way is refused";
	Player()->CabToCity("florida");
	EXPECT_EQ(Game->Cash, 5000) << "and a cab to another city charges nothing then";

	Wait(0.6f);
	EXPECT_NEAR(Fade(), 0.5f, 0.06f) << "the fade to black runs over 1.2 s";
	Wait(0.6f);
	EXPECT_EQ(World(), Before) << "the level opens only 1.3 s after the key";
	EXPECT_NEAR(Fade(), 1.f, 1e-4f) << "and holds the black";
	// Brings the total to 1.35 s, just past the opening of the level.
	Wait(0.15f);
	ASSERT_NE(World(), Before);
	EXPECT_EQ(World()->GetMapName(), "Burbs");
	EXPECT_EQ(Player()->CurrentMapId(), "burbs");
	EXPECT_EQ(Game->Cash, 5000);
	EXPECT_TRUE(Net->bStarted);
	EXPECT_FALSE(Player()->bWaypoint) << "a new level starts a new controller";
	EXPECT_FALSE(Player()->Panel) << "and no title screen";
	EXPECT_FALSE(Player()->bFlightPending);
	EXPECT_EQ(Slate().GetGameViewport().NumViewportWidgets(), 0);
}

TEST_F(FYorlTravelTest, ACabWithinTheCityChargesByDistance)
{
	const struct
	{
		// A ride of no distance still costs 5, and a single map unit already adds a whole dollar.
		double Distance;
		int64 Fare;
	} Cases[] = {{320.0, 10}, {1.0, 6}, {0.0, 5}};
	Pawn()->SetActorLocation(FVector::ZeroVector);
	for (const auto& Case : Cases)
	{
		const int64 Cash = Game->Cash;
		Player()->CabTo(FVector2D(Case.Distance, 0.0), "DOCKS");
		EXPECT_EQ(Cash - Game->Cash, Case.Fare) << Case.Distance;
		EXPECT_TRUE(LastFeed().StartsWith("YORL CABS  ·  DOCKS  ·  CAB  -$")) << LastFeed().ToStdString();
		// Outlasts the move at 1.6 s. Without the wait, the pending move would come after the pawn
		// is put back at the origin and spoil the next distance.
		Wait(1.7f);
		Pawn()->SetActorLocation(FVector::ZeroVector);
	}
}

TEST_F(FYorlTravelTest, ARefusedCabReportsAndMovesNobody)
{
	// One less than the lowest fare of 5.
	Game->Cash = 4;
	const FVector Start = Pawn()->GetActorLocation();
	Player()->CabTo(FVector2D(320.0, 0.0), "DOCKS");
	EXPECT_EQ(LastFeed(), "NOT ENOUGH CASH FOR THE CAB");
	EXPECT_EQ(Game->Cash, 4);
	Wait(1.7f);
	EXPECT_EQ(Pawn()->GetActorLocation(), Start);
	EXPECT_EQ(Fade(), 0.f);
}

TEST_F(FYorlTravelTest, ACabTakenWhileDrivingLeavesTheCarAndSetsThePlayerDownAtTheDestination)
{
	AYorlCharacter* Walker = World()->SpawnActor<AYorlCharacter>(FVector(0.0, 0.0, 100.0));
	AYorlCar* Car = World()->SpawnActor<AYorlCar>(FVector(300.0, 0.0, 100.0));
	ASSERT_TRUE(Walker && Car);
	// Sets up by hand the state of someone driving: the controller has the car, and the walker is
	// its hidden driver without collision.
	Player()->Possess(Car);
	Car->Driver = Walker;
	Walker->SetActorHiddenInGame(true);
	Walker->SetActorEnableCollision(false);

	Player()->CabTo(FVector2D(100.0, 40.0), "DINER");
	EXPECT_EQ(Player()->GetPawn(), Walker);
	EXPECT_EQ(Car->Driver, nullptr);
	Wait(0.6f);
	EXPECT_NEAR(Fade(), 1.f, 1e-4f);
	// 1.5 s after paying, so the walker is still hidden. The next wait takes it to 1.65 s, past
	// the move.
	Wait(0.9f);
	EXPECT_TRUE(Walker->IsHidden()) << "the move comes 1.6 s after paying";
	Wait(0.15f);
	EXPECT_FALSE(Walker->IsHidden());
	EXPECT_TRUE(Walker->GetActorEnableCollision());
	// X is 100 * 6.25 = 625. Y is -(40 + 24) * 6.25 = -400, which is 24 map units beyond the
	// destination.
	EXPECT_EQ(Walker->GetActorLocation(), FVector(625.0, -400.0, 600.0));
	EXPECT_TRUE(IsValid(Car)) << "the car stays where it stood";
	Wait(0.4f);
	EXPECT_GT(Fade(), 0.f);
	EXPECT_LT(Fade(), 1.f) << "the fade in runs over 0.8 s";
	// 2.5 s after paying in total, past the end of the fade in at 1.6 + 0.8 = 2.4 s.
	Wait(0.45f);
	EXPECT_EQ(Fade(), 0.f);
}

TEST_F(FYorlTravelTest, ACabSetsItsPassengerDownAboveHighGround)
{
	auto* Terrain = Cast<AYorlTerrain>(UGameplayStatics::GetActorOfClass(World(), StaticClass<AYorlTerrain>()));
	ASSERT_NE(Terrain, nullptr) << "the director builds the level's terrain";
	// Flat ground raised by Base alone: all heights and the curb are zero. The height array has to
	// match the 128 by 128 grid. Ground at 1000 plus the usual 600 gives the expected 1600.
	Terrain->GridW = Terrain->GridH = 128;
	Terrain->Heights.Init(0.f, 128 * 128);
	Terrain->Origin = -2000.f;
	Terrain->YScale = -1.f;
	Terrain->Base = 1000.f;
	Terrain->Curb = 0.f;
	Player()->CabTo(FVector2D(100.0, 40.0), "HILLTOP");
	Wait(1.65f);
	EXPECT_EQ(Pawn()->GetActorLocation(), FVector(625.0, -400.0, 1600.0));
}

TEST_F(FYorlTravelTest, ACabToAnotherCityChargesHalfTheTicketAndFlies)
{
	// Half the ticket, but never less than 200. Reckoned before the ride, from the city the player
	// is still in.
	const int64 Fare = std::max<int64>(Game->Fare("zaziroradoz", "florida") / 2, 200);
	Player()->CabToCity("florida");
	EXPECT_EQ(Game->Cash, 5000 - Fare);
	EXPECT_TRUE(LastFeed().StartsWith("CAB  -$"));
	Wait(1.35f);
	EXPECT_EQ(World()->GetMapName(), "Florida");
}
} // namespace
