/*
 * Holds one response per collision channel in a fixed array indexed by the channel's enum value,
 * so each lookup is a single read.
 */
#pragma once

#include "CollisionEnums.h"

// A shape's response to each channel. A new container blocks every channel.
class FCollisionResponseContainer
{
public:
	FCollisionResponseContainer() { SetAllChannels(ECR_Block); }
	explicit FCollisionResponseContainer(ECollisionResponse All) { SetAllChannels(All); }

	// The channel is used as an index unchecked, so it must be below ECC_MAX, which is one past
	// the end.
	ECollisionResponse GetResponse(ECollisionChannel Channel) const { return Responses[Channel]; }
	void SetResponse(ECollisionChannel Channel, ECollisionResponse Response) { Responses[Channel] = Response; }
	void SetAllChannels(ECollisionResponse Response)
	{
		for (ECollisionResponse& Each : Responses)
		{
			Each = Response;
		}
	}
	bool Blocks(ECollisionChannel Channel) const { return Responses[Channel] == ECR_Block; }

	bool operator==(const FCollisionResponseContainer& Other) const = default;

private:
	ECollisionResponse Responses[ECC_MAX];
};
