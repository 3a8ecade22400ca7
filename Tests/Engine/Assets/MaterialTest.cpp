/*
 * Checks how material parameters are read from files, inherited through parents and overridden at
 * run time. The fixture writes a texture and a chain of three materials that name each other by
 * object path, and the tests load them on demand. A lookup takes the nearest value on the way from
 * an instance up to its base material. Later tests build dynamic instances on that chain, or write
 * damaged files of their own and expect the bad entries to be dropped with a warning.
 */
#include "Material.h"
#include "AssetLoader.h"
#include "MaterialInstance.h"
#include "MaterialInstanceDynamic.h"
#include "TestContent.h"
#include "Texture2D.h"
#include "UObjectGlobals.h"

#include <optional>

namespace
{
// A base material, an instance of it and an instance of the instance.
class MaterialTest : public ContentTest
{
protected:
	MaterialTest()
	{
		std::ifstream Png(std::string(std::getenv("YORL_SOURCE_DIR") ? std::getenv("YORL_SOURCE_DIR") : ".") +
		                      "/Tests/Engine/Assets/Fixtures/checker.png",
		                  std::ios::binary);
		Write("checker.png", std::string(std::istreambuf_iterator<char>(Png), std::istreambuf_iterator<char>()));
		// Albedo names both a scalar and a texture here, so each kind of parameter must be looked
		// up separately.
		Write("M_Base.mat.json", R"({"scalars": {"Glow": 0, "Albedo": 1}, "vectors": {"BaseColorFactor": [1, 1, 1, 1]},
		                            "textures": {"Albedo": ")" +
		                             PathOf("checker").ToStdString() + R"("}})");
		// This colour has three numbers, and the tests expect its alpha to be 1.
		Write("MI_Red.mat.json", R"({"parent": ")" + PathOf("M_Base").ToStdString() +
		                             R"(", "scalars": {"Glow": 5}, "vectors": {"BaseColorFactor": [1, 0, 0]}})");
		// Overrides only Glow, so its colour must come from MI_Red and its Albedo from two levels
		// up.
		Write("MI_RedBright.mat.json",
		      R"({"parent": ")" + PathOf("MI_Red").ToStdString() + R"(", "scalars": {"Glow": 25}})");
	}

	UMaterialInterface* Load(const char* Name) { return LoadObject<UMaterialInterface>(nullptr, PathOf(Name)); }

	// Returns an empty optional when the lookup fails, so that a missing parameter cannot be
	// confused with a stored value such as M_Base's Glow of 0.
	static std::optional<float> Scalar(const UMaterialInterface* Material, const char* Name)
	{
		float Value = -1.0f;
		return Material->GetScalarParameterValue(Name, Value) ? std::optional<float>(Value) : std::nullopt;
	}
	static std::optional<FLinearColor> Vector(const UMaterialInterface* Material, const char* Name)
	{
		FLinearColor Value;
		return Material->GetVectorParameterValue(Name, Value) ? std::optional<FLinearColor>(Value) : std::nullopt;
	}
};

TEST_F(MaterialTest, InstancesInheritAndOverrideTheirParents)
{
	struct FCase
	{
		const char* Material;
		std::optional<float> Glow;
		std::optional<float> Albedo;
		std::optional<FLinearColor> BaseColor;
	};
	const FLinearColor White(1, 1, 1, 1);
	const FLinearColor Red(1, 0, 0, 1);
	for (const FCase& Case : {FCase{"M_Base", 0.0f, 1.0f, White}, FCase{"MI_Red", 5.0f, 1.0f, Red},
	                          FCase{"MI_RedBright", 25.0f, 1.0f, Red}})
	{
		const UMaterialInterface* Material = Load(Case.Material);
		ASSERT_NE(Material, nullptr) << Case.Material;
		EXPECT_EQ(Material->GetName(), Case.Material);
		EXPECT_EQ(Scalar(Material, "Glow"), Case.Glow) << Case.Material;
		// Asked in lower case on purpose: parameter names ignore case.
		EXPECT_EQ(Scalar(Material, "albedo"), Case.Albedo) << Case.Material;
		EXPECT_EQ(Vector(Material, "BaseColorFactor"), Case.BaseColor) << Case.Material;
		EXPECT_EQ(Scalar(Material, "Missing"), std::nullopt);
		UTexture2D* Texture = nullptr;
		EXPECT_TRUE(Material->GetTextureParameterValue("Albedo", Texture));
		ASSERT_NE(Texture, nullptr);
		EXPECT_EQ(Texture->GetName(), "checker");
		// Loading again gives the same object, so comparing pointers is enough to show that every
		// level ends at M_Base.
		EXPECT_EQ(Material->GetMaterial(), Load("M_Base"));
	}
	EXPECT_TRUE(Load("M_Base")->IsA<UMaterial>());
	EXPECT_TRUE(Load("MI_Red")->IsA<UMaterialInstance>());
	EXPECT_EQ(Load("MI_RedBright")->GetParent(), Load("MI_Red"));
}

TEST_F(MaterialTest, DynamicInstanceSetsItsOwnValues)
{
	// Serves only as the outer of the dynamic instance, so that destroying it later takes the
	// instance with it.
	UObject* Owner = NewObject<UMaterial>();
	UMaterialInstanceDynamic* Dynamic = UMaterialInstanceDynamic::Create(Load("MI_Red"), Owner);
	ASSERT_NE(Dynamic, nullptr);
	EXPECT_EQ(Dynamic->GetOuter(), Owner);
	EXPECT_EQ(Vector(Dynamic, "BaseColorFactor"), FLinearColor(1, 0, 0, 1));

	Dynamic->SetVectorParameterValue("BaseColorFactor", FLinearColor(0.07f, 0.065f, 0.06f));
	Dynamic->SetScalarParameterValue("Albedo", 0.08f);
	// Set twice, so that the second value must replace the first and not be added beside it.
	Dynamic->SetScalarParameterValue("Albedo", 0.09f);
	EXPECT_EQ(Vector(Dynamic, "BaseColorFactor"), FLinearColor(0.07f, 0.065f, 0.06f));
	EXPECT_EQ(Scalar(Dynamic, "Albedo"), 0.09f);
	EXPECT_EQ(Scalar(Dynamic, "Glow"), 5.0f);
	// The parent is unchanged.
	EXPECT_EQ(Scalar(Load("MI_Red"), "Albedo"), 1.0f);

	// Has no value of its own, so the 0.09 must be read through its dynamic parent.
	UMaterialInstanceDynamic* OfDynamic = UMaterialInstanceDynamic::Create(Dynamic, nullptr);
	EXPECT_EQ(Scalar(OfDynamic, "Albedo"), 0.09f);
	// Dynamic goes with its owner, without a garbage collection having run. Its child must then
	// report no parent and lose the inherited value, and Dynamic must not be used from here on.
	Owner->MarkAsGarbage();
	EXPECT_EQ(OfDynamic->GetParent(), nullptr);
	EXPECT_EQ(Scalar(OfDynamic, "Albedo"), std::nullopt);
	// Created without an outer, so nothing else marks it for removal.
	OfDynamic->MarkAsGarbage();
	EXPECT_EQ(UMaterialInstanceDynamic::Create(nullptr, nullptr), nullptr);
}

TEST_F(MaterialTest, BadValuesAndParentsAreLeftOutWithAWarning)
{
	// Glow is text and BaseColorFactor has only two numbers. Each bad entry is dropped alone, and
	// the good ones beside it must survive.
	Write("M_Odd.mat.json", R"({"scalars": {"Glow": "bright", "Albedo": 0.5}, "vectors": {"BaseColorFactor": [1, 0],
	                            "Tint": [0, 0, 1, 0.5]}, "textures": {"Albedo": "/Game/Nowhere/none.none"}})");
	Write("MI_Orphan.mat.json", R"({"parent": "/Game/Nowhere/none.none", "scalars": {"Glow": 2}})");
	// These two name each other as parent, and neither is loaded until both files exist.
	Write("MI_A.mat.json", R"({"parent": ")" + PathOf("MI_B").ToStdString() + R"("})");
	Write("MI_B.mat.json", R"({"parent": ")" + PathOf("MI_A").ToStdString() + R"("})");
	FLogCapture Log;

	const UMaterialInterface* Odd = Load("M_Odd");
	ASSERT_NE(Odd, nullptr);
	EXPECT_EQ(Scalar(Odd, "Glow"), std::nullopt);
	EXPECT_EQ(Scalar(Odd, "Albedo"), 0.5f);
	EXPECT_EQ(Vector(Odd, "BaseColorFactor"), std::nullopt);
	EXPECT_EQ(Vector(Odd, "Tint"), FLinearColor(0, 0, 1, 0.5f));
	UTexture2D* Texture = nullptr;
	EXPECT_FALSE(Odd->GetTextureParameterValue("Albedo", Texture));
	EXPECT_TRUE(Log.AnyLineContains("\"Glow\""));
	EXPECT_TRUE(Log.AnyLineContains("\"BaseColorFactor\""));
	EXPECT_TRUE(Log.AnyLineContains("/Game/Nowhere/none.none"));

	const UMaterialInterface* Orphan = Load("MI_Orphan");
	ASSERT_NE(Orphan, nullptr);
	EXPECT_EQ(Orphan->GetParent(), nullptr);
	EXPECT_EQ(Orphan->GetMaterial(), nullptr);
	// An instance without its parent still loads and keeps its own values, though it has no base
	// material.
	EXPECT_EQ(Scalar(Orphan, "Glow"), 2.0f);

	// A cycle of parents ends where it would close.
	const UMaterialInterface* A = Load("MI_A");
	ASSERT_NE(A, nullptr);
	ASSERT_NE(A->GetParent(), nullptr);
	// Loading MI_A first brings in MI_B, whose link back to MI_A is refused. The chain is
	// therefore MI_A, MI_B, null, and would be the other way round if MI_B were loaded first.
	EXPECT_EQ(A->GetParent()->GetParent(), nullptr);
	EXPECT_TRUE(Log.AnyLineContains("refers back to itself"));
}
} // namespace
