// Queries against a city-like collision scene: a terrain of 128 x 128 tiles of 200 cm (two triangles a tile, a gentle
// rolling surface), 5,000 boxes in 40 instanced sets (buildings and props, one to a plot of a 71 x 71 grid, each
// set spread over the whole city as a kit mesh's set is) and 200 pawn capsules. One iteration is one query: a
// downward ground trace (as the builders and the cars' corner traces make them) or a character capsule's swept step
// of 10 cm from a free standing spot (as a walking or pushed pawn makes it). Query points come from a fixed
// sequence, so every run measures the same queries. The last case steps ragdoll bodies among the same shapes: one
// iteration is one frame of 1/60 s, the bodies thrown from 2 m above free standing spots again every 5 s (they fall,
// tumble and lie still, as the dead lie until they go).

#include "CollisionProfile.h"
#include "CollisionScene.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 TilesPerSide = 128;
constexpr double TileSizeCm = 200.0;
constexpr double CitySizeCm = TilesPerSide * TileSizeCm;
constexpr int32 SetCount = 40;
constexpr int32 BoxesPerSet = 125;
constexpr int32 CapsuleCount = 200;
constexpr int32 PlotsPerSide = 71;
constexpr double PlotSizeCm = CitySizeCm / PlotsPerSide;
constexpr int32 QueryPointCount = 4096;
constexpr double StandingHeightCm = 110.0;

// A fixed pseudo-random sequence in [0, 1).
class FSequence
{
public:
	double Next()
	{
		State = State * 6364136223846793005ull + 1442695040888963407ull;
		return double(State >> 11) / double(1ull << 53);
	}

private:
	uint64 State = 12345;
};

double GroundHeight(double X, double Y)
{
	return 120.0 * FMath::Sin(X * 0.0011) * FMath::Cos(Y * 0.0007);
}

FCollisionBody BodyOf(const char* ProfileName, uint64 Owner)
{
	const FCollisionProfileEntry& Profile = *FCollisionProfile::Find(ProfileName);
	FCollisionBody Body;
	Body.OwnerKey = Owner;
	Body.ComponentKey = Owner;
	Body.RegistrationOrder = Owner;
	Body.ObjectType = Profile.ObjectType;
	Body.Responses = Profile.Responses;
	Body.Enabled = Profile.Enabled;
	return Body;
}

FCollisionShape CharacterCapsule()
{
	return FCollisionShape::MakeCapsule(38, 96);
}

FCollisionResponseParams PawnResponses()
{
	return FCollisionResponseParams(FCollisionProfile::Find("Pawn")->Responses);
}

FCollisionGeometry Terrain()
{
	TArray<FVector> Vertices;
	TArray<int32> Indices;
	constexpr int32 Row = TilesPerSide + 1;
	for (int32 J = 0; J < Row; ++J)
	{
		for (int32 I = 0; I < Row; ++I)
		{
			const double X = I * TileSizeCm;
			const double Y = J * TileSizeCm;
			Vertices.Add(FVector(X, Y, GroundHeight(X, Y)));
		}
	}
	for (int32 J = 0; J < TilesPerSide; ++J)
	{
		for (int32 I = 0; I < TilesPerSide; ++I)
		{
			const int32 Corner = J * Row + I;
			Indices.Append({Corner, Corner + 1, Corner + Row, Corner + 1, Corner + Row + 1, Corner + Row});
		}
	}
	return FCollisionGeometry::MakeTriangleMesh(std::move(Vertices), std::move(Indices));
}

struct FCityScene
{
	FCollisionScene Scene;
	// Ground points under the traces.
	TArray<FVector> QueryPoints;
	// Where a standing character's capsule centre is clear of everything, for the sweeps.
	TArray<FVector> StandingPoints;

	FCityScene()
	{
		FSequence Random;
		uint64 Owner = 1;
		Scene.AddShape(Terrain(), FTransform::Identity, BodyOf("BlockAll", Owner++));
		for (int32 Set = 0; Set < SetCount; ++Set)
		{
			const FCollisionHandle Handle = Scene.AddShape(
			    FCollisionGeometry::MakeInstancedBoxes(FBox(FVector(-100, -100, 0), FVector(100, 100, 600))),
			    FTransform::Identity, BodyOf("BlockAll", Owner++));
			for (int32 Box = 0; Box < BoxesPerSet; ++Box)
			{
				const int32 Plot = Box * SetCount + Set;
				const double X = (Plot % PlotsPerSide + 0.5) * PlotSizeCm;
				const double Y = (Plot / PlotsPerSide + 0.5) * PlotSizeCm;
				const FVector Scale(0.4 + 0.8 * Random.Next(), 0.4 + 0.8 * Random.Next(), 0.5 + 2.0 * Random.Next());
				Scene.AddInstance(Handle, FTransform(FRotator(0, Random.Next() * 90, 0),
				                                     FVector(X, Y, GroundHeight(X, Y) - 20), Scale));
			}
		}
		for (int32 Capsule = 0; Capsule < CapsuleCount; ++Capsule)
		{
			const double X = Random.Next() * CitySizeCm;
			const double Y = Random.Next() * CitySizeCm;
			Scene.AddShape(FCollisionGeometry::MakeShape(FCollisionShape::MakeCapsule(40, 90)),
			               FTransform(FVector(X, Y, GroundHeight(X, Y) + 95)), BodyOf("Pawn", Owner++));
		}
		for (int32 Point = 0; Point < QueryPointCount; ++Point)
		{
			const double X = Random.Next() * CitySizeCm;
			const double Y = Random.Next() * CitySizeCm;
			QueryPoints.Add(FVector(X, Y, GroundHeight(X, Y)));
			const FVector Standing(X, Y, GroundHeight(X, Y) + StandingHeightCm);
			FCollisionHit Overlap;
			if (!Scene.SweepSingleByChannel(Overlap, Standing, Standing, FQuat::Identity, ECC_Pawn, CharacterCapsule(),
			                                {}, PawnResponses()))
			{
				StandingPoints.Add(Standing);
			}
		}
	}
};

const FCityScene& City()
{
	static const FCityScene Instance;
	return Instance;
}

void BM_DownwardTrace(benchmark::State& State)
{
	const FCityScene& Scene = City();
	int32 Point = 0;
	int64 Hits = 0;
	for (auto _ : State)
	{
		const FVector& P = Scene.QueryPoints[Point++ % QueryPointCount];
		FCollisionHit Hit;
		Hits += Scene.Scene.LineTraceSingleByChannel(Hit, FVector(P.X, P.Y, 3000), FVector(P.X, P.Y, -3000),
		                                             ECC_WorldStatic);
		benchmark::DoNotOptimize(Hit);
	}
	State.counters["hit share"] = double(Hits) / double(State.iterations());
}
BENCHMARK(BM_DownwardTrace);

void BM_CapsuleSweep(benchmark::State& State)
{
	const FCityScene& Scene = City();
	const FCollisionResponseParams MoverResponses = PawnResponses();
	const FCollisionShape Capsule = CharacterCapsule();
	int32 Point = 0;
	int64 Hits = 0;
	for (auto _ : State)
	{
		const FVector& Start = Scene.StandingPoints[Point++ % Scene.StandingPoints.Num()];
		FCollisionHit Hit;
		Hits += Scene.Scene.SweepSingleByChannel(Hit, Start, Start + FVector(10, 0, 0), FQuat::Identity, ECC_Pawn,
		                                         Capsule, {}, MoverResponses);
		benchmark::DoNotOptimize(Hit);
	}
	State.counters["hit share"] = double(Hits) / double(State.iterations());
}
BENCHMARK(BM_CapsuleSweep);

// Argument: the number of bodies.
void BM_StepRagdolls(benchmark::State& State)
{
	constexpr int32 FramesPerThrow = 300;
	static FCityScene Scene;
	const FCollisionBody Body = BodyOf("Ragdoll", 0);
	TArray<FCollisionHandle> Bodies;
	const auto RemoveBodies = [&]
	{
		for (const FCollisionHandle& Handle : Bodies)
		{
			Scene.Scene.RemoveShape(Handle);
		}
		Bodies.Reset();
	};
	const auto Throw = [&]
	{
		RemoveBodies();
		for (int32 Index = 0; Index < State.range(0); ++Index)
		{
			const FVector& Start = Scene.StandingPoints[Index % Scene.StandingPoints.Num()];
			FRigidBodyMotion Motion;
			Motion.LinearVelocity = FVector(300, 0, 0);
			Motion.AngularVelocity = FVector(0, 3, 0);
			Bodies.Add(Scene.Scene.AddRigidBody(FCollisionShape::MakeBox(FVector(20, 20, 90)),
			                                    FTransform(Start + FVector(0, 0, 200)), Motion, Body));
		}
	};
	int32 Frame = 0;
	for (auto _ : State)
	{
		if (Frame++ % FramesPerThrow == 0)
		{
			Throw();
		}
		Scene.Scene.StepRigidBodies(1.f / 60.f);
	}
	RemoveBodies();
}
BENCHMARK(BM_StepRagdolls)->Arg(0)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
