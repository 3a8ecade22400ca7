#pragma once

#include "PrimitiveComponent.h"

// A box that collides as itself, given by its half size before the component's scale.
class UBoxComponent : public UPrimitiveComponent
{
public:
	void SetBoxExtent(const FVector& NewBoxExtent, bool bUpdateOverlaps = true);
	FVector GetUnscaledBoxExtent() const { return BoxExtent; }
	FVector GetScaledBoxExtent() const { return BoxExtent * GetComponentScale(); }

private:
	FVector BoxExtent = FVector(32.0, 32.0, 32.0);
};
