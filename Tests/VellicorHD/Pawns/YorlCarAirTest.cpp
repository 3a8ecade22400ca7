#include "YorlCarFixture.h"

namespace
{
constexpr float Tick = 0.05f;
// The default AccelPx and MaxSpeedPx in cm/s² and cm/s.
constexpr double Accel = 380.0 * 6.25;
constexpr double TopSpeed = 440.0 * 6.25;

// Helicopters and planes over the ground slab, flown by calling the flight model directly.
class YorlCarAirTest : public FYorlCarFixture
{
protected:
	// An aircraft of Kind standing on its floor at (X, 0), facing +X.
	AYorlCar* Aircraft(int32 Kind, double X = 0.0)
	{
		AYorlCar* Made = SpawnVehicle(FVector(X, 0.0, SlabTop + 1000.0), Kind, Kind == 1 ? HeliPath : PlanePath);
		Made->SetActorLocation(FVector(X, 0.0, FloorOf(Made)));
		return Made;
	}

	// The ground plus the aircraft's half height and its centimetre of clearance.
	static double FloorOf(const AYorlCar* Craft) { return SlabTop + Craft->Box->GetScaledBoxExtent().Z + 1.0; }

	static void Fly(AYorlCar* Craft, float Seconds)
	{
		for (int32 Step = 0; Step < FMath::RoundToInt(Seconds / Tick); ++Step)
		{
			Craft->TickAir(Tick);
		}
	}
};

TEST_F(YorlCarAirTest, AHelicopterTakesOffClimbsCruisesAndLands)
{
	AYorlCar* Heli = Aircraft(1);
	const double Floor = FloorOf(Heli);
	Fly(Heli, 1.f);
	EXPECT_NEAR(Heli->Altitude, 0.f, 1e-2);
	EXPECT_NEAR(Heli->GetActorLocation().Z, Floor, 1e-2);

	// On the ground it turns at 60 % of its rate in the air.
	Heli->DriveInput = FVector2D(1.0, 0.0);
	Fly(Heli, 1.f);
	EXPECT_NEAR(Heli->GetActorRotation().Yaw, 45.0, 1e-2);
	Heli->SetActorRotation(FRotator::ZeroRotator);

	Heli->DriveInput = FVector2D::ZeroVector;
	Heli->LiftInput = 1.f;
	Fly(Heli, 2.f);
	EXPECT_NEAR(Heli->Altitude, 1800.0, 1e-2);
	Heli->DriveInput = FVector2D(1.0, 0.0);
	Heli->LiftInput = 0.f;
	Fly(Heli, 1.f);
	EXPECT_NEAR(Heli->GetActorRotation().Yaw, 75.0, 1e-2);
	Heli->SetActorRotation(FRotator::ZeroRotator);

	// Cruising: full throttle for a second, then coasting to a hover at the same height.
	Heli->DriveInput = FVector2D(0.0, 1.0);
	Fly(Heli, 1.f);
	EXPECT_NEAR(Heli->Speed, Accel, 1e-2);
	Heli->DriveInput = FVector2D::ZeroVector;
	Fly(Heli, 1.f);
	EXPECT_NEAR(Heli->Speed, Accel - 0.35 * Accel, 1e-2);
	const double Along = Heli->GetActorLocation().X;
	Fly(Heli, 2.f);
	EXPECT_EQ(Heli->Speed, 0.f);
	EXPECT_GT(Heli->GetActorLocation().X, Along);
	EXPECT_NEAR(Heli->Altitude, 1800.0, 1e-2);

	Heli->LiftInput = -1.f;
	Fly(Heli, 2.5f);
	EXPECT_NEAR(Heli->Altitude, 0.f, 1e-2);
	EXPECT_NEAR(Heli->GetActorLocation().Z, Floor, 1e-2);
}

TEST_F(YorlCarAirTest, APlaneRunsUpToLiftSpeedBeforeItLeavesTheGround)
{
	AYorlCar* Plane = Aircraft(2);
	Plane->DriveInput = FVector2D(0.0, 1.0);
	// 118.75 cm/s more each tick: the seventh passes 750 cm/s.
	for (int32 Step = 0; Step < 6; ++Step)
	{
		Plane->TickAir(Tick);
		ASSERT_NEAR(Plane->Altitude, 0.f, 1e-2) << Step;
	}
	Plane->TickAir(Tick);
	EXPECT_NEAR(Plane->Altitude, 105.0 * Tick, 1e-2);

	// Throttled back it slows below lift speed and sinks to the ground, where it stops.
	Plane->LiftInput = 1.f;
	Fly(Plane, 2.f);
	EXPECT_GT(Plane->Altitude, 1000.f);
	Plane->DriveInput = FVector2D(0.0, -1.0);
	Fly(Plane, 12.f);
	EXPECT_EQ(Plane->Speed, 0.f);
	EXPECT_NEAR(Plane->Altitude, 0.f, 1e-2);
}

TEST_F(YorlCarAirTest, APlaneClimbsAboveLiftSpeedAndSinksBelowIt)
{
	struct FCase
	{
		float Speed;
		float Lift;
		// cm/s
		double Climb;
	};
	const FCase Cases[] = {
	    {760.f, 0.f, 105.0}, {740.f, 0.f, -420.0}, {800.f, -1.f, -595.0}, {800.f, 1.f, 805.0}, {740.f, 1.f, -420.0},
	};
	AYorlCar* Plane = Aircraft(2);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Speed << " " << Case.Lift);
		Plane->SetActorLocation(FVector(0.0, 0.0, FloorOf(Plane) + 5000.0));
		Plane->Speed = Case.Speed;
		Plane->LiftInput = Case.Lift;
		Plane->TickAir(Tick);
		EXPECT_NEAR(Plane->Altitude, 5000.0 + Case.Climb * Tick, 1e-2);
		// A plane with no throttle keeps its speed.
		EXPECT_EQ(Plane->Speed, Case.Speed);
	}
}

TEST_F(YorlCarAirTest, NothingLiftsAnAircraftHigherThan40000AboveItsFloor)
{
	for (const int32 Kind : {1, 2})
	{
		SCOPED_TRACE(Kind);
		AYorlCar* Craft = Aircraft(Kind, Kind * 2000.0);
		Craft->SetActorLocation(Craft->GetActorLocation() + FVector(0.0, 0.0, 39900.0));
		Craft->Speed = 1000.f;
		Craft->LiftInput = 1.f;
		Fly(Craft, 1.f);
		EXPECT_NEAR(Craft->Altitude, 40000.f, 1e-2);
		EXPECT_NEAR(Craft->GetActorLocation().Z, FloorOf(Craft) + 40000.0, 1e-2);
	}
}

TEST_F(YorlCarAirTest, WithNoGroundBelowTheAircraftKeepsItsFloor)
{
	AYorlCar* Heli = Aircraft(1, SlabHalfSize - 1000.0);
	const double Floor = FloorOf(Heli);
	Heli->LiftInput = 1.f;
	Fly(Heli, 1.f);
	ASSERT_NEAR(Heli->Altitude, 900.0, 1e-2);

	// Full speed off the slab's edge and on over nothing for a second.
	Heli->LiftInput = 0.f;
	Heli->Speed = static_cast<float>(TopSpeed);
	Heli->DriveInput = FVector2D(0.0, 1.0);
	Fly(Heli, 2.f);
	EXPECT_GT(Heli->GetActorLocation().X, SlabHalfSize + 2000.0);
	EXPECT_NEAR(Heli->GetActorLocation().Z, Floor + 900.0, 1e-2);
	EXPECT_NEAR(Heli->Altitude, 900.0, 1e-2);

	// It still climbs and sinks there, no lower than the floor it had.
	Heli->LiftInput = 1.f;
	Fly(Heli, 1.f);
	EXPECT_NEAR(Heli->Altitude, 1800.0, 1e-2);
	Heli->LiftInput = -1.f;
	Fly(Heli, 3.f);
	EXPECT_NEAR(Heli->Altitude, 0.f, 1e-2);
	EXPECT_NEAR(Heli->GetActorLocation().Z, Floor, 1e-2);
}

TEST_F(YorlCarAirTest, FlyingIntoAWallKeeps30PercentOfTheSpeed)
{
	AYorlCar* Plane = Aircraft(2);
	Plane->SetActorLocation(Plane->GetActorLocation() + FVector(0.0, 0.0, 3000.0));
	AActor* Wall = World->SpawnActor<AActor>(FVector(1000.0, 0.0, 3000.0));
	UBoxComponent* Block = NewObject<UBoxComponent>(Wall);
	Wall->SetRootComponent(Block);
	Block->SetBoxExtent(FVector(50.0, 5000.0, 5000.0));
	Block->RegisterComponent();

	Plane->Speed = 2000.f;
	Plane->LiftInput = -0.15f; // level flight
	float Before = Plane->Speed;
	for (int32 Step = 0; Step < 20 && Plane->Speed == Before; ++Step)
	{
		Before = Plane->Speed;
		Plane->TickAir(Tick);
	}
	EXPECT_FLOAT_EQ(Plane->Speed, 0.3f * Before);
	EXPECT_LT(Plane->GetActorLocation().X, 1000.0 - 50.0);
}
} // namespace
