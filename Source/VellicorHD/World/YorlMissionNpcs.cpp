// The characters of the active mission: a hit's targets and guards, a heist's guards, a protection job's
// attackers in two waves and a delivery's ambush. The ids of those that must be defeated go into the
// mission's NpcIds, which the mission logic counts against the snapshot.

#include "Game/YorlGame.h"
#include "YorlLocalWorld.h"

#include <algorithm>

namespace
{
constexpr double AmbushRange = 520.0;
constexpr double WaveRadius = 600.0;
constexpr double TargetAlarmRange = 380.0;
constexpr double TargetFleeDistance = 600.0;
constexpr float TargetRunSpeed = 125.f;
} // namespace

FYorlLocalWorld::FPed& FYorlLocalWorld::SpawnMissionNpc(const FString& Kind, FVector2D Position, bool bListed,
                                                        bool bHostile, UYorlGame& Playing)
{
	FPed& Ped = AddPed(Kind, Position);
	Ped.Speed = 55.f;
	Ped.AttackTimer = 2.f;
	Ped.bHostile = bHostile;
	Ped.bMission = true;
	if (bListed)
	{
		Playing.ListMissionNpc(Ped.Id);
	}
	return Ped;
}

void FYorlLocalWorld::SetUpMission(UYorlGame& Playing)
{
	const FYorlMission& Mission = Playing.Mission;
	MissionId = Mission.MissionId;
	bAmbushDone = false;
	Playing.BeginMissionCast();
	const FVector2D Dest = Mission.Dest;
	if (Mission.Kind == "hit")
	{
		for (int32 Index = 0; Index < Mission.Count; ++Index)
		{
			SpawnMissionNpc("hit_target", Scatter(Dest, 80.f), true, false, Playing);
		}
		for (int32 Index = 0; Index < 2; ++Index)
		{
			SpawnMissionNpc("guard", Scatter(Dest, 180.f), false, true, Playing);
		}
	}
	else if (Mission.Kind == "heist")
	{
		for (int32 Index = 0; Index < Mission.Count; ++Index)
		{
			SpawnMissionNpc("guard", Scatter(Dest, 220.f), true, true, Playing);
		}
	}
	else if (Mission.Kind == "protection")
	{
		const int32 FirstWave = std::max(Mission.Count / 2, 1);
		for (int32 Index = 0; Index < FirstWave; ++Index)
		{
			SpawnMissionNpc("gang", Scatter(Dest, 180.f), true, true, Playing);
		}
		WaveLeft = Mission.Count - FirstWave;
	}
}

void FYorlLocalWorld::StepMission(FVector2D Player, UYorlGame& Playing)
{
	const FYorlMission& Mission = Playing.Mission;
	// A mission's characters belong to the city it was given for, and to no other.
	if (!Mission.bActive || Mission.MapId != CityId)
	{
		return;
	}
	if (Mission.MissionId != MissionId)
	{
		SetUpMission(Playing);
	}
	const FVector2D Dest = Mission.Dest;

	if (Mission.Kind == "delivery" && !bAmbushDone && FVector2D::DistSquared(Player, Dest) < AmbushRange * AmbushRange)
	{
		bAmbushDone = true;
		for (int32 Index = 0; Index < 3; ++Index)
		{
			FPed& Ped = SpawnMissionNpc("gang", Scatter(Dest, 320.f), false, true, Playing);
			Ped.Speed = 60.f;
			Ped.AttackTimer = 1.5f;
		}
		Playing.Feed("AMBUSH - THEY WANT THE PACKAGE");
	}

	// Mission characters leave the level only by falling, so a listed one no longer among its people is defeated.
	bool bListedAlive = false;
	for (const int64 Id : Mission.NpcIds)
	{
		if (Peds.ContainsByPredicate([Id](const FPed& Ped) { return Ped.Id == Id; }))
		{
			bListedAlive = true;
		}
		else
		{
			Playing.MissionNpcDefeated(Id);
		}
	}

	if (Mission.Kind == "protection" && WaveLeft >= 1)
	{
		if (!bListedAlive)
		{
			for (int32 Index = 0; Index < WaveLeft; ++Index)
			{
				const FVector2D Start =
				    FYorlWorldContext::Around(Dest, FYorlWorldContext::TwoPi * Draw(), static_cast<float>(WaveRadius));
				FPed& Ped = SpawnMissionNpc("gang", Start, true, true, Playing);
				Ped.TargetX = Dest.X;
				Ped.TargetY = Dest.Y;
				Ped.Speed = 70.f;
			}
			WaveLeft = 0;
			Playing.Feed("MORE OF THEM - HOLD THE DOOR");
		}
	}

	for (FPed& Ped : Peds)
	{
		const FVector2D Position(Ped.X, Ped.Y);
		if (Ped.Kind != "hit_target" || FVector2D::DistSquared(Position, Player) >= TargetAlarmRange * TargetAlarmRange)
		{
			continue;
		}
		Ped.Speed = TargetRunSpeed;
		const FVector2D Target(Ped.TargetX, Ped.TargetY);
		if (FVector2D::DistSquared(Target, Position) < 20.0 * 20.0 ||
		    FVector2D::DotProduct(Player - Position, Target - Position) > 0.0)
		{
			const FVector2D Away = Position + (Position - Player).GetSafeNormal() * TargetFleeDistance;
			Ped.TargetX = Away.X;
			Ped.TargetY = Away.Y;
		}
	}
}
