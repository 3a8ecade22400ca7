// Every asset the game loads by object path is shipped, as the type the game asks for: meshes of the kit, the props,
// the vehicles and the creatures, the people with their animations, the player character of the configuration,
// the materials, the portraits and the sounds with their looping flags.

#include "../../Engine/Core/TemporaryProject.h"
#include "AnimSequence.h"
#include "AssetLoader.h"
#include "ConfigCacheIni.h"
#include "MaterialInterface.h"
#include "SkeletalMesh.h"
#include "SoundBase.h"
#include "StaticMesh.h"
#include "Texture2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The suffix belongs to the asset's name, so it appears in both the package and the object part of
// the path. All of these share one folder.
const std::vector<std::string> KitMeshes = {"apartment_block__0",
                                            "apartment_block__1",
                                            "bakery__0",
                                            "car_shop__0",
                                            "casino_palace__0",
                                            "desert_warehouse__0",
                                            "desert_warehouse__1",
                                            "hotel_grand__0",
                                            "hotel_grand__1",
                                            "house__0",
                                            "house__1",
                                            "house__2",
                                            "house_basic__0",
                                            "house_basic__1",
                                            "house_derelict__0",
                                            "house_derelict__1",
                                            "inn__0",
                                            "inn__1",
                                            "mansion_red__0",
                                            "mansion_white__0",
                                            "oldvegas_casino__0",
                                            "oldvegas_casino__1",
                                            "skyscraper_brick__0",
                                            "skyscraper_brick__1",
                                            "skyscraper_deco__0",
                                            "skyscraper_glass__0",
                                            "skyscraper_glass__1",
                                            "skyscraper_spire__0",
                                            "strap_boutique__0",
                                            "theater__0",
                                            "townhouse__0",
                                            "townhouse__1",
                                            "townhouse__2",
                                            "trailer_home__0",
                                            "trailer_home__1",
                                            "vegas_motel__0",
                                            "vegas_motel__1",
                                            "victorian_house__0",
                                            "victorian_house__1"};
// Each prop has a folder named after itself, unlike the kit meshes, so a name here has to match
// its folder, its package and its object.
const std::vector<std::string> Props = {
    "hedge_row",     "park_oak",     "lantern_willow",  "blossom_cherry",     "pine_tall",       "city_maple",
    "plane_tree",    "cycad_palm",   "jungle_fern",     "shrub_round",        "glowcap_cluster", "fire_hydrant",
    "trash_bin",     "bus_stop",     "lantern_bench",   "vegas_slot_machine", "lantern_post",    "mailbox",
    "newspaper_box", "cafe_table",   "planter_flowers", "beach_lounger",      "surf_board",      "rubble_pile",
    "driftwood",     "yorling_doll", "stunt_ramp"};
const std::vector<std::string> Vehicles = {
    "car_sedan",       "car_compact",    "car_coupe",    "car_luxury", "taxi_cab",   "car_truck",   "car_sports",
    "car_convertible", "police_cruiser", "car_supercar", "heli_light", "heli_cargo", "plane_light", "plane_cargo"};
// These names serve as folder and mesh name alike, and as the start of each animation's name, so a
// change of spelling breaks all three.
const std::vector<std::string> People = {"civ-0",       "civ-1",    "civ-2",     "civ-3",   "civ-4",  "civ-5",
                                         "civ-6",       "civ-7",    "civ-8",     "civ-9",   "civ-10", "civ-11",
                                         "npc-npc_cop", "npc-gang", "npc-guard", "npc-boss"};
const std::vector<std::string> Dinos = {"dino_compy", "dino_trike",  "dino_bronto",
                                        "dino_ptera", "dino_raptor", "dino_rex"};
// Spirits are checked both as static meshes and as skeletal meshes with animations. The dinos are
// checked only as skeletal ones.
const std::vector<std::string> Spirits = {"spirit_wisp", "spirit_paperfox", "spirit_inkjelly", "spirit_smokehound"};
// Joined straight onto the look's name with no separator, as in civ-0idle.
const std::vector<std::string> LookAnimations = {"idle", "walk", "run", "hit", "aim_pistol", "shoot_pistol"};
// Joined onto the prefix taken from the configured idle animation, not onto a look's name.
const std::vector<std::string> PlayerSiblings = {"hold_pistol", "hold_long", "shoot_pistol", "shoot_long", "punch_l",
                                                 "punch_r",     "swing",     "hit",          "walk"};
// Expected not to loop. A sound moved between this list and the next has its expected flag turned
// round.
const std::vector<std::string> OneShots = {"sfx_cash", "sfx_ui",    "sfx_door",    "sfx_explosion", "sfx_pistol",
                                           "sfx_smg",  "sfx_rifle", "sfx_shotgun", "sfx_punch",     "sfx_step"};
const std::vector<std::string> Loops = {"sfx_phone_ring", "sfx_engine", "sfx_rotor",
                                        "sfx_siren",      "amb_wind",   "amb_city"};
// Each station stands for two tracks, _1 and _2, so the seven names make fourteen sounds.
const std::vector<std::string> Stations = {"lantern_fm", "harbor_soul", "neon_wake", "tidewater",
                                           "yard_radio", "wildwood",    "ghoul_666"};

// "/Game/<Folder>/<Name>.<Name>".
std::string PathOf(const std::string& Folder, const std::string& Name)
{
	// Folder has to end with a slash, as none is added here: "Audio/" and "sfx_ui" give
	// /Game/Audio/sfx_ui.sfx_ui.
	return "/Game/" + Folder + Name + "." + Name;
}

// The cast itself checks nothing. It relies on the loader being asked for the same class T, and a
// null result stays null for the caller to test.
template <typename T>
T* Load(const std::string& Path)
{
	return static_cast<T*>(FAssetLoader::Get().Load(StaticClass<T>(), FString(Path.c_str())));
}

// One project with the shipped content serves the whole suite instead of being built anew for each
// test. Whatever a test changes in it, or in global state, is therefore seen by those that run
// after it.
class ShippedAssetsTest : public testing::Test
{
protected:
	static void SetUpTestSuite() { Project = new FTemporaryProject(FTemporaryProject::EContent::Shipped); }
	static void TearDownTestSuite()
	{
		// The pointer is cleared after the delete so that it does not go on pointing at a
		// destroyed project.
		delete Project;
		Project = nullptr;
	}

	static FTemporaryProject* Project;
};
FTemporaryProject* ShippedAssetsTest::Project = nullptr;
} // namespace

// Collects the paths of all groups first, so that one loop applies the same checks to each. A
// missing mesh ends the test at once, which leaves the paths after it unchecked in that run.
TEST_F(ShippedAssetsTest, EveryStaticMeshLoads)
{
	std::vector<std::string> Paths;
	for (const std::string& Name : KitMeshes)
	{
		Paths.push_back(PathOf("Kit/kit_city/StaticMeshes/", Name));
	}
	for (const std::string& Name : Props)
	{
		// For hedge_row this gives /Game/Props/hedge_row/StaticMeshes/hedge_row.hedge_row.
		Paths.push_back(PathOf("Props/" + Name + "/StaticMeshes/", Name));
	}
	for (const std::string& Name : Vehicles)
	{
		Paths.push_back(PathOf("Vehicles/" + Name + "/StaticMeshes/", Name));
	}
	for (const std::string& Name : Spirits)
	{
		Paths.push_back(PathOf("Characters/Creatures/" + Name + "/StaticMeshes/", Name));
	}
	// The basic shapes live under /Engine, so PathOf, which puts /Game/ in front, cannot build
	// their paths.
	for (const char* Shape : {"Cube", "Cylinder", "Sphere", "Plane"})
	{
		Paths.push_back(std::string("/Engine/BasicShapes/") + Shape + "." + Shape);
	}
	for (const std::string& Path : Paths)
	{
		const UStaticMesh* Mesh = Load<UStaticMesh>(Path);
		ASSERT_NE(Mesh, nullptr) << Path;
		// A box becomes valid once it encloses at least one point, so a mesh that loads without
		// any geometry is caught here.
		EXPECT_TRUE(Mesh->GetBoundingBox().IsValid) << Path;
	}
	// For the ramp, loading is not enough: its collision hull must have content too.
	const UStaticMesh* Ramp = Load<UStaticMesh>(PathOf("Props/stunt_ramp/StaticMeshes/", "stunt_ramp"));
	ASSERT_NE(Ramp, nullptr);
	EXPECT_FALSE(Ramp->GetCollisionHull().IsEmpty());
}

// Covers 16 people, 6 dinos and 4 spirits. With six animations for each of these 26 looks, that
// comes to 156 sequences.
TEST_F(ShippedAssetsTest, EveryLookHasItsSkeletonWithAChestAndItsAnimations)
{
	// The folder is kept apart from the name because a look's animations lie beside its mesh under
	// longer names.
	struct FLook
	{
		std::string Folder;
		std::string Name;
	};
	std::vector<FLook> Looks;
	for (const std::string& Name : People)
	{
		Looks.push_back({"Characters/People/" + Name + "/SkeletalMeshes/", Name});
	}
	// The list holds pointers so that the name vectors are not copied into it.
	for (const std::vector<std::string>* Kinds : {&Dinos, &Spirits})
	{
		for (const std::string& Name : *Kinds)
		{
			Looks.push_back({"Characters/Creatures/" + Name + "/SkeletalMeshes/", Name});
		}
	}
	for (const FLook& Look : Looks)
	{
		const USkeletalMesh* Mesh = Load<USkeletalMesh>(PathOf(Look.Folder, Look.Name));
		ASSERT_NE(Mesh, nullptr) << Look.Name;
		// FindBoneIndex gives INDEX_NONE for a bone that the skeleton lacks. The name has to be
		// the same on people and creatures alike.
		EXPECT_NE(Mesh->GetRefSkeleton().FindBoneIndex("chest"), INDEX_NONE) << Look.Name;
		for (const std::string& Animation : LookAnimations)
		{
			// For civ-0 and walk the path ends in SkeletalMeshes/civ-0walk.civ-0walk.
			const UAnimSequence* Sequence = Load<UAnimSequence>(PathOf(Look.Folder, Look.Name + Animation));
			ASSERT_NE(Sequence, nullptr) << Look.Name << Animation;
			// A sequence can load and still have no length, which would leave nothing to play.
			EXPECT_GT(Sequence->GetPlayLength(), 0.f) << Look.Name << Animation;
		}
	}
}

TEST_F(ShippedAssetsTest, ThePlayerCharacterOfTheConfigurationLoadsWithItsAnimations)
{
	// GConfig is global to the process, so it is reset before the paths are read from it.
	GConfig->Reset();
	// Unreal names a class's section after its module and the class without the A prefix.
	const char* Section = "/Script/VellicorHD.YorlCharacter";
	FString MeshPath;
	FString IdlePath;
	FString WalkPath;
	// These are assertions because the rest of the test takes the paths apart, which makes no
	// sense for a key that is not set.
	ASSERT_TRUE(GConfig->GetString(Section, "MeshPath", MeshPath, GGameIni));
	ASSERT_TRUE(GConfig->GetString(Section, "IdleAnimPath", IdlePath, GGameIni));
	ASSERT_TRUE(GConfig->GetString(Section, "WalkAnimPath", WalkPath, GGameIni));
	EXPECT_NE(Load<USkeletalMesh>(*MeshPath), nullptr);
	EXPECT_NE(Load<UAnimSequence>(*IdlePath), nullptr);
	EXPECT_NE(Load<UAnimSequence>(*WalkPath), nullptr);

	// The other animations sit beside the idle one, named with the part of its name before "idle".
	const std::string Idle = *IdlePath;
	// An idle path of /Game/A/hero_idle.hero_idle would give the folder /Game/A/, the name
	// hero_idle.hero_idle and the prefix hero_. The search stops at the first "idle", so the part
	// after the dot plays no role. If the name had no "idle", the prefix would be the entire name
	// and the loads below would find nothing.
	const std::string Folder = Idle.substr(0, Idle.rfind('/') + 1);
	const std::string Name = Idle.substr(Idle.rfind('/') + 1);
	const std::string Prefix = Name.substr(0, Name.find("idle"));
	for (const std::string& Sibling : PlayerSiblings)
	{
		// Put together by hand because Folder already starts at the root of the configured path,
		// and PathOf would add /Game/ a second time.
		EXPECT_NE(Load<UAnimSequence>(Folder + Prefix + Sibling + "." + Prefix + Sibling), nullptr) << Sibling;
	}
}

TEST_F(ShippedAssetsTest, MaterialsAndPortraitsLoad)
{
	// UMaterialInterface is the base of both materials and material instances, so one loop can
	// load the M_ and the MI_ assets.
	for (const char* Name : {"M_YorlTerrain", "M_YorlCity", "MI_Ground_grass", "MI_Ground_sand", "M_Water"})
	{
		EXPECT_NE(Load<UMaterialInterface>(PathOf("Look/", Name)), nullptr) << Name;
	}
	for (const char* Caller : {"maudlin", "grub", "dry", "cryingman"})
	{
		const UTexture2D* Portrait = Load<UTexture2D>(PathOf("UI/", std::string("portrait_story_") + Caller));
		ASSERT_NE(Portrait, nullptr) << Caller;
		// Portraits have to be square, whatever their size.
		EXPECT_EQ(Portrait->GetSizeX(), Portrait->GetSizeY()) << Caller;
	}
}

TEST_F(ShippedAssetsTest, SoundsLoopWhereTheGameLoopsThemAndRadioTracksRunLongEnough)
{
	// Pairs a path with its expected flag so that one-shots and loops go through the same check.
	struct FCase
	{
		std::string Path;
		bool bLooping;
	};
	std::vector<FCase> Cases;
	for (const std::string& Name : OneShots)
	{
		Cases.push_back({PathOf("Audio/", Name), false});
	}
	for (const std::string& Name : Loops)
	{
		Cases.push_back({PathOf("Audio/", Name), true});
	}
	for (const FCase& Case : Cases)
	{
		const USoundBase* Sound = Load<USoundBase>(Case.Path);
		// Asserted because the next line reads through the pointer. The flag is only expected, so
		// one run reports every wrong flag.
		ASSERT_NE(Sound, nullptr) << Case.Path;
		EXPECT_EQ(Case.bLooping, Sound->IsLooping()) << Case.Path;
	}
	for (const std::string& Station : Stations)
	{
		for (const char* Track : {"_1", "_2"})
		{
			const std::string Name = Station + Track;
			// The first of these is /Game/Audio/Radio/lantern_fm_1.lantern_fm_1.
			const USoundBase* Sound = Load<USoundBase>(PathOf("Audio/Radio/", Name));
			ASSERT_NE(Sound, nullptr) << Name;
			EXPECT_FALSE(Sound->IsLooping()) << Name;
			// The bound is strict, so a track of exactly 30 s fails.
			EXPECT_GT(Sound->GetDuration(), 30.f) << Name;
		}
	}
}
