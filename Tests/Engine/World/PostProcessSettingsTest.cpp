/*
 * Reads JSON values into post-process settings and checks the saturation together with its
 * override flag. Each case parses a small document, takes its field "v" and passes it to
 * ReadPropertyValue with fresh settings, so no case sees another's values.
 */
#include "PostProcessSettings.h"

#include "JsonSerializer.h"

#include <gtest/gtest.h>

namespace
{
TEST(PostProcessSettingsTest, SettingsAreReadByNameAndSetTheirOverrides)
{
	struct FCase
	{
		const char* Json;
		bool bRead;
		FVector4 Saturation;
		bool bSaturationOverride;
	};
	const FVector4 Default(1.0, 1.0, 1.0, 1.0);
	// One number fills all four channels, three leave the fourth at 1 and two are refused. A
	// refused value changes neither the saturation nor its flag.
	const FCase Cases[] = {
	    {R"({"v": {"ColorSaturation": [0.5, 0.6, 0.7]}})", true, FVector4(0.5, 0.6, 0.7, 1.0), true},
	    {R"({"v": {"ColorSaturation": [0.5, 0.6, 0.7, 0.2]}})", true, FVector4(0.5, 0.6, 0.7, 0.2), true},
	    {R"({"v": {"colorsaturation": 0.8}})", true, FVector4(0.8, 0.8, 0.8, 0.8), true},
	    {R"({"v": {"BloomIntensity": 2}})", true, Default, false},
	    {R"({"v": {"ColorSaturation": [1, 2]}})", false, Default, false},
	    {R"({"v": {"ColorSaturation": "grey"}})", false, Default, false},
	    {R"({"v": {"Sharpness": 1}})", false, Default, false},
	    {R"({"v": [1, 2, 3]})", false, Default, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Json);
		TSharedPtr<FJsonObject> Root;
		ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Case.Json), Root));
		FPostProcessSettings Settings;

		EXPECT_EQ(ReadPropertyValue(*Root->GetField("v"), Settings), Case.bRead);

		EXPECT_EQ(Settings.ColorSaturation, Case.Saturation);
		EXPECT_EQ(Settings.bOverride_ColorSaturation, Case.bSaturationOverride);
	}
}
} // namespace
