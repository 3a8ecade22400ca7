#pragma once

#include "CollisionHit.h"
#include "WeakObjectPtr.h"

class AActor;
class UPrimitiveComponent;

// The answer of a world query or a swept move: the collision record (see FCollisionHit: bBlockingHit,
// bStartPenetrating, Time, Distance, Location, ImpactPoint, ImpactNormal, Normal, PenetrationDepth) and the actor
// and component that were hit, held weakly. Without a blocking hit both are null.
struct FHitResult : FCollisionHit
{
	TWeakObjectPtr<AActor> Actor;
	TWeakObjectPtr<UPrimitiveComponent> Component;

	AActor* GetActor() const;
	UPrimitiveComponent* GetComponent() const;
};
