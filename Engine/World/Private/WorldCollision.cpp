/*
 * Turns change notices from primitives into shapes in the collision scene, and answers traces and
 * sweeps against them. A notice enters through OnPrimitiveChanged, which finds the primitive's
 * entry in Primitives and moves, updates or rebuilds its handles; AddShapes makes handles and
 * RemoveShapes releases them. Work on procedural meshes waits in PendingRebuilds, so the queries
 * here call RebuildPending before they read the scene. The scene's hit carries only keys, which
 * FillHit turns back into component and actor pointers.
 */
#include "WorldCollision.h"

#include "Actor.h"
#include "BoxComponent.h"
#include "CapsuleComponent.h"
#include "InstancedStaticMeshComponent.h"
#include "ProceduralMeshComponent.h"
#include "StaticMesh.h"

namespace
{
// The shapes of Primitive in its own space: none for a mesh component without a mesh or a primitive of another
// kind, one per section with collision for a procedural mesh.
TArray<FCollisionGeometry> GeometryOf(const UPrimitiveComponent& Primitive)
{
	TArray<FCollisionGeometry> Geometry;
	// An instanced set is also a static mesh component, so it is tested first; in the other order
	// it would get one box or hull and no instances.
	if (const auto* Set = Cast<UInstancedStaticMeshComponent>(&Primitive))
	{
		if (const UStaticMesh* Mesh = Set->GetStaticMesh())
		{
			Geometry.Add(FCollisionGeometry::MakeInstancedBoxes(Mesh->GetBoundingBox()));
		}
	}
	else if (const auto* MeshComponent = Cast<UStaticMeshComponent>(&Primitive))
	{
		if (const UStaticMesh* Mesh = MeshComponent->GetStaticMesh())
		{
			Geometry.Add(Mesh->GetCollisionHull().IsEmpty()
			                 ? FCollisionGeometry::MakeBox(Mesh->GetBoundingBox())
			                 : FCollisionGeometry::MakeConvexHull(Mesh->GetCollisionHull()));
		}
	}
	else if (const auto* Procedural = Cast<UProceduralMeshComponent>(&Primitive))
	{
		for (int32 Index = 0; Index < Procedural->GetNumSections(); ++Index)
		{
			const FProcMeshSection& Section = *Procedural->GetProcMeshSection(Index);
			if (Section.bEnableCollision && !Section.Triangles.IsEmpty())
			{
				Geometry.Add(FCollisionGeometry::MakeTriangleMesh(Section.Vertices, Section.Triangles));
			}
		}
	}
	else if (const auto* Box = Cast<UBoxComponent>(&Primitive))
	{
		// Unscaled, because AddShapes passes the component's transform along with the geometry and
		// the scale comes in there; a scaled extent would count it twice.
		Geometry.Add(FCollisionGeometry::MakeBox(Box->GetUnscaledBoxExtent()));
	}
	else if (const auto* Capsule = Cast<UCapsuleComponent>(&Primitive))
	{
		Geometry.Add(FCollisionGeometry::MakeShape(FCollisionShape::MakeCapsule(
		    Capsule->GetUnscaledCapsuleRadius(), Capsule->GetUnscaledCapsuleHalfHeight())));
	}
	return Geometry;
}

const UStaticMesh* MeshOf(const UPrimitiveComponent& Primitive)
{
	const auto* MeshComponent = Cast<UStaticMeshComponent>(&Primitive);
	return MeshComponent ? MeshComponent->GetStaticMesh() : nullptr;
}

// The shape a swept move carries, already scaled; false for a primitive that is not a box or a capsule.
bool SweepShapeOf(const UPrimitiveComponent& Mover, FCollisionShape& OutShape)
{
	// A sweep is given only a start, an end and a rotation, so the scale has to be in the shape: a
	// half size of 32 at scale 2 sweeps as 64.
	if (const auto* Box = Cast<UBoxComponent>(&Mover))
	{
		OutShape = FCollisionShape::MakeBox(Box->GetScaledBoxExtent());
		return true;
	}
	if (const auto* Capsule = Cast<UCapsuleComponent>(&Mover))
	{
		OutShape =
		    FCollisionShape::MakeCapsule(Capsule->GetScaledCapsuleRadius(), Capsule->GetScaledCapsuleHalfHeight());
		return true;
	}
	return false;
}

// Component and the primitives attached below it, at any depth.
void AddAttachedPrimitives(const USceneComponent& Component, FCollisionQueryParams& Params)
{
	for (const USceneComponent* Child : Component.GetAttachChildren())
	{
		// The cast gives null for a child that is no primitive, which AddIgnoredComponent skips;
		// the walk still goes on below such a child.
		Params.AddIgnoredComponent(Cast<UPrimitiveComponent>(Child));
		AddAttachedPrimitives(*Child, Params);
	}
}
} // namespace

void FWorldCollision::OnPrimitiveChanged(UPrimitiveComponent& Primitive, EPrimitiveChange Change)
{
	if (Change == EPrimitiveChange::Registered)
	{
		Register(Primitive);
		return;
	}
	const auto Found = Primitives.find(Primitive.GetUniqueID());
	if (Found == Primitives.end())
	{
		return;
	}
	FPrimitiveShapes& Shapes = Found->second;
	switch (Change)
	{
	case EPrimitiveChange::Unregistered:
		// Shapes and Found->first both live in the map entry, so they are used before erase
		// destroys it.
		RemoveShapes(Shapes);
		PendingRebuilds.Remove(Found->first);
		Primitives.erase(Found);
		break;
	case EPrimitiveChange::Transform:
		for (const FCollisionHandle& Handle : Shapes.Handles)
		{
			Scene.MoveShape(Handle, Primitive.GetComponentTransform());
		}
		break;
	case EPrimitiveChange::Collision:
		UpdateCollision(Shapes);
		break;
	case EPrimitiveChange::RenderState:
		// Other render changes leave the shapes alone; for a primitive that is no static mesh
		// component both sides are null, so nothing is rebuilt.
		if (MeshOf(Primitive) != Shapes.Mesh)
		{
			Rebuild(Shapes);
		}
		break;
	case EPrimitiveChange::Geometry:
		UpdateGeometry(Shapes);
		break;
	default:
		// Hidden primitives still collide.
		break;
	}
}

bool FWorldCollision::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                               ECollisionChannel Channel, const FCollisionQueryParams& Params,
                                               const FCollisionResponseParams& ResponseParams)
{
	RebuildPending();
	FCollisionHit Hit;
	Scene.LineTraceSingleByChannel(Hit, Start, End, Channel, Params.ToQueryOptions(), ResponseParams);
	FillHit(OutHit, Hit);
	return OutHit.bBlockingHit;
}

bool FWorldCollision::LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                                  const FCollisionObjectQueryParams& ObjectTypes,
                                                  const FCollisionQueryParams& Params)
{
	RebuildPending();
	FCollisionHit Hit;
	Scene.LineTraceSingleByObjectType(Hit, Start, End, ObjectTypes, Params.ToQueryOptions());
	FillHit(OutHit, Hit);
	return OutHit.bBlockingHit;
}

bool FWorldCollision::SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                           const FQuat& Rotation, ECollisionChannel Channel,
                                           const FCollisionShape& Shape, const FCollisionQueryParams& Params,
                                           const FCollisionResponseParams& ResponseParams)
{
	RebuildPending();
	FCollisionHit Hit;
	Scene.SweepSingleByChannel(Hit, Start, End, Rotation, Channel, Shape, Params.ToQueryOptions(), ResponseParams);
	FillHit(OutHit, Hit);
	return OutHit.bBlockingHit;
}

bool FWorldCollision::SweepComponent(FHitResult& OutHit, const UPrimitiveComponent& Mover, const FVector& Start,
                                     const FVector& End, const FQuat& Rotation)
{
	// The early return below skips FillHit, so the caller's old hit is cleared here first.
	OutHit = FHitResult();
	FCollisionShape Shape;
	if (!Mover.IsRegistered() || !Mover.IsCollisionEnabled() ||
	    !ECollisionEnabled::IsQueryEnabled(Mover.GetCollisionEnabled()) || !SweepShapeOf(Mover, Shape))
	{
		return false;
	}
	RebuildPending();
	FCollisionQueryParams Params(NAME_None, false, Mover.GetOwner());
	// The walk below starts at the children, so the mover itself is added here; that matters when
	// it has no owner to ignore.
	Params.AddIgnoredComponent(&Mover);
	AddAttachedPrimitives(Mover, Params);
	for (const UPrimitiveComponent* Ignored : Mover.GetMoveIgnoreComponents())
	{
		Params.AddIgnoredComponent(Ignored);
	}
	FCollisionHit Hit;
	Scene.SweepSingleByChannel(Hit, Start, End, Rotation, Mover.GetCollisionObjectType(), Shape,
	                           Params.ToQueryOptions(),
	                           FCollisionResponseParams(Mover.GetCollisionResponseToChannels()));
	FillHit(OutHit, Hit);
	return OutHit.bBlockingHit;
}

void FWorldCollision::Register(UPrimitiveComponent& Primitive)
{
	FPrimitiveShapes& Shapes = Primitives[Primitive.GetUniqueID()];
	// A primitive registered again without an unregister keeps its entry, and its old shapes must
	// go before new ones are made.
	RemoveShapes(Shapes);
	Shapes.Component = &Primitive;
	Shapes.RegistrationOrder = NextRegistrationOrder++;
	UpdateGeometry(Shapes);
}

void FWorldCollision::AddShapes(FPrimitiveShapes& Shapes)
{
	const UPrimitiveComponent& Primitive = *Shapes.Component;
	// Recorded before the collision test, so that a mesh change made while collision is off is
	// noticed too.
	Shapes.Mesh = MeshOf(Primitive);
	if (!Primitive.IsCollisionEnabled())
	{
		return;
	}
	const FCollisionBody Body = BodyOf(Shapes);
	for (FCollisionGeometry& Geometry : GeometryOf(Primitive))
	{
		Shapes.Handles.Add(Scene.AddShape(std::move(Geometry), Primitive.GetComponentTransform(), Body));
	}
	SyncInstances(Shapes);
}

void FWorldCollision::RemoveShapes(FPrimitiveShapes& Shapes)
{
	for (const FCollisionHandle& Handle : Shapes.Handles)
	{
		Scene.RemoveShape(Handle);
	}
	Shapes.Handles.Reset();
}

void FWorldCollision::Rebuild(FPrimitiveShapes& Shapes)
{
	RemoveShapes(Shapes);
	AddShapes(Shapes);
}

void FWorldCollision::UpdateCollision(FPrimitiveShapes& Shapes)
{
	// The pending rebuild reads the collision settings itself; going on would find no handles and
	// build the triangles now, then again at the next query.
	if (PendingRebuilds.Contains(Shapes.Component->GetUniqueID()))
	{
		return;
	}
	// True when the two disagree: no handles with collision on, or handles with it off. When they
	// agree, only the bodies are replaced and the geometry stays.
	if (Shapes.Handles.IsEmpty() == Shapes.Component->IsCollisionEnabled())
	{
		Rebuild(Shapes);
		return;
	}
	const FCollisionBody Body = BodyOf(Shapes);
	for (const FCollisionHandle& Handle : Shapes.Handles)
	{
		Scene.SetBody(Handle, Body);
	}
}

void FWorldCollision::UpdateGeometry(FPrimitiveShapes& Shapes)
{
	if (Cast<UProceduralMeshComponent>(Shapes.Component))
	{
		// The old shapes go at once and the key is stored once however often the mesh changes.
		// With a change reported after each of three sections, building at once would make 1 + 2 +
		// 3 = 6 triangle meshes; waiting makes 3.
		RemoveShapes(Shapes);
		PendingRebuilds.Add(Shapes.Component->GetUniqueID());
	}
	else if (Cast<UInstancedStaticMeshComponent>(Shapes.Component) && !Shapes.Handles.IsEmpty())
	{
		SyncInstances(Shapes);
	}
	else
	{
		Rebuild(Shapes);
	}
}

void FWorldCollision::SyncInstances(FPrimitiveShapes& Shapes)
{
	const auto* Set = Cast<UInstancedStaticMeshComponent>(Shapes.Component);
	if (!Set || Shapes.Handles.IsEmpty())
	{
		return;
	}
	const FCollisionHandle Handle = Shapes.Handles[0];
	const TArray<FTransform>& Instances = Set->GetInstanceTransforms();
	// Going from 5 instances to 3 clears the shape, so the loop below starts at 0 and adds all 3.
	// Going from 5 to 7 clears nothing and adds only indices 5 and 6.
	if (Scene.GetInstanceCount(Handle) > Instances.Num())
	{
		Scene.ClearInstances(Handle);
	}
	for (int32 Index = Scene.GetInstanceCount(Handle); Index < Instances.Num(); ++Index)
	{
		Scene.AddInstance(Handle, Instances[Index]);
	}
}

void FWorldCollision::RebuildPending()
{
	// Rebuild adds nothing to PendingRebuilds, so the set does not change while it is walked.
	for (const uint64 Key : PendingRebuilds)
	{
		const auto Found = Primitives.find(Key);
		if (Found != Primitives.end())
		{
			Rebuild(Found->second);
		}
	}
	PendingRebuilds.Reset();
}

FCollisionBody FWorldCollision::BodyOf(const FPrimitiveShapes& Shapes) const
{
	const UPrimitiveComponent& Primitive = *Shapes.Component;
	const AActor* Owner = Primitive.GetOwner();
	FCollisionBody Body;
	Body.OwnerKey = Owner ? Owner->GetUniqueID() : 0;
	Body.ComponentKey = Primitive.GetUniqueID();
	Body.RegistrationOrder = Shapes.RegistrationOrder;
	Body.ObjectType = Primitive.GetCollisionObjectType();
	Body.Responses = Primitive.GetCollisionResponseToChannels();
	Body.Enabled = Primitive.GetCollisionEnabled();
	return Body;
}

void FWorldCollision::FillHit(FHitResult& OutHit, const FCollisionHit& Hit) const
{
	OutHit = FHitResult();
	// Copies only the scene's part of the record; component and actor keep their defaults on a
	// miss, and also for a blocking hit whose key is not in Primitives.
	static_cast<FCollisionHit&>(OutHit) = Hit;
	if (!Hit.bBlockingHit)
	{
		return;
	}
	const auto Found = Primitives.find(Hit.ComponentKey);
	if (Found != Primitives.end())
	{
		OutHit.Component = Found->second.Component;
		OutHit.Actor = Found->second.Component->GetOwner();
	}
}
