/*
 * Ties the skinned test actor to its parent class and script path.
 */
#include "AnimFixture.h"

#include "ObjectMacros.h"

YORL_CLASS(ASkinnedActor, AActor, "/Script/AnimationTests", "SkinnedActor");
