/*
 * Checks how components place themselves, report changes to the world and treat bad or scaled
 * data. The first tests move a small parent and child and compare places worked out by hand.
 * Others attach a listener that writes each reported change as a line of text and compare the
 * joined lines, so the order of the changes matters as much as their kind. That listener is a
 * local object the world knows by address, so it is taken off again before the test ends.
 */
#include "BoxComponent.h"
#include "CapsuleComponent.h"
#include "InstancedStaticMeshComponent.h"
#include "ProceduralMeshComponent.h"
#include "RecordingActor.h"
#include "SceneComponent.h"
#include "StaticMeshActor.h"

#include <gtest/gtest.h>

namespace
{
// Turning by 90 degrees leaves tiny rounding errors, so coordinates are compared within 1e-6.
void ExpectNear(const FVector& Actual, const FVector& Expected)
{
	EXPECT_NEAR(Actual.X, Expected.X, 1e-6);
	EXPECT_NEAR(Actual.Y, Expected.Y, 1e-6);
	EXPECT_NEAR(Actual.Z, Expected.Z, 1e-6);
}

// An actor whose root stands at (100, 0, 0) turned 90 degrees and scaled 2, with one child component.
class SceneComponentTest : public WorldTest
{
protected:
	void SetUp() override
	{
		WorldTest::SetUp();
		Actor = World->SpawnActor<ARecordingActor>();
		Root = NewObject<USceneComponent>(Actor, nullptr, "Root");
		Actor->SetRootComponent(Root);
		// To reach the world, a child's offset is doubled, turned so that (x, y) becomes (-y, x),
		// and moved by 100 along X.
		Root->SetWorldTransform(FTransform(FRotator(0.0, 90.0, 0.0), FVector(100.0, 0.0, 0.0), FVector(2.0)));
		Child = NewObject<USceneComponent>(Actor, nullptr, "Child");
	}

	ARecordingActor* Actor = nullptr;
	USceneComponent* Root = nullptr;
	USceneComponent* Child = nullptr;
};

TEST_F(SceneComponentTest, AttachmentRulesKeepOrSnapTheTransform)
{
	struct FCase
	{
		const char* Name;
		const FAttachmentTransformRules& Rules;
		FVector WorldLocation;
		// Keep relative: (0, 10) doubles to (0, 20), turns to (-20, 0) and lands at (80, 0). Keep
		// world goes backwards: (-100, 10) from the root turns back to (10, 100) and halves to (5,
		// 50).
		FVector RelativeLocation;
	};
	// The child starts at world (0, 10, 0) with no parent.
	const FCase Cases[] = {
	    {"keep relative", FAttachmentTransformRules::KeepRelativeTransform, FVector(80.0, 0.0, 0.0),
	     FVector(0.0, 10.0, 0.0)},
	    {"keep world", FAttachmentTransformRules::KeepWorldTransform, FVector(0.0, 10.0, 0.0), FVector(5.0, 50.0, 0.0)},
	    {"snap", FAttachmentTransformRules::SnapToTargetIncludingScale, FVector(100.0, 0.0, 0.0), FVector::ZeroVector},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Undoes the attachment of the case before, so each one starts without a parent.
		Child->DetachFromParent();
		Child->SetWorldTransform(FTransform(FVector(0.0, 10.0, 0.0)));

		ASSERT_TRUE(Child->AttachToComponent(Root, Case.Rules));

		ExpectNear(Child->GetComponentLocation(), Case.WorldLocation);
		ExpectNear(Child->GetRelativeLocation(), Case.RelativeLocation);
	}
}

TEST_F(SceneComponentTest, ChildrenFollowTheirParentUnlessAbsolute)
{
	Child->SetupAttachment(Root);
	Child->SetRelativeLocation(FVector(10.0, 0.0, 0.0));
	Child->SetAbsolute(false, false, true);

	Actor->SetActorLocation(FVector(0.0, 0.0, 50.0));

	// Only the child's scale is absolute, so it stays 1, yet the parent's scale still stretches
	// the offset: 10 becomes 20, turned onto Y, with the root now at (0, 0, 50).
	ExpectNear(Child->GetComponentLocation(), FVector(0.0, 20.0, 50.0));
	ExpectNear(Child->GetComponentScale(), FVector::OneVector);
	EXPECT_FALSE(Root->AttachToComponent(Child, FAttachmentTransformRules::KeepRelativeTransform))
	    << "a parent cannot hang below its own child";
}

TEST_F(SceneComponentTest, HiddenInGamePropagatesOnlyWhenAsked)
{
	Child->SetupAttachment(Root);
	Root->SetHiddenInGame(true);
	EXPECT_TRUE(Child->ShouldBeDrawn());
	Root->SetHiddenInGame(true, true);
	EXPECT_FALSE(Child->ShouldBeDrawn());
	// Shows both components again, so the last check depends on the actor's flag alone.
	Root->SetHiddenInGame(false, true);
	Actor->SetActorHiddenInGame(true);
	EXPECT_FALSE(Child->ShouldBeDrawn());
}

// Records every change a world reports about its primitives.
class FChangeLog : public IPrimitiveListener
{
public:
	void OnPrimitiveChanged(UPrimitiveComponent& Primitive, EPrimitiveChange Change) override
	{
		// Indexed by the enum's value, so the names must keep the order of EPrimitiveChange, and a
		// new value there needs a name here.
		static const char* const Names[] = {"Registered", "Unregistered", "Transform", "Visibility",
		                                    "Collision",  "RenderState",  "Geometry"};
		Lines.Add(Primitive.GetName() + " " + Names[static_cast<int32>(Change)]);
	}
	TArray<FString> Lines;
};

TEST_F(WorldTest, RegisteredPrimitivesReportTheirChangesToTheWorldsListeners)
{
	FChangeLog Log;
	World->AddPrimitiveListener(&Log);
	FActorSpawnParameters Parameters;
	// Deferred, the mesh stays unregistered until FinishSpawning, which leaves room for a change
	// that must not be reported.
	Parameters.bDeferConstruction = true;
	AStaticMeshActor* Actor =
	    World->SpawnActor<AStaticMeshActor>(FVector::ZeroVector, FRotator::ZeroRotator, Parameters);
	UStaticMeshComponent* Mesh = Actor->GetStaticMeshComponent();
	Mesh->SetCastShadow(false);
	EXPECT_TRUE(Log.Lines.IsEmpty()) << "nothing is reported before registration";

	World->FinishSpawning(Actor, FTransform::Identity);
	Actor->SetActorLocation(FVector(1.0, 2.0, 3.0));
	Actor->SetActorHiddenInGame(true);
	Actor->SetActorEnableCollision(false);
	Mesh->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
	UInstancedStaticMeshComponent* Set = NewObject<UInstancedStaticMeshComponent>(Actor, nullptr, "Set");
	// Added before registration, this instance goes unreported; the one added afterwards gives the
	// single Geometry line.
	Set->AddInstance(FTransform::Identity);
	Set->RegisterComponent();
	Set->AddInstance(FTransform::Identity);
	Actor->Destroy();
	World->RemovePrimitiveListener(&Log);

	// The two Collision lines come from the actor's switch and from the channel response.
	// Destroying the actor unregisters both components, the mesh before the set.
	EXPECT_EQ(Joined(Log.Lines), "StaticMeshComponent Registered\nStaticMeshComponent Transform\n"
	                             "StaticMeshComponent Visibility\nStaticMeshComponent Collision\n"
	                             "StaticMeshComponent Collision\nSet Registered\nSet Geometry\n"
	                             "StaticMeshComponent Unregistered\nSet Unregistered\n");
	EXPECT_FALSE(Mesh->IsCollisionEnabled());
	// Get falls back to ECR_Block when nothing is set, so ECR_Ignore proves that the override was
	// stored.
	EXPECT_EQ(Mesh->GetCollisionResponseOverride(ECC_Camera).Get(ECR_Block), ECR_Ignore);
	EXPECT_FALSE(Mesh->GetCollisionResponseOverride(ECC_Pawn).IsSet());
}

TEST_F(WorldTest, InstancesAddedInWorldSpaceAreKeptRelativeToTheComponent)
{
	AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>(FVector(100.0, 0.0, 0.0), FRotator::ZeroRotator);
	UInstancedStaticMeshComponent* Set = NewObject<UInstancedStaticMeshComponent>(Actor);
	Set->SetupAttachment(Actor->GetRootComponent());

	// With true the transform is in world space: 150 less the actor's 100 is kept as 50. The next
	// call gives a local place, which reads back in world space with 100 added along X.
	Set->AddInstance(FTransform(FVector(150.0, 0.0, 0.0)), true);
	Set->AddInstance(FTransform(FVector(0.0, 5.0, 0.0)));

	FTransform Local;
	FTransform InWorld;
	ASSERT_TRUE(Set->GetInstanceTransform(0, Local));
	ASSERT_TRUE(Set->GetInstanceTransform(1, InWorld, true));
	ExpectNear(Local.GetLocation(), FVector(50.0, 0.0, 0.0));
	ExpectNear(InWorld.GetLocation(), FVector(100.0, 5.0, 0.0));
	EXPECT_FALSE(Set->GetInstanceTransform(2, Local));
	Set->ClearInstances();
	EXPECT_EQ(Set->GetInstanceCount(), 0);
}

TEST_F(WorldTest, MeshSectionsWithBadDataAreLeftEmpty)
{
	struct FCase
	{
		const char* Name;
		TArray<int32> Triangles;
		int32 Colours;
		// Counts indexes, not triangles: 3 is one triangle, 0 a section left empty.
		int32 ExpectedTriangleIndexes;
	};
	// Three vertices make 0 to 2 the valid indexes. The colours may be left out or number one for
	// each vertex; 2 colours for 3 vertices empty the whole section.
	const FCase Cases[] = {
	    {"good", {0, 1, 2}, 3, 3},
	    {"no colours", {0, 1, 2}, 0, 3},
	    {"a vertex that does not exist", {0, 1, 3}, 3, 0},
	    {"a negative index", {0, -1, 2}, 3, 0},
	    {"not whole triangles", {0, 1}, 3, 0},
	    {"a channel of the wrong length", {0, 1, 2}, 2, 0},
	};
	AActor* Actor = World->SpawnActor<ARecordingActor>();
	UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>(Actor);
	const TArray<FVector> Vertices = {FVector(0.0, 0.0, 0.0), FVector(100.0, 0.0, 0.0), FVector(0.0, 100.0, 0.0)};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<FColor> Colours;
		Colours.Init(FColor::White, Case.Colours);

		// Creating section 2 makes three sections, 0 to 2, and the next case replaces it.
		// Collision is asked for each time, yet an empty section ends up without it.
		Mesh->CreateMeshSection(2, Vertices, Case.Triangles, {}, {}, {}, {}, {}, Colours, {}, true);

		ASSERT_EQ(Mesh->GetNumSections(), 3);
		EXPECT_EQ(Mesh->GetProcMeshSection(2)->Triangles.Num(), Case.ExpectedTriangleIndexes);
		EXPECT_EQ(Mesh->GetProcMeshSection(2)->bEnableCollision, Case.ExpectedTriangleIndexes > 0);
	}
	EXPECT_EQ(Mesh->GetProcMeshSection(3), nullptr);
}

TEST_F(WorldTest, ShapesScaleWithTheirComponent)
{
	AActor* Actor = World->SpawnActor<ARecordingActor>();
	UCapsuleComponent* Capsule = NewObject<UCapsuleComponent>(Actor);
	UBoxComponent* Box = NewObject<UBoxComponent>(Actor);
	Box->SetupAttachment(Capsule);
	Capsule->InitCapsuleSize(40.f, 20.f);
	Capsule->SetWorldScale3D(FVector(2.0, 3.0, 0.5));
	Box->SetBoxExtent(FVector(10.0, 10.0, 10.0));

	EXPECT_FLOAT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), 40.f) << "never below the radius";
	EXPECT_FLOAT_EQ(Capsule->GetScaledCapsuleRadius(), 80.f);
	// The half height of 20 was raised to the radius of 40, and 40 x 0.5 is 20 again. The limit is
	// not applied after scaling, as the scaled radius is 80.
	EXPECT_FLOAT_EQ(Capsule->GetScaledCapsuleHalfHeight(), 20.f);
	ExpectNear(Box->GetScaledBoxExtent(), FVector(20.0, 30.0, 5.0));
}
} // namespace

namespace
{
TEST_F(WorldTest, AttachmentsToADestroyedActorAreReleasedKeepingTheWorldTransform)
{
	AStaticMeshActor* Parent = World->SpawnActor<AStaticMeshActor>(FVector(100.0, 0.0, 0.0), FRotator::ZeroRotator);
	AStaticMeshActor* Rider = World->SpawnActor<AStaticMeshActor>();
	Rider->GetRootComponent()->AttachToComponent(Parent->GetRootComponent(),
	                                             FAttachmentTransformRules::SnapToTargetIncludingScale);
	ASSERT_EQ(Rider->GetActorLocation(), FVector(100.0, 0.0, 0.0));

	Parent->Destroy();
	// Collecting garbage frees the destroyed parent, so the rider must have let go of it by now.
	CollectGarbage();

	EXPECT_EQ(Rider->GetRootComponent()->GetAttachParent(), nullptr);
	EXPECT_EQ(Rider->GetActorLocation(), FVector(100.0, 0.0, 0.0));
	// The offset starts from the kept place, which shows that the location is now the rider's own.
	Rider->AddActorWorldOffset(FVector(0.0, 0.0, 5.0));
	EXPECT_EQ(Rider->GetActorLocation(), FVector(100.0, 0.0, 5.0));
}

TEST_F(WorldTest, EndingTheWorldUnregistersEveryPrimitive)
{
	FChangeLog Log;
	// Spawned before the listener is added, so no Registered line shows up.
	World->SpawnActor<AStaticMeshActor>();
	World->AddPrimitiveListener(&Log);

	World->EndPlay(EEndPlayReason::LevelTransition);

	EXPECT_EQ(Joined(Log.Lines), "StaticMeshComponent Unregistered\n");
	World->RemovePrimitiveListener(&Log);
}
} // namespace
