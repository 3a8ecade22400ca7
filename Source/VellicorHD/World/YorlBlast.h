#pragma once

#include "Actor.h"
#include "Function.h"

class UMaterialInterface;
class UMaterialInstanceDynamic;
class UStaticMesh;
class UStaticMeshComponent;

// The visible fireball of an explosion: 22 puffs of fire and 26 of smoke, spheres that fly out from the blast's
// place, grow, change colour and fade, each in its own time. Only the sight: whoever spawns it makes the sound,
// the light and the damage. It removes itself after its life span (5 s unless the spawner sets another).
class AYorlBlast : public AActor
{
public:
	// One sphere of fire or smoke.
	struct FPuff
	{
		// The sphere, owned by the blast; its own material instance.
		UStaticMeshComponent* Comp = nullptr;
		UMaterialInstanceDynamic* Mat = nullptr;
		// Relative to the blast, cm, and cm/s.
		FVector Pos = FVector::ZeroVector;
		FVector Vel = FVector::ZeroVector;
		// Seconds from the blast's first tick to the puff's appearance; then seconds to full size, and of life.
		float Delay = 0.f;
		float Grow = 0.f;
		float Life = 0.f;
		// Full size; the sphere's scale is Size / 50.
		float Size = 0.f;
		bool bSmoke = false;
	};

	AYorlBlast();

	// Makes the puffs (none when the sphere mesh or the material is missing).
	void BeginPlay() override;
	// Moves, grows, colours and fades every puff between its appearance and the end of its life; then hides it.
	void Tick(float DeltaSeconds) override;

	// The path, timing and size of one puff of a blast of size Scale, from uniform draws in [0, 1] taken from Draw
	// in a fixed order. The puff has no sphere or material yet.
	static FPuff PlanPuff(bool bSmoke, float Scale, const TFunction<float()>& Draw);

	// Size of the whole blast: multiplies every distance, speed and puff size, never times or colours. Only a
	// value set before the blast begins play counts.
	float Scale = 1.f;
	// Fire first, then smoke.
	TArray<FPuff> Puffs;
	// Seconds since the first tick.
	float Age = 0.f;

private:
	void AddPuff(bool bSmoke, UStaticMesh* Sphere, UMaterialInterface* Material);
	// Shows Puff T seconds into its life, DeltaSeconds after the last time.
	static void ShowPuff(FPuff& Puff, float T, float DeltaSeconds);
};
