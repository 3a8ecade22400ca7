/*
 * Gives access to the actor and component a hit refers to.
 */
#include "HitResult.h"

#include "Actor.h"
#include "PrimitiveComponent.h"

AActor* FHitResult::GetActor() const
{
	return Actor.Get();
}

UPrimitiveComponent* FHitResult::GetComponent() const
{
	return Component.Get();
}
