#pragma once

#include "CoreTypes.h"

class UPrimitiveComponent;

// What changed on a registered primitive component.
enum class EPrimitiveChange : uint8
{
	// The component joined the world (also each time it is registered again).
	Registered,
	// The component left the world: unregistered or destroyed. It must not be used after this call returns.
	Unregistered,
	// Its world transform changed (also through a parent or the actor).
	Transform,
	// Hidden flags of the component or its actor.
	Visibility,
	// Profile, enabled state, responses, ignored components, or the actor's collision switch.
	Collision,
	// Mesh, materials, shadow or owner-no-see flags.
	RenderState,
	// Instances, mesh sections or shape extents.
	Geometry,
};

// Learns of changes to a world's primitive components, so that the collision and render modules can keep their
// own records in step (UWorld::AddPrimitiveListener). Called synchronously on the game thread, after the change.
class IPrimitiveListener
{
public:
	virtual ~IPrimitiveListener() = default;
	virtual void OnPrimitiveChanged(UPrimitiveComponent& Primitive, EPrimitiveChange Change) = 0;
};
