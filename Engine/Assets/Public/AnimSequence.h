#pragma once

#include "AssetObject.h"
#include "ReferenceSkeleton.h"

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
// matching tracks to bones by name, so the clip works on any skeleton with the same bone names. Costs: a pose
// compares every bone's name with the track names (cheap FName compares) and searches each track's key times.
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
	TArray<FBoneTrack> Tracks;
	float PlayLength = 0.0f;
};
