#include "YorlNpc.h"

#include "SceneComponent.h"

YORL_CLASS(AYorlNpc, AActor, "/Script/VellicorHD", "YorlNpc");

AYorlNpc::AYorlNpc()
{
	SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root"));
}

void AYorlNpc::SetLook(const FString& NewLook) { Look = NewLook; }

void AYorlNpc::SetTarget(const FVector& NewTarget, bool bSnap)
{
	Target = NewTarget;
	if (bSnap)
	{
		SetActorLocation(FVector(NewTarget.X, NewTarget.Y, GetActorLocation().Z));
	}
}

void AYorlNpc::SetState(const FString& NewState) { State = NewState; }

void AYorlNpc::Flinch(const FVector&) {}

void AYorlNpc::Die(const FVector&, float)
{
	bDead = true;
}

void AYorlNpc::Say(const FString& Text) { Speech = Text; }

void AYorlNpc::Tick(float DeltaSeconds) { AActor::Tick(DeltaSeconds); }
