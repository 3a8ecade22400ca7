/*
 * Checks how an AYorlCar sizes its box to a model, settles on or falls to the ground, follows a
 * remote target, returns when lost, flies after a launch and runs its siren. Each test gets a
 * fresh playing world, spawns cars through SpawnCar, sets their members directly, advances time
 * with Step and reads the state back. A car has no model unless a path is passed, and RideHeight
 * holds just for the default box such a car keeps. The siren tests share a second fixture, whose
 * car stands still because its remote target is its own position.
 */
#include "Pawns/YorlCar.h"

#include "../../Engine/Core/TemporaryProject.h"
#include "AudioComponent.h"
#include "BoxComponent.h"
#include "Controller.h"
#include "PointLightComponent.h"
#include "ProceduralMeshComponent.h"
#include "StaticMesh.h"
#include "StaticMeshComponent.h"
#include "UObjectGlobals.h"
#include "World.h"

#include <gtest/gtest.h>

namespace
{
constexpr const char* SedanPath = "/Game/Vehicles/car_sedan/StaticMeshes/car_sedan.car_sedan";
constexpr double GroundTop = 100.0;
// How far the box's centre rides above the ground: the default half height and the 32 cm the mesh hangs below.
constexpr double RideHeight = 55.0 + 32.0;

// A playing world over the shipped content, with ground and vehicles as each test needs them.
class YorlCarTest : public testing::Test
{
protected:
	void SetUp() override
	{
		World = NewObject<UWorld>();
		// The world must be playing before a test spawns anything, because an actor finished in a
		// playing world begins play at once.
		World->BeginPlay();
	}

	void TearDown() override
	{
		// Play ends before the world is marked and collected, so that one test's actors do not
		// live on into the next.
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		CollectGarbage();
	}

	// A ground plane 40000 cm wide through (CentreX, 0, GroundTop), rising along X by SlopeDegrees.
	void AddGround(double SlopeDegrees = 0.0, double CentreX = 0.0)
	{
		constexpr double Half = 20000.0;
		// The plane passes through GroundTop at its centre, so each edge lies Rise above or below
		// it: at 10 degrees, 20000 × tan 10° is about 3527 cm. A car placed at CentreX therefore
		// rests at the same height whatever the slope.
		const double Rise = Half * FMath::Tan(FMath::DegreesToRadians(SlopeDegrees));
		AActor* Ground = World->SpawnActor<AActor>();
		UProceduralMeshComponent* Plane = NewObject<UProceduralMeshComponent>(Ground);
		Ground->SetRootComponent(Plane);
		Plane->RegisterComponent();
		Plane->CreateMeshSection(
		    0,
		    {FVector(CentreX - Half, -Half, GroundTop - Rise), FVector(CentreX + Half, -Half, GroundTop + Rise),
		     FVector(CentreX - Half, Half, GroundTop - Rise), FVector(CentreX + Half, Half, GroundTop + Rise)},
		    {0, 2, 1, 1, 2, 3}, {}, {}, {}, {}, true);
	}

	// A vehicle spawned the way the world director spawns one: members set before its begin-play.
	AYorlCar* SpawnCar(const FVector& At, float Yaw = 0.f, const FString& ModelPath = FString(), float ModelYaw = 0.f,
	                   float LengthM = 3.4f)
	{
		const FTransform Place(FRotator(0.0, Yaw, 0.0), At);
		AYorlCar* Car = World->SpawnActorDeferred<AYorlCar>(nullptr, Place);
		Car->ModelPath = ModelPath;
		Car->ModelYaw = ModelYaw;
		Car->LengthM = LengthM;
		Car->FinishSpawning(Place);
		return Car;
	}

	void Step(float Seconds, int32 Count = 1)
	{
		// Separate ticks matter, because the car's movement depends on the step length:
		// Step(0.05f, 40) is two seconds in forty moves, not one long move.
		for (int32 Frame = 0; Frame < Count; ++Frame)
		{
			World->Tick(Seconds);
		}
	}

	// As a member it is built before SetUp and destroyed after TearDown, so the content is there
	// for the whole life of the world.
	const FTemporaryProject Project{FTemporaryProject::EContent::Shipped};
	UWorld* World = nullptr;
};

TEST_F(YorlCarTest, TheModelIsScaledToItsLengthAndTheBoxFittedRoundIt)
{
	struct FCase
	{
		float LengthM;
		float ModelYaw;
	};
	const FCase Cases[] = {{3.4f, 0.f}, {4.6f, 90.f}, {5.f, -90.f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.ModelYaw);
		const AYorlCar* Car = SpawnCar(FVector(0.0, 0.0, 500.0), 0.f, SedanPath, Case.ModelYaw, Case.LengthM);
		const UStaticMesh* Mesh = Car->Body->GetStaticMesh();
		ASSERT_NE(Mesh, nullptr);
		const FBox Bounds = Mesh->GetBoundingBox();
		const FVector Scale = Car->Body->GetRelativeScale3D();
		// The longer horizontal side of the mesh sets the scale, so 4.6 m must come out as 460 cm
		// whichever axis the model lies along.
		EXPECT_NEAR(Scale.X * FMath::Max(Bounds.GetSize().X, Bounds.GetSize().Y), Case.LengthM * 100.0, 1e-3);
		EXPECT_TRUE(Scale.Equals(FVector(Scale.X), 1e-9));

		// The mesh's bounds as they stand in the box.
		const FBox InBox = Bounds.TransformBy(Car->Body->GetRelativeTransform());
		const FVector Half = InBox.GetExtent();
		const FVector Extent = Car->Box->GetUnscaledBoxExtent();
		EXPECT_NEAR(InBox.GetCenter().X, 0.0, 1e-3);
		EXPECT_NEAR(InBox.GetCenter().Y, 0.0, 1e-3);
		EXPECT_NEAR(InBox.Min.Z, -Extent.Z - 32.0, 1e-3);
		EXPECT_NEAR(Extent.X, 0.95 * Half.X, 1e-3);
		EXPECT_NEAR(Extent.Y, 0.9 * Half.Y, 1e-3);
		// The half height has a floor of 40 cm: a mesh 140 cm tall has a half height of 70, whose
		// half is 35, and the box gets 40 instead.
		EXPECT_NEAR(Extent.Z, FMath::Max(0.5 * Half.Z, 40.0), 1e-3);
	}
}

TEST_F(YorlCarTest, WithoutAModelTheDefaultBoxStaysAndTheBodyEmpty)
{
	for (const char* Path : {"", "/Game/Vehicles/car_none/StaticMeshes/car_none.car_none"})
	{
		SCOPED_TRACE(Path);
		const AYorlCar* Car = SpawnCar(FVector::ZeroVector, 0.f, Path);
		EXPECT_EQ(Car->Box->GetUnscaledBoxExtent(), FVector(170.0, 80.0, 55.0));
		EXPECT_EQ(Car->Box->GetCollisionProfileName(), FName("Pawn"));
		EXPECT_EQ(Car->Body->GetStaticMesh(), nullptr);
		EXPECT_EQ(Car->Body->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	}
}

TEST_F(YorlCarTest, ARemoteCarGlidesToItsTargetKeepingToTheGround)
{
	AddGround();
	struct FCase
	{
		double Distance;
		float Dt;
		// The share of the distance and of the turn covered in one step.
		double Covered;
		double Turned;
	};
	const FCase Cases[] = {
	    {1000.0, 0.02f, 0.12, 0.12},
	    {1000.0, 0.1f, 0.3, 0.3}, // the step is capped at 0.05 s
	    {2500.0, 0.02f, 0.12, 0.12},
	    {2600.0, 0.02f, 1.0, 0.12}, // farther than 2500: it jumps there, but turns as ever
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Distance);
		const FVector Start(0.0, 0.0, GroundTop + RideHeight);
		AYorlCar* Car = SpawnCar(Start);
		Car->bRemote = true;
		Car->bHasRemoteTarget = true;
		// The factors 0.6 and 0.8 make the horizontal offset exactly Distance long. The 5000 cm of
		// height must count neither towards the 2500 cm jump limit nor in the move, as Z is
		// expected to stay put.
		Car->RemoteTarget = Start + FVector(0.6 * Case.Distance, 0.8 * Case.Distance, 5000.0);
		Car->RemoteYaw = 90.f;
		Car->RemoteSpeed = 777.f;
		Step(Case.Dt);
		const FVector Moved = Car->GetActorLocation() - Start;
		// For 1000 cm and 0.02 s the car covers 0.12 of the way, 72 cm in X and 96 cm in Y. The
		// capped step gives 0.05 / 0.02 × 0.12 = 0.3.
		EXPECT_NEAR(Moved.X, 0.6 * Case.Distance * Case.Covered, 1e-3);
		EXPECT_NEAR(Moved.Y, 0.8 * Case.Distance * Case.Covered, 1e-3);
		EXPECT_NEAR(Moved.Z, 0.0, 1e-3);
		EXPECT_NEAR(Car->GetActorRotation().Yaw, 90.0 * Case.Turned, 1e-4);
		EXPECT_EQ(Car->Speed, 777.f);
		Car->Destroy();
	}
}

TEST_F(YorlCarTest, ARemoteCarWithoutATargetStaysPut)
{
	// There is no ground here, so a car under gravity would drop about 330 cm in these ten steps.
	// The exact comparison shows that a remote car without a target neither falls nor heads for
	// RemoteTarget.
	const FVector Start(10.0, 20.0, 3000.0);
	AYorlCar* Car = SpawnCar(Start);
	Car->bRemote = true;
	Car->RemoteTarget = FVector(900.0, 0.0, 0.0);
	Step(0.05f, 10);
	EXPECT_EQ(Car->GetActorLocation(), Start);
}

TEST_F(YorlCarTest, ACarSettlesOnTheGroundAndTiltsWithIt)
{
	struct FCase
	{
		double Slope;
		float Yaw;
		double Pitch;
		double Roll;
	};
	// The ground rises along X. Facing uphill gives a pitch of 10, facing downhill -10, and at a
	// yaw of 90 the slope lies across the car and becomes roll.
	const FCase Cases[] = {
	    {0.0, 0.f, 0.0, 0.0}, {10.0, 0.f, 10.0, 0.0}, {10.0, 90.f, 0.0, 10.0}, {10.0, 180.f, -10.0, 0.0}};
	double CentreX = 0.0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Slope << " degrees, car at " << Case.Yaw);
		// A ground of its own for each case.
		CentreX += 100000.0;
		AddGround(Case.Slope, CentreX);
		// Sunk a little into the ground: it rises onto it.
		AYorlCar* Car = SpawnCar(FVector(CentreX, 0.0, GroundTop + RideHeight - 5.0), Case.Yaw);
		Step(0.05f, 40);
		EXPECT_NEAR(Car->GetActorLocation().Z, GroundTop + RideHeight, 0.01);
		EXPECT_NEAR(Car->GroundPitch, Case.Pitch, 0.01);
		EXPECT_NEAR(Car->GroundRoll, Case.Roll, 0.01);
		EXPECT_NEAR(Car->Body->GetRelativeRotation().Pitch, Case.Pitch, 0.01);
		EXPECT_NEAR(Car->Body->GetRelativeRotation().Roll, Case.Roll, 0.01);
		EXPECT_FALSE(Car->bAirborne);
		EXPECT_EQ(Car->LastGround, Car->GetActorLocation());
	}
}

TEST_F(YorlCarTest, ACarAboveTheGroundFallsUnderGravityAndLands)
{
	AddGround();
	const double Rest = GroundTop + RideHeight;
	AYorlCar* Car = SpawnCar(FVector(0.0, 0.0, Rest + 300.0));
	Step(0.05f, 5);
	// 2400 cm/s² in steps of 0.05 s: 120, 240 ... 600 cm/s, each for a step.
	EXPECT_NEAR(Car->GetActorLocation().Z, Rest + 300.0 - 90.0, 1e-3);
	// After n steps the fall is 3n(n + 1) cm, which passes 300 in the tenth step, so 25 steps in
	// all leave time to come to rest.
	Step(0.05f, 20);
	EXPECT_NEAR(Car->GetActorLocation().Z, Rest, 1e-3);
	EXPECT_EQ(Car->VerticalVel, 0.f);
}

TEST_F(YorlCarTest, ACarLostBelowTheGroundIsPutBackAboveWhereItLastStood)
{
	AddGround();
	// Far out beyond the ground's edge.
	AYorlCar* Car = SpawnCar(FVector(50000.0, 0.0, 500.0));
	// Set by hand, since this car has no ground under it to record. The car must come back 80 cm
	// above this point, at 280, with both speeds cleared.
	Car->LastGround = FVector(0.0, 0.0, 200.0);
	Car->Speed = 900.f;
	// The frame limit ends the loop after 5 s if the car does not come back, and the checks below
	// then fail.
	for (int32 Frame = 0; Frame < 100 && Car->GetActorLocation().X > 0.0; ++Frame)
	{
		EXPECT_GE(Car->GetActorLocation().Z, 200.0 - 2500.0 - 150.0);
		Step(0.05f);
	}
	EXPECT_EQ(Car->GetActorLocation(), FVector(0.0, 0.0, 280.0));
	EXPECT_EQ(Car->Speed, 0.f);
	EXPECT_EQ(Car->VerticalVel, 0.f);
}

TEST_F(YorlCarTest, ALaunchedCarFliesAndLandsWhereItTookOff)
{
	AddGround();
	const double Rest = GroundTop + RideHeight;
	AYorlCar* Car = SpawnCar(FVector(300.0, -200.0, Rest));
	// Lets the car settle first, so that the launch starts from rest on the ground.
	Step(1.f / 60.f, 10);
	Car->Launch(1200.f);
	EXPECT_TRUE(Car->bAirborne);
	EXPECT_NEAR(Car->GetActorLocation().Z, Rest + 20.0, 1e-6);

	double Peak = 0.0;
	float LandedAfter = -1.f;
	// Three seconds is well past the landing, so the checks after the loop also show that the car
	// stays down.
	for (int32 Frame = 1; Frame <= 180; ++Frame)
	{
		Step(1.f / 60.f);
		Peak = FMath::Max(Peak, Car->GetActorLocation().Z - Rest);
		// The negative start value marks "not landed yet", so just the first landing is recorded.
		if (LandedAfter < 0.f && !Car->bAirborne)
		{
			LandedAfter = Frame / 60.f;
		}
	}
	// Rises 20 cm at once and then 1200² / (2 × 2400) = 300 cm; down again after about 2 × 1200 / 2400 s.
	EXPECT_NEAR(Peak, 320.0, 12.0);
	EXPECT_NEAR(LandedAfter, 1.0, 0.1);
	EXPECT_FALSE(Car->bAirborne);
	EXPECT_NEAR(Car->GetActorLocation().Z, Rest, 1e-3);
	EXPECT_EQ(Car->GetActorLocation().X, 300.0);
	EXPECT_EQ(Car->VerticalVel, 0.f);
}

// The siren of a remote cruiser standing at its target: lit states sampled at 200 frames a second.
class YorlCarSirenTest : public YorlCarTest
{
protected:
	void SetUp() override
	{
		YorlCarTest::SetUp();
		AddGround();
		Car = SpawnCar(FVector(0.0, 0.0, GroundTop + RideHeight));
		Car->bRemote = true;
		Car->bHasRemoteTarget = true;
		// With the target at its own position the car has nowhere to glide, so stepping the world
		// changes the siren alone.
		Car->RemoteTarget = Car->GetActorLocation();
	}

	bool IsLit(const UPointLightComponent* Light) const { return Light->Intensity > 0.f; }

	template <typename T>
	int32 Count() const
	{
		TArray<T*> Found;
		Car->GetComponents(Found);
		return Found.Num();
	}

	AYorlCar* Car = nullptr;
};

TEST_F(YorlCarSirenTest, TheSirenMakesOnePairOfLightsAndOneLoop)
{
	Car->SetSiren(true);
	// Switching on twice must add nothing, and switching off and on again further down must reuse
	// the same lights and loop.
	Car->SetSiren(true);
	EXPECT_EQ(Count<UPointLightComponent>(), 2);
	EXPECT_EQ(Count<UAudioComponent>(), 1);
	ASSERT_NE(Car->SirenSnd, nullptr);
	EXPECT_TRUE(Car->SirenSnd->IsPlaying());
	const double Height = Car->Box->GetUnscaledBoxExtent().Z + 110.0;
	EXPECT_EQ(Car->SirenRed->GetRelativeLocation(), FVector(-20.0, -45.0, Height));
	EXPECT_EQ(Car->SirenBlue->GetRelativeLocation(), FVector(-20.0, 45.0, Height));
	EXPECT_EQ(Car->SirenRed->GetAttachParent(), Car->Box);
	EXPECT_EQ(Car->SirenRed->GetLightColor(), FLinearColor(1.f, 0.05f, 0.04f, 1.f));
	EXPECT_EQ(Car->SirenBlue->GetLightColor(), FLinearColor(0.08f, 0.25f, 1.f, 1.f));
	EXPECT_EQ(Car->SirenRed->AttenuationRadius, 1400.f);
	EXPECT_FALSE(Car->SirenBlue->CastShadows);

	Car->SetSiren(false);
	Car->SetSiren(true);
	EXPECT_EQ(Count<UPointLightComponent>(), 2);
	EXPECT_EQ(Count<UAudioComponent>(), 1);
	EXPECT_TRUE(Car->SirenSnd->IsPlaying());
}

TEST_F(YorlCarSirenTest, TheLightsFlashInTurnWhileTheSirenIsOnAndGoDarkWhenOff)
{
	Car->SetSiren(true);
	int32 RedFlashes = 0;
	int32 RedLitFrames = 0;
	bool bRedWasLit = false;
	constexpr int32 Frames = 2000;
	for (int32 Frame = 0; Frame < Frames; ++Frame)
	{
		Step(1.f / 200.f);
		const bool bRed = IsLit(Car->SirenRed);
		EXPECT_FALSE(bRed && IsLit(Car->SirenBlue));
		// Counts changes from dark to lit. A flash lasts 0.12 / 2.2 s, about 11 samples, so none
		// slips between two frames.
		RedFlashes += bRed && !bRedWasLit ? 1 : 0;
		RedLitFrames += bRed ? 1 : 0;
		bRedWasLit = bRed;
	}
	// Two flashes of 0.12 of a cycle each, 2.2 cycles a second, over 10 s.
	EXPECT_NEAR(RedFlashes, 44, 1);
	EXPECT_NEAR(RedLitFrames / static_cast<double>(Frames), 0.24, 0.01);

	Car->SetSiren(false);
	EXPECT_FALSE(Car->SirenSnd->IsPlaying());
	// Half a second is 1.1 cycles, long enough for a light that still flashed to show itself.
	for (int32 Frame = 0; Frame < 100; ++Frame)
	{
		Step(1.f / 200.f);
		EXPECT_FALSE(IsLit(Car->SirenRed) || IsLit(Car->SirenBlue));
	}
}

TEST_F(YorlCarSirenTest, TakingTheCarOverEndsTheWorldsDrivingAndItsSiren)
{
	Car->SetSiren(true);
	Step(1.f / 200.f, 3);
	AController* Controller = World->SpawnActor<AController>();
	Controller->Possess(Car);
	// The world is not stepped after Possess, so taking over must itself clear both flags, stop
	// the loop and darken the lights, without waiting for a tick.
	EXPECT_FALSE(Car->bRemote);
	EXPECT_FALSE(Car->bSiren);
	EXPECT_FALSE(Car->SirenSnd->IsPlaying());
	EXPECT_FALSE(IsLit(Car->SirenRed) || IsLit(Car->SirenBlue));
}
} // namespace
