/*
 * Decides which bodies a query can hit. Both factories reduce their query to a set of object
 * types, and Admits tests each candidate against it.
 */
#include "CollisionQueryFilter.h"

FCollisionQueryFilter FCollisionQueryFilter::ByChannel(ECollisionChannel Channel, const FCollisionQueryOptions& Options,
                                                       const FCollisionResponseParams& ResponseParams)
{
	// The filter refers to Options rather than copying it, so the caller's options must outlive
	// the filter.
	FCollisionQueryFilter Filter(Options);
	Filter.Channel = Channel;
	const FCollisionResponseContainer QueryResponses = ResponseParams.Resolve(Channel);
	for (int32 Type = 0; Type < ECC_MAX; ++Type)
	{
		if (QueryResponses.Blocks(ECollisionChannel(Type)))
		{
			Filter.ObjectTypes.AddObjectTypesToQuery(ECollisionChannel(Type));
		}
	}
	return Filter;
}

FCollisionQueryFilter FCollisionQueryFilter::ByObjectTypes(const FCollisionObjectQueryParams& ObjectTypes,
                                                           const FCollisionQueryOptions& Options)
{
	FCollisionQueryFilter Filter(Options);
	Filter.ObjectTypes = ObjectTypes;
	return Filter;
}

bool FCollisionQueryFilter::Admits(const FCollisionBody& Body) const
{
	// Blocking must be mutual for a channel query: it stops on the body's type and the body blocks
	// its channel. ECC_MAX skips the second test.
	return ECollisionEnabled::IsQueryEnabled(Body.Enabled) && ObjectTypes.Contains(Body.ObjectType) &&
	       (Channel == ECC_MAX || Body.Responses.Blocks(Channel)) &&
	       !Options.IgnoredOwnerKeys.Contains(Body.OwnerKey) &&
	       !Options.IgnoredComponentKeys.Contains(Body.ComponentKey);
}
