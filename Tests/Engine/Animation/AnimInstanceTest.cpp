/*
 * Records the hooks that an animation instance and its proxy receive in one shared call list, then
 * checks their order, the resulting pose and when the pair is replaced. The tests set ChestYaw and
 * bMakePose on the instance; PreUpdate copies them to the proxy and Evaluate uses the copies, so a
 * change shows only after the next World->Tick. SetUp empties the list before it assigns the
 * class, which makes the creation calls part of what the first test compares.
 */
#include "AnimInstance.h"
#include "AnimFixture.h"
#include "AnimInstanceProxy.h"
#include "ObjectMacros.h"
#include "PoseContext.h"

using namespace AnimFixture;

namespace
{
TArray<FString>& Calls()
{
	// The list lives as long as the process and is shared by all tests here, so each one must
	// start from a Reset.
	static TArray<FString> Recorded;
	return Recorded;
}

// Turns the chest by the instance's ChestYaw, which its owner sets; the proxy sees it only through PreUpdate.
class UTurningAnim : public UAnimInstance
{
public:
	float ChestYaw = 0.f;
	bool bMakePose = true;

	void NativeInitializeAnimation() override { Calls().Add("initialise"); }
	void NativeUpdateAnimation(float DeltaSeconds) override
	{
		Calls().Add(FString::Printf("update instance %.2f", DeltaSeconds));
	}

protected:
	// Defined below FTurningProxy, because creating the proxy needs its complete type.
	FAnimInstanceProxy* CreateAnimInstanceProxy() override;
	// Records the call and still hands the proxy to the base class, so that recording does not
	// replace the base teardown.
	void DestroyAnimInstanceProxy(FAnimInstanceProxy* InProxy) override
	{
		Calls().Add("destroy proxy");
		UAnimInstance::DestroyAnimInstanceProxy(InProxy);
	}
};

class FTurningProxy : public FAnimInstanceProxy
{
public:
	using FAnimInstanceProxy::FAnimInstanceProxy;

	void PreUpdate(UAnimInstance* InAnimInstance, float DeltaSeconds) override
	{
		FAnimInstanceProxy::PreUpdate(InAnimInstance, DeltaSeconds);
		// The unchecked cast holds because only UTurningAnim creates this proxy.
		const UTurningAnim* Instance = static_cast<UTurningAnim*>(InAnimInstance);
		ChestYaw = Instance->ChestYaw;
		bMakePose = Instance->bMakePose;
		Calls().Add(FString::Printf("pre-update %.2f", DeltaSeconds));
	}
	void Update(float DeltaSeconds) override { Calls().Add(FString::Printf("update proxy %.2f", DeltaSeconds)); }
	bool Evaluate(FPoseContext& Output) override
	{
		Calls().Add(FString::Printf("evaluate %d bones", Output.Pose.GetNumBones()));
		const int32 Chest = Output.Pose.GetBoneContainer().GetReferenceSkeleton().FindBoneIndex("chest");
		// The skeleton's bone index is used directly as the compact index, so the pose must hold
		// the bones in skeleton order, and the skeleton must have a chest.
		Output.Pose[FCompactPoseBoneIndex(Chest)].Rotation = Yaw(ChestYaw);
		// The chest is already turned when this returns false, so a reference pose on screen
		// proves that the written output was dropped.
		return bMakePose;
	}

private:
	float ChestYaw = 0.f;
	bool bMakePose = true;
};

FAnimInstanceProxy* UTurningAnim::CreateAnimInstanceProxy()
{
	Calls().Add("create proxy");
	return new FTurningProxy(this);
}

YORL_CLASS(UTurningAnim, UAnimInstance, "/Script/AnimationTests", "TurningAnim");

class AnimInstanceTest : public SkinnedActorTest
{
protected:
	void SetUp() override
	{
		SkinnedActorTest::SetUp();
		Calls().Reset();
		Mesh->SetAnimInstanceClass(StaticClass<UTurningAnim>());
		Anim = Cast<UTurningAnim>(Mesh->GetAnimInstance());
		ASSERT_NE(Anim, nullptr);
	}

	UTurningAnim* Anim = nullptr;
};

TEST_F(AnimInstanceTest, EachTickUpdatesTheInstanceThenItsProxyThenEvaluates)
{
	EXPECT_EQ(Anim->GetOwningComponent(), Mesh);
	EXPECT_EQ(Anim->GetOwningActor(), Actor);
	Anim->ChestYaw = 90.f;

	World->Tick(Step);

	EXPECT_EQ(Calls(), TArray<FString>({"create proxy", "initialise", "update instance 0.25", "pre-update 0.25",
	                                    "update proxy 0.25", "evaluate 6 bones"}));
	ExpectNear(BoneLocation(Arm), FVector(-20, 0, 130));
}

TEST_F(AnimInstanceTest, AProxyThatMakesNoPoseShowsTheReferencePose)
{
	// The first tick shows a turned chest, so the reference pose expected later is a real change
	// and not the starting state.
	Anim->ChestYaw = 90.f;
	World->Tick(Step);
	Anim->bMakePose = false;

	World->Tick(Step);

	ExpectNear(BoneLocation(Arm), FVector(0, 20, 130));
}

TEST_F(AnimInstanceTest, ANewMeshOrClassReplacesTheInstanceAndItsProxy)
{
	struct FCase
	{
		const char* Name;
		TFunction<void(USkeletalMeshComponent&)> Change;
		bool bReplaced;
		const char* NewClass;
	};
	const FCase Cases[] = {
	    {"same class", [](USkeletalMeshComponent& Mesh) { Mesh.SetAnimInstanceClass(StaticClass<UTurningAnim>()); },
	     false, "TurningAnim"},
	    {"new mesh", [](USkeletalMeshComponent& Mesh) { Mesh.SetSkeletalMesh(AnimFixture::Mesh()); }, true,
	     "TurningAnim"},
	    {"single sequence", [](USkeletalMeshComponent& Mesh) { Mesh.PlayAnimation(AnimFixture::Lift(), true); }, true,
	     "AnimSingleNodeInstance"},
	    {"no class", [](USkeletalMeshComponent& Mesh) { Mesh.SetAnimInstanceClass(nullptr); }, true, nullptr},
	    {"component destroyed", [](USkeletalMeshComponent& Mesh) { Mesh.DestroyComponent(); }, true, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Puts the tested class back after a case that changed it. The destroyed component has to
		// stay the last case, since all cases share this Mesh.
		Mesh->SetAnimInstanceClass(StaticClass<UTurningAnim>());
		UAnimInstance* Before = Mesh->GetAnimInstance();
		// Cleared after the class is restored, so that a proxy destroyed by the restoring is not
		// counted for the case.
		Calls().Reset();

		Case.Change(*Mesh);

		EXPECT_EQ(Calls().Contains("destroy proxy"), Case.bReplaced);
		EXPECT_EQ(!IsValid(Before), Case.bReplaced);
		UAnimInstance* After = Mesh->GetAnimInstance();
		// No instance reads as an empty name, which is what a null NewClass expects.
		EXPECT_EQ(After ? After->GetClass()->GetName() : FString(), FString(Case.NewClass ? Case.NewClass : ""));
	}
}
} // namespace
