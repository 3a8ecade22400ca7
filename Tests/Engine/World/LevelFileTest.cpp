/*
 * Loads levels from JSON into a live world and checks both what was spawned and what was logged.
 * The first test reads a fixture that mixes good and bad entries, then looks actors up by name and
 * compares their properties with the file's values or the defaults. The second writes its own
 * broken files to a temporary folder, and the last checks which paths yield a level name. A log
 * capture has to exist before Load is called, since the warnings are read from it afterwards.
 */
#include "LevelFile.h"

#include "../Core/LogCapture.h"
#include "DirectionalLight.h"
#include "PlayerStart.h"
#include "PointLight.h"
#include "PostProcessVolume.h"
#include "RecordingActor.h"
#include "StaticMeshActor.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
// Takes the source root from the environment, or else expects the test to be run from that root.
FString FixturePath(const char* Name)
{
	const char* SourceDir = std::getenv("YORL_SOURCE_DIR");
	return FString(SourceDir ? SourceDir : ".") + "/Tests/Engine/World/Fixtures/" + Name;
}

// Gives null for an actor of another class too, so a null check on the result covers the class as
// well as the name.
template <typename T>
T* Find(UWorld& World, const char* Name)
{
	return Cast<T>(World.FindActorByName(Name));
}

TEST_F(WorldTest, LevelFileLoadsGoodActorsAndWarnsOfEachBadOne)
{
	const FString File = FixturePath("LevelFixture.json");
	const FLogCapture Log;

	EXPECT_EQ(FLevelFile::Load(*World, File), 7);

	const APlayerStart* Start = Find<APlayerStart>(*World, "Start");
	ASSERT_NE(Start, nullptr);
	EXPECT_EQ(Start->GetActorLocation(), FVector(100.0, 200.0, 30.0));
	EXPECT_NEAR(Start->GetActorRotation().Yaw, 90.0, 1e-9);

	const AStaticMeshActor* Wall = Find<AStaticMeshActor>(*World, "Wall");
	ASSERT_NE(Wall, nullptr);
	EXPECT_EQ(Wall->GetActorScale3D(), FVector(2.0));
	EXPECT_EQ(Wall->GetStaticMeshComponent()->StaticMeshPath, "/Game/City/Kit/Wall.Wall");
	// Joined ends each entry with a newline, so the leading one stands for an empty first path:
	// slot 0 names no material and slot 1 names the brick.
	EXPECT_EQ(Joined(Wall->GetStaticMeshComponent()->MaterialPaths), "\n/Game/City/M_Brick.M_Brick\n");
	EXPECT_EQ(Wall->Tags.Num(), 1);
	EXPECT_TRUE(Wall->Tags.Contains(FName("YorlDress")));
	EXPECT_TRUE(Wall->GetStaticMeshComponent()->IsRegistered()) << "the spawn finished after the properties";

	const APointLight* Lamp = Find<APointLight>(*World, "Lamp");
	ASSERT_NE(Lamp, nullptr);
	EXPECT_EQ(Lamp->GetLightComponent()->Intensity, 5000.f);
	EXPECT_EQ(Lamp->GetLightComponent()->LightColor, FLinearColor(1.f, 0.5f, 0.25f));
	EXPECT_EQ(Lamp->GetLightComponent()->AttenuationRadius, 800.f);

	const ADirectionalLight* Sun = Find<ADirectionalLight>(*World, "Sun");
	ASSERT_NE(Sun, nullptr) << "bad fields leave the actor in, at its defaults";
	EXPECT_EQ(Sun->GetActorLocation(), FVector::ZeroVector);
	EXPECT_EQ(Sun->GetLightComponent()->Intensity, 1.f);

	const APostProcessVolume* Grade = Find<APostProcessVolume>(*World, "Grade");
	ASSERT_NE(Grade, nullptr);
	EXPECT_TRUE(Grade->bUnbound);
	EXPECT_TRUE(Grade->Settings.bOverride_AutoExposureBias);
	EXPECT_EQ(Grade->Settings.AutoExposureBias, 0.5f);
	EXPECT_EQ(Grade->Settings.ColorSaturation, FVector4(1.0, 1.0, 1.0, 0.8));
	EXPECT_TRUE(Grade->Settings.bOverride_VignetteIntensity);
	EXPECT_FALSE(Grade->Settings.bOverride_BloomIntensity);

	const TArray<FString> ExpectedWarnings = {
	    "actor \"Director\" has the unknown actor class \"YorlWorldSync\"",
	    "actor \"Lamp\" has the unknown property \"Brightness\"",
	    "actor \"Sun\" has a \"location\" that is not three numbers",
	    "actor \"Sun\" has a value of the wrong type for property \"Intensity\"",
	    "actor #7 is not an object",
	    "actor \"NoClass\" has no \"class\" string",
	    "An actor named Lamp exists already",
	    "Wall: \"/Game/City/Kit/Wall.Wall\" does not load",
	    "Wall: \"/Game/City/M_Brick.M_Brick\" does not load",
	};
	for (const FString& Warning : ExpectedWarnings)
	{
		EXPECT_TRUE(Log.AnyLineContains(Warning)) << Warning.ToStdString() << "\n" << Joined(Log.Lines);
	}
	// Index + 1 leaves the last line out of this check. Lines about assets that do not load are
	// exempt because they start with the actor's name, not the file.
	for (int32 Index = 0; Index + 1 < Log.Lines.Num(); ++Index)
	{
		const FString& Line = Log.Lines[Index];
		EXPECT_TRUE(Line.StartsWith(File) || Line.Contains("does not load"))
		    << "each warning names the file: " << *Line;
	}
	// The path stays on the component, as checked above, even though no mesh came of it.
	EXPECT_EQ(Wall->GetStaticMeshComponent()->GetStaticMesh(), nullptr);
}

TEST_F(WorldTest, LevelFileThatCannotBeReadIsAWarningAndAnEmptyLevel)
{
	const std::filesystem::path Folder = std::filesystem::temp_directory_path() / "yorl-level-file-test";
	std::filesystem::create_directories(Folder);
	struct FCase
	{
		const char* Name;
		const char* Text; // null: no file
		const char* Warning;
	};
	const FCase Cases[] = {
	    {"missing", nullptr, "cannot be read"},
	    {"not JSON", "{\"actors\": [", "is not a JSON object"},
	    {"no actors", "{\"actors\": 3}", "has no \"actors\" array"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const std::filesystem::path Path = Folder / (std::string(Case.Name) + ".json");
		// A file left by an earlier run would otherwise exist in the "missing" case.
		std::filesystem::remove(Path);
		if (Case.Text)
		{
			// The temporary stream closes at the end of this statement, so the text is written out
			// before Load opens the file.
			std::ofstream(Path) << Case.Text;
		}
		const FLogCapture Log;

		EXPECT_EQ(FLevelFile::Load(*World, FString(Path.string())), 0);

		EXPECT_TRUE(Log.AnyLineContains(FString(Path.string()) + ": the level file " + Case.Warning))
		    << Joined(Log.Lines);
	}
	std::filesystem::remove_all(Folder);
	EXPECT_TRUE(World->GetActors().IsEmpty());
}

TEST(LevelFileNameTest, OnlyPlainLevelNamesAreTaken)
{
	struct FCase
	{
		const char* Path;
		const char* Name; // null: refused
	};
	// A bare name passes, and so does one directly under /Game/Maps/. Other folders, ".." steps,
	// spaces and an empty name are refused.
	const FCase Cases[] = {
	    {"/Game/Maps/Vegas", "Vegas"}, {"Zaziroradoz", "Zaziroradoz"},
	    {"Map_2-b", "Map_2-b"},        {"/Game/Maps/../../etc/passwd", nullptr},
	    {"../Vegas", nullptr},         {"/Game/Other/Vegas", nullptr},
	    {"/Game/Maps/", nullptr},      {"", nullptr},
	    {"Ve gas", nullptr},           {"/etc/passwd", nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Path);
		// Starting from a known text shows that a refusal leaves the output as it was.
		FString Name = "unchanged";
		EXPECT_EQ(FLevelFile::LevelNameFromPath(Case.Path, Name), Case.Name != nullptr);
		EXPECT_EQ(Name, Case.Name ? Case.Name : "unchanged");
	}
}
} // namespace
