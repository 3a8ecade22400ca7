#include "YorlCarFixture.h"

#include "../City/YorlTileArt.h"
#include "AudioComponent.h"
#include "CameraComponent.h"
#include "EnhancedInputLocalPlayerSubsystem.h"
#include "Game/YorlAudio.h"
#include "InputMappingContext.h"
#include "LocalPlayer.h"
#include "Pawns/YorlCharacter.h"
#include "SpringArmComponent.h"
#include "World/YorlWorldSync.h"
#include "AssetLoader.h"
#include "StaticMesh.h"
#include "StaticMeshActor.h"
#include "StaticMeshComponent.h"

#include <cmath>
#include <functional>

namespace
{
constexpr float Tick = 0.05f;
// The default AccelPx and MaxSpeedPx in cm/s² and cm/s.
constexpr double Accel = 380.0 * 6.25;
constexpr double TopSpeed = 440.0 * 6.25;

// Cars driven by the player: possessed through the fixture's controller, fed keys the way the frame loop feeds
// them (the controller's tick evaluates the actions before the car's tick reads them), over the ground slab or a
// small city drawn as tile art.
class YorlCarDriveTest : public FYorlCarFixture
{
protected:
	// The player's character, possessed first as when walking, then put into Car as the character does it.
	AYorlCharacter* GetIn(AYorlCar* Car)
	{
		AYorlCharacter* Walker = World->SpawnActor<AYorlCharacter>(Car->GetActorLocation() + FVector(0, 600, 100));
		Controller->Possess(Walker);
		Car->Driver = Walker;
		Walker->SetActorHiddenInGame(true);
		Walker->SetActorEnableCollision(false);
		Controller->Possess(Car);
		return Walker;
	}

	void Press(const FKey& Key) { Controller->InputKey({Key, IE_Pressed}); }
	void Release(const FKey& Key) { Controller->InputKey({Key, IE_Released}); }

	void Drive(float Seconds)
	{
		for (int32 Frame = 0; Frame < FMath::RoundToInt(Seconds / Tick); ++Frame)
		{
			Step(Tick);
		}
	}

	// A level director for City (put into the game state) with world Y mirrored or not, found by the cars. Its
	// spawn is left unfinished, so it does not build the city's geometry over the slab.
	AYorlWorldSync* Director(FYorlCity City, float Sy = 1.f)
	{
		const FString Id = City.Id;
		UseCity(std::move(City));
		AYorlWorldSync* Made =
		    World->SpawnActorDeferred<AYorlWorldSync>(StaticClass<AYorlWorldSync>(), FTransform::Identity);
		Made->MapId = Id;
		Made->Sy = Sy;
		return Made;
	}

	// A blocking wall whose near face stands at X = Face, across the car's path along +X.
	UBoxComponent* Wall(double Face)
	{
		AActor* Made = World->SpawnActor<AActor>();
		UBoxComponent* Shape = NewObject<UBoxComponent>(Made, StaticClass<UBoxComponent>(), "Bricks");
		Shape->SetBoxExtent(FVector(50.0, 2000.0, 400.0));
		Shape->SetCollisionProfileName("BlockAll");
		Made->SetRootComponent(Shape);
		Shape->RegisterComponent();
		Made->SetActorLocation(FVector(Face + 50.0, 0.0, SlabTop + 400.0));
		return Shape;
	}

	// The nose of Car, cm along X.
	static double NoseOf(const AYorlCar* Car) { return Car->GetActorLocation().X + Car->Box->GetScaledBoxExtent().X; }
};

TEST_F(YorlCarDriveTest, PossessionStartsTheEngineAndInstallsTheDrivingKeys)
{
	AYorlCar* Car = ParkedCar(0.0);
	Car->bRemote = true;
	AYorlCharacter* Walker = GetIn(Car);
	EXPECT_FALSE(Car->bRemote);
	ASSERT_NE(Car->EngineSnd, nullptr);
	EXPECT_TRUE(Car->EngineSnd->IsPlaying());
	ASSERT_NE(Car->Ctx, nullptr);
	EXPECT_EQ(Car->Ctx->GetName(), "YorlDriving");
	auto* Input = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Controller->GetLocalPlayer());
	EXPECT_TRUE(Input->HasMappingContext(Car->Ctx));

	struct FCase
	{
		FKey Key;
		std::function<bool(const AYorlCar&)> bHeld;
	};
	const FCase Cases[] = {
	    {EKeys::W, [](const AYorlCar& C) { return C.DriveInput == FVector2D(0.0, 1.0); }},
	    {EKeys::S, [](const AYorlCar& C) { return C.DriveInput == FVector2D(0.0, -1.0); }},
	    {EKeys::A, [](const AYorlCar& C) { return C.DriveInput == FVector2D(-1.0, 0.0); }},
	    {EKeys::D, [](const AYorlCar& C) { return C.DriveInput == FVector2D(1.0, 0.0); }},
	    {EKeys::SpaceBar, [](const AYorlCar& C) { return C.bHandbrake; }},
	    {EKeys::Right, [](const AYorlCar& C) { return FMath::IsNearlyEqual(C.LookYaw, 3.f); }},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Key.ToString().ToStdString());
		Press(Case.Key);
		Step(Tick);
		EXPECT_TRUE(Case.bHeld(*Car));
		Release(Case.Key);
		Step(Tick);
		EXPECT_EQ(Car->DriveInput, FVector2D::ZeroVector);
		EXPECT_FALSE(Car->bHandbrake);
	}
	// Three degrees a frame from the arrow key (two per unit, scaled 1.5), held back within 150 either way.
	Car->LookYaw = 0.f;
	Press(EKeys::Left);
	Step(Tick);
	EXPECT_FLOAT_EQ(Car->LookYaw, -3.f);
	for (int32 Frame = 0; Frame < 60; ++Frame)
	{
		Step(Tick);
	}
	EXPECT_FLOAT_EQ(Car->LookYaw, -150.f);
	Release(EKeys::Left);

	// Q tunes the radio; E gets out, handing the character back.
	const int32 Station = YorlAudio::Station;
	Press(EKeys::Q);
	Step(Tick);
	Release(EKeys::Q);
	EXPECT_NE(YorlAudio::Station, Station);
	Press(EKeys::E);
	Step(Tick);
	Release(EKeys::E);
	EXPECT_EQ(Controller->GetPawn(), Walker);
	EXPECT_FALSE(Car->EngineSnd->IsPlaying());

	// The second possession keeps the context and the engine loop it made the first time.
	const UInputMappingContext* First = Car->Ctx;
	const UAudioComponent* Engine = Car->EngineSnd;
	GetIn(Car);
	EXPECT_EQ(Car->Ctx, First);
	EXPECT_EQ(Car->EngineSnd, Engine);
	EXPECT_TRUE(Car->EngineSnd->IsPlaying());
	Press(EKeys::W);
	Step(Tick);
	EXPECT_EQ(Car->DriveInput, FVector2D(0.0, 1.0));
}

TEST_F(YorlCarDriveTest, ThrottleBrakeReverseCoastAndHandbrakeChangeTheSpeed)
{
	struct FCase
	{
		const char* Name;
		float Speed;
		double Throttle;
		bool bHandbrake;
		double Expected;
	};
	const double Coast = 0.35 * Accel * Tick;
	const FCase Cases[] = {
	    {"from rest", 0.f, 1.0, false, Accel * Tick},
	    {"at top speed, 5 % of the push", 2750.f, 1.0, false, 2750.0 + 0.05 * Accel * Tick},
	    {"held at 1.05 of top speed", 2885.f, 1.0, false, 1.05 * TopSpeed},
	    {"braking rolling forward", 1000.f, -1.0, false, 1000.0 - 3.0 * Accel * Tick},
	    {"reversing from rest", 0.f, -1.0, false, -0.7 * Accel * Tick},
	    {"reverse held at 0.35 of top speed", -950.f, -1.0, false, -0.35 * TopSpeed},
	    {"throttle brakes a reversing car", -500.f, 1.0, false, -500.0 + 3.0 * Accel * Tick},
	    {"coasting", 1000.f, 0.0, false, 1000.0 - Coast - 0.15 * 1000.0 * Tick},
	    {"coasting to a stop", 20.f, 0.0, false, 0.0},
	    {"handbrake", 1000.f, 0.0, true, 1000.0 - Coast - 0.15 * 1000.0 * Tick - 0.9 * Accel * Tick},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		AYorlCar* Car = ParkedCar(-20000.0);
		Step(Tick);
		Car->Speed = Case.Speed;
		Car->DriveInput = FVector2D(0.0, Case.Throttle);
		Car->bHandbrake = Case.bHandbrake;
		Step(Tick);
		EXPECT_NEAR(Car->Speed, Case.Expected, 1e-2);
		Car->Destroy();
	}
}

TEST_F(YorlCarDriveTest, FullThrottleReachesTopSpeedAndTheChaseCameraFollows)
{
	AYorlCar* Car = ParkedCar(-35000.0);
	GetIn(Car);
	Press(EKeys::W);
	float Last = 0.f;
	for (int32 Frame = 0; Frame < 200; ++Frame)
	{
		Step(Tick);
		ASSERT_GE(Car->Speed, Last);
		Last = Car->Speed;
	}
	EXPECT_NEAR(Car->Speed, 1.05 * TopSpeed, 1e-2);
	EXPECT_EQ(Car->GetActorRotation().Yaw, 0.0);
	EXPECT_EQ(Car->Hits, 0) << Car->LastHit.ToStdString();

	// At full speed share the arm pulls back to 840 and pitches to -13; the view widens to 92.
	EXPECT_NEAR(Car->Boom->TargetArmLength, 840.f, 0.5f);
	EXPECT_NEAR(Car->Boom->GetRelativeRotation().Pitch, -13.0, 1e-3);
	EXPECT_NEAR(Car->Camera->FieldOfView, 92.f, 0.1f);
	const FVector Behind = Car->Camera->GetComponentLocation() - Car->GetActorLocation();
	EXPECT_LT(Behind.X, -500.0) << "the camera trails the car";
	EXPECT_GT(Behind.Z, 100.0);

	// Braking on S brings it to rest; the camera closes in again.
	Release(EKeys::W);
	Press(EKeys::S);
	for (int32 Frame = 0; Frame < 10 && Car->Speed > 0.f; ++Frame)
	{
		Step(Tick);
	}
	EXPECT_LE(Car->Speed, 0.f);
	Release(EKeys::S);
	Drive(4.f);
	EXPECT_EQ(Car->Speed, 0.f);
	EXPECT_NEAR(Car->Boom->TargetArmLength, 680.f, 1.f);
	EXPECT_NEAR(Car->Camera->FieldOfView, 74.f, 0.1f);
}

TEST_F(YorlCarDriveTest, SteeringTurnsByTheWheelbaseAndLockAndTheHandbrakeSlides)
{
	// One tick with full lock already smoothed in: yaw = (V / B) tan(lock × 34°) × dt, with the lock shrinking by
	// 62 % of the speed share and widened 1.25 by the handbrake. B = 3.4 m × 0.62.
	const double Wheelbase = 340.0 * 0.62;
	struct FCase
	{
		float Speed;
		bool bHandbrake;
		// The speed after the step's coast and handbrake.
		double Rolled;
	};
	const FCase Cases[] = {
	    {0.f, false, 0.0},
	    {1000.f, false, 1000.0 - (0.35 * Accel + 150.0) * Tick},
	    {2750.f, false, 2750.0 - (0.35 * Accel + 0.15 * 2750.0) * Tick},
	    {1000.f, true, 1000.0 - (0.35 * Accel + 150.0) * Tick - 0.9 * Accel * Tick},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Speed << (Case.bHandbrake ? " handbrake" : ""));
		AYorlCar* Car = ParkedCar(-20000.0);
		Step(Tick);
		Car->Speed = Case.Speed;
		Car->SteerSm = 1.f;
		Car->DriveInput = FVector2D(1.0, 0.0);
		Car->bHandbrake = Case.bHandbrake;
		Step(Tick);
		const double Lock = (Case.bHandbrake ? 1.25 : 1.0) * (1.0 - 0.62 * FMath::Min(Case.Rolled / TopSpeed, 1.0));
		const double Yaw = FMath::RadiansToDegrees(Case.Rolled / Wheelbase * std::tan(Lock * 0.5934119) * Tick);
		EXPECT_NEAR(Car->GetActorRotation().Yaw, Yaw, 1e-3);
		Car->Destroy();
	}

	// A slide dies away at 10 - 4 f per second with grip, at 1.6 under the handbrake.
	for (const bool bHandbrake : {false, true})
	{
		SCOPED_TRACE(bHandbrake);
		AYorlCar* Car = ParkedCar(-20000.0);
		Step(Tick);
		Car->Speed = 0.f;
		Car->SideSpeed = 500.f;
		Car->bHandbrake = bHandbrake;
		Step(Tick);
		EXPECT_NEAR(Car->SideSpeed, 500.0 * std::exp(-(bHandbrake ? 1.6 : 10.0) * Tick), 1e-2);
		Car->Destroy();
	}
}

TEST_F(YorlCarDriveTest, HittingAWallOrACarCountsTheHitAndDamagesOverSixMetresASecond)
{
	struct FCase
	{
		float Speed;
		bool bIntoCar;
	};
	const FCase Cases[] = {{1000.f, false}, {640.f, false}, {1000.f, true}};
	double Along = -30000.0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Speed << (Case.bIntoCar ? " into a car" : ""));
		AYorlCar* Car = ParkedCar(Along);
		Step(Tick);
		// Whatever stands 20 cm ahead of the nose is hit in the first tick, at the speed left after coasting.
		AYorlCar* Other = nullptr;
		FString Struck;
		if (Case.bIntoCar)
		{
			Other = ParkedCar(NoseOf(Car) + 20.0 + Car->Box->GetScaledBoxExtent().X);
			Struck = Other->GetName() + ".Box";
		}
		else
		{
			const UBoxComponent* Bricks = Wall(NoseOf(Car) + 20.0);
			Struck = Bricks->GetOwner()->GetName() + ".Bricks";
		}
		Car->Speed = Case.Speed;
		Step(Tick);
		const double Impact = Case.Speed - (0.35 * Accel + 0.15 * Case.Speed) * Tick;
		const double Damage = Impact > 600.0 ? 0.8 * Impact / 100.0 : 0.0;
		EXPECT_EQ(Car->Hits, 1);
		EXPECT_EQ(Car->LastHit, Struck);
		EXPECT_NEAR(Car->Health, 100.0 - Damage, 1e-3);
		EXPECT_NEAR(Car->Speed, 0.f, 0.1) << "a head-on hit takes all the closing speed";
		EXPECT_NEAR(NoseOf(Car), Car->GetActorLocation().X + Car->Box->GetScaledBoxExtent().X, 1e-6);
		if (Other)
		{
			EXPECT_NEAR(Other->Health, 100.0 - 1.2 * Impact / 100.0, 1e-3);
		}
		Along += 5000.0;
	}
}

TEST_F(YorlCarDriveTest, ACrashThatWrecksTheCarThrowsTheDriverOutBesideIt)
{
	AYorlCar* Car = ParkedCar(-30000.0);
	Step(Tick);
	Car->SetActorRotation(FRotator(0.0, 0.0, 0.0));
	AYorlCharacter* Walker = GetIn(Car);
	Wall(NoseOf(Car) + 20.0);
	Car->Health = 5.f;
	Car->Speed = 1000.f;
	const FVector Spot = Car->DriverExitSpot();
	Step(Tick);
	EXPECT_TRUE(Car->bWrecked);
	EXPECT_EQ(Car->Speed, 0.f) << "the wreck does not drive on";
	EXPECT_EQ(Car->SideSpeed, 0.f);
	EXPECT_EQ(Controller->GetPawn(), Walker);
	EXPECT_EQ(Car->Driver, nullptr);
	EXPECT_FALSE(Walker->IsHidden());
	EXPECT_TRUE(Walker->GetActorEnableCollision());
	EXPECT_NEAR(FVector::Dist(Walker->GetActorLocation(), Spot), 0.0, 50.0) << "beside the left door";
	EXPECT_LT(Walker->GetActorLocation().Y, Car->GetActorLocation().Y - Car->Box->GetScaledBoxExtent().Y);
}

TEST_F(YorlCarDriveTest, GettingOutNeedsADriverASlowOrWreckedCarAndLowAltitude)
{
	struct FCase
	{
		const char* Name;
		float Speed;
		float Altitude;
		bool bWrecked;
		bool bOut;
	};
	const FCase Cases[] = {
	    {"standing", 0.f, 0.f, false, true},       {"at 900 cm/s", -900.f, 0.f, false, true},
	    {"too fast", 901.f, 0.f, false, false},    {"a fast wreck", 2000.f, 0.f, true, true},
	    {"at 150 cm up", 0.f, 150.f, false, true}, {"too high", 0.f, 151.f, false, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		AYorlCar* Car = ParkedCar(0.0);
		Car->SetActorRotation(FRotator(0.0, 30.0, 0.0));
		AYorlCharacter* Walker = GetIn(Car);
		Car->Speed = Case.Speed;
		Car->Altitude = Case.Altitude;
		Car->bWrecked = Case.bWrecked;
		const FVector Spot = Car->DriverExitSpot();
		Car->GetOut();
		EXPECT_EQ(Controller->GetPawn() == Walker, Case.bOut);
		EXPECT_EQ(Car->Driver == nullptr, Case.bOut);
		if (Case.bOut)
		{
			EXPECT_NEAR(FVector::Dist(Walker->GetActorLocation(), Spot), 0.0, 1e-6);
			EXPECT_FALSE(Walker->IsHidden());
			EXPECT_TRUE(Walker->GetActorEnableCollision());
			EXPECT_TRUE(Controller->GetControlRotation().Equals(FRotator(-8.0, 30.0, 0.0), 1e-6));
		}
		Controller->Possess(nullptr);
		Walker->Destroy();
		Car->Destroy();
	}
	// Without a driver nothing happens.
	AYorlCar* Empty = ParkedCar(0.0);
	Controller->Possess(Empty);
	Empty->GetOut();
	EXPECT_EQ(Controller->GetPawn(), Empty);
}

TEST_F(YorlCarDriveTest, LeavingAVehicleDropsTheHeldInput)
{
	AYorlCar* Heli = SpawnVehicle(FVector(0.0, 0.0, SlabTop + 1000.0), 1, HeliPath);
	Heli->SetActorLocation(FVector(0.0, 0.0, SlabTop + Heli->Box->GetScaledBoxExtent().Z + 1.0));
	GetIn(Heli);
	Press(EKeys::SpaceBar);
	Press(EKeys::W);
	Step(Tick);
	EXPECT_FLOAT_EQ(Heli->LiftInput, 1.f);
	EXPECT_LE(Heli->Altitude, 150.f);
	Press(EKeys::E);
	Step(Tick);
	EXPECT_NE(Controller->GetPawn(), Heli);
	EXPECT_EQ(Heli->LiftInput, 0.f) << "a parked helicopter must not climb on for good";
	EXPECT_EQ(Heli->DriveInput, FVector2D::ZeroVector);
	EXPECT_FALSE(Heli->EngineSnd->IsPlaying());
}

TEST_F(YorlCarDriveTest, TheAircraftCameraStretchesWithAltitudeAndWidensWithSpeed)
{
	AYorlCar* Heli = SpawnVehicle(FVector(0.0, 0.0, SlabTop + 200.0), 1, HeliPath);
	Heli->LiftInput = 1.f;
	for (int32 Frame = 0; Frame < 40; ++Frame)
	{
		Heli->TickAir(Tick);
	}
	Heli->LiftInput = 0.f;
	Heli->LookYaw = 20.f;
	Heli->LookIdle = 0.f;
	Heli->Speed = 0.5f * static_cast<float>(TopSpeed);
	Heli->DriveInput = FVector2D(0.0, 0.06);
	Heli->TickAir(Tick);
	EXPECT_EQ(Heli->Boom->GetRelativeRotation(), FRotator(-14.0, 20.0, 0.0));
	EXPECT_NEAR(Heli->Camera->FieldOfView, 80.0 + 10.0 * Heli->Speed / TopSpeed, 1e-3);
	for (int32 Frame = 0; Frame < 100; ++Frame)
	{
		Heli->TickAir(Tick);
	}
	EXPECT_NEAR(Heli->Boom->TargetArmLength, 1100.0 + 0.15 * Heli->Altitude, 1.0);
}

// A city of 24 × 24 tiles: a road ring two tiles wide round a block of one building, a lake in one corner and
// the grid's edge beyond.
FYorlCity RingCity(const char* Id)
{
	std::vector<std::string> Rows;
	for (int32 Y = 0; Y < 24; ++Y)
	{
		std::string Row;
		for (int32 X = 0; X < 24; ++X)
		{
			const bool bRing = (X >= 1 && X <= 22 && (Y == 1 || Y == 2 || Y == 21 || Y == 22)) ||
			                   (Y >= 1 && Y <= 22 && (X == 1 || X == 2 || X == 21 || X == 22));
			Row += X >= 20 && Y >= 20 && !bRing ? '~' : bRing ? '#' : '.';
		}
		Rows.push_back(Row);
	}
	Rows[23][23] = '~';
	FYorlCity City = YorlTileArt::MakeCity(Id, Rows);
	FYorlBuilding Block;
	Block.Id = 1;
	Block.X = 4 * 32.f;
	Block.Y = 4 * 32.f;
	Block.W = 16 * 32.f;
	Block.H = 16 * 32.f;
	City.Buildings.Add(Block);
	return City;
}

TEST_F(YorlCarDriveTest, ADriverKeepsTheCarOnTheRingRoadForALap)
{
	Director(RingCity("ringtown"));
	// The centre line of the ring, corner to corner, in cm (a tile is 200 cm).
	const FVector2D Corners[] = {{400.0, 400.0}, {4400.0, 400.0}, {4400.0, 4400.0}, {400.0, 4400.0}};
	AYorlCar* Car = ParkedCar(Corners[0].X, Corners[0].Y);
	GetIn(Car);
	ASSERT_NE(Car->City, nullptr);
	int32 Next = 1;
	int32 Reached = 0;
	for (int32 Frame = 0; Frame < 1200 && Reached < 4; ++Frame)
	{
		// Steer toward the next corner, turning in 4 m before it, keeping to about 700 cm/s.
		const FVector Location = Car->GetActorLocation();
		const FVector2D To = Corners[Next] - FVector2D(Location.X, Location.Y);
		if (To.Size() < 400.0)
		{
			Next = (Next + 1) % 4;
			++Reached;
			continue;
		}
		const double Off =
		    FRotator::NormalizeAxis(FMath::RadiansToDegrees(std::atan2(To.Y, To.X)) - Car->GetActorRotation().Yaw);
		Car->DriveInput = FVector2D(FMath::Clamp(Off / 25.0, -1.0, 1.0), Car->Speed < 700.f ? 1.0 : 0.0);
		Step(Tick);
	}
	EXPECT_EQ(Reached, 4);
	EXPECT_EQ(Car->Hits, 0) << Car->LastHit.ToStdString();
	EXPECT_FALSE(Car->LastGood.IsZero());
	EXPECT_FALSE(Car->bWrecked);
}

TEST_F(YorlCarDriveTest, BuildingsPushTheCarOutOfTheirNearestEdge)
{
	FYorlCity City = YorlTileArt::MakeCity("blocktown", std::vector<std::string>(20, std::string(20, '.')));
	FYorlBuilding Block;
	Block.X = 160.f;
	Block.Y = 160.f;
	Block.W = 160.f;
	Block.H = 160.f;
	City.Buildings.Add(Block);
	AYorlWorldSync* Sync = Director(std::move(City));
	AYorlCar* Car = ParkedCar(0.0);
	Controller->Possess(Car);
	const FVector Extent = Car->Box->GetScaledBoxExtent();
	const double Margin = Extent.Y * 0.9 / 6.25;
	// The car stands crosswise (yaw 90), so its probes ahead and behind lie along Y; each case sets the centre
	// just inside one edge of the rectangle grown by the margin, 3 map units deep.
	struct FCase
	{
		const char* Name;
		float Sy;
		double X;
		double Y;
		FVector Normal;
	};
	const double Left = 162.0 - Margin;
	const double Right = 318.0 + Margin;
	const FCase Cases[] = {
	    {"left", 1.f, Left + 3.0, 240.0, FVector(-1, 0, 0)},
	    {"right", 1.f, Right - 3.0, 240.0, FVector(1, 0, 0)},
	    {"left, mirrored", -1.f, Left + 3.0, 240.0, FVector(-1, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Sync->Sy = Case.Sy;
		Car->SetActorRotation(FRotator(0.0, 90.0, 0.0));
		const FVector Start(Case.X * 6.25, Case.Y * 6.25 * Case.Sy, Car->GetActorLocation().Z);
		Car->SetActorLocation(Start);
		Car->Health = 100.f;
		FVector Velocity = -Case.Normal * 1000.0 + FVector(0.0, 300.0, 0.0);
		EXPECT_TRUE(Car->KeepOutOfBuildings(Velocity));
		EXPECT_NEAR(FVector::Dist(Car->GetActorLocation(), Start + Case.Normal * (3.5 * 6.25)), 0.0, 1e-6);
		EXPECT_NEAR(Velocity.X, 0.0, 1e-9);
		EXPECT_NEAR(Velocity.Y, 300.0 * 0.82, 1e-9);
		EXPECT_FLOAT_EQ(Car->Health, 100.f - 8.f);
	}

	// Along Y the push follows the sign of Sy: the top edge pushes toward smaller map Y.
	for (const float Sy : {1.f, -1.f})
	{
		SCOPED_TRACE(Sy);
		Sync->Sy = Sy;
		Car->SetActorRotation(FRotator::ZeroRotator);
		const FVector Start(240.0 * 6.25, (162.0 - Margin + 3.0) * 6.25 * Sy, Car->GetActorLocation().Z);
		Car->SetActorLocation(Start);
		FVector Velocity = FVector::ZeroVector;
		EXPECT_TRUE(Car->KeepOutOfBuildings(Velocity));
		EXPECT_NEAR(Car->GetActorLocation().Y, Start.Y - Sy * 3.5 * 6.25, 1e-6);
	}

	// Clear of the rectangle nothing happens.
	Sync->Sy = 1.f;
	Car->SetActorLocation(FVector(100.0 * 6.25, 100.0 * 6.25, Car->GetActorLocation().Z));
	FVector Velocity(500.0, 0.0, 0.0);
	EXPECT_FALSE(Car->KeepOutOfBuildings(Velocity));
	EXPECT_EQ(Velocity, FVector(500.0, 0.0, 0.0));
}

TEST_F(YorlCarDriveTest, WaterOutsideTheDesertAndTheGridsEdgeSendTheCarBack)
{
	struct FCase
	{
		const char* MapId;
		const char* Glyphs;
		bool bSentBack;
	};
	const FCase Cases[] = {
	    {"lakeside", "~", true}, {"VEGAS", "~", false}, {"route66", "~", false},
	    {"fields", ".", false},  {"fields", "o", true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.MapId << " " << Case.Glyphs);
		std::vector<std::string> Rows(8, std::string(8, '.'));
		Rows[4][4] = Case.Glyphs[0];
		Director(YorlTileArt::MakeCity(Case.MapId, Rows));
		AYorlCar* Car = ParkedCar(2.5 * 200.0, 2.5 * 200.0);
		Controller->Possess(Car);
		FVector Velocity(400.0, 0.0, 0.0);
		ASSERT_FALSE(Car->KeepOutOfBuildings(Velocity));
		const FVector Good = Car->GetActorLocation();
		EXPECT_EQ(Car->LastGood, Good);

		Car->SetActorLocation(FVector(4.5 * 200.0, 4.5 * 200.0, Good.Z + 10.0));
		EXPECT_EQ(Car->KeepOutOfBuildings(Velocity), Case.bSentBack);
		EXPECT_EQ(Car->GetActorLocation() == FVector(Good.X, Good.Y, Good.Z + 10.0), Case.bSentBack);
		EXPECT_EQ(Velocity, Case.bSentBack ? FVector(-100.0, 0.0, 0.0) : FVector(400.0, 0.0, 0.0));
		Controller->Possess(nullptr);
		Car->Destroy();
		for (AActor* Actor : World->GetActors())
		{
			if (Cast<AYorlWorldSync>(Actor))
			{
				Actor->Destroy();
			}
		}
		Game->Cities.Remove(Case.MapId);
	}

	// Off the grid with no good place yet, the car stays where it is.
	Director(YorlTileArt::MakeCity("edge", std::vector<std::string>(4, std::string(4, '.'))));
	AYorlCar* Car = ParkedCar(-3000.0, 0.0);
	Controller->Possess(Car);
	FVector Velocity(400.0, 0.0, 0.0);
	const FVector Off = Car->GetActorLocation();
	EXPECT_FALSE(Car->KeepOutOfBuildings(Velocity));
	EXPECT_EQ(Car->GetActorLocation(), Off);
}
} // namespace

namespace
{
TEST_F(YorlCarDriveTest, ACarAtSpeedDrivesUpAStuntRampAndLeavesItsTopInTheAir)
{
	Director(RingCity("ramptown"));
	// A ramp 600 cm long, 375 wide and 162.5 high on the slab, rising along +X from X = 1000.
	AStaticMeshActor* Ramp = World->SpawnActor<AStaticMeshActor>();
	UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, "/Game/Props/stunt_ramp/StaticMeshes/stunt_ramp.stunt_ramp");
	ASSERT_NE(Mesh, nullptr);
	Ramp->GetStaticMeshComponent()->SetStaticMesh(Mesh);
	const FBox Bounds = Mesh->GetBoundingBox();
	const FVector Size = Bounds.Max - Bounds.Min;
	const FVector Scale(600.0 / Size.X, 375.0 / Size.Y, 162.5 / Size.Z);
	Ramp->SetActorScale3D(Scale);
	Ramp->SetActorLocation(FVector(1000.0 - Bounds.Min.X * Scale.X, 400.0 - (Bounds.Min.Y + Size.Y / 2) * Scale.Y,
	                               SlabTop - Bounds.Min.Z * Scale.Z));
	Ramp->GetStaticMeshComponent()->SetCollisionProfileName("BlockAll");

	AYorlCar* Car = ParkedCar(400.0, 400.0);
	GetIn(Car);
	Car->Speed = 2200.f;
	Press(EKeys::W);
	double Highest = 0.0;
	for (int32 Frame = 0; Frame < 40 && Car->GetActorLocation().X < 1700.0; ++Frame)
	{
		Step(Tick);
		Highest = FMath::Max(Highest, Car->GetActorLocation().Z);
	}
	EXPECT_GT(Car->GetActorLocation().X, 1600.0) << "the car reaches the ramp's top";
	EXPECT_GT(Highest, SlabTop + 150.0) << "carried up the slope";
	EXPECT_GT(Car->Speed, 1800.f) << "without stalling against it";
	EXPECT_EQ(Car->Hits, 0);
}
} // namespace
