#pragma once

#include "CoreMinimal.h"
#include "Vector2D.h"

// One person or beast of the local world (a plain record, copied by value).
struct FYorlPed
{
	int64 Id = 0;
	// "civilian", "gang", "cop", "guard", "hit_target" or a beast kind; compared case-insensitively.
	FString Kind;
	double X = 0.0;
	double Y = 0.0;
	double TargetX = 0.0;
	double TargetY = 0.0;
	float Hp = 0.f;
	float Speed = 0.f;
	// Seconds until it may attack again.
	float AttackTimer = 0.f;
	// Seconds it keeps showing the "fire" pose.
	float PoseTimer = 0.f;
	// Seconds a startled civilian stands and looks.
	float ScareTimer = 0.f;
	// Attacks the player when near.
	bool bHostile = false;
	// Belongs to a mission: never culled, outside the spawn limit, no witness, no crime when hurt.
	bool bMission = false;
	// Stands at a hangout spot and never walks.
	bool bIdle = false;

	FVector2D Position() const { return FVector2D(X, Y); }
	bool IsCop() const { return Kind == "cop"; }

	// A person of Kind with id Id standing at Position, its target there too, with the kind's hit points.
	static FYorlPed Make(int64 Id, const FString& Kind, FVector2D Position);
	// The starting hit points of a kind.
	static float HpOf(const FString& Kind);
};
