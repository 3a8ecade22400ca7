/*
 * Sweeps two pawn shapes, a box and a capsule, against a wall and checks where the actor stops and
 * what the hit result says. SpawnMover puts a mover at X 0 and the main target is X 2000, so a
 * sweep has to meet the wall in between while an unswept move jumps past it. Expected stops follow
 * from the wall's faces at X 950 and 1050 and the mover's reach, which must match the sizes set in
 * SpawnMover.
 */
#include "BoxComponent.h"
#include "CapsuleComponent.h"
#include "RecordingActor.h"

namespace
{
// Sweeps stop 0.1 cm short of a contact; Bullet adds a little more.
constexpr double Tolerance = 0.3;

struct FMover
{
	const char* Name;
	bool bCapsule;
	// How far the shape reaches ahead of its centre along X, unturned and turned 90 degrees.
	double Reach;
	// Turned, the box points its half width of 50 along X; the capsule is round about Z, so
	// turning changes nothing.
	double TurnedReach;
};

const FMover Movers[] = {
    {"car box", false, 100, 50},
    {"character capsule", true, 40, 40},
};

// A wall 100 cm thick whose near face is at X 950, and a mover of the "Pawn" profile at (0, 0, 100).
class ActorSweepTest : public WorldTest
{
protected:
	void SetUp() override
	{
		WorldTest::SetUp();
		WallBox = NewObject<UBoxComponent>(World->SpawnActor<AActor>(), nullptr, "Wall");
		WallBox->SetBoxExtent(FVector(50, 500, 500));
		WallBox->SetWorldLocation(FVector(1000, 0, 0));
		WallBox->RegisterComponent();
	}

	AActor* SpawnMover(const FMover& Mover)
	{
		AActor* Actor = World->SpawnActor<AActor>();
		UPrimitiveComponent* Root = nullptr;
		if (Mover.bCapsule)
		{
			auto* Capsule = NewObject<UCapsuleComponent>(Actor, nullptr, "Capsule");
			Capsule->InitCapsuleSize(40, 90);
			Root = Capsule;
		}
		else
		{
			auto* Box = NewObject<UBoxComponent>(Actor, nullptr, "Box");
			Box->SetBoxExtent(FVector(100, 50, 50));
			Root = Box;
		}
		Root->SetCollisionProfileName("Pawn");
		Root->SetWorldLocation(FVector(0, 0, 100));
		// Registered last, with size, profile and place already set. The tests then move the actor
		// through this component as its root.
		Root->RegisterComponent();
		return Actor;
	}

	UBoxComponent* WallBox = nullptr;
};

TEST_F(ActorSweepTest, ASweptMoveStopsAtTheWallAndATeleportPassesIt)
{
	for (const FMover& Mover : Movers)
	{
		SCOPED_TRACE(Mover.Name);
		AActor* Actor = SpawnMover(Mover);
		FHitResult Hit;
		ASSERT_TRUE(Actor->SetActorLocation(FVector(2000, 0, 100), true, &Hit));
		const double ContactX = 950 - Mover.Reach;
		EXPECT_NEAR(Actor->GetActorLocation().X, ContactX, Tolerance);
		EXPECT_LT(Actor->GetActorLocation().X, ContactX);
		EXPECT_TRUE(Hit.bBlockingHit);
		EXPECT_FALSE(Hit.bStartPenetrating);
		EXPECT_EQ(Hit.GetActor(), WallBox->GetOwner());
		EXPECT_EQ(Hit.GetComponent(), WallBox);
		// Time is the share of the 2000 cm path covered: 850 / 2000 = 0.425 for the box, 0.455 for
		// the capsule. The tolerance is divided alike.
		EXPECT_NEAR(Hit.Time, ContactX / 2000, Tolerance / 2000);
		EXPECT_NEAR(Hit.ImpactNormal.X, -1.0, 1e-3);
		EXPECT_NEAR(Hit.ImpactPoint.X, 950, Tolerance);

		Actor->SetActorLocation(FVector(2000, 0, 100), false, &Hit);
		EXPECT_EQ(Actor->GetActorLocation(), FVector(2000, 0, 100));
		EXPECT_FALSE(Hit.bBlockingHit);

		// Sweeps back from the far side, so the face met is at X 1050. The new rotation counts
		// during the sweep: the box stops at 1100, where unturned it would stop at 1150.
		Actor->SetActorLocationAndRotation(FVector(0, 0, 100), FRotator(0, 90, 0), true, &Hit);
		EXPECT_TRUE(Hit.bBlockingHit);
		EXPECT_NEAR(Actor->GetActorLocation().X, 1050 + Mover.TurnedReach, Tolerance) << "swept turned";
		EXPECT_NEAR(Actor->GetActorRotation().Yaw, 90, 1e-6);
		// Pawns block each other, so this mover has to go before the next one sweeps the same
		// path.
		Actor->Destroy();
	}
}

TEST_F(ActorSweepTest, ASweepThatStartsInPenetrationStaysAndReportsItsDepth)
{
	for (const FMover& Mover : Movers)
	{
		SCOPED_TRACE(Mover.Name);
		AActor* Actor = SpawnMover(Mover);
		// Puts the front 30 cm into the wall: the box's centre is at 880 and its front at 980.
		const FVector Inside(950 - Mover.Reach + 30, 0, 100);
		Actor->SetActorLocation(Inside);
		FHitResult Hit;
		Actor->AddActorWorldOffset(FVector(0, 100, 0), true, &Hit);
		EXPECT_TRUE(Hit.bBlockingHit);
		EXPECT_TRUE(Hit.bStartPenetrating);
		EXPECT_NEAR(Hit.PenetrationDepth, 30, Tolerance);
		EXPECT_NEAR(Hit.Normal.X, -1.0, 1e-3);
		EXPECT_EQ(Hit.Time, 0.0);
		EXPECT_EQ(Hit.GetComponent(), WallBox);
		EXPECT_EQ(Actor->GetActorLocation(), Inside);

		// Backs out along the normal without a sweep, which would start in the wall again. The
		// extra 4 cm, well above Tolerance, leave a gap: the box goes to 846, its front to 946.
		Actor->AddActorWorldOffset(Hit.Normal * (Hit.PenetrationDepth + 4));
		Actor->AddActorWorldOffset(FVector(0, 100, 0), true, &Hit);
		EXPECT_FALSE(Hit.bBlockingHit) << "pushed out by the depth, it moves freely";
		EXPECT_NEAR(Actor->GetActorLocation().Y, 100, 1e-3);
		Actor->Destroy();
	}
}

// Each step changes what the car box meets on its way from X 0 to 2000; StopX is where it ends (2000: passed).
TEST_F(ActorSweepTest, MovesPassWhatTheMoverIgnoresAndWhatItsProfileDoesNotBlock)
{
	AActor* Car = SpawnMover(Movers[0]);
	auto* Root = Cast<UPrimitiveComponent>(Car->GetRootComponent());
	auto* Bumper = NewObject<UBoxComponent>(Car, nullptr, "Bumper");
	Bumper->SetupAttachment(Root);
	Bumper->SetRelativeLocation(FVector(150, 0, 0));
	Bumper->RegisterComponent();
	AActor* Other = SpawnMover(Movers[1]);
	Other->SetActorLocation(FVector(600, 0, 100));

	struct FStep
	{
		const char* Name;
		TFunction<void()> Change;
		double StopX;
	};
	// The changes pile up from step to step: the other pawn stays ignored after the second one, so
	// later steps depend on the wall and the car alone.
	const FStep Steps[] = {
	    {"another pawn blocks, its own bumper does not", [] {}, 600 - 40 - 100},
	    {"a pawn ignored when moving",
	     [&] { Root->IgnoreComponentWhenMoving(Cast<UPrimitiveComponent>(Other->GetRootComponent()), true); },
	     950 - 100},
	    {"a wall ignored too", [&] { Root->IgnoreComponentWhenMoving(WallBox, true); }, 2000},
	    {"the wall no longer ignored", [&] { Root->IgnoreComponentWhenMoving(WallBox, false); }, 950 - 100},
	    {"a wall that lets pawns through", [&] { WallBox->SetCollisionResponseToChannel(ECC_Pawn, ECR_Ignore); }, 2000},
	    {"a mover with collision off teleports",
	     [&]
	     {
		     // The wall blocks again first, so that passing it can only come from the car's own
		     // collision being off.
		     WallBox->SetCollisionResponseToChannel(ECC_Pawn, ECR_Block);
		     Car->SetActorEnableCollision(false);
	     },
	     2000},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		Step.Change();
		Car->SetActorLocation(FVector(0, 0, 100));
		FHitResult Hit;
		Car->SetActorLocation(FVector(2000, 0, 100), true, &Hit);
		EXPECT_NEAR(Car->GetActorLocation().X, Step.StopX, Tolerance);
		EXPECT_EQ(Hit.bBlockingHit, Step.StopX < 2000);
	}
}
} // namespace
