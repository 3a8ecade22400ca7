// Every level of the travel table loads from the shipped content without a warning, with one world director
// naming a city of the shipped data and one player start on that city's ground.

#include "../../Engine/Core/LogCapture.h"
#include "../../Engine/Core/TemporaryProject.h"
#include "ActorIterator.h"
#include "City/YorlCity.h"
#include "City/YorlTile.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "InstancedStaticMeshComponent.h"
#include "LevelFile.h"
#include "MaterialInterface.h"
#include "PlayerStart.h"
#include "ProceduralMeshComponent.h"
#include "StaticMeshActor.h"
#include "UObjectGlobals.h"
#include "World.h"
#include "World/YorlWorldSync.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// The first test loads the names in this table, so a level left out of it goes untested there.
constexpr const char* LevelNames[] = {
    "Zaziroradoz", "Florida",  "Burbs",  "Theflats", "Route66",    "Vegas",   "Oldvegas", "VegasOutskirts", "Yorlwood",
    "Lostvalley",  "Wildwood", "Oceana", "Cove",     "Loophollow", "Freeway", "Highway",  "Openwater",      "Thedeep"};
// Map units to world centimetres.
constexpr double CmPerMapUnit = 6.25;

// A digest of what a built level holds: every instance of every instanced set with its materials' colours, and
// the vertices of every procedural section, in actor and component order.
size_t DigestOf(UWorld& World)
{
	// Numbers are joined as text with six decimals and a comma after each, so 1 then 23 cannot
	// read the same as 12 then 3, and a difference under about a millionth may not show.
	std::string Text;
	const auto Add = [&Text](double Value) { Text += std::to_string(Value) + ","; };
	for (TActorIterator<AActor> Actor(&World); Actor; ++Actor)
	{
		for (UActorComponent* Component : Actor->GetComponents())
		{
			if (const auto* Set = Cast<UInstancedStaticMeshComponent>(Component))
			{
				for (const FTransform& Instance : Set->GetInstanceTransforms())
				{
					const FVector Location = Instance.GetLocation();
					const FRotator Rotation = Instance.Rotator();
					for (const double Value :
					     {Location.X, Location.Y, Location.Z, Rotation.Yaw, Instance.GetScale3D().X})
					{
						Add(Value);
					}
				}
				// A slot without a material, or whose material has no "BaseColorFactor", adds
				// nothing to the text.
				for (int32 Slot = 0; Slot < Set->GetNumMaterials(); ++Slot)
				{
					FLinearColor Colour;
					if (const UMaterialInterface* Material = Set->GetMaterial(Slot);
					    Material && Material->GetVectorParameterValue("BaseColorFactor", Colour))
					{
						Add(Colour.R);
						Add(Colour.G);
						Add(Colour.B);
					}
				}
			}
			else if (const auto* Procedural = Cast<UProceduralMeshComponent>(Component))
			{
				for (int32 Index = 0; Index < Procedural->GetNumSections(); ++Index)
				{
					for (const FVector& Vertex : Procedural->GetProcMeshSection(Index)->Vertices)
					{
						// Just the height is added; a section's X and Y do not count in the
						// digest.
						Add(Vertex.Z);
					}
				}
			}
		}
	}
	return std::hash<std::string>()(Text);
}

// One project and one game instance serve both tests. The instance starts after the project is in
// place and is shut down and collected before the project is deleted.
class ShippedLevelsTest : public testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		Project = new FTemporaryProject(FTemporaryProject::EContent::Shipped);
		Instance = NewObject<UGameInstance>();
		Instance->Init();
	}
	static void TearDownTestSuite()
	{
		Instance->Shutdown();
		Instance->MarkAsGarbage();
		CollectGarbage();
		delete Project;
	}

	static FTemporaryProject* Project;
	static UGameInstance* Instance;
};
FTemporaryProject* ShippedLevelsTest::Project = nullptr;
UGameInstance* ShippedLevelsTest::Instance = nullptr;
} // namespace

TEST_F(ShippedLevelsTest, EveryLevelLoadsItsDirectorAndPlayerStartOnItsCity)
{
	const UYorlGame* Game = Instance->GetSubsystem<UYorlGame>();
	ASSERT_NE(Game, nullptr);
	for (const char* Level : LevelNames)
	{
		SCOPED_TRACE(Level);
		UWorld* World = NewObject<UWorld>();
		// The capture must exist before the load, or the lines logged while loading would be
		// missed.
		FLogCapture Log;
		EXPECT_GT(FLevelFile::Load(*World, FLevelFile::FilePathForLevel(Level)), 0);
		EXPECT_TRUE(Log.Lines.IsEmpty()) << (Log.Lines.IsEmpty() ? "" : *Log.Lines[0]);

		int32 Directors = 0;
		// Stays null when no director is found or its map id is unknown; the checks below then
		// skip the city or fall back to 0.
		const FYorlCity* City = nullptr;
		for (TActorIterator<AYorlWorldSync> Director(World); Director; ++Director)
		{
			++Directors;
			City = Game->Cities.Find(Director->MapId);
			EXPECT_NE(City, nullptr) << *Director->MapId;
			// World Y is map Y times Sy, so another value would stretch the map rather than mirror
			// it.
			EXPECT_TRUE(Director->Sy == 1.f || Director->Sy == -1.f);
		}
		EXPECT_EQ(1, Directors);

		int32 Starts = 0;
		for (TActorIterator<APlayerStart> Start(World); Start; ++Start)
		{
			++Starts;
			int32 I = 0;
			int32 J = 0;
			const FVector Location = Start->GetActorLocation();
			const FVector2D OnMap(Location.X / CmPerMapUnit, Location.Y / CmPerMapUnit);
			if (City)
			{
				// A start outside the city ends the test here, because CodeAt needs the cell that
				// CellOf fills in.
				ASSERT_TRUE(City->CellOf(OnMap, I, J));
				EXPECT_NE(City->CodeAt(I, J), YorlTile::Water);
			}
			EXPECT_GT(Location.Z, 0.0);
		}
		EXPECT_EQ(1, Starts);

		int32 Meshes = 0;
		for (TActorIterator<AStaticMeshActor> Mesh(World); Mesh; ++Mesh)
		{
			++Meshes;
		}
		// The comparison is strict: a city of 40 buildings needs at least 41 mesh actors.
		EXPECT_GT(Meshes, City ? City->Buildings.Num() : 0);

		// The level is ended and collected before the next one loads, so the worlds do not pile up
		// in memory.
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		CollectGarbage();
	}
}

// The same level built twice, in two worlds of one run, holds the same buildings, props, woods, signals and
// terrain, with the same tints.
TEST_F(ShippedLevelsTest, TheSameCityIsBuiltTheSameWayTwice)
{
	size_t Digests[2] = {0, 0};
	for (size_t& Digest : Digests)
	{
		UWorld* World = NewObject<UWorld>();
		World->SetGameInstance(Instance);
		Instance->SetWorld(World);
		// Unlike in the test above, the world is already playing when the level loads, so its
		// actors begin play and the digest also covers what they build then.
		World->BeginPlay();
		ASSERT_GT(FLevelFile::Load(*World, FLevelFile::FilePathForLevel("Burbs")), 0);
		Digest = DigestOf(*World);
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		// The instance lets go of the world before the collection, so it does not point at a dead
		// world between the passes.
		Instance->SetWorld(nullptr);
		CollectGarbage();
	}
	// Two levels that built nothing would have equal digests, so the digest of an empty text is
	// ruled out first. No seed is set between the passes, so the build must not depend on where
	// the shared random sequence stands.
	EXPECT_NE(Digests[0], std::hash<std::string>()(std::string()));
	EXPECT_EQ(Digests[0], Digests[1]);
}
