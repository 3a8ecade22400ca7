/*
 * Turns keyed bone motion into transforms. Build takes the per-bone tracks and derives the play
 * length and one prep record per track from them. SampleBone then looks up one bone by name, while
 * SamplePose fills a skeleton's whole pose through a cached bone-to-track table; both end in
 * SampleTrack. Preps and the tables in Matches refer to Tracks by index, so Tracks must be
 * replaced through Build, which renews the first and clears the second.
 */
#include "AnimSequence.h"

#include "ObjectMacros.h"

#include <algorithm>
#include <cmath>

YORL_CLASS(UAnimSequence, UAssetObject, "/Script/Engine", "AnimSequence");

namespace
{
// Where a time falls among a channel's keys: between keys Next - 1 and Next at Alpha, or (Next 0 or past the last)
// outside them.
struct FKeySpot
{
	int32 Next = 0;
	double Alpha = 0.0;
};

FKeySpot Locate(const TArray<float>& Times, float Time)
{
	FKeySpot Spot;
	// Finds the first key strictly later than Time, so the times must not decrease. With times 0,
	// 1, 2: Time 0.5 gives Next 1 and Alpha 0.5, Time 1 gives Next 2 and Alpha 0, Time 2 gives
	// Next 3, past the last. Of two keys at one time, the later holds from that time on.
	Spot.Next = static_cast<int32>(std::upper_bound(Times.begin(), Times.end(), Time) - Times.begin());
	if (Spot.Next > 0 && Spot.Next < Times.Num())
	{
		const float Span = Times[Spot.Next] - Times[Spot.Next - 1];
		Spot.Alpha = Span > 0.0f ? (Time - Times[Spot.Next - 1]) / Span : 1.0;
	}
	return Spot;
}

// The keys' value at Spot (found among their times), or Fallback when there are none; Blend(Previous, Next,
// PairIndex, Alpha) blends two keys.
template <typename ValueType, typename BlendType>
ValueType Sample(const TAnimKeys<ValueType>& Keys, const FKeySpot& Spot, const ValueType& Fallback,
                 const BlendType& Blend)
{
	if (Keys.IsEmpty())
	{
		return Fallback;
	}
	if (Spot.Next == 0)
	{
		return Keys.Values[0];
	}
	if (Spot.Next == Keys.Times.Num())
	{
		return Keys.Values.Last();
	}
	return Blend(Keys.Values[Spot.Next - 1], Keys.Values[Spot.Next], Spot.Next - 1, Spot.Alpha);
}

FVector Lerp(const FVector& A, const FVector& B, int32, double Alpha)
{
	return A + (B - A) * Alpha;
}

template <typename ValueType>
float LastTime(const TAnimKeys<ValueType>& Keys)
{
	return Keys.IsEmpty() ? 0.0f : Keys.Times.Last();
}
} // namespace

// Returns false and leaves Out untouched when the bone has no track. Time is clamped here, not
// looped.
bool UAnimSequence::SampleBone(FName Bone, float Time, const FTransform& RestTransform, FTransform& Out) const
{
	const int32 TrackIndex = Tracks.IndexOfByPredicate([Bone](const FBoneTrack& Candidate)
	                                                   { return Candidate.BoneName == Bone; });
	if (TrackIndex == INDEX_NONE)
	{
		return false;
	}
	SampleTrack(TrackIndex, FMath::Clamp(Time, 0.0f, PlayLength), RestTransform, Out);
	return true;
}

void UAnimSequence::SamplePose(float Time, bool bLoop, const FReferenceSkeleton& Skeleton,
                               TArray<FTransform>& OutPose) const
{
	if (bLoop && PlayLength > 0.0f)
	{
		Time = std::fmod(Time, PlayLength);
		// fmod keeps the sign of Time, so a negative remainder moves up by one length: at length
		// 2, -0.5 becomes 1.5.
		Time = Time < 0.0f ? Time + PlayLength : Time;
	}
	Time = FMath::Clamp(Time, 0.0f, PlayLength);
	OutPose = Skeleton.GetRefBonePose();
	const TArray<int32>& TrackOfBone = MatchTracks(Skeleton);
	for (int32 Bone = 0; Bone < Skeleton.GetNum(); ++Bone)
	{
		if (TrackOfBone[Bone] != INDEX_NONE)
		{
			// The pose entry is both rest transform and result, which works because SampleTrack
			// builds the whole FTransform before it assigns Out.
			SampleTrack(TrackOfBone[Bone], Time, OutPose[Bone], OutPose[Bone]);
		}
	}
}

void UAnimSequence::Build(TArray<FBoneTrack> InTracks)
{
	Tracks = std::move(InTracks);
	PlayLength = 0.0f;
	Preps.Reset();
	// The cached tables hold indices into the old Tracks.
	Matches.clear();
	for (const FBoneTrack& Track : Tracks)
	{
		PlayLength =
		    std::max({PlayLength, LastTime(Track.Translation), LastTime(Track.Rotation), LastTime(Track.Scale)});
		FTrackPrep Prep;
		// Span i belongs to keys i and i + 1, the PairIndex that Sample passes on: three keys give
		// two spans.
		for (int32 Key = 0; Key + 1 < Track.Rotation.Values.Num(); ++Key)
		{
			Prep.RotationSpans.Add(FQuat::MakeSlerpSpan(Track.Rotation.Values[Key], Track.Rotation.Values[Key + 1]));
		}
		// Where the times are equal, SampleTrack reuses the rotation's key search instead of
		// searching again.
		Prep.bTranslationAtRotationTimes = Track.Translation.Times == Track.Rotation.Times;
		Prep.bScaleAtRotationTimes = Track.Scale.Times == Track.Rotation.Times;
		Preps.Add(std::move(Prep));
	}
}

void UAnimSequence::SampleTrack(int32 TrackIndex, float Time, const FTransform& RestTransform, FTransform& Out) const
{
	const FBoneTrack& Track = Tracks[TrackIndex];
	const FTrackPrep& Prep = Preps[TrackIndex];
	const auto Slerp = [&Prep](const FQuat& A, const FQuat& B, int32 Pair, double Alpha)
	{ return FQuat::Slerp(A, B, Prep.RotationSpans[Pair], Alpha); };
	const FKeySpot AtRotation = Locate(Track.Rotation.Times, Time);
	const FKeySpot AtTranslation =
	    Prep.bTranslationAtRotationTimes ? AtRotation : Locate(Track.Translation.Times, Time);
	const FKeySpot AtScale = Prep.bScaleAtRotationTimes ? AtRotation : Locate(Track.Scale.Times, Time);
	Out = FTransform(Sample(Track.Rotation, AtRotation, RestTransform.Rotation, Slerp).GetNormalized(),
	                 Sample(Track.Translation, AtTranslation, RestTransform.Translation, Lerp),
	                 Sample(Track.Scale, AtScale, RestTransform.Scale3D, Lerp));
}

const TArray<int32>& UAnimSequence::MatchTracks(const FReferenceSkeleton& Skeleton) const
{
	// The address alone does not prove that a table still fits, since the skeleton there may have
	// other bones by now. The names are compared before the table is reused.
	FSkeletonMatch& Match = Matches[&Skeleton];
	bool bSame = Match.BoneNames.Num() == Skeleton.GetNum();
	for (int32 Bone = 0; bSame && Bone < Skeleton.GetNum(); ++Bone)
	{
		bSame = Match.BoneNames[Bone] == Skeleton.GetBoneName(Bone);
	}
	if (!bSame)
	{
		Match.BoneNames.Reset();
		Match.TrackOfBone.Reset();
		for (int32 Bone = 0; Bone < Skeleton.GetNum(); ++Bone)
		{
			const FName Name = Skeleton.GetBoneName(Bone);
			Match.BoneNames.Add(Name);
			Match.TrackOfBone.Add(Tracks.IndexOfByPredicate([Name](const FBoneTrack& Track)
			                                                { return Track.BoneName == Name; }));
		}
	}
	return Match.TrackOfBone;
}
