#pragma once

#include "CoreMinimal.h"

// The state of the world around the player after one step of the local world. All positions are map units.

// One person or beast.
struct FYorlNpcSnap
{
	int64 Id = 0;
	FString Kind;
	float X = 0.f;
	float Y = 0.f;
	int32 Hp = 0;
	// The pose the puppet shows: "fire", "aim", "look" or empty.
	FString State;
};

// One car; X and Y include its lane offset, Angle is the heading in radians.
struct FYorlCarSnap
{
	FString Id;
	FString ModelId;
	float X = 0.f;
	float Y = 0.f;
	float Angle = 0.f;
	float Speed = 0.f;
	bool bSiren = false;
	FString Kind;
};

// Another player, shown as a puppet by its id.
struct FYorlPlayerSnap
{
	FString Id;
	float X = 0.f;
	float Y = 0.f;
};

// One shot in flight: position and velocity per second.
struct FYorlShotSnap
{
	float X = 0.f;
	float Y = 0.f;
	float VX = 0.f;
	float VY = 0.f;
};

// Built fresh by each step and moved, never copied, into the backend client.
struct FYorlSnapshot
{
	FString MapId;
	double Time = 0.0;
	TArray<FYorlNpcSnap> Npcs;
	TArray<FYorlCarSnap> Cars;
	TArray<FYorlPlayerSnap> Players;
	TArray<FYorlShotSnap> Shots;
};
