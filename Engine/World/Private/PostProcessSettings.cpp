/*
 * Reads post process settings from a JSON object whose keys are setting names. Two tables, one for
 * numbers and one for colour grades, tie each name to its value and its override flag through
 * member pointers. ReadPropertyValue looks up every key in both tables, and ReadSetting writes the
 * value and switches its override on.
 */
#include "PostProcessSettings.h"

#include "JsonObject.h"
#include "PropertyValue.h"

namespace
{
// A setting by name: its override flag and its value.
template <typename ValueType>
struct FSettingMember
{
	const char* Name;
	bool FPostProcessSettings::*Override;
	ValueType FPostProcessSettings::*Value;
};

using FSettings = FPostProcessSettings;
// A setting can be read only if it has a row here or in ColorGradeSettings, and its row must pair
// the value with its own flag.
const FSettingMember<float> FloatSettings[] = {
    {"AutoExposureBias", &FSettings::bOverride_AutoExposureBias, &FSettings::AutoExposureBias},
    {"LensFlareIntensity", &FSettings::bOverride_LensFlareIntensity, &FSettings::LensFlareIntensity},
    {"BloomIntensity", &FSettings::bOverride_BloomIntensity, &FSettings::BloomIntensity},
    {"BloomThreshold", &FSettings::bOverride_BloomThreshold, &FSettings::BloomThreshold},
    {"VignetteIntensity", &FSettings::bOverride_VignetteIntensity, &FSettings::VignetteIntensity},
};
const FSettingMember<FVector4> ColorGradeSettings[] = {
    {"ColorSaturation", &FSettings::bOverride_ColorSaturation, &FSettings::ColorSaturation},
    {"ColorGainShadows", &FSettings::bOverride_ColorGainShadows, &FSettings::ColorGainShadows},
};

bool ReadColorGrade(const FJsonValue& Json, FVector4& Out)
{
	double All = 0.0;
	// A single number applies to all four channels: 1.5 gives (1.5, 1.5, 1.5, 1.5).
	if (Json.TryGetNumber(All))
	{
		Out = FVector4(All, All, All, All);
		return true;
	}
	const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
	if (!Json.TryGetArray(Elements) || Elements->Num() < 3 || Elements->Num() > 4)
	{
		return false;
	}
	// The fourth element is optional and defaults to 1, so [1, 0.9, 0.8] gives (1, 0.9, 0.8, 1).
	double Values[4] = {0.0, 0.0, 0.0, 1.0};
	for (int32 Index = 0; Index < Elements->Num(); ++Index)
	{
		const TSharedPtr<FJsonValue>& Element = (*Elements)[Index];
		if (!Element || !Element->TryGetNumber(Values[Index]))
		{
			return false;
		}
	}
	Out = FVector4(Values[0], Values[1], Values[2], Values[3]);
	return true;
}

// These two overloads let ReadSetting pick the right reader from the type of the member.
bool ReadValue(const FJsonValue& Json, float& Out)
{
	return ReadPropertyValue(Json, Out);
}

bool ReadValue(const FJsonValue& Json, FVector4& Out)
{
	return ReadColorGrade(Json, Out);
}

// Reads the setting Name from Json when one of Members has that name; false when none has or the value is wrong.
template <typename ValueType, size_t Count>
bool ReadSetting(const FSettingMember<ValueType> (&Members)[Count], const FString& Name, const FJsonValue& Json,
                 FPostProcessSettings& Out)
{
	for (const FSettingMember<ValueType>& Member : Members)
	{
		if (Name == Member.Name)
		{
			// The flag is set only after the value was read, so a wrong value does not switch an
			// override on.
			if (!ReadValue(Json, Out.*Member.Value))
			{
				return false;
			}
			Out.*Member.Override = true;
			return true;
		}
	}
	return false;
}
} // namespace

bool ReadPropertyValue(const FJsonValue& Json, FPostProcessSettings& Out)
{
	const TSharedPtr<FJsonObject>* Object = nullptr;
	if (!Json.TryGetObject(Object))
	{
		return false;
	}
	for (const auto& [Name, Value] : (*Object)->Values)
	{
		// An unknown name fails the whole read, just as a wrong value does. Settings read before
		// it are already in Out by then.
		if (!Value ||
		    !(ReadSetting(FloatSettings, Name, *Value, Out) || ReadSetting(ColorGradeSettings, Name, *Value, Out)))
		{
			return false;
		}
	}
	return true;
}
