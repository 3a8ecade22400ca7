#include "CollisionScene.h"

#include "CollisionQueryFilter.h"
#include "CollisionSceneEntry.h"
#include "Logging.h"
#include "NearestHitCallbacks.h"

#include <btBulletDynamicsCommon.h>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogCollision)

using BulletShapeBuilder::ToBullet;

namespace
{
// Hits whose distances (or overlap depths) differ by no more than this are equal: registration order decides.
constexpr double EqualDistanceToleranceCm = 0.01;
// Line traces shorter than this are refused as zero-length; sweeps shorter than this only test the overlap.
constexpr double MinQueryLengthCm = 1e-3;
// A query starts in penetration when its start lies (a trace) or its shape reaches (a sweep) deeper than this into
// a blocking shape; less is touching, as where an earlier query stopped.
constexpr double PenetrationToleranceCm = 0.05;
// A sweep stops this far short of the contact it found, so the next sweep from there starts clear of it.
constexpr double SweepPullBackCm = 0.1;
// The sphere that probes whether a line trace starts inside a solid shape.
constexpr double PointProbeRadiusCm = 0.01;
// Before a query, the broadphase tree re-sorts this many of its leaves for every object added, moved or removed
// since the last query (a tree grown one insertion at a time makes traces walk more of it: about 5 against 3
// microseconds in the city bench).
constexpr int32 TreePassesPerChange = 4;
// Rigid bodies.
constexpr double GravityCmPerSecond2 = 980.0;
constexpr float RigidStepSeconds = 1.f / 120.f;
// A frame longer than this many fixed steps runs slow rather than stalling.
constexpr int32 MaxRigidStepsPerFrame = 8;

// Which pairs of broadphase entries collide while the bodies step: a rigid body and a shape whose bodies take part
// in physics, have different owners and block each other's object type. Pairs of shapes never collide.
struct FRigidPairFilter : btOverlapFilterCallback
{
	bool needBroadphaseCollision(btBroadphaseProxy* A, btBroadphaseProxy* B) const override
	{
		const auto* ObjectA = static_cast<const btCollisionObject*>(A->m_clientObject);
		const auto* ObjectB = static_cast<const btCollisionObject*>(B->m_clientObject);
		if (!btRigidBody::upcast(ObjectA) == !btRigidBody::upcast(ObjectB))
		{
			return false;
		}
		const FCollisionBody& BodyA = FCollisionSceneEntry::Of(*ObjectA).Body;
		const FCollisionBody& BodyB = FCollisionSceneEntry::Of(*ObjectB).Body;
		return ECollisionEnabled::IsPhysicsEnabled(BodyA.Enabled) &&
		       ECollisionEnabled::IsPhysicsEnabled(BodyB.Enabled) && BodyA.OwnerKey != BodyB.OwnerKey &&
		       BodyA.Responses.Blocks(BodyB.ObjectType) && BodyB.Responses.Blocks(BodyA.ObjectType);
	}
};

// Bullet's dynamics world with the passes of a step that would visit every shape narrowed to the rigid bodies: the
// shapes move only through the scene (which updates their bounds) and none is kinematic.
class FRigidBodyWorld : public btDiscreteDynamicsWorld
{
public:
	using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

	void updateAabbs() override
	{
		for (int32 Index = 0; Index < m_nonStaticRigidBodies.size(); ++Index)
		{
			updateSingleAabb(m_nonStaticRigidBodies[Index]);
		}
	}
	void saveKinematicState(btScalar) override {}

	// False once every body has come to rest (Bullet puts still bodies to sleep).
	bool HasMovingBodies() const
	{
		for (int32 Index = 0; Index < m_nonStaticRigidBodies.size(); ++Index)
		{
			if (m_nonStaticRigidBodies[Index]->isActive())
			{
				return true;
			}
		}
		return false;
	}
};
} // namespace

class FCollisionScene::FImpl
{
public:
	FImpl() : Dispatcher(&Configuration), World(&Dispatcher, &Broadphase, &Solver, &Configuration)
	{
		World.getPairCache()->setOverlapFilterCallback(&PairFilter);
		World.setGravity(btVector3(0, 0, btScalar(-GravityCmPerSecond2)));
	}
	~FImpl()
	{
		for (const auto& Entry : Slots)
		{
			if (Entry)
			{
				Detach(*Entry);
			}
		}
	}

	// The entry of a handle, or null when the handle is stale or not of this scene.
	FCollisionSceneEntry* Lookup(FCollisionHandle Handle) const;
	// As Lookup, with a warning when there is no entry.
	FCollisionSceneEntry* Find(FCollisionHandle Handle) const;
	// As Find, also with a warning (and null) for a rigid body.
	FCollisionSceneEntry* FindShape(FCollisionHandle Handle) const;
	// Stores the entry and puts its shape into the world.
	FCollisionHandle Add(std::unique_ptr<FCollisionSceneEntry> Entry);
	// Stores the entry only.
	FCollisionHandle Store(std::unique_ptr<FCollisionSceneEntry> Entry);
	void Remove(FCollisionHandle Handle);
	// Makes the entry's Bullet shape again from its records, and puts it into the world when queries can use it.
	void Rebuild(FCollisionSceneEntry& Entry);
	// Makes collision objects for the parts that have none yet.
	void Attach(FCollisionSceneEntry& Entry);
	void Detach(FCollisionSceneEntry& Entry);
	// Moves a single shape's object.
	void Place(FCollisionSceneEntry& Entry, const btTransform& Placement);

	bool LineTrace(FCollisionHit& OutHit, const FVector& Start, const FVector& End,
	               const FCollisionQueryFilter& Filter) const;
	bool Sweep(FCollisionHit& OutHit, const FVector& Start, const FVector& End, const FQuat& Rotation,
	           const FCollisionShape& Shape, const FCollisionQueryFilter& Filter) const;
	// The deepest overlap of Shape at Placement, as a start-penetration hit at Start.
	bool FindStartOverlap(FCollisionHit& OutHit, const FVector& Start, btCollisionShape& Shape,
	                      const btTransform& Placement, double ProbeRadius, double MinDepth, bool bSolidsOnly,
	                      const FCollisionQueryFilter& Filter) const;

	// Puts a rigid body made for Entry into the world.
	void AttachRigidBody(FCollisionSceneEntry& Entry, std::unique_ptr<btRigidBody> Body);
	void StepRigidBodies(float DeltaSeconds);

	int32 ShapeCount = 0;

private:
	void KeepTreeBalanced() const;

	btDefaultCollisionConfiguration Configuration;
	btCollisionDispatcher Dispatcher;
	// Queries do not change the shapes, but they tidy the broadphase tree, and Bullet's contact test is not const.
	mutable btDbvtBroadphase Broadphase;
	btSequentialImpulseConstraintSolver Solver;
	FRigidPairFilter PairFilter;
	mutable FRigidBodyWorld World;
	mutable int32 ChangesSinceQuery = 0;
	std::vector<std::unique_ptr<FCollisionSceneEntry>> Slots;
	TArray<int32> FreeSlots;
	uint32 NextSerial = 1;
};

namespace
{
void FillHit(FCollisionHit& OutHit, const FHitCandidate& Candidate)
{
	OutHit.bBlockingHit = true;
	OutHit.ImpactPoint = Candidate.Point;
	OutHit.ImpactNormal = Candidate.Normal.GetSafeNormal();
	OutHit.Normal = OutHit.ImpactNormal;
	OutHit.OwnerKey = Candidate.Entry->Body.OwnerKey;
	OutHit.ComponentKey = Candidate.Entry->Body.ComponentKey;
}

bool IsUsableSegment(const FVector& Start, const FVector& End, const char* What, const FName& TraceTag)
{
	if (!BulletShapeBuilder::IsFinite(Start) || !BulletShapeBuilder::IsFinite(End))
	{
		UE_LOG(LogCollision, Warning, "%s \"%s\" with a point that is not finite finds nothing", What,
		       *TraceTag.ToString());
		return false;
	}
	return true;
}
} // namespace

FCollisionSceneEntry* FCollisionScene::FImpl::Lookup(FCollisionHandle Handle) const
{
	const bool bInRange = Handle.Index >= 0 && Handle.Index < int32(Slots.size());
	FCollisionSceneEntry* Entry = bInRange ? Slots[size_t(Handle.Index)].get() : nullptr;
	return Entry && Entry->Serial == Handle.Serial ? Entry : nullptr;
}

FCollisionSceneEntry* FCollisionScene::FImpl::Find(FCollisionHandle Handle) const
{
	FCollisionSceneEntry* Entry = Lookup(Handle);
	if (!Entry)
	{
		UE_LOG(LogCollision, Warning, "Collision handle %d is not a shape of this scene; ignored", Handle.Index);
	}
	return Entry;
}

FCollisionSceneEntry* FCollisionScene::FImpl::FindShape(FCollisionHandle Handle) const
{
	FCollisionSceneEntry* Entry = Find(Handle);
	if (Entry && !Entry->Objects.empty() && btRigidBody::upcast(Entry->Objects[0].get()))
	{
		UE_LOG(LogCollision, Warning, "Collision handle %d is a rigid body, not a shape; ignored", Handle.Index);
		return nullptr;
	}
	return Entry;
}

FCollisionHandle FCollisionScene::FImpl::Add(std::unique_ptr<FCollisionSceneEntry> Entry)
{
	FCollisionSceneEntry& Added = *Entry;
	const FCollisionHandle Handle = Store(std::move(Entry));
	Rebuild(Added);
	return Handle;
}

FCollisionHandle FCollisionScene::FImpl::Store(std::unique_ptr<FCollisionSceneEntry> Entry)
{
	Entry->Serial = NextSerial++;
	int32 Index = int32(Slots.size());
	if (FreeSlots.IsEmpty())
	{
		Slots.push_back(nullptr);
	}
	else
	{
		Index = FreeSlots.Last();
		FreeSlots.RemoveAt(FreeSlots.Num() - 1);
	}
	Slots[size_t(Index)] = std::move(Entry);
	++ShapeCount;
	return {Index, Slots[size_t(Index)]->Serial};
}

void FCollisionScene::FImpl::Remove(FCollisionHandle Handle)
{
	if (FCollisionSceneEntry* Entry = Find(Handle))
	{
		Detach(*Entry);
		Slots[size_t(Handle.Index)].reset();
		FreeSlots.Add(Handle.Index);
		--ShapeCount;
	}
}

void FCollisionScene::FImpl::Rebuild(FCollisionSceneEntry& Entry)
{
	Detach(Entry);
	Entry.Shape = FBulletShape();
	if (!BulletShapeBuilder::IsUsableTransform(Entry.Transform))
	{
		UE_LOG(LogCollision, Warning, "Collision shape with a transform that is not finite: queries will not see it");
		return;
	}
	Entry.Shape = BulletShapeBuilder::Build(Entry.Geometry, Entry.Transform, Entry.Instances);
	Attach(Entry);
}

void FCollisionScene::FImpl::Attach(FCollisionSceneEntry& Entry)
{
	for (size_t Part = Entry.Objects.size(); Part < Entry.Shape.Parts.size(); ++Part)
	{
		const FBulletPart& Source = Entry.Shape.Parts[Part];
		std::unique_ptr<btCollisionObject>& Object = Entry.Objects.emplace_back();
		if (Source.Shape)
		{
			Object = std::make_unique<btCollisionObject>();
			Object->setCollisionShape(Source.Shape.get());
			Object->setWorldTransform(Source.Placement);
			Object->setUserPointer(&Entry);
			Object->setUserIndex(int32(Part));
			World.addCollisionObject(Object.get());
			++ChangesSinceQuery;
		}
	}
}

void FCollisionScene::FImpl::Detach(FCollisionSceneEntry& Entry)
{
	for (const std::unique_ptr<btCollisionObject>& Object : Entry.Objects)
	{
		if (Object)
		{
			World.removeCollisionObject(Object.get());
			++ChangesSinceQuery;
		}
	}
	Entry.Objects.clear();
}

void FCollisionScene::FImpl::Place(FCollisionSceneEntry& Entry, const btTransform& Placement)
{
	Entry.Shape.Parts[0].Placement = Placement;
	if (btCollisionObject* Object = Entry.Objects[0].get())
	{
		Object->setWorldTransform(Placement);
		World.updateSingleAabb(Object);
		++ChangesSinceQuery;
	}
}

void FCollisionScene::FImpl::AttachRigidBody(FCollisionSceneEntry& Entry, std::unique_ptr<btRigidBody> Body)
{
	Body->setUserPointer(&Entry);
	World.addRigidBody(Body.get());
	Entry.Objects.push_back(std::move(Body));
	++ChangesSinceQuery;
}

void FCollisionScene::FImpl::StepRigidBodies(float DeltaSeconds)
{
	if (DeltaSeconds > 0.f && World.HasMovingBodies())
	{
		World.stepSimulation(btScalar(DeltaSeconds), MaxRigidStepsPerFrame, btScalar(RigidStepSeconds));
	}
}

void FCollisionScene::FImpl::KeepTreeBalanced() const
{
	if (ChangesSinceQuery > 0)
	{
		Broadphase.m_sets[0].optimizeIncremental(ChangesSinceQuery * TreePassesPerChange);
		ChangesSinceQuery = 0;
	}
}

bool FCollisionScene::FImpl::FindStartOverlap(FCollisionHit& OutHit, const FVector& Start, btCollisionShape& Shape,
                                              const btTransform& Placement, double ProbeRadius, double MinDepth,
                                              bool bSolidsOnly, const FCollisionQueryFilter& Filter) const
{
	btCollisionObject Probe;
	Probe.setCollisionShape(&Shape);
	Probe.setWorldTransform(Placement);
	FDeepestOverlapCallback Callback(Filter, Probe, ProbeRadius, MinDepth, bSolidsOnly, EqualDistanceToleranceCm);
	World.contactTest(&Probe, Callback);
	if (!Callback.Best.HasHit())
	{
		return false;
	}
	const FHitCandidate& Best = Callback.Best.Get();
	FillHit(OutHit, Best);
	OutHit.bStartPenetrating = true;
	OutHit.PenetrationDepth = -Best.Rank;
	OutHit.Time = 0.0;
	OutHit.Location = Start;
	return true;
}

bool FCollisionScene::FImpl::LineTrace(FCollisionHit& OutHit, const FVector& Start, const FVector& End,
                                       const FCollisionQueryFilter& Filter) const
{
	OutHit = FCollisionHit();
	KeepTreeBalanced();
	if (!IsUsableSegment(Start, End, "Line trace", Filter.GetTraceTag()))
	{
		return false;
	}
	const double Length = FVector::Dist(Start, End);
	if (Length < MinQueryLengthCm)
	{
		UE_LOG(LogCollision, Warning, "Zero-length line trace \"%s\" at (%f, %f, %f) finds nothing",
		       *Filter.GetTraceTag().ToString(), Start.X, Start.Y, Start.Z);
		return false;
	}
	btSphereShape PointProbe{btScalar(PointProbeRadiusCm)};
	const btTransform StartPlacement(btQuaternion::getIdentity(), ToBullet(Start));
	if (FindStartOverlap(OutHit, Start, PointProbe, StartPlacement, PointProbeRadiusCm, PenetrationToleranceCm, true,
	                     Filter))
	{
		OutHit.ImpactPoint = Start;
		return true;
	}
	FNearestRayCallback Callback(Filter, Length, EqualDistanceToleranceCm);
	World.rayTest(ToBullet(Start), ToBullet(End), Callback);
	if (!Callback.Best.HasHit())
	{
		return false;
	}
	const FHitCandidate& Best = Callback.Best.Get();
	FillHit(OutHit, Best);
	OutHit.Distance = Best.Rank;
	OutHit.Time = Best.Rank / Length;
	OutHit.Location = Start + (End - Start) * OutHit.Time;
	OutHit.ImpactPoint = OutHit.Location;
	return true;
}

bool FCollisionScene::FImpl::Sweep(FCollisionHit& OutHit, const FVector& Start, const FVector& End,
                                   const FQuat& Rotation, const FCollisionShape& Shape,
                                   const FCollisionQueryFilter& Filter) const
{
	OutHit = FCollisionHit();
	KeepTreeBalanced();
	if (!IsUsableSegment(Start, End, "Sweep", Filter.GetTraceTag()) ||
	    !BulletShapeBuilder::IsUsableTransform(FTransform(Rotation, Start)))
	{
		return false;
	}
	const std::unique_ptr<btConvexShape> Mover = BulletShapeBuilder::MakeSweepShape(Shape);
	if (!Mover)
	{
		return false;
	}
	const btTransform From = BulletShapeBuilder::ToBulletPlacement(Rotation, Start);
	if (FindStartOverlap(OutHit, Start, *Mover, From, 0.0, PenetrationToleranceCm, false, Filter))
	{
		return true;
	}
	const double Length = FVector::Dist(Start, End);
	if (Length < MinQueryLengthCm)
	{
		return false;
	}
	FNearestSweepCallback Callback(Filter, Length, EqualDistanceToleranceCm);
	World.convexSweepTest(Mover.get(), From, BulletShapeBuilder::ToBulletPlacement(Rotation, End), Callback);
	if (!Callback.Best.HasHit())
	{
		return false;
	}
	const FHitCandidate& Best = Callback.Best.Get();
	FillHit(OutHit, Best);
	OutHit.Distance = FMath::Max(Best.Rank - SweepPullBackCm, 0.0);
	OutHit.Time = OutHit.Distance / Length;
	OutHit.Location = Start + (End - Start) * OutHit.Time;
	return true;
}

FCollisionScene::FCollisionScene() : Impl(std::make_unique<FImpl>()) {}

FCollisionScene::~FCollisionScene() = default;

FCollisionHandle FCollisionScene::AddShape(FCollisionGeometry Geometry, const FTransform& Transform,
                                           const FCollisionBody& Body)
{
	auto Entry = std::make_unique<FCollisionSceneEntry>();
	Entry->Geometry = std::move(Geometry);
	Entry->Transform = Transform;
	Entry->Body = Body;
	return Impl->Add(std::move(Entry));
}

FCollisionHandle FCollisionScene::AddRigidBody(const FCollisionShape& Shape, const FTransform& Transform,
                                               const FRigidBodyMotion& Motion, const FCollisionBody& Body)
{
	if (!BulletShapeBuilder::IsUsableTransform(Transform))
	{
		UE_LOG(LogCollision, Warning, "A rigid body with a transform that is not finite is not made");
		return {};
	}
	std::unique_ptr<btConvexShape> BodyShape = BulletShapeBuilder::MakeSweepShape(Shape);
	if (!BodyShape)
	{
		return {};
	}
	const btScalar Mass = btScalar(FMath::Max(Motion.MassKg, 0.1f));
	btVector3 Inertia;
	BodyShape->calculateLocalInertia(Mass, Inertia);
	auto Rigid = std::make_unique<btRigidBody>(Mass, nullptr, BodyShape.get(), Inertia);
	Rigid->setWorldTransform(
	    BulletShapeBuilder::ToBulletPlacement(Transform.Rotation.GetNormalized(), Transform.Translation));
	Rigid->setLinearVelocity(ToBullet(Motion.LinearVelocity));
	Rigid->setAngularVelocity(ToBullet(Motion.AngularVelocity));
	Rigid->setDamping(btScalar(Motion.LinearDamping), btScalar(Motion.AngularDamping));
	Rigid->setFriction(btScalar(Motion.Friction));
	Rigid->setRestitution(btScalar(Motion.Restitution));

	auto Entry = std::make_unique<FCollisionSceneEntry>();
	Entry->Transform = Transform;
	Entry->Body = Body;
	Entry->Body.Enabled = ECollisionEnabled::PhysicsOnly;
	Entry->Shape.Parts.push_back({std::move(BodyShape), Rigid->getWorldTransform()});
	Entry->Shape.bBuilt = true;
	FCollisionSceneEntry& Added = *Entry;
	const FCollisionHandle Handle = Impl->Store(std::move(Entry));
	Impl->AttachRigidBody(Added, std::move(Rigid));
	return Handle;
}

FTransform FCollisionScene::GetRigidBodyTransform(FCollisionHandle Handle) const
{
	const FCollisionSceneEntry* Entry = Impl->Lookup(Handle);
	const btRigidBody* Rigid =
	    Entry && !Entry->Objects.empty() ? btRigidBody::upcast(Entry->Objects[0].get()) : nullptr;
	if (!Rigid)
	{
		return FTransform::Identity;
	}
	const btTransform& Placement = Rigid->getWorldTransform();
	const btQuaternion Rotation = Placement.getRotation();
	return FTransform(FQuat(Rotation.x(), Rotation.y(), Rotation.z(), Rotation.w()),
	                  BulletShapeBuilder::FromBullet(Placement.getOrigin()));
}

void FCollisionScene::StepRigidBodies(float DeltaSeconds)
{
	Impl->StepRigidBodies(DeltaSeconds);
}

void FCollisionScene::MoveShape(FCollisionHandle Handle, const FTransform& Transform)
{
	FCollisionSceneEntry* Entry = Impl->FindShape(Handle);
	if (!Entry)
	{
		return;
	}
	if (!BulletShapeBuilder::IsUsableTransform(Transform))
	{
		UE_LOG(LogCollision, Warning, "Collision shape moved by a transform that is not finite; it stays in place");
		return;
	}
	const bool bSameScale = Transform.Scale3D == Entry->Transform.Scale3D;
	const bool bSingle = Entry->Geometry.Kind != FCollisionGeometry::EKind::InstancedBoxes;
	Entry->Transform = Transform;
	if (bSameScale && bSingle && !Entry->Shape.Parts.empty())
	{
		Impl->Place(*Entry, BulletShapeBuilder::PlaceObject(Entry->Geometry, Transform));
		return;
	}
	Impl->Rebuild(*Entry);
}

void FCollisionScene::SetBody(FCollisionHandle Handle, const FCollisionBody& Body)
{
	if (FCollisionSceneEntry* Entry = Impl->FindShape(Handle))
	{
		Entry->Body = Body;
	}
}

void FCollisionScene::RemoveShape(FCollisionHandle Handle)
{
	Impl->Remove(Handle);
}

bool FCollisionScene::IsValid(FCollisionHandle Handle) const
{
	return Impl->Lookup(Handle) != nullptr;
}

int32 FCollisionScene::GetShapeCount() const
{
	return Impl->ShapeCount;
}

int32 FCollisionScene::AddInstance(FCollisionHandle Set, const FTransform& RelativeTransform)
{
	FCollisionSceneEntry* Entry = Impl->FindShape(Set);
	if (!Entry || Entry->Geometry.Kind != FCollisionGeometry::EKind::InstancedBoxes)
	{
		UE_LOG(LogCollision, Warning, "AddInstance on a shape that is not an instanced set; ignored");
		return INDEX_NONE;
	}
	const int32 Index = Entry->Instances.Add(RelativeTransform);
	if (Entry->Shape.bBuilt)
	{
		Entry->Shape.Parts.push_back(
		    BulletShapeBuilder::MakeInstancePart(Entry->Geometry, Entry->Transform, RelativeTransform));
		Impl->Attach(*Entry);
	}
	return Index;
}

void FCollisionScene::ClearInstances(FCollisionHandle Set)
{
	if (FCollisionSceneEntry* Entry = Impl->FindShape(Set))
	{
		Entry->Instances.Reset();
		Impl->Rebuild(*Entry);
	}
}

int32 FCollisionScene::GetInstanceCount(FCollisionHandle Set) const
{
	const FCollisionSceneEntry* Entry = Impl->FindShape(Set);
	return Entry ? Entry->Instances.Num() : 0;
}

bool FCollisionScene::LineTraceSingleByChannel(FCollisionHit& OutHit, const FVector& Start, const FVector& End,
                                               ECollisionChannel Channel, const FCollisionQueryOptions& Options,
                                               const FCollisionResponseParams& ResponseParams) const
{
	return Impl->LineTrace(OutHit, Start, End, FCollisionQueryFilter::ByChannel(Channel, Options, ResponseParams));
}

bool FCollisionScene::LineTraceSingleByObjectType(FCollisionHit& OutHit, const FVector& Start, const FVector& End,
                                                  const FCollisionObjectQueryParams& ObjectTypes,
                                                  const FCollisionQueryOptions& Options) const
{
	return Impl->LineTrace(OutHit, Start, End, FCollisionQueryFilter::ByObjectTypes(ObjectTypes, Options));
}

bool FCollisionScene::SweepSingleByChannel(FCollisionHit& OutHit, const FVector& Start, const FVector& End,
                                           const FQuat& Rotation, ECollisionChannel Channel,
                                           const FCollisionShape& Shape, const FCollisionQueryOptions& Options,
                                           const FCollisionResponseParams& ResponseParams) const
{
	return Impl->Sweep(OutHit, Start, End, Rotation, Shape,
	                   FCollisionQueryFilter::ByChannel(Channel, Options, ResponseParams));
}
