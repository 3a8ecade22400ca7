/*
 * Checks how vehicles take hits, burn, explode and settle as wrecks, and what a blast does to the
 * people, cars and player around it. SetUp puts Net offline and binds its two callbacks, so the
 * attacks and crimes that explosions report collect in Attacks and Crimes. Burning and tumbling
 * are driven by calling TickBurning and TickWreck by hand. AYorlCar::Wrecks is static and carries
 * over from one test to the next, so the tests compare it with a value read earlier instead of a
 * fixed total.
 */
#include "YorlCarFixture.h"

#include "MaterialInterface.h"
#include "Pawns/YorlCharacter.h"
#include "Pawns/YorlNpc.h"
#include "PointLightComponent.h"
#include "StaticMeshComponent.h"
#include "World/YorlBlast.h"

#include <utility>
#include <vector>

namespace
{
constexpr float Frame = 1.f / 60.f;

// Explosions and the reports they send to the local world.
class YorlCarDamageTest : public FYorlCarFixture
{
protected:
	void SetUp() override
	{
		FYorlCarFixture::SetUp();
		Net->StartOffline();
		// Kind and damage are joined into one string, so a report reads "blast 80" and a whole
		// list can be compared at once.
		Net->OnLocalAttack.BindLambda(
		    [this](int64 NpcId, const FString& Kind, int32 Damage) {
			    Attacks.push_back({NpcId, Kind + " " + FString::FromInt(Damage)});
		    });
		Net->OnLocalCrime.BindLambda([this](const FString& Kind, int32 Stars)
		                             { Crimes.push_back(Kind + " " + FString::FromInt(Stars)); });
	}

	// The caller chooses the Id, because the attack reports name their target by it.
	AYorlNpc* Puppet(double X, int64 Id)
	{
		AYorlNpc* Made = World->SpawnActor<AYorlNpc>(FVector(X, 0.0, SlabTop + 90.0));
		Made->Id = Id;
		return Made;
	}

	// Counts the blasts present in the world, including those left by earlier explosions in the
	// same test.
	int32 Blasts() const
	{
		int32 Count = 0;
		for (AActor* Actor : World->GetActors())
		{
			Count += Cast<AYorlBlast>(Actor) ? 1 : 0;
		}
		return Count;
	}

	std::vector<std::pair<int64, FString>> Attacks;
	std::vector<FString> Crimes;
};

TEST_F(YorlCarDamageTest, HitsBurnTheVehicleAt25AndExplodeItAt0)
{
	struct FCase
	{
		float Health;
		float Damage;
		bool bBurns;
		bool bExplodes;
	};
	// 100 - 80 = 20 and 26 - 5.6 = 20.4 fall below the limit of 25 and start a burn; 30 - 4 = 26
	// stays above it.
	const FCase Cases[] = {
	    {100.f, 80.f, true, false},
	    {26.f, 5.6f, true, false},
	    {30.f, 4.f, false, false},
	    {100.f, 100.f, false, true}, // straight to 0: it explodes without burning first
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Health);
		AYorlCar* Car = ParkedCar(0.0);
		Car->Health = Case.Health;
		const int32 WrecksBefore = AYorlCar::Wrecks;
		Car->TakeHit(Case.Damage);
		EXPECT_FLOAT_EQ(Car->Health, Case.Health - Case.Damage);
		EXPECT_EQ(Car->BurnTimer > 0.f, Case.bBurns);
		EXPECT_EQ(Car->bWrecked, Case.bExplodes);
		EXPECT_EQ(AYorlCar::Wrecks - WrecksBefore, Case.bExplodes ? 1 : 0);
		EXPECT_EQ(Car->Fire != nullptr, Case.bBurns || Case.bExplodes);
		// Clears the spot, since the next case parks its car in the same place.
		Car->Destroy();
	}
}

TEST_F(YorlCarDamageTest, ABurningVehicleExplodesFourSecondsLaterWithAFlickeringFire)
{
	AYorlCar* Car = ParkedCar(0.0);
	Car->TakeHit(80.f);
	ASSERT_NE(Car->Fire, nullptr);
	EXPECT_EQ(Car->Fire->GetAttachParent(), Car->Box);
	EXPECT_EQ(Car->Fire->GetRelativeLocation(), FVector(Car->Box->GetUnscaledBoxExtent().X * 0.6, 0.0, 60.0));
	EXPECT_FLOAT_EQ(Car->Fire->Intensity, 30000.f);
	EXPECT_FLOAT_EQ(Car->Fire->AttenuationRadius, 700.f);
	EXPECT_FALSE(Car->Fire->CastShadows);

	// 78 steps make 3.9 s and the three that follow make 4.05 s. The gap on either side of 4 s
	// keeps rounding in the summed steps from deciding the result.
	for (int32 Step = 0; Step < 78; ++Step)
	{
		Car->TickBurning(0.05f);
		ASSERT_FALSE(Car->bWrecked) << Step;
		EXPECT_GE(Car->Fire->Intensity, 20000.f);
		EXPECT_LE(Car->Fire->Intensity, 50000.f);
	}
	for (int32 Step = 0; Step < 3; ++Step)
	{
		Car->TickBurning(0.05f);
	}
	EXPECT_TRUE(Car->bWrecked);
	EXPECT_EQ(Car->BurnTimer, 0.f);
	// The burn does not start again on the wreck.
	Car->TickBurning(0.05f);
	EXPECT_EQ(Car->BurnTimer, 0.f);

	// A burning vehicle hit down to 0 does not wait for its countdown.
	AYorlCar* Other = ParkedCar(3000.0);
	Other->TakeHit(80.f);
	// Leaves three seconds on the countdown and 20 health, which the next hit takes to exactly 0.
	Other->TickBurning(1.f);
	Other->TakeHit(20.f);
	EXPECT_TRUE(Other->bWrecked);
}

TEST_F(YorlCarDamageTest, AWreckIgnoresHitsAndASecondExplosionDoesNothing)
{
	AYorlCar* Car = ParkedCar(0.0);
	Car->Explode();
	const int32 Wrecks = AYorlCar::Wrecks;
	// Read after the first explosion has thrown the car up, so a second toss would show as a
	// change of place or spin.
	const FVector Tossed = Car->GetActorLocation();
	const float Spin = Car->SpinRate;
	// Gives the wreck some health back, so a hit that was not ignored would be visible.
	Car->Health = 10.f;

	Car->TakeHit(50.f);
	Car->Explode();
	EXPECT_FLOAT_EQ(Car->Health, 10.f);
	EXPECT_EQ(AYorlCar::Wrecks, Wrecks);
	EXPECT_EQ(Car->GetActorLocation(), Tossed);
	EXPECT_EQ(Car->SpinRate, Spin);
	EXPECT_EQ(Blasts(), 1);
	EXPECT_EQ(Crimes, std::vector<FString>{"publicDischarge 1"});
}

TEST_F(YorlCarDamageTest, TheBlastHurtsPeopleWithin750AndCarsWithin600)
{
	AYorlCar* Car = ParkedCar(0.0);
	// Set so that the explosion can be seen to clear it.
	Car->bRemote = true;
	AYorlNpc* Within = Puppet(740.0, 1);
	AYorlNpc* Beyond = Puppet(-760.0, 2);
	// Stands at the car's own centre, where the distance is 0 and gives no direction; it must be
	// reported like the others.
	Puppet(0.0, 3);
	AYorlCar* Near = ParkedCar(0.0, 500.0);
	AYorlCar* Far = ParkedCar(0.0, -650.0);
	const int32 WrecksBefore = AYorlCar::Wrecks;

	Car->Explode();
	EXPECT_FALSE(Car->bRemote);
	EXPECT_EQ(Car->Speed, 0.f);
	EXPECT_EQ(Attacks, (std::vector<std::pair<int64, FString>>{{1, "blast 80"}, {3, "blast 80"}}));
	// They flinch where they stand.
	EXPECT_EQ(Within->LastHitAt, FPlatformTime::Seconds());
	EXPECT_EQ(Within->Knock, FVector::ZeroVector);
	EXPECT_EQ(Beyond->LastHitAt, 0.0);
	// The car loses a flat 50, so one more blast in reach is enough to bring it to 0.
	EXPECT_EQ(Near->Health, 50.f);
	EXPECT_EQ(Far->Health, 100.f);
	EXPECT_FALSE(Near->bWrecked);
	EXPECT_EQ(Blasts(), 1);
	EXPECT_EQ(AYorlCar::Wrecks - WrecksBefore, 1);

	// A second blast within reach of the damaged car brings it to 0: it explodes at once, and its blast finds the
	// first wreck, which ignores it.
	AYorlCar* Second = ParkedCar(400.0, 500.0);
	// Near is 400 away and within reach; the first wreck, about 640 away, is not. Near's own blast
	// then reaches both wrecks. The count of 3 covers Car, Second and Near once each, so the chain
	// ends there.
	Second->Explode();
	EXPECT_TRUE(Near->bWrecked);
	EXPECT_EQ(AYorlCar::Wrecks - WrecksBefore, 3);
	EXPECT_EQ(Blasts(), 3);
	EXPECT_EQ(Crimes.size(), 3u);
}

TEST_F(YorlCarDamageTest, ThePlayerWithin750LosesHitPointsAndGoesDownAt0)
{
	struct FCase
	{
		double Distance;
		int32 Hp;
		int32 HpAfter;
		bool bDown;
	};
	// The blast takes 35 hit points: 100 becomes 65, and 30 stops at 0 instead of going to -5. At
	// 760 the player is out of reach.
	const FCase Cases[] = {{700.0, 100, 65, false}, {700.0, 30, 0, true}, {760.0, 30, 30, false}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Hp);
		AYorlCharacter* Player = World->SpawnActor<AYorlCharacter>(FVector(Case.Distance, 0.0, SlabTop + 100.0));
		Controller->Possess(Player);
		Net->Hp = Case.Hp;
		Net->bDown = false;
		// Starts from 0, so a blast that misses can be told from one that sets the time.
		Net->LastHitAt = 0.0;
		// The checks below compare times for equality, so they need the clock to read the same
		// here and during the explosion.
		const double Now = FPlatformTime::Seconds();

		ParkedCar(0.0)->Explode();
		EXPECT_EQ(Net->Hp, Case.HpAfter);
		EXPECT_EQ(Net->bDown, Case.bDown);
		EXPECT_EQ(Net->LastHitAt, Case.HpAfter != Case.Hp ? Now : 0.0);
		if (Case.bDown)
		{
			EXPECT_EQ(Net->RespawnAt, Now + 5.0);
		}
		Controller->UnPossess();
		Player->Destroy();
	}
}

TEST_F(YorlCarDamageTest, TheDriverIsThrownOutBesideTheWreckAndTakesTheBlast)
{
	// The character was left hidden where the player got in, far from where the car blows up.
	AYorlCharacter* Player = World->SpawnActor<AYorlCharacter>(FVector(-8000.0, 0.0, SlabTop + 100.0));
	Player->SetActorHiddenInGame(true);
	Player->SetActorEnableCollision(false);
	AYorlCar* Car = ParkedCar(0.0);
	Car->SetActorRotation(FRotator(0.0, 90.0, 0.0));
	Car->Driver = Player;
	Controller->Possess(Car);
	// Read before the explosion, which lifts and tilts the car and would move the spot.
	const FVector Door = Car->DriverExitSpot();

	Car->Explode();
	EXPECT_EQ(Controller->GetPawn(), Player);
	EXPECT_EQ(Car->Driver, nullptr);
	EXPECT_FALSE(Player->IsHidden());
	EXPECT_TRUE(Player->GetActorEnableCollision());
	EXPECT_TRUE(Player->GetActorLocation().Equals(Door, 1e-6));
	// Left of a car facing +Y is +X, beside the box's side.
	EXPECT_NEAR(Door.X, Car->Box->GetScaledBoxExtent().Y + 70.0, 1e-6);
	// The same 35 points are lost as on foot. The player must be moved before the blast is dealt
	// out, because at X = -8000 it would be out of reach.
	EXPECT_EQ(Net->Hp, 65);
}

TEST_F(YorlCarDamageTest, TheWreckIsCharredTossedUpAndLandsOnItsRoofOrWheels)
{
	// Two tick lengths and four seeds vary the tumble; the wreck has to settle properly in each
	// combination. Seeding with srand lets a failing one be repeated.
	for (const float Dt : {Frame, 0.05f})
	{
		for (const unsigned Seed : {1u, 2u, 3u, 4u})
		{
			SCOPED_TRACE(testing::Message() << Dt << " " << Seed);
			srand(Seed);
			AYorlCar* Car = ParkedCar(0.0);
			const FVector Before = Car->GetActorLocation();
			Car->Explode();

			EXPECT_TRUE(Car->bAirborne);
			EXPECT_EQ(Car->VerticalVel, 950.f);
			EXPECT_NEAR(Car->GetActorLocation().Z - Before.Z, 30.0, 1e-6);
			EXPECT_GE(FMath::Abs(Car->SpinRate), 380.f);
			EXPECT_LE(FMath::Abs(Car->SpinRate), 460.f);
			EXPECT_LE(FMath::Abs(Car->GetActorRotation().Roll), 8.0 + 1e-6);
			EXPECT_FLOAT_EQ(Car->Fire->Intensity, 400000.f);
			EXPECT_FLOAT_EQ(Car->Fire->AttenuationRadius, 2200.f);
			ASSERT_GT(Car->Body->GetNumMaterials(), 0);
			for (int32 Slot = 0; Slot < Car->Body->GetNumMaterials(); ++Slot)
			{
				const UMaterialInterface* Material = Car->Body->GetMaterial(Slot);
				// Albedo and Glow start at values other than those expected, so a getter that
				// returns true without writing still fails.
				float Albedo = 0.f;
				float Glow = 1.f;
				FLinearColor Colour;
				ASSERT_TRUE(Material->GetScalarParameterValue("Albedo", Albedo));
				ASSERT_TRUE(Material->GetScalarParameterValue("Glow", Glow));
				ASSERT_TRUE(Material->GetVectorParameterValue("BaseColorFactor", Colour));
				EXPECT_FLOAT_EQ(Albedo, 0.08f);
				EXPECT_EQ(Glow, 0.f);
				EXPECT_NEAR(Colour.R, 0.07f, 1e-6);
				EXPECT_NEAR(Colour.G, 0.065f, 1e-6);
				EXPECT_NEAR(Colour.B, 0.06f, 1e-6);
			}

			int32 Frames = 0;
			// SpinRate reaching 0 marks the end of the tumble. The limit of 600 ticks, 10 s at the
			// shorter step, keeps a wreck that never settles from hanging the test.
			for (; Car->SpinRate != 0.f && Frames < 600; ++Frames)
			{
				Car->TickWreck(Dt);
			}
			EXPECT_FALSE(Car->bAirborne);
			EXPECT_EQ(Car->SpinRate, 0.f);
			// The remainder must be exactly 0, so the angle has to be set to a half turn on
			// landing: 180 is the roof and 360 the wheels, while 179.9 would fail.
			EXPECT_EQ(FMath::Fmod(Car->SpinAngle, 180.f), 0.f) << Car->SpinAngle;
			// The tumble is carried by the Body's relative rotation, on top of GroundRoll.
			EXPECT_NEAR(Car->Body->GetRelativeRotation().Roll, Car->GroundRoll + Car->SpinAngle, 1e-4);
			// The blaze fades to a flickering glow in a few seconds.
			for (float Time = 0.f; Time < 4.f; Time += Dt)
			{
				Car->TickWreck(Dt);
			}
			EXPECT_GE(Car->Fire->Intensity, 3000.f);
			EXPECT_LE(Car->Fire->Intensity, 7000.f);
			Car->Destroy();
		}
	}
}
} // namespace
