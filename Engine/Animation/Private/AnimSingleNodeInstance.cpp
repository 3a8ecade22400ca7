/*
 * Moves a play position through one sequence on each update, for the proxy made here to read
 * afterwards.
 */
#include "AnimSingleNodeInstance.h"

#include "AnimSequence.h"
#include "AnimSingleNodeInstanceProxy.h"
#include "ObjectMacros.h"
#include "UnrealMathUtility.h"

#include <cmath>

YORL_CLASS(UAnimSingleNodeInstance, UAnimInstance, "/Script/Engine", "AnimSingleNodeInstance");

void UAnimSingleNodeInstance::SetAnimationAsset(UAnimSequence* NewSequence, bool bInLooping)
{
	Sequence = NewSequence;
	bLooping = bInLooping;
	Position = 0.f;
	bPlaying = false;
}

void UAnimSingleNodeInstance::NativeUpdateAnimation(float DeltaSeconds)
{
	if (!bPlaying || !Sequence)
	{
		return;
	}
	const float Length = Sequence->GetPlayLength();
	const float Advanced = Position + DeltaSeconds * PlayRate;
	if (bLooping)
	{
		const float Wrapped = Length > 0.f ? std::fmod(Advanced, Length) : 0.f;
		// fmod keeps the sign of its input, so backwards play needs the length added: in a 2 s
		// sequence, 0.25 - 0.5 gives -0.25, which becomes 1.75.
		Position = Wrapped < 0.f ? Wrapped + Length : Wrapped;
		return;
	}
	Position = FMath::Clamp(Advanced, 0.f, Length);
	// The stopping end follows the sign of the rate, so backwards play from position 0 stops on
	// its first update.
	const bool bReachedEnd = PlayRate >= 0.f ? Position >= Length : Position <= 0.f;
	bPlaying = !bReachedEnd;
}

FAnimInstanceProxy* UAnimSingleNodeInstance::CreateAnimInstanceProxy()
{
	return new FAnimSingleNodeInstanceProxy(this);
}
