#include "AnimSequence.h"

#include "ObjectMacros.h"

#include <algorithm>
#include <cmath>

YORL_CLASS(UAnimSequence, UAssetObject, "/Script/Engine", "AnimSequence");

namespace
{
FVector Blend(const FVector& A, const FVector& B, double Alpha)
{
	return A + (B - A) * Alpha;
}

FQuat Blend(const FQuat& A, const FQuat& B, double Alpha)
{
	return FQuat::Slerp(A, B, Alpha);
}

// The keys' value at Time, or Fallback when there are none.
template <typename ValueType>
ValueType Sample(const TAnimKeys<ValueType>& Keys, float Time, const ValueType& Fallback)
{
	if (Keys.IsEmpty())
	{
		return Fallback;
	}
	const auto& Times = Keys.Times;
	const int32 Next = static_cast<int32>(std::upper_bound(Times.begin(), Times.end(), Time) - Times.begin());
	if (Next == 0)
	{
		return Keys.Values[0];
	}
	if (Next == Times.Num())
	{
		return Keys.Values.Last();
	}
	const float Span = Times[Next] - Times[Next - 1];
	const double Alpha = Span > 0.0f ? (Time - Times[Next - 1]) / Span : 1.0;
	return Blend(Keys.Values[Next - 1], Keys.Values[Next], Alpha);
}

template <typename ValueType>
float LastTime(const TAnimKeys<ValueType>& Keys)
{
	return Keys.IsEmpty() ? 0.0f : Keys.Times.Last();
}
} // namespace

bool UAnimSequence::SampleBone(FName Bone, float Time, const FTransform& RestTransform, FTransform& Out) const
{
	const FBoneTrack* Track =
	    Tracks.FindByPredicate([Bone](const FBoneTrack& Candidate) { return Candidate.BoneName == Bone; });
	if (!Track)
	{
		return false;
	}
	Time = FMath::Clamp(Time, 0.0f, PlayLength);
	Out = FTransform(Sample(Track->Rotation, Time, RestTransform.Rotation).GetNormalized(),
	                 Sample(Track->Translation, Time, RestTransform.Translation),
	                 Sample(Track->Scale, Time, RestTransform.Scale3D));
	return true;
}

void UAnimSequence::SamplePose(float Time, bool bLoop, const FReferenceSkeleton& Skeleton,
                               TArray<FTransform>& OutPose) const
{
	if (bLoop && PlayLength > 0.0f)
	{
		Time = std::fmod(Time, PlayLength);
		Time = Time < 0.0f ? Time + PlayLength : Time;
	}
	OutPose = Skeleton.GetRefBonePose();
	for (int32 Bone = 0; Bone < Skeleton.GetNum(); ++Bone)
	{
		SampleBone(Skeleton.GetBoneName(Bone), Time, OutPose[Bone], OutPose[Bone]);
	}
}

void UAnimSequence::Build(TArray<FBoneTrack> InTracks)
{
	Tracks = std::move(InTracks);
	PlayLength = 0.0f;
	for (const FBoneTrack& Track : Tracks)
	{
		PlayLength =
		    std::max({PlayLength, LastTime(Track.Translation), LastTime(Track.Rotation), LastTime(Track.Scale)});
	}
}
