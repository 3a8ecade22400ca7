#pragma once

#include "CoreTypes.h"

// Small enums shared by the world, actors and components.

// The phases of a world tick: PrePhysics, then the physics step, then PostPhysics.
enum ETickingGroup : uint8
{
	TG_PrePhysics,
	TG_PostPhysics,
};

// What a tick is for; the world always ticks everything.
enum ELevelTick : uint8
{
	LEVELTICK_All,
};

// Whether a component may move after it is placed. Stored for the renderer and collision; nothing enforces it.
namespace EComponentMobility
{
enum Type : uint8
{
	Static,
	Stationary,
	Movable,
};
}

namespace EEndPlayReason
{
enum Type : uint8
{
	// Destroy() was called.
	Destroyed,
	// The world ends because another level is opened.
	LevelTransition,
	// The program ends.
	Quit,
};
}

// How a move treats physics state; stored for the collision join, which has no velocities to carry.
enum class ETeleportType : uint8
{
	None,
	TeleportPhysics,
	ResetPhysics,
};
