/*
 * Simulates each qualifying skeletal mesh component as a single rigid box, so the mesh tumbles as
 * a whole and not bone by bone. Registration events keep one map entry for each component. The
 * world's physics step then starts or ends bodies as the components' settings change, advances the
 * collision scene and writes the resulting transforms back. The world holds a listener pointer and
 * a callback into this object, which the destructor withdraws.
 */
#include "RagdollPhysics.h"

#include "Actor.h"
#include "CollisionScene.h"
#include "SkeletalMesh.h"
#include "SkeletalMeshComponent.h"
#include "World.h"

namespace
{
const FName RagdollProfile("Ragdoll");
constexpr float BodyMassKg = 70.f;
// The share of the speed lost each second, in the air and on the ground alike.
constexpr float LinearDamping = 0.1f;
constexpr float AngularDamping = 0.4f;
constexpr float GroundFriction = 0.8f;
constexpr float GroundRestitution = 0.1f;
// The tumble, in radians per second, for each cm/s of the starting velocity's level part and each cm of the body's
// half height: the body turns over in the direction it is thrown.
constexpr double TumblePerSpeed = 0.5;
// No side of the body is thinner than this, in cm.
constexpr double MinHalfExtentCm = 5.0;
} // namespace

FRagdollPhysics::FRagdollPhysics(UWorld& InWorld) : World(InWorld)
{
	World.AddPrimitiveListener(this);
	World.SetPhysicsStep([this](float DeltaSeconds) { Step(DeltaSeconds); });
}

FRagdollPhysics::~FRagdollPhysics()
{
	for (auto& [Component, Ragdoll] : Ragdolls)
	{
		EndBody(Ragdoll);
	}
	World.SetPhysicsStep(nullptr);
	World.RemovePrimitiveListener(this);
}

void FRagdollPhysics::OnPrimitiveChanged(UPrimitiveComponent& Primitive, EPrimitiveChange Change)
{
	USkeletalMeshComponent* Component = Cast<USkeletalMeshComponent>(&Primitive);
	if (!Component)
	{
		return;
	}
	if (Change == EPrimitiveChange::Registered)
	{
		// An existing entry is left as it is, so a repeated registration does not lose track of a
		// running body. The body itself waits for the next Step.
		Ragdolls.try_emplace(Component);
	}
	else if (Change == EPrimitiveChange::Unregistered)
	{
		if (const auto Found = Ragdolls.find(Component); Found != Ragdolls.end())
		{
			EndBody(Found->second);
			Ragdolls.erase(Found);
		}
	}
}

void FRagdollPhysics::Step(float DeltaSeconds)
{
	FCollisionScene& Scene = World.GetCollisionScene();
	// Bodies start and end before the scene advances, so a new one already moves in this step and
	// an ended one is no longer written back.
	for (auto& [Component, Ragdoll] : Ragdolls)
	{
		const bool bQualifies = Qualifies(*Component);
		if (bQualifies && !Ragdoll.Body.IsSet())
		{
			StartBody(*Component, Ragdoll);
		}
		else if (!bQualifies && Ragdoll.Body.IsSet())
		{
			EndBody(Ragdoll);
		}
	}
	Scene.StepRigidBodies(DeltaSeconds);
	for (auto& [Component, Ragdoll] : Ragdolls)
	{
		if (Ragdoll.Body.IsSet())
		{
			const FTransform Body = Scene.GetRigidBodyTransform(Ragdoll.Body);
			// The body sits at the centre of the bounds, so the turned offset is taken off to find
			// the component's origin. With an offset of 90 up and an upright body at height 100,
			// the component lands at 10.
			Component->SetWorldTransform(FTransform(
			    Body.Rotation, Body.Translation - Body.Rotation.RotateVector(Ragdoll.Offset), Ragdoll.Scale));
		}
	}
}

bool FRagdollPhysics::Qualifies(const USkeletalMeshComponent& Component)
{
	return Component.IsSimulatingPhysics() && Component.GetPhysicsBlendWeight() >= 1.f &&
	       Component.GetCollisionProfileName() == RagdollProfile && Component.IsCollisionEnabled() &&
	       ECollisionEnabled::IsPhysicsEnabled(Component.GetCollisionEnabled()) && Component.GetSkeletalMeshAsset();
}

void FRagdollPhysics::StartBody(USkeletalMeshComponent& Component, FRagdoll& Ragdoll)
{
	const FTransform& Start = Component.GetComponentTransform();
	const FBoxSphereBounds Bounds = Component.GetSkeletalMeshAsset()->GetImportedBounds();
	// Scale and offset are taken once; each write-back sets this scale again while the body lives.
	Ragdoll.Scale = Start.GetScale3D();
	Ragdoll.Offset = Bounds.Origin * Ragdoll.Scale;
	const FVector Extent = Bounds.BoxExtent * Ragdoll.Scale;
	// The absolute value allows for mirrored scales, and the minimum keeps the division by
	// HalfExtent.Z below away from zero.
	const FVector HalfExtent(FMath::Max(FMath::Abs(Extent.X), MinHalfExtentCm),
	                         FMath::Max(FMath::Abs(Extent.Y), MinHalfExtentCm),
	                         FMath::Max(FMath::Abs(Extent.Z), MinHalfExtentCm));

	FRigidBodyMotion Motion;
	Motion.MassKg = BodyMassKg;
	for (const FSkeletalBodyImpulse& Impulse : Component.TakePendingImpulses())
	{
		// An impulse of 7000 adds 100 cm/s at 70 kg; a velocity change is added undivided.
		Motion.LinearVelocity += Impulse.bVelChange ? Impulse.Impulse : Impulse.Impulse / BodyMassKg;
	}
	// The cross product drops the vertical part of the velocity. At 400 cm/s along X and a half
	// height of 100, the body turns at 2 radians per second about Y.
	Motion.AngularVelocity = (FVector::UpVector ^ Motion.LinearVelocity) * (TumblePerSpeed / HalfExtent.Z);
	Motion.LinearDamping = LinearDamping;
	Motion.AngularDamping = AngularDamping;
	Motion.Friction = GroundFriction;
	Motion.Restitution = GroundRestitution;

	FCollisionBody Body;
	Body.OwnerKey = Component.GetOwner() ? Component.GetOwner()->GetUniqueID() : 0;
	Body.ComponentKey = Component.GetUniqueID();
	Body.ObjectType = Component.GetCollisionObjectType();
	Body.Responses = Component.GetCollisionResponseToChannels();
	// Carries no scale, since HalfExtent already includes it.
	const FTransform Centre(Start.Rotation, Start.TransformPosition(Bounds.Origin));
	Ragdoll.Body = World.GetCollisionScene().AddRigidBody(FCollisionShape::MakeBox(HalfExtent), Centre, Motion, Body);
}

void FRagdollPhysics::EndBody(FRagdoll& Ragdoll)
{
	if (Ragdoll.Body.IsSet())
	{
		World.GetCollisionScene().RemoveShape(Ragdoll.Body);
		// The cleared handle makes a second call do nothing and lets Step start a new body later.
		Ragdoll.Body = FCollisionHandle();
	}
}
