/*
 * Writes small asset files into a test content folder, loads them by object path and checks the
 * type, identity and values of what comes back. Files that cannot be loaded run through one
 * parameterised test, which expects null and a warning, with broken glTF files built in memory by
 * the helper functions. Other tests cover repeated loads, destroyed assets, truncated files and
 * paths that climb out of the content folder. A file has to be written before its path is loaded,
 * and a log capture has to exist before the load whose warning it checks.
 */
#include "AssetLoader.h"
#include "../Audio/TestSounds.h"
#include "Material.h"
#include "MeshFixtures.h"
#include "SoundWave.h"
#include "StaticMesh.h"
#include "TestContent.h"
#include "Texture2D.h"
#include "UObjectGlobals.h"

namespace
{
class AssetLoaderTest : public ContentTest
{
};

TEST_F(AssetLoaderTest, SamePathGivesSameObjectInAnySpelling)
{
	// An empty JSON object is already a valid material.
	Write("M_Plain.mat.json", "{}");
	UMaterial* Material = LoadObject<UMaterial>(nullptr, PathOf("M_Plain"));
	ASSERT_NE(Material, nullptr);
	EXPECT_EQ(LoadObject<UMaterial>(nullptr, PathOf("M_Plain").ToUpper()), Material);
	// This spelling stops at the file name and asks for the base class, and must still find the
	// object loaded before.
	EXPECT_EQ(LoadObject<UMaterialInterface>(nullptr, FString("/Game/" + Folder + "/M_Plain")), Material);
	EXPECT_EQ(Material->GetPathName(), PathOf("M_Plain"));
	EXPECT_EQ(Material->GetOuter(), nullptr);
}

TEST_F(AssetLoaderTest, DestroyedAssetIsLoadedAfresh)
{
	Write("M_Gone.mat.json", R"({"scalars": {"Glow": 3}})");
	UMaterial* First = LoadObject<UMaterial>(nullptr, PathOf("M_Gone"));
	ASSERT_NE(First, nullptr);
	First->MarkAsGarbage();
	// First must not be used after this. Comparing addresses would prove nothing either, as a new
	// object may take the same memory, so the test reads a value from the second one.
	CollectGarbage();
	UMaterial* Second = LoadObject<UMaterial>(nullptr, PathOf("M_Gone"));
	ASSERT_TRUE(IsValid(Second));
	float Glow = 0.0f;
	EXPECT_TRUE(Second->GetScalarParameterValue("Glow", Glow));
	EXPECT_EQ(Glow, 3.0f);
}

TEST_F(AssetLoaderTest, EachKindOfFileLoadsAsItsType)
{
	Write("Audio/beep.wav", TestSounds::SineWav(0.5));
	Write("Audio/loop.wav", TestSounds::SineWav(0.25));
	// The settings file shares its base name with loop.wav and makes it loop; beep.wav has none
	// and must not.
	Write("Audio/loop.sound.json", R"({"looping": true})");
	// Reads the fixture from the source directory named by the environment, or else from the
	// current one. A file that cannot be opened gives an empty string here, and only shows up
	// later when the texture is loaded.
	std::ifstream Png(std::string(std::getenv("YORL_SOURCE_DIR") ? std::getenv("YORL_SOURCE_DIR") : ".") +
	                      "/Tests/Engine/Assets/Fixtures/checker.png",
	                  std::ios::binary);
	Write("UI/portrait.png", std::string(std::istreambuf_iterator<char>(Png), std::istreambuf_iterator<char>()));

	USoundWave* Beep = LoadObject<USoundWave>(nullptr, PathOf("Audio/beep"));
	ASSERT_NE(Beep, nullptr);
	EXPECT_NEAR(Beep->GetDuration(), 0.5, 1e-3);
	EXPECT_FALSE(Beep->IsLooping());
	USoundBase* Loop = LoadObject<USoundBase>(nullptr, PathOf("Audio/loop"));
	ASSERT_NE(Loop, nullptr);
	EXPECT_TRUE(Loop->IsLooping());
	UTexture2D* Portrait = LoadObject<UTexture2D>(nullptr, PathOf("UI/portrait"));
	ASSERT_NE(Portrait, nullptr);
	EXPECT_EQ(Portrait->GetSizeX(), 2);
	EXPECT_EQ(Portrait->GetPathName(), PathOf("UI/portrait"));
}

// One row of the failure table. The label also becomes the test's name, so two labels must not
// differ only in spaces or punctuation.
struct FFailureCase
{
	const char* Label;
	// Written as Content/<Folder>/bad<Extension>; no file when Extension is empty.
	const char* Extension;
	// A std::string because GLB data contains zero bytes, at which a plain C string would end.
	std::string Bytes;
	// Part of the one warning expected.
	const char* Warning;
};

class AssetLoaderFailure : public ContentTest, public testing::WithParamInterface<FFailureCase>
{
};

TEST_P(AssetLoaderFailure, GivesNullAndAWarningNamingTheFile)
{
	const FFailureCase& Case = GetParam();
	if (*Case.Extension)
	{
		Write(std::string("bad") + Case.Extension, Case.Bytes);
	}
	FLogCapture Log;
	// Every row asks for a static mesh, whatever the file holds. A readable file of another kind
	// fails on its type, while a damaged texture or sound must be reported as undecodable.
	EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, PathOf("bad")), nullptr);
	EXPECT_TRUE(Log.AnyLineContains(Case.Warning)) << Case.Label;
	EXPECT_TRUE(Log.AnyLineContains("bad")) << Case.Label;
}

std::string MalformedAccessorGlb()
{
	FGlbBuilder Glb;
	const int Positions = Glb.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
	// The buffer holds 3 positions of 12 bytes, 36 in all, but the accessor now claims 3000 of
	// them, or 36000 bytes.
	Glb.Json["accessors"][Positions]["count"] = 3000;
	// The nested braces matter: nlohmann reads a list of pairs that start with strings as an
	// object and other lists as an array, so primitives becomes an array with one object.
	const int Mesh = Glb.Add("meshes", {{"primitives", {{{"attributes", {{"POSITION", Positions}}}}}}});
	Glb.Add("nodes", {{"mesh", Mesh}});
	return Glb.Bytes();
}

// A skinned triangle over two joints; JointsParentEachOther makes the joints a loop, BadJoint binds a vertex to
// a third joint the skin does not have.
std::string SkinGlb(bool bJointsParentEachOther, bool bBadJoint)
{
	FGlbBuilder Glb;
	Glb.Add("nodes", {{"name", "a"}, {"children", {1}}});
	// Node 0 already has node 1 as its child. Naming node 0 as a child here closes the loop.
	Glb.Add("nodes",
	        bJointsParentEachOther ? nlohmann::json{{"name", "b"}, {"children", {0}}} : nlohmann::json{{"name", "b"}});
	Glb.Add("skins", {{"joints", {0, 1}}});
	const int Positions = Glb.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
	// Four joint slots per vertex, of which the weights below use only the first. The skin has
	// joints 0 and 1, so 2 on the last vertex is out of range.
	const int Joints = Glb.AddJoints({0, 0, 0, 0, 1, 0, 0, 0, static_cast<uint8_t>(bBadJoint ? 2 : 1), 0, 0, 0});
	const int Weights = Glb.AddFloats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
	const int Mesh = Glb.Add(
	    "meshes",
	    {{"primitives", {{{"attributes", {{"POSITION", Positions}, {"JOINTS_0", Joints}, {"WEIGHTS_0", Weights}}}}}}});
	Glb.Add("nodes", {{"mesh", Mesh}, {"skin", 0}});
	return Glb.Bytes();
}

// Has a buffer and a node but no mesh, so the file is readable and fails only for want of
// triangles.
std::string NoMeshGlb()
{
	FGlbBuilder Glb;
	Glb.AddFloats({0, 0, 0}, "VEC3");
	Glb.Add("nodes", {{"name", "empty"}});
	return Glb.Bytes();
}

std::string BadIndexGlb()
{
	FGlbBuilder Glb;
	const int Positions = Glb.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
	// Only vertices 0 to 2 exist, so the third corner points past them.
	const int Indices = Glb.AddIndices({0, 1, 7});
	const int Mesh =
	    Glb.Add("meshes", {{"primitives", {{{"attributes", {{"POSITION", Positions}}}, {"indices", Indices}}}}});
	Glb.Add("nodes", {{"mesh", Mesh}});
	return Glb.Bytes();
}

INSTANTIATE_TEST_SUITE_P(
    Files, AssetLoaderFailure,
    testing::Values(FFailureCase{"missing", "", "", "No asset file"},
                    FFailureCase{"not glTF", ".glb", "plain text", "is not a glTF binary file"},
                    FFailureCase{"glTF without meshes", ".glb", NoMeshGlb(), "no triangles"},
                    FFailureCase{"accessor past its buffer", ".glb", MalformedAccessorGlb(), "outside its buffer"},
                    FFailureCase{"corner naming no vertex", ".glb", BadIndexGlb(), "names no vertex"},
                    FFailureCase{"joints in a loop", ".glb", SkinGlb(true, false), "do not form a tree"},
                    FFailureCase{"vertex on a joint the skin lacks", ".glb", SkinGlb(false, true), "joint the skin"},
                    FFailureCase{"skeletal mesh asked as static", ".glb", SkinGlb(false, false),
                                 "is a SkeletalMesh, not a StaticMesh"},
                    FFailureCase{"wrong type", ".mat.json", "{}", "is a Material, not a StaticMesh"},
                    FFailureCase{"bad material", ".mat.json", "{\"parent\": ", "cannot be read"},
                    FFailureCase{"bad texture", ".png", "\x89PNG\r\n\x1a\n", "cannot be decoded"},
                    FFailureCase{"bad sound", ".wav", "RIFF", "cannot be decoded"}),
    [](const testing::TestParamInfo<FFailureCase>& Info)
    {
	    std::string Name = Info.param.Label;
	    for (char& Character : Name)
	    {
		    // Test names may hold only letters, digits and underscores, so "not glTF" becomes
		    // "not_glTF". The cast is needed because isalnum is undefined for negative char
		    // values.
		    Character = std::isalnum(static_cast<unsigned char>(Character)) ? Character : '_';
	    }
	    return Name;
    });

TEST_F(AssetLoaderTest, TruncatedGlbNeverLoadsOrCrashes)
{
	const std::string Whole = MeshFixtures::Crate("/Game/Nowhere/none.none").Bytes();
	FLogCapture Quiet;
	// Cuts at 0, 7, 14 and so on fall on every offset within the format's four-byte alignment, so
	// both headers and data get split. Each cut has its own name, so no load can be answered by an
	// earlier one.
	for (size_t Length = 0; Length < Whole.size(); Length += 7)
	{
		const std::string Name = "cut" + std::to_string(Length);
		Write(Name + ".glb", Whole.substr(0, Length));
		EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, PathOf(Name)), nullptr) << Length << " bytes";
	}
	Write("whole.glb", Whole);
	// The uncut bytes load, which shows that the cutting caused the failures.
	EXPECT_NE(LoadObject<UStaticMesh>(nullptr, PathOf("whole")), nullptr);
}

TEST_F(AssetLoaderTest, PathsLeavingContentAreRefused)
{
	// One file lies outside Content and one inside. The first exists, so a null result means the
	// path was refused and not that nothing was found.
	Project.Write("Secret.mat.json", "{}");
	Project.Write("Content/Secret.mat.json", "{}");
	FLogCapture Log;
	EXPECT_EQ(LoadObject<UMaterial>(nullptr, "/Game/../Secret.Secret"), nullptr);
	EXPECT_TRUE(Log.AnyLineContains("Refused the object path \"/Game/../Secret.Secret\""));
	// Enters a folder before climbing, which a check for ".." directly after /Game/ would miss.
	EXPECT_EQ(LoadObject<UMaterial>(nullptr, "/Game/" + FString(Folder) + "/../../Secret.Secret"), nullptr);
	EXPECT_NE(LoadObject<UMaterial>(nullptr, "/Game/Secret.Secret"), nullptr);
}

TEST_F(AssetLoaderTest, MissingAssetIsQuietOnRequestAndTriedAgain)
{
	FLogCapture Log;
	EXPECT_EQ(LoadObject<UMaterial>(nullptr, PathOf("Later"), nullptr, LOAD_NoWarn | LOAD_Quiet), nullptr);
	EXPECT_TRUE(Log.Lines.IsEmpty());
	// The same path failed a moment ago, so the loader must not remember a miss.
	Write("Later.mat.json", "{}");
	EXPECT_NE(LoadObject<UMaterial>(nullptr, PathOf("Later"), nullptr, LOAD_NoWarn), nullptr);
}
} // namespace
