/*
 * Drops vertical line traces onto a row of shapes and checks which component each one meets and at
 * what height. SetUp builds the row afresh for each test, with the targets far enough apart along
 * X that a trace concerns one of them. A trace is described by an FTraceCase, run by Trace and
 * judged by ExpectTrace. The tests cover the shapes as they stand, the same shapes after changes
 * to their components, and queries told to ignore actors or components.
 */
#include "../Assets/MeshFixtures.h"
#include "AssetLoader.h"
#include "BoxComponent.h"
#include "CapsuleComponent.h"
#include "HierarchicalInstancedStaticMeshComponent.h"
#include "ProceduralMeshComponent.h"
#include "StaticMesh.h"
#include "StaticMeshActor.h"
#include "WorldContentTest.h"

namespace
{
// Hulls keep a small collision margin round them.
constexpr double Tolerance = 0.1;

// A row of targets along X, each standing on the ground plane Z = 0: a placed wall mesh (100 x 100 x 300) at
// X 1000, a set of two wall instances at X 2000 (Y 0 and 500), a flat terrain patch at Z 20 round X 3000, a pawn
// capsule at X 4000 (its top at Z 200), a box component at X 5000 (its top at Z 150) and at X 7000 a crate whose
// collision hull (a corner of a 300 cm cube, its top face sloping) stands far above its drawn triangles.
class WorldCollisionTest : public WorldContentTest
{
protected:
	void SetUp() override
	{
		WorldContentTest::SetUp();
		const FString Paint = WriteMaterial("M_Paint");
		const FString WallPath = WriteBoxMesh("SM_Wall", FVector(-50, -50, 0), FVector(50, 50, 300), {Paint});
		WallMesh = LoadObject<UStaticMesh>(nullptr, WallPath);

		// The actor is spawned without a mesh and given one afterwards, so its collision has to
		// follow a mesh set on a component already in the world.
		Wall = World->SpawnActor<AStaticMeshActor>(FVector(1000, 0, 0));
		Wall->GetStaticMeshComponent()->SetStaticMesh(WallMesh);

		Set = MakeRoot<UHierarchicalInstancedStaticMeshComponent>("Set", FVector::ZeroVector);
		Set->SetStaticMesh(WallMesh);
		Set->RegisterComponent();
		// Instances are added after registration, so the set has to make collision for each as it
		// arrives. Its root lies at the origin, so these positions are also the world positions.
		Set->AddInstance(FTransform(FVector(2000, 0, 0)), true);
		Set->AddInstance(FTransform(FVector(2000, 500, 0)), true);

		Terrain = MakeRoot<UProceduralMeshComponent>("Terrain", FVector(3000, 0, 0));
		Terrain->RegisterComponent();
		Terrain->CreateMeshSection(
		    0, {FVector(-200, -200, 20), FVector(200, -200, 20), FVector(-200, 200, 20), FVector(200, 200, 20)},
		    {0, 2, 1, 1, 2, 3}, {}, {}, {}, {}, true);

		Capsule = MakeRoot<UCapsuleComponent>("Capsule", FVector(4000, 0, 100));
		// The half height of 100 round a centre at Z 100 puts the top at 200.
		Capsule->InitCapsuleSize(40, 100);
		Capsule->SetCollisionProfileName("Pawn");
		Capsule->RegisterComponent();

		Box = MakeRoot<UBoxComponent>("Box", FVector(5000, 0, 100));
		// The extent is half the size, so a centre at Z 100 gives a top at 150.
		Box->SetBoxExtent(FVector(50));
		Box->RegisterComponent();

		Write("SM_Crate.glb", MeshFixtures::Crate(Paint.ToStdString()).Bytes());
		Crate = MakeRoot<UStaticMeshComponent>("Crate", FVector(7000, 0, 0));
		Crate->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, PathOf("SM_Crate"), nullptr, LOAD_Quiet));
		Crate->RegisterComponent();
	}

	// A new actor's root component, not yet registered, at Location.
	template <typename T>
	T* MakeRoot(const char* Name, const FVector& Location)
	{
		// The component belongs to a fresh actor of its own, so a test can move, destroy or switch
		// off one target without touching the rest.
		T* Component = NewObject<T>(World->SpawnActor<AActor>(), nullptr, Name);
		Component->SetWorldLocation(Location);
		return Component;
	}

	// A vertical trace from Z 1000 down to -1000 at X, Y.
	bool TraceDown(FHitResult& Hit, double X, double Y, ECollisionChannel Channel = ECC_Visibility,
	               const FCollisionQueryParams& Params = FCollisionQueryParams()) const
	{
		return World->LineTraceSingleByChannel(Hit, FVector(X, Y, 1000), FVector(X, Y, -1000), Channel, Params);
	}

	UStaticMesh* WallMesh = nullptr;
	AStaticMeshActor* Wall = nullptr;
	UHierarchicalInstancedStaticMeshComponent* Set = nullptr;
	UProceduralMeshComponent* Terrain = nullptr;
	UCapsuleComponent* Capsule = nullptr;
	UBoxComponent* Box = nullptr;
	UStaticMeshComponent* Crate = nullptr;
};

// What a vertical trace down at X, Y meets: the component's name and the impact height, or no name for a miss.
struct FTraceCase
{
	const char* Name;
	double X, Y;
	ECollisionChannel Channel;
	// Decides how Channel is read: as the object type to look for when true, as the trace channel
	// when false.
	bool bByObjectType;
	const char* Expected;
	// Not read for an expected miss; the cases write 0 there.
	double ImpactZ;
};

// A miss gives an empty name, which equals the empty Expected of a case that should hit nothing.
std::string HitName(const FHitResult& Hit)
{
	return Hit.GetComponent() ? Hit.GetComponent()->GetName().ToStdString() : std::string();
}

// Start and end lie 2000 apart, and ExpectTrace works out the hit time from that length, so the
// two must change together.
bool Trace(const UWorld& World, FHitResult& Hit, const FTraceCase& Case, const FCollisionQueryParams& Params = {})
{
	const FVector Start(Case.X, Case.Y, 1000);
	const FVector End(Case.X, Case.Y, -1000);
	return Case.bByObjectType
	           ? World.LineTraceSingleByObjectType(Hit, Start, End, FCollisionObjectQueryParams(Case.Channel), Params)
	           : World.LineTraceSingleByChannel(Hit, Start, End, Case.Channel, Params);
}

void ExpectTrace(const UWorld& World, const FTraceCase& Case)
{
	SCOPED_TRACE(Case.Name);
	FHitResult Hit;
	const bool bHit = Trace(World, Hit, Case);
	EXPECT_EQ(HitName(Hit), Case.Expected);
	EXPECT_EQ(bHit, *Case.Expected != '\0');
	EXPECT_EQ(Hit.bBlockingHit, bHit);
	if (!bHit)
	{
		// A miss must leave no actor in the result, and there is no impact to compare, so the
		// checks end here.
		EXPECT_EQ(Hit.GetActor(), nullptr);
		return;
	}
	EXPECT_EQ(Hit.GetActor(), Hit.GetComponent()->GetOwner());
	EXPECT_NEAR(Hit.ImpactPoint.Z, Case.ImpactZ, Tolerance);
	// Time is the fraction of the trace covered. For a top at 300 it is (1000 - 300) / 2000 =
	// 0.35, with a distance of 700.
	EXPECT_NEAR(Hit.Time, (1000 - Case.ImpactZ) / 2000, 1e-4);
	EXPECT_NEAR(Hit.Distance, 1000 - Case.ImpactZ, Tolerance);
	// Loose enough for the crate's sloping face, whose normal leans equally along all three axes
	// and has a Z of about 0.58.
	EXPECT_GT(Hit.ImpactNormal.Z, 0.5);
}
} // namespace

TEST_F(WorldCollisionTest, TracesMeetEachKindOfShapeAsItsProfileSays)
{
	// The wall's drawn triangle is only 270 high at X 1040, Y 40, so a hit at 300 shows that the
	// box round the mesh is what collides. The two terrain points lie on different triangles of
	// the patch. The crate's face drops 1 for each 1 along X and Y, so 10 in on both gives 300 -
	// 10 - 10 = 280.
	const FTraceCase Cases[] = {
	    {"placed mesh as its box", 1040, 40, ECC_Visibility, false, "StaticMeshComponent", 300},
	    {"placed mesh on the world-static channel", 1000, 0, ECC_WorldStatic, false, "StaticMeshComponent", 300},
	    {"placed mesh beside its box", 1060, 0, ECC_Visibility, false, "", 0},
	    {"second instance of a set", 2000, 500, ECC_Visibility, false, "Set", 300},
	    {"between the instances", 2000, 250, ECC_Visibility, false, "", 0},
	    {"terrain triangles", 3100, -150, ECC_Visibility, false, "Terrain", 20},
	    {"terrain by object type", 2900, 150, ECC_WorldStatic, true, "Terrain", 20},
	    {"pawn ignores visibility", 4000, 0, ECC_Visibility, false, "", 0},
	    {"pawn ignores the camera", 4000, 0, ECC_Camera, false, "", 0},
	    {"world-static traces pass pawns", 4000, 0, ECC_WorldStatic, false, "", 0},
	    {"pawn by its object type", 4000, 0, ECC_Pawn, true, "Capsule", 200},
	    {"box component", 5000, 0, ECC_Camera, false, "Box", 150},
	    {"a mesh's hull over its bounds", 7010, 10, ECC_WorldStatic, false, "Crate", 280},
	};
	for (const FTraceCase& Case : Cases)
	{
		ExpectTrace(*World, Case);
	}
}

// Each step changes the world, then traces; the steps run in order on one world.
TEST_F(WorldCollisionTest, ShapesFollowTheirComponents)
{
	struct FStep
	{
		TFunction<void()> Change;
		FTraceCase Trace;
	};
	// Later steps rely on earlier ones: the box stays at X 6000, where its centre at 200 puts the
	// top at 250. An empty change traces again after the step before it. Capsule must not be used
	// once its owner is destroyed.
	const FStep Steps[] = {
	    {[&] { Wall->SetActorHiddenInGame(true); },
	     {"a hidden actor still collides", 1000, 0, ECC_Visibility, false, "StaticMeshComponent", 300}},
	    {[&] { Set->SetHiddenInGame(true); },
	     {"a hidden component still collides", 2000, 0, ECC_Visibility, false, "Set", 300}},
	    {[&] { Box->GetOwner()->SetActorLocation(FVector(6000, 0, 200)); },
	     {"a moved actor is hit at its new place", 6000, 0, ECC_Visibility, false, "Box", 250}},
	    {[] {}, {"and no more at its old one", 5000, 0, ECC_Visibility, false, "", 0}},
	    {[&] { Capsule->GetOwner()->Destroy(); }, {"a destroyed actor is hit no more", 4000, 0, ECC_Pawn, true, "", 0}},
	    {[&] { Terrain->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore); },
	     {"a channel set to ignore passes", 3000, 0, ECC_Camera, false, "", 0}},
	    {[] {}, {"while the other channels still hit", 3000, 0, ECC_Visibility, false, "Terrain", 20}},
	    {[&] { Set->GetOwner()->SetActorEnableCollision(false); },
	     {"the actor's collision switch off", 2000, 500, ECC_Visibility, false, "", 0}},
	    {[&] { Set->GetOwner()->SetActorEnableCollision(true); },
	     {"and on again", 2000, 500, ECC_Visibility, false, "Set", 300}},
	    {[&] { Set->ClearInstances(); }, {"cleared instances", 2000, 0, ECC_Visibility, false, "", 0}},
	    {[&] { Set->AddInstance(FTransform(FVector(2000, -500, 0)), true); },
	     {"an instance added after clearing", 2000, -500, ECC_Visibility, false, "Set", 300}},
	    {[&] { Wall->GetStaticMeshComponent()->SetStaticMesh(nullptr); },
	     {"a mesh component without a mesh", 1000, 0, ECC_Visibility, false, "", 0}},
	    {[&] { Box->SetCollisionEnabled(ECollisionEnabled::NoCollision); },
	     {"collision disabled", 6000, 0, ECC_Visibility, false, "", 0}},
	    {[&] { Box->SetCollisionProfileName("BlockAll"); },
	     {"a profile brings its enabled state", 6000, 0, ECC_Visibility, false, "Box", 250}},
	};
	for (const FStep& Step : Steps)
	{
		Step.Change();
		ExpectTrace(*World, Step.Trace);
	}
}

TEST_F(WorldCollisionTest, IgnoringAnActorIgnoresComponentsMadeLater)
{
	// Both parameter sets are filled before the lid exists, so they can leave it out only by
	// looking at the owning actor when the trace runs.
	FCollisionQueryParams IgnoreWall("YorlTest", true, Wall);
	FCollisionQueryParams IgnoreListed;
	IgnoreListed.AddIgnoredActors({Box->GetOwner(), Wall});

	auto* Lid = NewObject<UBoxComponent>(Wall, nullptr, "Lid");
	// Attached and placed before it is registered, so its collision first appears at the final
	// position.
	Lid->SetupAttachment(Wall->GetRootComponent());
	Lid->SetWorldLocation(FVector(1000, 0, 500));
	Lid->RegisterComponent();

	// No extent is set on the lid, so its default half height of 32 above the centre at 500 gives
	// 532.
	const FTraceCase AtTheWall{"wall", 1000, 0, ECC_Visibility, false, "Lid", 532};
	// Shows that the lid is hit when nothing is ignored; without this, the misses below would
	// prove little.
	ExpectTrace(*World, AtTheWall);
	for (const FCollisionQueryParams* Params : {&IgnoreWall, &IgnoreListed})
	{
		FHitResult Hit;
		// A miss needs both parts of the actor to be passed over: with only the lid ignored, the
		// trace would stop at the wall mesh beneath it.
		EXPECT_FALSE(Trace(*World, Hit, AtTheWall, *Params)) << HitName(Hit);
	}
	FCollisionQueryParams IgnoreLid;
	IgnoreLid.AddIgnoredComponent(Lid);
	FHitResult Hit;
	ASSERT_TRUE(Trace(*World, Hit, AtTheWall, IgnoreLid));
	// Ignoring one component leaves the rest of its actor solid, so the trace goes through the lid
	// and meets the wall mesh.
	EXPECT_EQ(Hit.GetActor(), Wall);
	EXPECT_EQ(Hit.GetComponent(), Wall->GetStaticMeshComponent());
}
