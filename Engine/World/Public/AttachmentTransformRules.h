#pragma once

#include "CoreTypes.h"

// What each part of a component's transform does when it is attached to a new parent.
enum class EAttachmentRule : uint8
{
	// The relative value stays; the world value follows the new parent.
	KeepRelative,
	// The world value stays; the relative value is worked out against the new parent.
	KeepWorld,
	// The component moves onto the parent: relative location and rotation zero, relative scale one.
	SnapToTarget,
};

struct FAttachmentTransformRules
{
	EAttachmentRule LocationRule = EAttachmentRule::KeepRelative;
	EAttachmentRule RotationRule = EAttachmentRule::KeepRelative;
	EAttachmentRule ScaleRule = EAttachmentRule::KeepRelative;

	static const FAttachmentTransformRules KeepRelativeTransform;
	static const FAttachmentTransformRules KeepWorldTransform;
	static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
	static const FAttachmentTransformRules SnapToTargetIncludingScale;
};

inline const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform{};
inline const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform{
    EAttachmentRule::KeepWorld, EAttachmentRule::KeepWorld, EAttachmentRule::KeepWorld};
inline const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale{
    EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget, EAttachmentRule::KeepWorld};
inline const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale{
    EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget};
