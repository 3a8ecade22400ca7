#pragma once

#include "Array.h"
#include "CollisionQueryParams.h"
#include "NameTypes.h"

class AActor;
class UPrimitiveComponent;

// What a world query leaves out, by actor and component, and its name. Ignoring an actor ignores every component
// it has, also those made after the params were. TraceTag names the query in warnings; bTraceComplex changes
// nothing (every shape has one collision form).
struct FCollisionQueryParams
{
	FName TraceTag;
	bool bTraceComplex = false;

	FCollisionQueryParams() = default;
	explicit FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false,
	                               const AActor* InIgnoreActor = nullptr);

	// Null is skipped.
	void AddIgnoredActor(const AActor* Actor);
	void AddIgnoredActors(const TArray<AActor*>& Actors);
	void AddIgnoredComponent(const UPrimitiveComponent* Component);

	// The collision scene's form of these params.
	FCollisionQueryOptions ToQueryOptions() const;

private:
	FCollisionQueryOptions Options;
};
