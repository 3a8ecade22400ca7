// Crimes, heat and the wanted level, and the police who answer them: cruisers, foot cops, the search that
// drops stars out of sight, the arrest at one star and the clear-up once the player is no longer wanted.

#include "Backend/YorlNet.h"
#include "City/YorlCity.h"
#include "Game/YorlGame.h"
#include "Text.h"
#include "YorlLocalWorld.h"
#include "YorlLocalWorldMath.h"

#include <algorithm>

using namespace YorlLocalWorldMath;

namespace
{
constexpr double WitnessRange = 650.0;
constexpr float GunfireAlertTime = 7.f;
constexpr int32 MaxStars = 5;
constexpr int32 MaxCruisers = 3;
constexpr double CopSightRange = 620.0;
constexpr double CruiserSightRange = 560.0;
constexpr double BustRange = 34.0;
constexpr float BustTime = 2.5f;
constexpr float CopInterval = 9.f;

// The wanted level a heat earns, and the heat at the bottom of a level.
int32 LevelOfHeat(float Heat)
{
	return Heat >= 44.f ? 5 : Heat >= 26.f ? 4 : Heat >= 13.f ? 3 : Heat >= 5.f ? 2 : Heat >= 0.99f ? 1 : 0;
}

float HeatOfLevel(int32 Level)
{
	static const float Bottoms[] = {0.f, 1.f, 5.f, 13.f, 26.f};
	return Bottoms[std::clamp(Level, 0, 4)];
}

const char* RiseLine(int32 Level)
{
	switch (Level)
	{
	case 1:
		return "POLICE ARE ON THEIR WAY  -  break line of sight";
	case 2:
		return "2 STARS  -  POLICE WILL SHOOT";
	case 3:
		return "3 STARS  -  EVERY CRUISER IN TOWN";
	default:
		return "THE CITY WANTS YOU DEAD";
	}
}
} // namespace

int32 FYorlLocalWorld::CountCops() const
{
	int32 Count = 0;
	for (const FPed& Ped : Peds)
	{
		Count += Ped.Kind == "cop" ? 1 : 0;
	}
	return Count;
}

bool FYorlLocalWorld::IsCopWithin(FVector2D Point, double Range) const
{
	return Peds.ContainsByPredicate(
	    [Point, Range](const FPed& Ped)
	    { return Ped.Kind == "cop" && FVector2D::DistSquared(FVector2D(Ped.X, Ped.Y), Point) < Range * Range; });
}

int32 FYorlLocalWorld::CountCruisers() const
{
	int32 Count = 0;
	for (const FCar& Car : Cars)
	{
		Count += Car.bPolice ? 1 : 0;
	}
	return Count;
}

bool FYorlLocalWorld::AddCop(FVector2D Position, FVector2D Player, float AttackTimer)
{
	if (CountCops() >= MaxCops)
	{
		return false;
	}
	FPed& Cop = AddPed("cop", Position);
	Cop.TargetX = Player.X;
	Cop.TargetY = Player.Y;
	Cop.Speed = 135.f;
	Cop.AttackTimer = AttackTimer;
	Cop.bHostile = true;
	return true;
}

void FYorlLocalWorld::Crime(const FString& Kind, int32 Stars, UYorlNet* Net, UYorlGame* InGame)
{
	UYorlGame* Informed = InGame ? InGame : Game;
	if (Kind == "publicDischarge" || Kind == "robbery" || Kind == "civilianKill" || Kind == "copKill" ||
	    Kind == "assault")
	{
		GunfireAlert = GunfireAlertTime;
	}
	if (!Net)
	{
		return;
	}

	int32 Witnesses = 0;
	for (const FPed& Ped : Peds)
	{
		const bool bWitness = !Ped.bMission && !BeastOf(Ped.Kind);
		const bool bNear = FVector2D::DistSquared(FVector2D(Ped.X, Ped.Y), PlayerPos) < WitnessRange * WitnessRange;
		Witnesses += bWitness && bNear ? 1 : 0;
	}

	float CrimeHeat = 0.f;
	if (Kind == "publicDischarge")
	{
		if (Witnesses < 1)
		{
			return;
		}
		CrimeHeat = Net->Wanted == 0 ? 1.f : 0.4f;
	}
	else if (Kind == "theft")
	{
		if (Witnesses < 1 && Net->Wanted <= 0)
		{
			return;
		}
		CrimeHeat = 1.f;
	}
	else if (Kind == "mugging")
	{
		if (Witnesses < 2)
		{
			return;
		}
		CrimeHeat = 1.f;
	}
	else if (Kind == "assault")
	{
		CrimeHeat = 0.7f;
	}
	else if (Kind == "copAssault")
	{
		CrimeHeat = 2.5f;
	}
	else if (Kind == "civilianKill")
	{
		CrimeHeat = 4.f;
	}
	else if (Kind == "copKill")
	{
		CrimeHeat = 8.f;
	}
	else if (Kind == "robbery")
	{
		CrimeHeat = 5.f;
	}
	else
	{
		CrimeHeat = 4.f * static_cast<float>(std::max(Stars, 1));
	}

	Heat = std::max(Heat + CrimeHeat, 1.f);
	if (Kind == "heist")
	{
		Heat = std::max(Heat, 13.f);
	}
	const int32 Old = Net->Wanted;
	Net->Wanted = std::min(std::max(LevelOfHeat(Heat), Old), MaxStars);
	SearchTimer = 4.f * static_cast<float>(Net->Wanted) + 10.f;
	if (Net->Wanted > Old && Informed)
	{
		Informed->Feed(RiseLine(Net->Wanted));
	}
}

void FYorlLocalWorld::StepPolice(float Dt, FVector2D Player, UYorlNet& Net)
{
	const int32 Level = Net.Wanted;
	if (Level >= 1)
	{
		const int32 Cops = CountCops();
		const int32 Cruisers = CountCruisers();
		const bool bSeen = IsCopWithin(Player, CopSightRange) ||
		                   Cars.ContainsByPredicate(
		                       [Player](const FCar& Car)
		                       {
			                       return Car.bPolice && FVector2D::DistSquared(FVector2D(Car.X, Car.Y), Player) <
			                                                 CruiserSightRange * CruiserSightRange;
		                       });
		Net.bSeen = bSeen;
		PoliceCarTimer -= Dt;
		CopTimer -= Dt;

		if (Cruisers < std::min(Level, MaxCruisers) && PoliceCarTimer <= 0.f)
		{
			const bool bAdded = SpawnPoliceCar(Player);
			PoliceCarTimer = bAdded ? 5.f : 1.f;
			if (bAdded && Cruisers == 0)
			{
				CopTimer = CopInterval;
			}
		}
		if (Cops < 2 && Cruisers == 0 && CopTimer <= 0.f)
		{
			SpawnCop(Player);
			CopTimer = CopInterval;
		}

		if (bSeen)
		{
			SearchTimer = std::max(SearchTimer, 2.f * static_cast<float>(Level) + 6.f);
		}
		else
		{
			SearchTimer -= Dt;
			if (SearchTimer <= 0.f)
			{
				Net.Wanted -= 1;
				Heat = HeatOfLevel(Net.Wanted);
				SearchTimer = 3.f * static_cast<float>(Net.Wanted) + 8.f;
				if (Game)
				{
					Game->Feed(Net.Wanted == 0 ? "YOU LOST THEM" : "THE SEARCH IS THINNING");
				}
			}
		}

		const bool bStill = FVector2D::DistSquared(Player, LastPos) < (70.0 * Dt) * (70.0 * Dt);
		if (Net.Wanted == 1 && bStill && IsCopWithin(Player, BustRange))
		{
			BustTimer += Dt;
		}
		else
		{
			BustTimer = std::max(BustTimer - Dt, 0.f);
		}
		if (Game && BustTimer > BustTime)
		{
			Bust(Net, *Game);
		}
	}
	if (Net.Wanted == 0)
	{
		ClearPolice(Net);
	}
}

void FYorlLocalWorld::Bust(UYorlNet& Net, UYorlGame& Busting)
{
	const int64 Fine = std::clamp<int64>(Busting.Cash / 20, 50, 2500);
	Busting.Cash = std::max<int64>(Busting.Cash - Fine, 0);
	Busting.ShowCard("BUSTED", FString::Printf("-$%s FINE", *FText::AsNumber(Fine).ToString()));
	Busting.SyncProfile();
	Net.Wanted = 0;
	Heat = 0.f;
	BustTimer = 0.f;
}

void FYorlLocalWorld::ClearPolice(UYorlNet& Net)
{
	Net.bSeen = false;
	Heat = 0.f;
	BustTimer = 0.f;
	Peds.RemoveAll([](const FPed& Ped) { return Ped.Kind == "cop"; });
	// Cruisers join the traffic while it has room; the rest drive off, so chases never pile up cars.
	int32 Traffic = Cars.Num() - CountCruisers();
	Cars.RemoveAll(
	    [&Traffic](FCar& Car)
	    {
		    if (!Car.bPolice)
		    {
			    return false;
		    }
		    if (Traffic >= MaxTraffic)
		    {
			    return true;
		    }
		    ++Traffic;
		    Car.bPolice = false;
		    Car.bCopsOut = false;
		    Car.CruiseSpeed = 120.f;
		    Car.CopsOutTime = 0.f;
		    return false;
	    });
}

void FYorlLocalWorld::SpawnCop(FVector2D Player)
{
	AddCop(RandomSidewalkNear(Player, 500.f, 800.f), Player, 2.f);
}

const FYorlLocalWorld::FDir* FYorlLocalWorld::RoadHeadingToward(int32 I, int32 J, FVector2D Goal) const
{
	const FVector2D Toward = (Goal - TileCentre(I, J)).GetSafeNormal();
	const FDir* Best = nullptr;
	double BestScore = 0.0;
	for (const FDir& Dir : Dirs)
	{
		const double Score = FVector2D::DotProduct(Toward, FVector2D(Dir.X, Dir.Y));
		if (IsRoadAt(I + Dir.X, J + Dir.Y) && (!Best || Score > BestScore))
		{
			Best = &Dir;
			BestScore = Score;
		}
	}
	return Best;
}

bool FYorlLocalWorld::SpawnPoliceCar(FVector2D Player)
{
	return PlaceOnRoadNear(Player, 800.f, 1250.f, 40,
	                       [this, Player](int32 I, int32 J)
	                       {
		                       const FVector2D Centre = TileCentre(I, J);
		                       const FDir* Heading =
		                           IsCarWithin(Centre, 120.0) ? nullptr : RoadHeadingToward(I, J, Player);
		                       if (Heading)
		                       {
			                       AddCar("police_cruiser", Centre, *Heading, 250.f, 180.f).bPolice = true;
		                       }
		                       return Heading != nullptr;
	                       });
}
