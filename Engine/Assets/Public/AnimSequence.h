#pragma once

#include "AssetObject.h"
#include "Quat.h"
#include "ReferenceSkeleton.h"

#include <unordered_map>

// Keys of one channel of one bone: times in seconds, ascending, and a value at each.
template <typename ValueType>
struct TAnimKeys
{
	TArray<float> Times;
	TArray<ValueType> Values;

	bool IsEmpty() const { return Times.IsEmpty(); }
};

// The keyed channels of one bone; a channel without keys keeps the reference pose's value.
struct FBoneTrack
{
	FName BoneName;
	TAnimKeys<FVector> Translation;
	TAnimKeys<FQuat> Rotation;
	TAnimKeys<FVector> Scale;
};

// An animation clip: key tracks per bone name, sampled at a time with linear interpolation (spherical for
// rotations), holding the first and last keys outside their range. No root motion. Made by the asset loader
// from a .glb's one animation; immutable once made. A pose is sampled against the skeleton it is shown on,
// matching tracks to bones by name, so the clip works on any skeleton with the same bone names.
//
// Costs: the tracks are matched to a skeleton's bones once, on the first pose sampled on it (the match is kept by
// the skeleton's address and checked against its bone names, so a skeleton made later in the same place is matched
// again); a pose then costs a binary search of each keyed channel's times (one for the channels keyed at the same
// times) and one blend between the two keys found. The parts of each slerp that do not depend on the time are
// worked out when the clip is built. Sampling is for
// the game thread only (the matches are kept in the clip).
class UAnimSequence : public UAssetObject
{
public:
	// Seconds: the time of the last key.
	float GetPlayLength() const { return PlayLength; }
	const TArray<FBoneTrack>& GetTracks() const { return Tracks; }

	// Bone's local transform at Time (clamped to the clip); false, with Out untouched, when the clip has no track
	// for the bone. Channels without keys take RestTransform's values.
	bool SampleBone(FName Bone, float Time, const FTransform& RestTransform, FTransform& Out) const;
	// Every bone of Skeleton at Time: bones without a track keep their reference pose. When bLoop, Time wraps
	// around the play length; otherwise it is clamped to it.
	void SamplePose(float Time, bool bLoop, const FReferenceSkeleton& Skeleton, TArray<FTransform>& OutPose) const;

	// Takes the tracks as the clip's own; the play length follows from their last keys.
	void Build(TArray<FBoneTrack> InTracks);

private:
	struct FSkeletonMatch
	{
		TArray<FName> BoneNames;
		// For each bone, its track, or INDEX_NONE.
		TArray<int32> TrackOfBone;
	};

	void SampleTrack(int32 TrackIndex, float Time, const FTransform& RestTransform, FTransform& Out) const;
	const TArray<int32>& MatchTracks(const FReferenceSkeleton& Skeleton) const;

	// What a track's sampling works out once, when the clip is built.
	struct FTrackPrep
	{
		// For each pair of neighbouring rotation keys.
		TArray<FQuat::FSlerpSpan> RotationSpans;
		// The channels keyed at the rotation's times, which share its key search.
		bool bTranslationAtRotationTimes = false;
		bool bScaleAtRotationTimes = false;
	};

	TArray<FBoneTrack> Tracks;
	// Parallel to Tracks.
	TArray<FTrackPrep> Preps;
	float PlayLength = 0.0f;
	mutable std::unordered_map<const FReferenceSkeleton*, FSkeletonMatch> Matches;
};
