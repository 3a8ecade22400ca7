/*
 * Turns the player's crimes into heat, heat into stars, and stars into pursuit. Crime only adds
 * heat and raises the level; Step then sends police, lets the search lower the level and times the
 * arrest, in that order, with Net.Wanted as the shared state. Heat and stars must fall together:
 * each drop here also resets the heat, or the next small crime would bring the old stars back.
 * Once the level is 0, whether by search or arrest, the same Step clears the chase.
 */
#include "YorlPolice.h"

#include "Backend/YorlNet.h"
#include "City/YorlCity.h"
#include "Game/YorlGame.h"
#include "Text.h"
#include "YorlBeast.h"

#include <algorithm>

namespace
{
constexpr double WitnessRange = 650.0;
constexpr float GunfireAlertTime = 7.f;
constexpr int32 MaxStars = 5;
constexpr double CopSightRange = 620.0;
constexpr double CruiserSightRange = 560.0;
// The arrest: a cop within BustRange of a player who moves slower than BustStillSpeed (map units per second)
// for more than BustTime seconds.
constexpr double BustRange = 34.0;
constexpr double BustStillSpeed = 70.0;
constexpr float BustTime = 2.5f;
// Seconds between foot cops, and before the next cruiser when one was sent or none could be.
constexpr float CopInterval = 9.f;
constexpr float CruiserInterval = 5.f;
constexpr float CruiserRetry = 1.f;
constexpr float CopSpeed = 135.f;
// Where cruisers and foot cops come from, map units from the player.
constexpr float CruiserRangeMin = 800.f;
constexpr float CruiserRangeMax = 1250.f;
constexpr int32 CruiserTries = 40;
constexpr double CruiserClearance = 120.0;
constexpr float CruiserSpeed = 250.f;
constexpr float CruiserStartSpeed = 180.f;
constexpr float FootCopRangeMin = 500.f;
constexpr float FootCopRangeMax = 800.f;

// The wanted level a heat earns, and the heat at the bottom of a level.
int32 LevelOfHeat(float Heat)
{
	// The lowest bound sits just under 1, so a heat of 1 earns the first star; 12.9 is still two
	// stars and 13 makes three.
	return Heat >= 44.f ? 5 : Heat >= 26.f ? 4 : Heat >= 13.f ? 3 : Heat >= 5.f ? 2 : Heat >= 0.99f ? 1 : 0;
}

float HeatOfLevel(int32 Level)
{
	// Five entries suffice: the star is dropped before this is asked, so five stars have already
	// become four.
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

int32 CountCops(const TArray<FYorlPed>& Peds)
{
	int32 Count = 0;
	for (const FYorlPed& Ped : Peds)
	{
		Count += Ped.IsCop() ? 1 : 0;
	}
	return Count;
}

bool IsCopWithin(const TArray<FYorlPed>& Peds, FVector2D Point, double Range)
{
	return Peds.ContainsByPredicate(
	    [Point, Range](const FYorlPed& Ped)
	    { return Ped.IsCop() && FVector2D::DistSquared(Ped.Position(), Point) < Range * Range; });
}

// The heat a crime of Kind adds, or 0 when too few saw it to count.
float HeatOfCrime(const FString& Kind, int32 Stars, int32 Witnesses, int32 Wanted)
{
	if (Kind == "publicDischarge")
	{
		// Firing in public needs a witness; it adds a full 1 at no stars and only 0.4 while
		// already wanted.
		return Witnesses < 1 ? 0.f : (Wanted == 0 ? 1.f : 0.4f);
	}
	if (Kind == "theft")
	{
		return Witnesses < 1 && Wanted <= 0 ? 0.f : 1.f;
	}
	if (Kind == "mugging")
	{
		return Witnesses < 2 ? 0.f : 1.f;
	}
	if (Kind == "assault")
	{
		return 0.7f;
	}
	if (Kind == "copAssault")
	{
		return 2.5f;
	}
	if (Kind == "civilianKill")
	{
		return 4.f;
	}
	if (Kind == "copKill")
	{
		return 8.f;
	}
	if (Kind == "robbery")
	{
		return 5.f;
	}
	// Any other kind weighs 4 per star, with at least one star assumed: Stars 0 gives 4 and Stars
	// 3 gives 12.
	return 4.f * static_cast<float>(std::max(Stars, 1));
}
} // namespace

void FYorlPolice::Crime(const FString& Kind, int32 Stars, UYorlNet* Net, UYorlGame* Informed,
                        const TArray<FYorlPed>& Peds, FVector2D Player)
{
	if (Kind == "publicDischarge" || Kind == "robbery" || Kind == "civilianKill" || Kind == "copKill" ||
	    Kind == "assault")
	{
		// Raised before the Net and witness checks, so people flee even when the crime earns no
		// heat.
		GunfireAlert = GunfireAlertTime;
	}
	if (!Net)
	{
		return;
	}

	int32 Witnesses = 0;
	for (const FYorlPed& Ped : Peds)
	{
		const bool bWitness = !Ped.bMission && !FYorlBeast::Of(Ped.Kind);
		const bool bNear = FVector2D::DistSquared(Ped.Position(), Player) < WitnessRange * WitnessRange;
		Witnesses += bWitness && bNear ? 1 : 0;
	}
	const float CrimeHeat = HeatOfCrime(Kind, Stars, Witnesses, Net->Wanted);
	if (CrimeHeat <= 0.f)
	{
		return;
	}

	// The floor of 1 makes the first counted crime worth a star: an assault at heat 0 gives 0.7,
	// raised to 1.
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

void FYorlPolice::Step(float Dt, FVector2D Player, FVector2D LastPlayer, UYorlNet& Net, UYorlGame* Game,
                       TArray<FYorlPed>& Peds, FYorlTraffic& Traffic, const FYorlWorldContext& Context)
{
	// This copy serves for sending only; Search may lower Net.Wanted within the frame, so the
	// arrest and the clear-up below read it again.
	const int32 Level = Net.Wanted;
	if (Level >= 1)
	{
		const bool bSeen =
		    IsCopWithin(Peds, Player, CopSightRange) || Traffic.IsCruiserWithin(Player, CruiserSightRange);
		Net.bSeen = bSeen;
		PoliceCarTimer -= Dt;
		CopTimer -= Dt;
		Send(Player, Level, Peds, Traffic, Context);
		Search(Dt, bSeen, Net, Game);

		// The allowed movement scales with the frame: at 1/60 second, 70 units a second is about
		// 1.17 units.
		const double StillStep = BustStillSpeed * Dt;
		const bool bStill = FVector2D::DistSquared(Player, LastPlayer) < StillStep * StillStep;
		if (Net.Wanted == 1 && bStill && IsCopWithin(Peds, Player, BustRange))
		{
			BustTimer += Dt;
		}
		else
		{
			// Moving off or losing the cop drains the timer at the rate it filled, so a short
			// break does not start the arrest afresh.
			BustTimer = std::max(BustTimer - Dt, 0.f);
		}
		if (Game && BustTimer > BustTime)
		{
			Bust(Net, *Game);
		}
	}
	if (Net.Wanted == 0)
	{
		ClearPolice(Net, Peds, Traffic);
	}
}

void FYorlPolice::Send(FVector2D Player, int32 Level, TArray<FYorlPed>& Peds, FYorlTraffic& Traffic,
                       const FYorlWorldContext& Context)
{
	const int32 Cops = CountCops(Peds);
	const int32 Cruisers = Traffic.CountCruisers();
	// One star allows one cruiser, three or more allow three. The timer runs on below zero while
	// that limit is met, so a replacement can go at once when a place opens.
	if (Cruisers < std::min(Level, MaxCruisers) && PoliceCarTimer <= 0.f)
	{
		// Cruisers of earlier chases drive on as traffic, so a new one comes only while the cars are below the
		// traffic limit plus the cruiser limit.
		const bool bRoom = Traffic.Cars.Num() < FYorlTraffic::MaxTraffic + MaxCruisers;
		const bool bAdded = bRoom && SpawnPoliceCar(Player, Traffic, Context);
		PoliceCarTimer = bAdded ? CruiserInterval : CruiserRetry;
		if (bAdded && Cruisers == 0)
		{
			// The first cruiser holds foot cops back for 9 seconds. Cruisers is the count from
			// before it was added, so without this a foot cop could be sent below in the same
			// frame.
			CopTimer = CopInterval;
		}
	}
	if (Cops < 2 && Cruisers == 0 && CopTimer <= 0.f)
	{
		SpawnCop(Player, Peds, Context);
		CopTimer = CopInterval;
	}
}

void FYorlPolice::Search(float Dt, bool bSeen, UYorlNet& Net, UYorlGame* Game)
{
	if (bSeen)
	{
		// Being seen only tops the timer up, to 8 seconds at one star and 16 at five, and never
		// cuts a longer wait left by a crime.
		SearchTimer = std::max(SearchTimer, 2.f * static_cast<float>(Net.Wanted) + 6.f);
		return;
	}
	SearchTimer -= Dt;
	if (SearchTimer > 0.f)
	{
		return;
	}
	Net.Wanted -= 1;
	// Heat falls to the bottom of the new level: from three stars to two it becomes 5, so a cop
	// killing worth 8 brings the third star back at 13.
	Heat = HeatOfLevel(Net.Wanted);
	SearchTimer = 3.f * static_cast<float>(Net.Wanted) + 8.f;
	if (Game)
	{
		Game->Feed(Net.Wanted == 0 ? "YOU LOST THEM" : "THE SEARCH IS THINNING");
	}
}

void FYorlPolice::EaseAlert(float Dt)
{
	GunfireAlert = std::max(GunfireAlert - Dt, 0.f);
}

void FYorlPolice::Bust(UYorlNet& Net, UYorlGame& Busting)
{
	// A twentieth of the cash, held within 50 to 2500: 10000 pays 500, while 400 would give 20 and
	// pays 50.
	const int64 Fine = std::clamp<int64>(Busting.Cash / 20, 50, 2500);
	Busting.PayFine(Fine);
	Busting.ShowCard("BUSTED", FString::Printf("-$%s FINE", *FText::AsNumber(Fine).ToString()));
	Net.Wanted = 0;
	Heat = 0.f;
	BustTimer = 0.f;
}

void FYorlPolice::ClearPolice(UYorlNet& Net, TArray<FYorlPed>& Peds, FYorlTraffic& Traffic)
{
	Net.bSeen = false;
	Heat = 0.f;
	BustTimer = 0.f;
	Peds.RemoveAll([](const FYorlPed& Ped) { return Ped.IsCop(); });
	Traffic.TurnCruisersIntoTraffic();
}

bool FYorlPolice::AddCop(FVector2D Position, FVector2D Player, float AttackTimer, TArray<FYorlPed>& Peds,
                         const FYorlWorldContext& Context)
{
	if (CountCops(Peds) >= MaxCops)
	{
		return false;
	}
	// The reference points into the array, so nothing may be added to Peds before the fields are
	// set.
	FYorlPed& Cop = Peds[Peds.Add(FYorlPed::Make(Context.TakeId(), "cop", Position))];
	Cop.TargetX = Player.X;
	Cop.TargetY = Player.Y;
	Cop.Speed = CopSpeed;
	Cop.AttackTimer = AttackTimer;
	Cop.bHostile = true;
	return true;
}

void FYorlPolice::LetCopsOut(const FYorlCopDrop& Drop, FVector2D Player, TArray<FYorlPed>& Peds, UYorlGame* Game,
                             const FYorlWorldContext& Context)
{
	// Both calls are made in full: with five cops out the first still fits and the second does
	// not. The timers keep their first attacks half a second apart.
	const bool bFirst = AddCop(Drop.First, Player, 1.2f, Peds, Context);
	const bool bSecond = AddCop(Drop.Second, Player, 1.7f, Peds, Context);
	if (Game && (bFirst || bSecond))
	{
		Game->Feed("POLICE!");
	}
}

void FYorlPolice::SpawnCop(FVector2D Player, TArray<FYorlPed>& Peds, const FYorlWorldContext& Context)
{
	AddCop(Context.RandomSidewalkNear(Player, FootCopRangeMin, FootCopRangeMax), Player, 2.f, Peds, Context);
}

bool FYorlPolice::SpawnPoliceCar(FVector2D Player, FYorlTraffic& Traffic, const FYorlWorldContext& Context)
{
	const FYorlCity& City = Context.City;
	// The heading from road cell (I, J) onto a neighbouring road cell most nearly toward the player (the first of
	// Dirs on a tie), or null when no neighbour is road.
	auto HeadingToPlayer = [&City, Player](int32 I, int32 J) -> const FYorlWorldContext::FDir*
	{
		const FVector2D Toward = (Player - FYorlCity::CellCentre(I, J)).GetSafeNormal();
		const FYorlWorldContext::FDir* Best = nullptr;
		double BestScore = 0.0;
		for (const FYorlWorldContext::FDir& Dir : FYorlWorldContext::Dirs)
		{
			const double Score = FVector2D::DotProduct(Toward, FVector2D(Dir.X, Dir.Y));
			// The first road found is taken whatever its score, so a cell whose only way out leads
			// away from the player still gets a heading.
			if (City.IsDriveRoadAt(I + Dir.X, J + Dir.Y) && (!Best || Score > BestScore))
			{
				Best = &Dir;
				BestScore = Score;
			}
		}
		return Best;
	};
	return Traffic.PlaceOnRoadNear(
	    Context, Player, CruiserRangeMin, CruiserRangeMax, CruiserTries,
	    [&](int32 I, int32 J)
	    {
		    const FVector2D Centre = FYorlCity::CellCentre(I, J);
		    const FYorlWorldContext::FDir* Heading =
		        Traffic.IsCarWithin(Centre, CruiserClearance) ? nullptr : HeadingToPlayer(I, J);
		    if (Heading)
		    {
			    Traffic.AddCar(Context, "police_cruiser", Centre, *Heading, CruiserSpeed, CruiserStartSpeed).bPolice =
			        true;
		    }
		    // The result tells PlaceOnRoadNear whether a car was placed; a cell too near another
		    // car or without a road neighbour gives false.
		    return Heading != nullptr;
	    });
}
