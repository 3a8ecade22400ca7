#pragma once

// Small scenes and probes shared by the renderer's tests and its benchmark.

#include "Renderer.h"

#include <cmath>
#include <cstdlib>

namespace RenderTestScenes
{
// A box of the given half size around its origin, 4 vertices with its own normal per face, fronts outwards.
inline FRenderMeshData MakeBox(const FVector& HalfSize, const FRenderMaterial& Material = FRenderMaterial())
{
	FRenderMeshData Mesh;
	const FVector Axes[3] = {FVector::ForwardVector, FVector::RightVector, FVector::UpVector};
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		for (const double Sign : {1.0, -1.0})
		{
			const FVector Normal = Axes[Axis] * Sign;
			const FVector U = Axes[(Axis + 1) % 3] * Sign;
			const FVector V = Axes[(Axis + 2) % 3];
			const uint32 First = static_cast<uint32>(Mesh.Positions.Num());
			for (const FVector2D Corner : {FVector2D(-1, -1), FVector2D(1, -1), FVector2D(1, 1), FVector2D(-1, 1)})
			{
				Mesh.Positions.Add((Normal + U * Corner.X + V * Corner.Y) * HalfSize);
				Mesh.Normals.Add(Normal);
			}
			// Counter-clockwise seen from outside in the engine's left-handed frame.
			for (const uint32 Corner : {0u, 2u, 1u, 0u, 3u, 2u})
			{
				Mesh.Indices.Add(First + Corner);
			}
		}
	}
	Mesh.Sections.Add(FRenderMeshSection{0, Mesh.Indices.Num(), Material});
	return Mesh;
}

// The lane values of one vertex of a straight road along X of the given width (metres) centred on Y = 0.
struct FRoadVertex
{
	FVector2D UV1;
	FVector2D UV3;
};

// A flat ground grid of Columns × Rows quads of QuadSize cm from Origin, with the terrain material. Its vertex
// colours and UVs come from Classify(x, y) (world cm), which returns the colour and fills the lane values.
template <typename ClassifyType>
FRenderMeshData MakeGround(FVector Origin, int32 Columns, int32 Rows, double QuadSize, ClassifyType Classify)
{
	FRenderMeshData Mesh;
	for (int32 Row = 0; Row <= Rows; ++Row)
	{
		for (int32 Column = 0; Column <= Columns; ++Column)
		{
			const FVector Position = Origin + FVector(Column * QuadSize, Row * QuadSize, 0.0);
			FVector2D UV1(99.0, 99.0);
			FVector2D UV2(0.0, 0.0);
			FVector2D UV3(0.0, 0.0);
			Mesh.Colors.Add(Classify(Position, UV1, UV2, UV3));
			Mesh.Positions.Add(Position);
			Mesh.Normals.Add(FVector::UpVector);
			Mesh.UV0.Add(FVector2D(Position.X / 100.0, Position.Y / 100.0));
			Mesh.UV1.Add(UV1);
			Mesh.UV2.Add(UV2);
			Mesh.UV3.Add(UV3);
		}
	}
	const uint32 Stride = static_cast<uint32>(Columns + 1);
	for (int32 Row = 0; Row < Rows; ++Row)
	{
		for (int32 Column = 0; Column < Columns; ++Column)
		{
			const uint32 A = static_cast<uint32>(Row) * Stride + static_cast<uint32>(Column);
			const uint32 B = A + Stride;
			for (const uint32 Index : {A, B, A + 1, A + 1, B, B + 1})
			{
				Mesh.Indices.Add(Index);
			}
		}
	}
	FRenderMaterial Terrain;
	Terrain.Kind = ERenderMaterialKind::Terrain;
	Mesh.Sections.Add(FRenderMeshSection{0, Mesh.Indices.Num(), Terrain});
	return Mesh;
}

// A road along X, HalfWidthCm either side of Y = 0, with pavement beyond: the lane values the city's terrain
// gives such a road (metres from the centre line, to the nearer kerb, and along the road).
inline FColor RoadAlongX(const FVector& Position, FVector2D& UV1, FVector2D& UV2, FVector2D& UV3, double HalfWidthCm)
{
	(void)UV2;
	if (std::abs(Position.Y) > HalfWidthCm)
	{
		return FColor(0, 255, 0, 0);
	}
	UV1 = FVector2D(Position.Y / 100.0, (HalfWidthCm - std::abs(Position.Y)) / 100.0);
	UV3 = FVector2D(Position.X / 100.0, 1.0);
	return FColor(255, 0, 0, 0);
}

// The daylight of the city levels: a high sun from behind the viewer's left, a blue sky.
inline void SetDaylight(FRenderer& Renderer)
{
	FRenderDirectionalLight Sun;
	Sun.Direction = FVector(0.5, 0.3, -0.8).GetSafeNormal();
	Sun.Intensity = 1.1f;
	Renderer.SetDirectionalLight(Sun);
	FRenderSkyLight Sky;
	Sky.Color = FLinearColor(0.55f, 0.7f, 1.f);
	Sky.Intensity = 1.6f;
	Renderer.SetSkyLight(Sky);
}
} // namespace RenderTestScenes
