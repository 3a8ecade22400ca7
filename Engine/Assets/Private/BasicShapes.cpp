/*
 * Builds simple meshes in code. Make picks a shape by its path, lets the shape's function add
 * vertices and triangles to a FShapeBuilder, and has Finish wrap them in a new UStaticMesh.
 * Triangles run counter-clockwise seen from outside, and a position is repeated wherever its
 * normal or texture coordinate must differ. Finish moves the geometry out, so a builder serves for
 * one mesh.
 */
#include "BasicShapes.h"

#include "StaticMesh.h"
#include "UObjectGlobals.h"

namespace
{
constexpr double HalfSize = 50.0; // cm: every shape is 100 cm across
// One segment spans 360 / 24 = 15 degrees; a sphere ring spans 180 / 12 = 15 degrees as well.
constexpr int32 RoundSegments = 24;
constexpr int32 SphereRings = 12;

class FShapeBuilder
{
public:
	int32 AddVertex(const FVector& Position, const FVector& Normal, const FVector2D& UV)
	{
		return Geometry.Vertices.Add(FMeshVertex{Position, Normal, UV, FLinearColor::White});
	}
	void AddTriangle(int32 A, int32 B, int32 C)
	{
		Geometry.Indices.Add(static_cast<uint32>(A));
		Geometry.Indices.Add(static_cast<uint32>(B));
		Geometry.Indices.Add(static_cast<uint32>(C));
	}
	// Two triangles over corners given counter-clockwise as seen from the front.
	void AddQuad(int32 A, int32 B, int32 C, int32 D)
	{
		AddTriangle(A, B, C);
		AddTriangle(A, C, D);
	}
	// A flat square of side 2 * HalfSize around Centre, facing Normal, with U one of its edge directions.
	void AddFace(const FVector& Centre, const FVector& Normal, const FVector& U)
	{
		// Normal and U must be perpendicular unit vectors, or the face is no square. With Normal
		// +Z and U +X, V is +Y and the corners run (-50, -50), (50, -50), (50, 50), (-50, 50).
		const FVector V = Normal ^ U;
		const int32 First = AddVertex(Centre - (U + V) * HalfSize, Normal, FVector2D(0, 1));
		AddVertex(Centre + (U - V) * HalfSize, Normal, FVector2D(1, 1));
		AddVertex(Centre + (U + V) * HalfSize, Normal, FVector2D(1, 0));
		AddVertex(Centre + (V - U) * HalfSize, Normal, FVector2D(0, 0));
		AddQuad(First, First + 1, First + 2, First + 3);
	}

	UStaticMesh* Finish()
	{
		// The section counts triangles, not indices: a cube's 36 indices make 12.
		Geometry.Sections.Add(FMeshSection{0, 0, Geometry.Indices.Num() / 3});
		Geometry.MaterialSlots.Add(FMeshMaterialSlot{});
		UStaticMesh* Mesh = NewObject<UStaticMesh>(nullptr, nullptr, Name);
		Mesh->Build(std::move(Geometry));
		return Mesh;
	}

	FString Name;
	FMeshGeometry Geometry;
};

FVector Around(double Angle)
{
	return FVector(FMath::Cos(Angle), FMath::Sin(Angle), 0.0);
}

void BuildCube(FShapeBuilder& Builder)
{
	const FVector Axes[] = {FVector::ForwardVector, FVector::RightVector, FVector::UpVector};
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		for (const double Sign : {1.0, -1.0})
		{
			const FVector Normal = Axes[Axis] * Sign;
			// The next axis is perpendicular to this one. Sign cancels out in Normal ^ U, so V
			// points the same way on two opposite faces.
			Builder.AddFace(Normal * HalfSize, Normal, Axes[(Axis + 1) % 3] * Sign);
		}
	}
}

void BuildPlane(FShapeBuilder& Builder)
{
	Builder.AddFace(FVector::ZeroVector, FVector::UpVector, FVector::ForwardVector);
}

void BuildCylinder(FShapeBuilder& Builder)
{
	const FVector Top(0, 0, HalfSize);
	for (int32 Segment = 0; Segment < RoundSegments; ++Segment)
	{
		const double U0 = static_cast<double>(Segment) / RoundSegments;
		const double U1 = static_cast<double>(Segment + 1) / RoundSegments;
		const FVector Out0 = Around(U0 * 2.0 * DOUBLE_PI);
		const FVector Out1 = Around(U1 * 2.0 * DOUBLE_PI);
		// Segments do not share vertices, so the last can end at U 1 where the first starts at U
		// 0, although both edges lie at the same angle.
		const int32 Side = Builder.AddVertex(Out0 * HalfSize - Top, Out0, FVector2D(U0, 1));
		Builder.AddVertex(Out1 * HalfSize - Top, Out1, FVector2D(U1, 1));
		Builder.AddVertex(Out1 * HalfSize + Top, Out1, FVector2D(U1, 0));
		Builder.AddVertex(Out0 * HalfSize + Top, Out0, FVector2D(U0, 0));
		Builder.AddQuad(Side, Side + 1, Side + 2, Side + 3);
		for (const double Sign : {1.0, -1.0})
		{
			const FVector Normal = FVector::UpVector * Sign;
			const int32 Centre = Builder.AddVertex(Top * Sign, Normal, FVector2D(0.5, 0.5));
			const int32 A = Builder.AddVertex(Out0 * HalfSize + Top * Sign, Normal,
			                                  FVector2D(0.5 + Out0.X * 0.5, 0.5 + Out0.Y * 0.5));
			const int32 B = Builder.AddVertex(Out1 * HalfSize + Top * Sign, Normal,
			                                  FVector2D(0.5 + Out1.X * 0.5, 0.5 + Out1.Y * 0.5));
			// Seen from below, the rim runs the other way round, so the bottom cap swaps A and B
			// to face outwards.
			Sign > 0.0 ? Builder.AddTriangle(Centre, A, B) : Builder.AddTriangle(Centre, B, A);
		}
	}
}

void BuildSphere(FShapeBuilder& Builder)
{
	// The extra column repeats the first one's positions with U 1 instead of 0; without it the
	// last strip would run the texture backwards. 13 rows of 25 make 325 vertices.
	const int32 Columns = RoundSegments + 1;
	for (int32 Ring = 0; Ring <= SphereRings; ++Ring)
	{
		const double V = static_cast<double>(Ring) / SphereRings;
		const double Polar = V * DOUBLE_PI;
		for (int32 Column = 0; Column < Columns; ++Column)
		{
			const double U = static_cast<double>(Column) / RoundSegments;
			const FVector Normal = Around(U * 2.0 * DOUBLE_PI) * FMath::Sin(Polar) + FVector(0, 0, FMath::Cos(Polar));
			Builder.AddVertex(Normal * HalfSize, Normal, FVector2D(U, V));
		}
	}
	for (int32 Ring = 0; Ring < SphereRings; ++Ring)
	{
		for (int32 Column = 0; Column < RoundSegments; ++Column)
		{
			const int32 Upper = Ring * Columns + Column;
			const int32 Lower = Upper + Columns;
			// Ring 1, column 0 joins vertices 50, 51, 26 and 25. Next to a pole one triangle of
			// the quad collapses, because that whole row sits at one point.
			Builder.AddQuad(Lower, Lower + 1, Upper + 1, Upper);
		}
	}
}
} // namespace

UStaticMesh* FBasicShapes::Make(const FString& PackageRelativePath)
{
	struct FShape
	{
		const char* Path;
		const char* Name;
		void (*Build)(FShapeBuilder&);
	};
	static const FShape Shapes[] = {{"BasicShapes/Cube", "Cube", &BuildCube},
	                                {"BasicShapes/Cylinder", "Cylinder", &BuildCylinder},
	                                {"BasicShapes/Sphere", "Sphere", &BuildSphere},
	                                {"BasicShapes/Plane", "Plane", &BuildPlane}};
	for (const FShape& Shape : Shapes)
	{
		if (PackageRelativePath == Shape.Path)
		{
			FShapeBuilder Builder;
			Builder.Name = Shape.Name;
			Shape.Build(Builder);
			return Builder.Finish();
		}
	}
	return nullptr;
}
