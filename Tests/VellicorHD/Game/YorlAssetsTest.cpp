/*
 * Checks that YorlAssets::Load remembers its answer per path and type: a miss stays a miss even
 * once the file exists, and a hit gives back the same object. The tests write small materials into
 * a temporary project and load them by their /Game paths.
 */
#include "Game/YorlAssets.h"
#include "../../Engine/Core/LogCapture.h"
#include "../../Engine/Core/TemporaryFolder.h"
#include "AssetLoader.h"
#include "MaterialInterface.h"
#include "Paths.h"
#include "StaticMesh.h"

#include <gtest/gtest.h>

namespace
{
constexpr const char* Material = R"({"scalars": {"Glow": 0}})";

// A project of its own. The loaders keep what they loaded for the run, so each test uses paths of its own.
class YorlAssetsTest : public testing::Test
{
protected:
	YorlAssetsTest() { FPaths::SetProjectDir(FString(Project.Path())); }
	~YorlAssetsTest() override { FPaths::SetProjectDir(FString()); }

	void Write(const std::string& Relative, const std::string& Bytes) const
	{
		Project.Write("Content/" + Relative, Bytes);
	}

	FTemporaryFolder Project;
};

TEST_F(YorlAssetsTest, MissingPathIsTriedOnceAndQuietly)
{
	const FString Path = "/Game/YorlAssetsTest/M_Late.M_Late";
	FLogCapture Log;
	EXPECT_EQ(YorlAssets::Load<UMaterialInterface>(Path), nullptr);
	EXPECT_TRUE(Log.Lines.IsEmpty());

	Write("YorlAssetsTest/M_Late.mat.json", Material);

	// Loading past YorlAssets proves that the file is good, so the null below can come only from
	// the remembered miss.
	ASSERT_NE(LoadObject<UMaterialInterface>(nullptr, Path), nullptr) << "the asset exists now";
	EXPECT_EQ(YorlAssets::Load<UMaterialInterface>(Path), nullptr) << "but the failure is remembered";
}

TEST_F(YorlAssetsTest, FoundAssetIsKeptPerPathAndType)
{
	Write("YorlAssetsTest/M_Found.mat.json", Material);
	const FString Path = "/Game/YorlAssetsTest/M_Found.M_Found";

	UMaterialInterface* Found = YorlAssets::Load<UMaterialInterface>(Path);

	ASSERT_NE(Found, nullptr);
	// Same path in lower case: the lookup ignores case.
	EXPECT_EQ(YorlAssets::Load<UMaterialInterface>("/game/yorlassetstest/m_found.m_found"), Found);
	FLogCapture Quiet;
	// This miss must not replace the material kept for the same path, which the next line checks.
	EXPECT_EQ(YorlAssets::Load<UStaticMesh>(Path), nullptr) << "a material is not a mesh";
	EXPECT_EQ(YorlAssets::Load<UMaterialInterface>(Path), Found);
}
} // namespace
