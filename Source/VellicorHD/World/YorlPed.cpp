/*
 * Builds a person or beast record for the local world; hit points come from the beast table first,
 * then from the fixed human kinds, and a kind neither knows gets 30.
 */
#include "YorlPed.h"

#include "YorlBeast.h"

FYorlPed FYorlPed::Make(int64 Id, const FString& Kind, FVector2D Position)
{
	FYorlPed Ped;
	Ped.Id = Id;
	Ped.Kind = Kind;
	Ped.X = Ped.TargetX = Position.X;
	Ped.Y = Ped.TargetY = Position.Y;
	Ped.Hp = HpOf(Kind);
	return Ped;
}

float FYorlPed::HpOf(const FString& Kind)
{
	if (const FYorlBeast* Beast = FYorlBeast::Of(Kind))
	{
		return Beast->Hp;
	}
	if (Kind == "cop")
	{
		return 80.f;
	}
	if (Kind == "swat")
	{
		return 120.f;
	}
	if (Kind == "gang")
	{
		return 60.f;
	}
	if (Kind == "guard")
	{
		return 90.f;
	}
	if (Kind == "hit_target")
	{
		return 140.f;
	}
	return 30.f;
}
