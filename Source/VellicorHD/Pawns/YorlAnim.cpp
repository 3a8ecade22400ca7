/*
 * Stores a one-shot request in plain fields and raises a counter, which the proxy created here
 * compares in its PreUpdate, so repeating the same sequence still counts as new.
 */
#include "YorlAnim.h"

#include "ObjectMacros.h"
#include "YorlAnimProxy.h"

YORL_CLASS(UYorlAnim, UAnimInstance, "/Script/VellicorHD", "YorlAnim");

void UYorlAnim::Play(UAnimSequence* Sequence, bool bUpperBody, float Rate, float ChestScale)
{
	if (!Sequence)
	{
		return;
	}
	OneShot = Sequence;
	bOneShotUpperBody = bUpperBody;
	OneShotRate = Rate;
	OneShotChestScale = ChestScale;
	++OneShotCount;
}

FAnimInstanceProxy* UYorlAnim::CreateAnimInstanceProxy()
{
	return new FYorlAnimProxy(this);
}

void UYorlAnim::DestroyAnimInstanceProxy(FAnimInstanceProxy* InProxy)
{
	delete InProxy;
}
