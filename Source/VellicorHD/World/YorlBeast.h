#pragma once

#include "CoreMinimal.h"

// One kind of beast of the wild maps: a row of the constant beast table.
struct FYorlBeast
{
	const char* Kind;
	float Hp;
	float Speed;
	// Spawn weight.
	float Weight;
	bool bHostile;
	float Range;
	float Damage;
	float Interval;

	// The six kinds, in spawn-pick order: compy, trike, bronto, ptera, raptor, rex.
	static const FYorlBeast Table[6];
	// The weights of the table, added up.
	static constexpr float WeightSum = 9.4f;

	// The row of a kind (compared case-insensitively), or null for people.
	static const FYorlBeast* Of(const FString& Kind);
	bool IsRex() const { return this == &Table[5]; }
};
