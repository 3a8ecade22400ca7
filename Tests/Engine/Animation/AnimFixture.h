#pragma once

#include "Actor.h"
#include "AnimSequence.h"
#include "SkeletalMesh.h"
#include "SkeletalMeshComponent.h"
#include "UObjectGlobals.h"
#include "World.h"

#include <gtest/gtest.h>

// The test skeleton, standing 100 cm up at its pelvis:
//   root
//   `- pelvis (0, 0, 100)
//      |- chest (0, 0, 30)
//      |  |- head (0, 0, 20)
//      |  `- arm (0, 20, 0)
//      `- leg (0, 10, -50)
namespace AnimFixture
{
inline constexpr int32 Root = 0;
inline constexpr int32 Pelvis = 1;
inline constexpr int32 Chest = 2;
inline constexpr int32 Head = 3;
inline constexpr int32 Arm = 4;
inline constexpr int32 Leg = 5;

inline FReferenceSkeleton Skeleton(const char* ChestName = "chest")
{
	FReferenceSkeleton Bones;
	Bones.AddBone("root", INDEX_NONE, FTransform::Identity);
	Bones.AddBone("pelvis", Root, FTransform(FVector(0, 0, 100)));
	Bones.AddBone(ChestName, Pelvis, FTransform(FVector(0, 0, 30)));
	Bones.AddBone("head", Chest, FTransform(FVector(0, 0, 20)));
	Bones.AddBone("arm", Chest, FTransform(FVector(0, 20, 0)));
	Bones.AddBone("leg", Pelvis, FTransform(FVector(0, 10, -50)));
	return Bones;
}

inline USkeletalMesh* Mesh(const char* ChestName = "chest")
{
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>();
	Mesh->Build(FMeshGeometry(), {}, Skeleton(ChestName));
	return Mesh;
}

inline FQuat Yaw(double Degrees)
{
	return FQuat(FVector::UpVector, FMath::DegreesToRadians(Degrees));
}

// Two seconds lifting the pelvis from 100 to 120 cm: its height is 100 + 10 t.
inline UAnimSequence* Lift()
{
	FBoneTrack Track;
	Track.BoneName = "pelvis";
	Track.Translation.Times = {0.f, 2.f};
	Track.Translation.Values = {FVector(0, 0, 100), FVector(0, 0, 120)};
	UAnimSequence* Sequence = NewObject<UAnimSequence>();
	Sequence->Build({Track});
	return Sequence;
}

// One second turning the chest from 0 to 90 degrees of yaw.
inline UAnimSequence* Turn()
{
	FBoneTrack Track;
	Track.BoneName = "chest";
	Track.Rotation.Times = {0.f, 1.f};
	Track.Rotation.Values = {FQuat::Identity, Yaw(90)};
	UAnimSequence* Sequence = NewObject<UAnimSequence>();
	Sequence->Build({Track});
	return Sequence;
}

inline void ExpectNear(const FVector& Actual, const FVector& Expected, double Tolerance = 1e-4)
{
	EXPECT_TRUE(Actual.Equals(Expected, Tolerance))
	    << "(" << Actual.X << ", " << Actual.Y << ", " << Actual.Z << ") instead of (" << Expected.X << ", "
	    << Expected.Y << ", " << Expected.Z << ")";
}
} // namespace AnimFixture

// An actor whose root is a skeletal mesh component.
class ASkinnedActor : public AActor
{
public:
	ASkinnedActor()
	{
		Mesh = CreateDefaultSubobject<USkeletalMeshComponent>("Mesh");
		SetRootComponent(Mesh);
	}

	USkeletalMeshComponent* Mesh = nullptr;
};

// A world with one skinned actor on the test skeleton, ticked in steps of a quarter second.
class SkinnedActorTest : public testing::Test
{
protected:
	static constexpr float Step = 0.25f;

	void SetUp() override
	{
		World = NewObject<UWorld>();
		World->BeginPlay();
		Actor = World->SpawnActor<ASkinnedActor>();
		Mesh = Actor->Mesh;
		Mesh->SetSkeletalMesh(AnimFixture::Mesh());
	}
	void TearDown() override
	{
		World->EndPlay(EEndPlayReason::Quit);
		World->MarkAsGarbage();
		CollectGarbage();
	}

	void Advance(float Seconds)
	{
		for (float Done = 0.f; Done < Seconds; Done += Step)
		{
			World->Tick(Step);
		}
	}
	FVector BoneLocation(int32 Bone) const { return Mesh->GetComponentSpaceTransforms()[Bone].GetLocation(); }

	UWorld* World = nullptr;
	ASkinnedActor* Actor = nullptr;
	USkeletalMeshComponent* Mesh = nullptr;
};
