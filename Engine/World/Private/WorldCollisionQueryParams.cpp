/*
 * Collects the ids that a query passes through and hands them over, with the trace tag, as the
 * scene's query options.
 */
#include "WorldCollisionQueryParams.h"

#include "Actor.h"
#include "PrimitiveComponent.h"

FCollisionQueryParams::FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex, const AActor* InIgnoreActor)
    : TraceTag(InTraceTag), bTraceComplex(bInTraceComplex)
{
	AddIgnoredActor(InIgnoreActor);
}

void FCollisionQueryParams::AddIgnoredActor(const AActor* Actor)
{
	// A null actor adds nothing, so the constructor can be given the owner of a component that has
	// none.
	if (Actor)
	{
		Options.AddIgnoredOwner(Actor->GetUniqueID());
	}
}

void FCollisionQueryParams::AddIgnoredActors(const TArray<AActor*>& Actors)
{
	for (const AActor* Actor : Actors)
	{
		AddIgnoredActor(Actor);
	}
}

void FCollisionQueryParams::AddIgnoredComponent(const UPrimitiveComponent* Component)
{
	if (Component)
	{
		Options.AddIgnoredComponent(Component->GetUniqueID());
	}
}

FCollisionQueryOptions FCollisionQueryParams::ToQueryOptions() const
{
	FCollisionQueryOptions Result = Options;
	Result.TraceTag = TraceTag;
	return Result;
}
