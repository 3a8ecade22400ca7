#pragma once

#include "CollisionBody.h"
#include "CollisionQueryParams.h"

// Which shapes a query may hit: the part of a query that Bullet's callbacks ask about every candidate.
class FCollisionQueryFilter
{
public:
	static FCollisionQueryFilter ByChannel(ECollisionChannel Channel, const FCollisionQueryOptions& Options,
	                                       const FCollisionResponseParams& ResponseParams);
	static FCollisionQueryFilter ByObjectTypes(const FCollisionObjectQueryParams& ObjectTypes,
	                                           const FCollisionQueryOptions& Options);

	bool Admits(const FCollisionBody& Body) const;
	const FName& GetTraceTag() const { return Options.TraceTag; }

private:
	explicit FCollisionQueryFilter(const FCollisionQueryOptions& InOptions) : Options(InOptions) {}

	const FCollisionQueryOptions& Options;
	// The object types the query stops on.
	FCollisionObjectQueryParams ObjectTypes;
	// The channel a shape must block; ECC_MAX for a by-object-type query.
	ECollisionChannel Channel = ECC_MAX;
};
