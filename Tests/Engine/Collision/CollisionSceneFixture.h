#pragma once

#include "CollisionProfile.h"
#include "CollisionScene.h"

#include <gtest/gtest.h>

// A collision scene with helpers that add shapes under a named profile, as the world's components do.
class FCollisionSceneFixture : public ::testing::Test
{
protected:
	static FCollisionBody BodyOf(const char* Profile, uint64 Owner, uint64 Component = 0, uint64 Order = 0)
	{
		const FCollisionProfileEntry* Entry = FCollisionProfile::Find(Profile);
		EXPECT_NE(Entry, nullptr) << Profile;
		FCollisionBody Body;
		Body.OwnerKey = Owner;
		Body.ComponentKey = Component ? Component : Owner * 10;
		Body.RegistrationOrder = Order ? Order : Owner;
		Body.ObjectType = Entry->ObjectType;
		Body.Responses = Entry->Responses;
		Body.Enabled = Entry->Enabled;
		return Body;
	}

	FCollisionHandle Add(FCollisionGeometry Geometry, const FTransform& Transform, const FCollisionBody& Body)
	{
		return Scene.AddShape(std::move(Geometry), Transform, Body);
	}

	// A grid of Cells x Cells square tiles of TileSize, rising by Slope cm per cm along X, from the local origin.
	static FCollisionGeometry SlopedPatch(int32 Cells, double TileSize, double Slope)
	{
		TArray<FVector> Vertices;
		TArray<int32> Indices;
		const int32 Row = Cells + 1;
		for (int32 J = 0; J <= Cells; ++J)
		{
			for (int32 I = 0; I <= Cells; ++I)
			{
				Vertices.Add(FVector(I * TileSize, J * TileSize, I * TileSize * Slope));
			}
		}
		for (int32 J = 0; J < Cells; ++J)
		{
			for (int32 I = 0; I < Cells; ++I)
			{
				const int32 Corner = J * Row + I;
				Indices.Append({Corner, Corner + 1, Corner + Row});
				Indices.Append({Corner + 1, Corner + Row + 1, Corner + Row});
			}
		}
		return FCollisionGeometry::MakeTriangleMesh(std::move(Vertices), std::move(Indices));
	}

	// The stunt ramp's wedge in unit size: 1 long along X, 1 wide about its centre line, rising to 1 at X = 1.
	static FCollisionGeometry UnitWedge()
	{
		return FCollisionGeometry::MakeConvexHull({FVector(0, -0.5, 0), FVector(1, -0.5, 0), FVector(0, 0.5, 0),
		                                           FVector(1, 0.5, 0), FVector(1, -0.5, 1), FVector(1, 0.5, 1)});
	}

	FCollisionScene Scene;
};
