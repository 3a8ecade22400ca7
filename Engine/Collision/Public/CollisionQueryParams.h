#pragma once

#include "Array.h"
#include "CollisionResponseContainer.h"
#include "NameTypes.h"
#include "Optional.h"

// What a query leaves out and how it is named. TraceTag names the query (the caller's label, for example
// "YorlCarGround") in the scene's warnings; it does not select shapes. Shapes whose owner key or component key is
// listed are never hit. There is no simple or complex choice: every shape has one collision form, and triangle
// meshes (the only shapes with triangles) answer simple and complex traces alike.
struct FCollisionQueryOptions
{
	FName TraceTag;
	TArray<uint64> IgnoredOwnerKeys;
	TArray<uint64> IgnoredComponentKeys;

	FCollisionQueryOptions() = default;
	explicit FCollisionQueryOptions(FName InTraceTag) : TraceTag(InTraceTag) {}

	void AddIgnoredOwner(uint64 OwnerKey) { IgnoredOwnerKeys.AddUnique(OwnerKey); }
	void AddIgnoredComponent(uint64 ComponentKey) { IgnoredComponentKeys.AddUnique(ComponentKey); }
};

// The object types a by-object-type query finds.
class FCollisionObjectQueryParams
{
public:
	FCollisionObjectQueryParams() = default;
	explicit FCollisionObjectQueryParams(ECollisionChannel ObjectType) { AddObjectTypesToQuery(ObjectType); }

	void AddObjectTypesToQuery(ECollisionChannel ObjectType) { ObjectTypeMask |= 1u << ObjectType; }
	bool Contains(ECollisionChannel ObjectType) const { return (ObjectTypeMask & (1u << ObjectType)) != 0; }
	uint32 GetMask() const { return ObjectTypeMask; }

private:
	uint32 ObjectTypeMask = 0;
};

// The query's own responses to the object types it meets. A channel query stops on a shape only when both sides
// block: the shape's response to the channel, and the query's response to the shape's object type. Unless given
// here (a swept mover passes its own responses), a query on Visibility or Camera blocks on every object type, and a
// query on an object channel blocks on WorldStatic and WorldDynamic only, so world-static traces never hit pawns.
struct FCollisionResponseParams
{
	TOptional<FCollisionResponseContainer> ObjectResponses;

	FCollisionResponseParams() = default;
	explicit FCollisionResponseParams(const FCollisionResponseContainer& Responses) : ObjectResponses(Responses) {}

	// The query's responses to the object types for a query on Channel.
	FCollisionResponseContainer Resolve(ECollisionChannel Channel) const;
};
