/*
 * Turns collision geometry records and transforms into Bullet shapes, with the scale already
 * applied to sizes and points, and into the placements that go with them. Build checks the bounds,
 * then makes one part for a single shape or one per instance; MakeSweepShape shares the box,
 * sphere and capsule makers. Degenerate input ends as a null shape and a warning, so callers must
 * test the pointer. Build does not check the transform it is given: callers pass it through
 * IsUsableTransform first.
 */
#include "BulletShapeBuilder.h"

#include "Logging.h"

#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogCollision)

namespace
{
// Box half extents below this are raised to it, so a flat box (a box component of zero height) still has two faces.
constexpr double MinBoxHalfExtentCm = 0.05;

// A mirroring (negative) scale would otherwise give negative box sizes, which MakeBox refuses.
FVector AbsScale(const FVector& Scale)
{
	return FVector(FMath::Abs(Scale.X), FMath::Abs(Scale.Y), FMath::Abs(Scale.Z));
}

// Spheres and capsules stay round under a non-uniform scale: the radius takes the largest scale across it.
double RoundScale(const FVector& Scale, bool bIncludeZ)
{
	const FVector Abs = AbsScale(Scale);
	const double AcrossZ = FMath::Max(Abs.X, Abs.Y);
	// Scale (2, -3, 5) gives 5 for a sphere but 3 for a capsule, whose length takes Z separately.
	return bIncludeZ ? FMath::Max(AcrossZ, Abs.Z) : AcrossZ;
}

bool IsPositiveFinite(double Value)
{
	return std::isfinite(Value) && Value > 0.0;
}

// Returning nullptr_t lets each maker return the result as its own pointer type.
std::nullptr_t Degenerate(const char* What)
{
	UE_LOG(LogCollision, Warning, "Degenerate collision %s: queries will not see it", What);
	return nullptr;
}

std::unique_ptr<btBoxShape> MakeBox(const FVector& HalfExtent)
{
	const bool bFinite = BulletShapeBuilder::IsFinite(HalfExtent);
	// A box may be zero on one or two axes, but not on all three.
	if (!bFinite || HalfExtent.X < 0.0 || HalfExtent.Y < 0.0 || HalfExtent.Z < 0.0 || HalfExtent.IsZero())
	{
		UE_LOG(LogCollision, Warning, "Degenerate collision box (%f, %f, %f): queries will not see it", HalfExtent.X,
		       HalfExtent.Y, HalfExtent.Z);
		return nullptr;
	}
	const FVector Raised(FMath::Max(HalfExtent.X, MinBoxHalfExtentCm), FMath::Max(HalfExtent.Y, MinBoxHalfExtentCm),
	                     FMath::Max(HalfExtent.Z, MinBoxHalfExtentCm));
	return std::make_unique<btBoxShape>(BulletShapeBuilder::ToBullet(Raised));
}

std::unique_ptr<btConvexShape> MakeSphere(double Radius)
{
	if (!IsPositiveFinite(Radius))
	{
		return Degenerate("sphere");
	}
	return std::make_unique<btSphereShape>(btScalar(Radius));
}

std::unique_ptr<btConvexShape> MakeCapsule(double Radius, double HalfHeight)
{
	if (!IsPositiveFinite(Radius) || !std::isfinite(HalfHeight))
	{
		return Degenerate("capsule");
	}
	// HalfHeight includes the round caps, while Bullet wants the full length between the cap
	// centres: radius 34 and half height 88 leave 54, passed as 108. A half height below the
	// radius gives 0, which is a sphere in effect.
	const double CylinderHalfHeight = FMath::Max(HalfHeight - Radius, 0.0);
	return std::make_unique<btCapsuleShapeZ>(btScalar(Radius), btScalar(2.0 * CylinderHalfHeight));
}

// A box of local bounds under a transform: the box's size takes the scale, its centre the whole transform.
std::unique_ptr<btBoxShape> MakeScaledBox(const FBox& Bounds, const FTransform& Transform)
{
	return MakeBox(Bounds.GetExtent() * AbsScale(Transform.Scale3D));
}

btTransform PlaceBox(const FBox& Bounds, const FTransform& Transform)
{
	// Bullet centres a box on its object, but the bounds may lie off the local origin. Unrotated
	// bounds of 0 to 100 on X, with scale 2 and translation 10, put the centre at 50 * 2 + 10 =
	// 110 with half extent 100, covering 10 to 210.
	return BulletShapeBuilder::ToBulletPlacement(Transform.Rotation, Transform.TransformPosition(Bounds.GetCenter()));
}

std::unique_ptr<btCollisionShape> MakeHull(const TArray<FVector>& Points, const FVector& Scale)
{
	constexpr int32 MinHullPoints = 4;
	FBox Extent;
	auto Hull = std::make_unique<btConvexHullShape>();
	for (const FVector& Point : Points)
	{
		const FVector Scaled = Point * Scale;
		if (!BulletShapeBuilder::IsFinite(Scaled))
		{
			return Degenerate("hull (a point is not finite)");
		}
		Extent += Scaled;
		// False puts off the bounds update, which recalcLocalAabb below does once for all points.
		Hull->addPoint(BulletShapeBuilder::ToBullet(Scaled), false);
	}
	const FVector Size = Extent.GetSize();
	// The extent is measured after scaling, so a zero scale on any axis is refused here too.
	if (Points.Num() < MinHullPoints || Size.X <= 0.0 || Size.Y <= 0.0 || Size.Z <= 0.0)
	{
		return Degenerate("hull (fewer than four points or flat)");
	}
	Hull->recalcLocalAabb();
	return Hull;
}

// On refusal both Out.Shape and OutMesh stay unset.
void MakeTriangleMesh(const FCollisionGeometry& Geometry, const FVector& Scale, FBulletPart& Out,
                      std::unique_ptr<btTriangleMesh>& OutMesh)
{
	const int32 VertexCount = Geometry.Points.Num();
	// Bullet looks vertices up by these indices, so each must be checked before it is handed over:
	// with 4 vertices only 0 to 3 pass.
	const bool bIndicesInRange =
	    !Geometry.Indices.ContainsByPredicate([VertexCount](int32 Index) { return Index < 0 || Index >= VertexCount; });
	if (Geometry.Indices.IsEmpty() || Geometry.Indices.Num() % 3 != 0 || !bIndicesInRange)
	{
		Degenerate("triangle mesh (indices missing, not in threes or out of range)");
		return;
	}
	auto Mesh = std::make_unique<btTriangleMesh>(/*use32bitIndices*/ true, /*use4componentVertices*/ false);
	Mesh->preallocateVertices(VertexCount);
	Mesh->preallocateIndices(Geometry.Indices.Num());
	FBox Bounds;
	for (const FVector& Vertex : Geometry.Points)
	{
		const FVector Scaled = Vertex * Scale;
		if (!BulletShapeBuilder::IsFinite(Scaled))
		{
			Degenerate("triangle mesh (a vertex is not finite)");
			return;
		}
		// Duplicates are kept so that every vertex has the same index as in Geometry.Points.
		// Merging them would shift later vertices and the triangles would join the wrong corners.
		Mesh->findOrAddVertex(BulletShapeBuilder::ToBullet(Scaled), /*removeDuplicateVertices*/ false);
		Bounds += Scaled;
	}
	// The bounds are known here, so the shape need not walk every triangle six times to find them.
	Mesh->setPremadeAabb(BulletShapeBuilder::ToBullet(Bounds.Min), BulletShapeBuilder::ToBullet(Bounds.Max));
	for (int32 Corner = 0; Corner < Geometry.Indices.Num(); Corner += 3)
	{
		Mesh->addTriangleIndices(Geometry.Indices[Corner], Geometry.Indices[Corner + 1], Geometry.Indices[Corner + 2]);
	}
	// The tree is built from the mesh here, so the triangles must already be in it. The shape
	// keeps a pointer to the mesh, not a copy, so the caller must keep OutMesh alive as long as
	// the shape.
	Out.Shape = std::make_unique<btBvhTriangleMeshShape>(Mesh.get(), /*useQuantizedAabbCompression*/ true);
	OutMesh = std::move(Mesh);
}

} // namespace

namespace BulletShapeBuilder
{
bool IsFinite(const FVector& V)
{
	return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z);
}

bool IsUsableTransform(const FTransform& Transform)
{
	const FQuat& Q = Transform.Rotation;
	// One sum covers all four components: a NaN or infinity in any of them makes it not finite,
	// and a near-zero rotation, which has no direction to normalise, fails the lower limit.
	const double LengthSquared = Q.X * Q.X + Q.Y * Q.Y + Q.Z * Q.Z + Q.W * Q.W;
	return IsFinite(Transform.Translation) && IsFinite(Transform.Scale3D) && std::isfinite(LengthSquared) &&
	       LengthSquared > SMALL_NUMBER;
}

btTransform ToBulletPlacement(const FQuat& Rotation, const FVector& Translation)
{
	return btTransform(ToBullet(Rotation.GetNormalized()), ToBullet(Translation));
}

btTransform PlaceObject(const FCollisionGeometry& Geometry, const FTransform& Transform)
{
	// Only a box moves to the centre of its bounds; the other single shapes keep the local origin
	// as their object's origin.
	return Geometry.Kind == FCollisionGeometry::EKind::Box
	           ? PlaceBox(Geometry.Bounds, Transform)
	           : ToBulletPlacement(Transform.Rotation, Transform.Translation);
}

FBulletPart MakeInstancePart(const FCollisionGeometry& Geometry, const FTransform& SetTransform,
                             const FTransform& Instance)
{
	if (!IsUsableTransform(Instance))
	{
		UE_LOG(LogCollision, Warning, "Instance with a transform that is not finite: queries will not see it");
		// The empty part still takes its place in Parts, so part N keeps matching instance N.
		return {};
	}
	// The instance transform applies first, then the set's: an instance at X 100 in an unrotated
	// set at X 1000 with scale 2 lands at 1200.
	const FTransform World = Instance * SetTransform;
	return {MakeScaledBox(Geometry.Bounds, World), PlaceBox(Geometry.Bounds, World)};
}

FBulletShape Build(const FCollisionGeometry& Geometry, const FTransform& Transform, const TArray<FTransform>& Instances)
{
	using EKind = FCollisionGeometry::EKind;
	FBulletShape Out;
	const bool bNeedsBounds = Geometry.Kind == EKind::Box || Geometry.Kind == EKind::InstancedBoxes;
	// Only the box kinds read Bounds; the other makers check their own numbers.
	if (bNeedsBounds && (!Geometry.Bounds.IsValid || !IsFinite(Geometry.Bounds.Min) || !IsFinite(Geometry.Bounds.Max)))
	{
		Degenerate("box (its bounds are empty or not finite)");
		return Out;
	}
	// Set before any part is made, so it holds even for a set with no instances or a part that
	// turns out degenerate. The scene's AddInstance relies on it to decide whether a new instance
	// gets a part.
	Out.bBuilt = true;
	if (Geometry.Kind == EKind::InstancedBoxes)
	{
		for (const FTransform& Instance : Instances)
		{
			Out.Parts.push_back(MakeInstancePart(Geometry, Transform, Instance));
		}
		return Out;
	}
	FBulletPart& Part = Out.Parts.emplace_back();
	Part.Placement = PlaceObject(Geometry, Transform);
	switch (Geometry.Kind)
	{
	case EKind::Box:
		Part.Shape = MakeScaledBox(Geometry.Bounds, Transform);
		break;
	case EKind::Sphere:
		Part.Shape = MakeSphere(Geometry.Radius * RoundScale(Transform.Scale3D, true));
		break;
	case EKind::Capsule:
		// The capsule stands along Z: radius 30 and half height 90 under scale (1, 2, 1) become 60
		// and 90.
		Part.Shape = MakeCapsule(Geometry.Radius * RoundScale(Transform.Scale3D, false),
		                         Geometry.HalfHeight * FMath::Abs(Transform.Scale3D.Z));
		break;
	case EKind::ConvexHull:
		// Points take the signed scale, so a negative one mirrors the hull.
		Part.Shape = MakeHull(Geometry.Points, Transform.Scale3D);
		break;
	case EKind::TriangleMesh:
		MakeTriangleMesh(Geometry, Transform.Scale3D, Part, Out.Mesh);
		break;
	// Handled by the early return above.
	case EKind::InstancedBoxes:
		break;
	}
	return Out;
}

// The shape carries no scale or placement; the caller supplies the position. Passing IsValid is
// not enough for a result, since the makers can still refuse.
std::unique_ptr<btConvexShape> MakeSweepShape(const FCollisionShape& Shape)
{
	if (!Shape.IsValid())
	{
		UE_LOG(LogCollision, Warning, "Sweep with a degenerate shape finds nothing");
		return nullptr;
	}
	switch (Shape.Kind)
	{
	case FCollisionShape::EKind::Box:
		return MakeBox(Shape.HalfExtent);
	case FCollisionShape::EKind::Capsule:
		return MakeCapsule(Shape.Radius, Shape.HalfHeight);
	case FCollisionShape::EKind::Sphere:
		break;
	}
	return MakeSphere(Shape.Radius);
}
} // namespace BulletShapeBuilder
