#include "PostProcessSettings.h"

#include "JsonObject.h"
#include "PropertyValue.h"

namespace
{
bool ReadColorGrade(const FJsonValue& Json, FVector4& Out)
{
	double All = 0.0;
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

// Reads one setting into Value and sets its override flag.
template <typename ValueType, typename ReaderType>
bool ReadSetting(const FJsonValue& Json, bool& bOverride, ValueType& Value, ReaderType Reader)
{
	if (!Reader(Json, Value))
	{
		return false;
	}
	bOverride = true;
	return true;
}

bool ReadFloat(const FJsonValue& Json, float& Out)
{
	return ReadPropertyValue(Json, Out);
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
		if (!Value)
		{
			return false;
		}
		FPostProcessSettings& S = Out;
		const bool bRead =
		    Name == "AutoExposureBias"
		        ? ReadSetting(*Value, S.bOverride_AutoExposureBias, S.AutoExposureBias, ReadFloat)
		    : Name == "LensFlareIntensity"
		        ? ReadSetting(*Value, S.bOverride_LensFlareIntensity, S.LensFlareIntensity, ReadFloat)
		    : Name == "BloomIntensity" ? ReadSetting(*Value, S.bOverride_BloomIntensity, S.BloomIntensity, ReadFloat)
		    : Name == "BloomThreshold" ? ReadSetting(*Value, S.bOverride_BloomThreshold, S.BloomThreshold, ReadFloat)
		    : Name == "VignetteIntensity"
		        ? ReadSetting(*Value, S.bOverride_VignetteIntensity, S.VignetteIntensity, ReadFloat)
		    : Name == "ColorSaturation"
		        ? ReadSetting(*Value, S.bOverride_ColorSaturation, S.ColorSaturation, ReadColorGrade)
		    : Name == "ColorGainShadows"
		        ? ReadSetting(*Value, S.bOverride_ColorGainShadows, S.ColorGainShadows, ReadColorGrade)
		        : false;
		if (!bRead)
		{
			return false;
		}
	}
	return true;
}
