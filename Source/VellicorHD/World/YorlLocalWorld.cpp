/*
 * Simulates one frame of life around the player and returns it as a snapshot for display. Step
 * runs the stages in a fixed order: remove those too far off, add newcomers, set up missions and
 * police, let everyone act, space the crowd, drive the traffic, move the tracers. The stages share
 * the Peds array; ActPeople and SpreadPeople match it to the snapshot by index, so it must not
 * change size between them. Hit and Crime come in from outside Step and use the player position
 * and game that the last Step stored.
 */
#include "YorlLocalWorld.h"

#include "Backend/YorlNet.h"
#include "City/YorlCity.h"
#include "City/YorlCityRules.h"
#include "City/YorlTile.h"
#include "Game/YorlGame.h"
#include "PlatformTime.h"

#include <algorithm>

namespace
{
// Newcomers appear at most about 1300 from the player, so this leaves them a margin before they
// are removed again.
constexpr double CullRange = 1500.0;
constexpr float SpawnInterval = 0.7f;
constexpr int32 MaxAmbientPeople = 17;
constexpr int32 MaxIdlePeople = 7;
constexpr float BeastInterval = 1.2f;
constexpr int32 MaxBeasts = 12;
constexpr float RespawnDelay = 5.f;

// Fighting: the range within which the hostile engage the player (a rex, another beast, a person), the share of
// their speed at which they close in, and how near they come (a cop arresting, anyone shooting).
constexpr double RexAggroRange = 650.0;
constexpr double BeastAggroRange = 450.0;
constexpr double PersonAggroRange = 700.0;
constexpr float BeastChargeShare = 1.5f;
constexpr float FighterChargeShare = 1.6f;
constexpr double ArrestKeepOff = 24.0;
constexpr double FireKeepOff = 160.0;
// Shooting: range, seconds between shots (a cop, anyone else), tracer speed and life, seconds of the poses.
constexpr double FireRange = 520.0;
constexpr float CopFireInterval = 2.2f;
constexpr float FireInterval = 1.8f;
constexpr double ShotSpeed = 900.0;
// At 900 units a second a tracer covers 540 in its life, just past the 520 of FireRange.
constexpr float ShotLife = 0.6f;
constexpr float FirePoseTime = 0.15f;
constexpr float BitePoseTime = 0.25f;
// Civilians: flee within FleeRange while shots ring out, at FleeSpeed; stand startled for StartleTime within
// StartleRange.
constexpr double FleeRange = 750.0;
constexpr double FleeSpeed = 140.0;
constexpr double StartleRange = 85.0;
constexpr float StartleTime = 1.5f;
// Wandering: a walker within ArrivedRange of its target picks the next; a beast roams up to BeastRoam / 2 off.
constexpr double ArrivedRange = 8.0;
constexpr float BeastRoam = 320.f;

// Moves the full Distance even when the goal is nearer, so callers need an arrival range or
// keep-off distance wider than one step. A walker at 60 units a second covers 6 in a 0.1 s frame,
// inside the 8 of ArrivedRange. Standing exactly on the goal gives a zero direction and no
// movement.
void StepToward(FYorlPed& Ped, FVector2D Goal, float Distance)
{
	const FVector2D Step = (Goal - Ped.Position()).GetSafeNormal() * Distance;
	Ped.X += Step.X;
	Ped.Y += Step.Y;
}
} // namespace

// The returned reference points into the Peds array: finish with it before the next person is
// added, since growth may move the elements.
FYorlPed& FYorlLocalWorld::AddPed(const FString& Kind, FVector2D Position)
{
	return Peds[Peds.Add(FYorlPed::Make(NextId++, Kind, Position))];
}

void FYorlLocalWorld::Reset(const FYorlCity* InCity, const FString& InCityId)
{
	City = InCity;
	CityId = InCityId;
	Peds.Reset();
	Traffic.Cars.Reset();
	Shots.Reset();
}

FYorlSnapshot FYorlLocalWorld::Step(float Dt, FVector2D Player, UYorlNet* Net, UYorlGame* InGame)
{
	FYorlSnapshot Snapshot;
	Snapshot.MapId = CityId;
	Snapshot.Time = FPlatformTime::Seconds();
	// A city whose tile array does not cover its grid cannot be walked safely either.
	if (!City || !Net || !City->HasGrid())
	{
		return Snapshot;
	}
	PlayerPos = Player;
	Game = InGame;
	// An exact (0, 0) stands for no earlier step. Without this the police would see the player
	// leap from the origin in the first frame.
	if (LastPos.X == 0.0 && LastPos.Y == 0.0)
	{
		LastPos = Player;
	}

	// Culling comes before spawning so that the places it frees count in the same frame.
	CullPeople(Player);
	Traffic.Cull(Player, Net->Wanted > 0);
	SpawnTimer -= Dt;
	if (SpawnTimer <= 0.f)
	{
		// The timer is set, not topped up, so a long frame yields one spawn turn and no burst to
		// catch up.
		SpawnTimer = SpawnInterval;
		SpawnPeople(Player);
		Traffic.Spawn(Player, Context());
	}
	if (FYorlCityRules::Of(CityId).bBeasts)
	{
		StepBeasts(Dt, Player);
	}
	if (InGame)
	{
		// Runs before ActPeople, so a mission target alarmed in this step already runs in it.
		StepMission(Player, *InGame);
	}
	Police.Step(Dt, Player, LastPos, *Net, InGame, Peds, Traffic, Context());

	ActPeople(Dt, Player, *Net, Snapshot);
	SpreadPeople(Snapshot);
	CopDrops.Reset();
	// Drive only notes where cops get out; they join Peds in the loop below, after the people's
	// entries are written, and so show up in the next snapshot.
	Traffic.Drive(Dt, Player, Net->Wanted >= 1, Context(), Snapshot, CopDrops);
	for (const FYorlCopDrop& Drop : CopDrops)
	{
		Police.LetCopsOut(Drop, Player, Peds, InGame, Context());
	}
	FlyShots(Dt, Snapshot);

	Police.EaseAlert(Dt);
	LastPos = Player;
	Regenerate(Dt, *Net);
	return Snapshot;
}

void FYorlLocalWorld::CullPeople(FVector2D Player)
{
	Peds.RemoveAll(
	    [Player](const FPed& Ped)
	    {
		    // Mission characters stay at any distance, because StepMission takes a listed one that
		    // is gone from Peds for defeated.
		    if (Ped.bMission)
		    {
			    return false;
		    }
		    // Cops follow the chase farther than bystanders, but not across the city.
		    const double Range = Ped.IsCop() ? FYorlPolice::CopCullRange : CullRange;
		    return FVector2D::DistSquared(Ped.Position(), Player) > Range * Range;
	    });
}

// Adds at most one person per turn, either an idler at a hangout or a walker. Beasts and police
// count towards the ambient limit too, as only mission characters are left out.
void FYorlLocalWorld::SpawnPeople(FVector2D Player)
{
	int32 Ambient = 0;
	int32 Idle = 0;
	for (const FPed& Ped : Peds)
	{
		Ambient += Ped.bMission ? 0 : 1;
		Idle += Ped.bIdle ? 1 : 0;
	}
	if (Ambient > MaxAmbientPeople)
	{
		return;
	}
	// The draw comes last in the condition, so it is used up only when an idler is possible;
	// scripted draws depend on this order. Once this branch is taken the turn is over, even if the
	// spot proves unsuitable.
	if (Idle < MaxIdlePeople && !City->Hangouts.IsEmpty() && Draw() < 0.5f)
	{
		const FVector2D Spot = City->Hangouts[Context().Pick(City->Hangouts.Num())];
		const double Distance = FVector2D::Distance(Spot, Player);
		if (Distance > 500.0 && Distance < 1300.0)
		{
			const FVector2D Position = Scatter(Spot, 28.f);
			int32 I = 0;
			int32 J = 0;
			// Nobody idles where a lot building stands, or on someone else.
			if ((!City->CellOf(Position, I, J) || !City->IsOnLot(I, J)) && FYorlCrowd::IsFree(Peds, Position))
			{
				AddPed("civilian", Position).bIdle = true;
			}
		}
		return;
	}
	const FString Kind = Draw() < 0.05f ? "gang" : "civilian";
	const FVector2D Position = RandomSidewalkNear(Player, 800.f, 1300.f);
	const FVector2D Target = NextAlongSidewalk(Position);
	const float Speed = 35.f + 25.f * Draw();
	// RandomSidewalkNear hands back its centre when it finds nothing, so an exact match with the
	// player means failure and nobody appears.
	if (Position.X == Player.X && Position.Y == Player.Y)
	{
		return;
	}
	FPed& Ped = AddPed(Kind, Position);
	Ped.TargetX = Target.X;
	Ped.TargetY = Target.Y;
	Ped.Speed = Speed;
}

void FYorlLocalWorld::StepBeasts(float Dt, FVector2D Player)
{
	BeastTimer -= Dt;
	int32 BeastCount = 0;
	bool bRexLives = false;
	for (const FPed& Ped : Peds)
	{
		if (const FBeast* Beast = FBeast::Of(Ped.Kind))
		{
			++BeastCount;
			bRexLives = bRexLives || Beast->IsRex();
		}
	}
	// The timer keeps falling while the beasts are at their limit, so the next one comes as soon
	// as a place is free.
	if (BeastTimer > 0.f || BeastCount >= MaxBeasts)
	{
		return;
	}
	BeastTimer = BeastInterval;

	const FBeast* Row = &FBeast::Table[0];
	// Weighted pick: each row takes its weight off the remainder, and the row that brings it to
	// zero or below wins. Were the weights 5, 3 and 2, a draw of 0.6 would give 6, then 1, then
	// -2: the second row. Should rounding leave a remainder at the end, the first row stands.
	float Remaining = FBeast::WeightSum * Draw();
	for (const FBeast& Candidate : FBeast::Table)
	{
		Remaining -= Candidate.Weight;
		if (Remaining <= 0.f)
		{
			Row = &Candidate;
			break;
		}
	}
	// A rex drawn while another lives is swapped for the second table row. With the first row
	// coming in threes below, the order of the table matters.
	if (Row->IsRex() && bRexLives)
	{
		Row = &FBeast::Table[1];
	}

	// The timer is already reset, so when all 30 tries miss open ground, the next attempt waits a
	// full BeastInterval.
	for (int32 Try = 0; Try < 30; ++Try)
	{
		const FVector2D Spot = Context().PointAround(Player, 700.f, 1300.f);
		if (!IsOpenGround(Spot))
		{
			continue;
		}
		const int32 Members = Row == &FBeast::Table[0] ? 3 : 1;
		for (int32 Member = 0; Member < Members; ++Member)
		{
			// A member scattered off the open ground stays on the spot; the crowd spreads it.
			const FVector2D Scattered = Scatter(Spot, 60.f);
			FPed& Ped = AddPed(Row->Kind, IsOpenGround(Scattered) ? Scattered : Spot);
			Ped.Speed = Row->Speed;
			Ped.bHostile = Row->bHostile;
			// This timer runs only while the beast is engaged, so the player has a second before
			// the first bite.
			Ped.AttackTimer = 1.f;
		}
		return;
	}
}

bool FYorlLocalWorld::IsOpenGround(FVector2D Point) const
{
	int32 I = 0;
	int32 J = 0;
	return City->CellOf(Point, I, J) && YorlTile::IsBeastGround(City->CodeAt(I, J)) && !City->IsUnderBuilding(I, J);
}

void FYorlLocalWorld::SpreadPeople(FYorlSnapshot& Snapshot)
{
	Crowd.Spread(Peds, *City);
	// The snapshot holds one entry per person, in the same order.
	for (int32 Index = 0; Index < Peds.Num(); ++Index)
	{
		Snapshot.Npcs[Index].X = static_cast<float>(Peds[Index].X);
		Snapshot.Npcs[Index].Y = static_cast<float>(Peds[Index].Y);
	}
}

// Restarting RegenTimer delays healing by five seconds from the latest hit. Health stops at zero,
// which puts the player down and sets the respawn time.
void FYorlLocalWorld::HurtPlayer(UYorlNet& Net, int32 Damage)
{
	const double Now = FPlatformTime::Seconds();
	Net.Hp = std::max(Net.Hp - Damage, 0);
	Net.LastHitAt = Now;
	RegenTimer = 0.f;
	if (Net.Hp <= 0)
	{
		Net.bDown = true;
		Net.RespawnAt = Now + RespawnDelay;
	}
}

void FYorlLocalWorld::ActPeople(float Dt, FVector2D Player, UYorlNet& Net, FYorlSnapshot& Snapshot)
{
	const bool bCopsHoldFire = Net.Wanted < 2;
	Snapshot.Npcs.Reserve(Peds.Num());
	// Shots and new targets may be drawn while walking the list, but nobody is added or removed.
	for (FPed& Ped : Peds)
	{
		const double Distance = FVector2D::Distance(Ped.Position(), Player);
		const FBeast* Beast = FBeast::Of(Ped.Kind);
		const bool bCivilian = Ped.Kind == "civilian";
		const double AggroRange = Beast ? (Beast->IsRex() ? RexAggroRange : BeastAggroRange) : PersonAggroRange;
		// Read afresh for each person: once one of them downs the player, those later in the list
		// disengage in the same step.
		const bool bEngaged = Ped.bHostile && Distance < AggroRange && !Net.bDown;
		const bool bHoldsFire = Ped.IsCop() && bCopsHoldFire;

		// The first matching branch wins, so fleeing gunfire outranks being startled. A startled
		// civilian does not walk; its timer is renewed while the player is close and runs out only
		// after the player moves off.
		if (bEngaged && Beast)
		{
			Maul(Ped, *Beast, Distance, Dt, Player, Net);
		}
		else if (bEngaged)
		{
			Fight(Ped, bHoldsFire, Distance, Dt, Player, Net);
		}
		else if (bCivilian && Distance < FleeRange && Police.GunfireAlert > 0.f)
		{
			Flee(Ped, Dt, Player);
		}
		else if (bCivilian && Distance < StartleRange)
		{
			Ped.ScareTimer = StartleTime;
		}
		else if (bCivilian && Ped.ScareTimer > 0.f)
		{
			Ped.ScareTimer -= Dt;
		}
		else if (!Ped.bIdle)
		{
			Wander(Ped, Beast != nullptr, Dt);
		}

		Snapshot.Npcs.Add(SnapOf(Ped, bEngaged && !bCivilian && !bHoldsFire));
		// Counted down after the snapshot entry is made, so a pose begun in this step is shown at
		// least once.
		Ped.PoseTimer = std::max(Ped.PoseTimer - Dt, 0.f);
	}
}

void FYorlLocalWorld::Maul(FPed& Ped, const FBeast& Beast, double Distance, float Dt, FVector2D Player, UYorlNet& Net)
{
	// Closes in to 80 percent of its reach, leaving a margin for being pushed about; a reach of 50
	// would mean stopping at 40. Distance dates from before the move, so a beast arriving now
	// bites in the next step at the earliest.
	if (0.8 * Beast.Range < Distance)
	{
		StepToward(Ped, Player, Ped.Speed * BeastChargeShare * Dt);
	}
	Ped.AttackTimer -= Dt;
	if (Ped.AttackTimer <= 0.f && Distance < Beast.Range)
	{
		Ped.AttackTimer = Beast.Interval;
		Ped.PoseTimer = BitePoseTime;
		HurtPlayer(Net, static_cast<int32>(Beast.Damage));
	}
}

void FYorlLocalWorld::Fight(FPed& Ped, bool bHoldsFire, double Distance, float Dt, FVector2D Player, UYorlNet& Net)
{
	const double KeepOff = bHoldsFire ? ArrestKeepOff : FireKeepOff;
	if (KeepOff < Distance)
	{
		StepToward(Ped, Player, Ped.Speed * FighterChargeShare * Dt);
	}
	// Runs down even while a cop holds fire, so one that has waited long enough shoots as soon as
	// the wanted level reaches two.
	Ped.AttackTimer -= Dt;
	if (bHoldsFire || Ped.AttackTimer > 0.f || Distance >= FireRange)
	{
		return;
	}
	const bool bCop = Ped.IsCop();
	Ped.AttackTimer = bCop ? CopFireInterval : FireInterval;
	const FVector2D Velocity = (Player - Ped.Position()).GetSafeNormal() * ShotSpeed;
	Shots.Add(FShot{Ped.X, Ped.Y, Velocity.X, Velocity.Y, ShotLife});
	Ped.PoseTimer = FirePoseTime;
	const float Closeness = static_cast<float>(std::clamp(Distance / FireRange, 0.0, 1.0));
	// The hit is settled here at once; the tracer is only for show. Closeness grows with distance,
	// so the chance falls from 0.5 at point-blank to 0.325 at 260 and nearly 0.15 at the edge of
	// FireRange.
	if (Draw() < 0.5f - 0.35f * Closeness)
	{
		HurtPlayer(Net, Ped.Kind == "guard" ? 9 : (bCop ? 7 : 6));
	}
}

void FYorlLocalWorld::Flee(FPed& Ped, float Dt, FVector2D Player)
{
	const FVector2D Start = Ped.Position();
	const FVector2D Fled = Start + (Start - Player).GetSafeNormal() * (FleeSpeed * Dt);
	int32 I = 0;
	int32 J = 0;
	if (City->CellOf(Fled, I, J) && YorlTile::IsFleeGround(City->CodeAt(I, J)) && !City->IsOnLot(I, J))
	{
		Ped.X = Fled.X;
		Ped.Y = Fled.Y;
	}
	// Resetting the target to the current place makes Wander choose a new one from here later,
	// instead of walking back to the old one.
	Ped.TargetX = Ped.X;
	Ped.TargetY = Ped.Y;
}

void FYorlLocalWorld::Wander(FPed& Ped, bool bBeast, float Dt)
{
	const FVector2D Start = Ped.Position();
	const FVector2D Target(Ped.TargetX, Ped.TargetY);
	if (FVector2D::DistSquared(Start, Target) >= ArrivedRange * ArrivedRange)
	{
		StepToward(Ped, Target, Ped.Speed * Dt);
		return;
	}
	const FVector2D Next = bBeast ? Scatter(Start, BeastRoam) : Context().NextAlongSidewalk(Start);
	Ped.TargetX = Next.X;
	Ped.TargetY = Next.Y;
}

// A running pose outranks aiming, and aiming outranks being startled. A bite sets the same timer
// as a shot, so it too shows as "fire".
FYorlNpcSnap FYorlLocalWorld::SnapOf(const FPed& Ped, bool bAims)
{
	FYorlNpcSnap Entry;
	Entry.Id = Ped.Id;
	Entry.Kind = Ped.Kind;
	Entry.X = static_cast<float>(Ped.X);
	Entry.Y = static_cast<float>(Ped.Y);
	Entry.Hp = static_cast<int32>(Ped.Hp);
	if (Ped.PoseTimer > 0.f)
	{
		Entry.State = "fire";
	}
	else if (bAims)
	{
		Entry.State = "aim";
	}
	else if (Ped.ScareTimer > 0.f)
	{
		Entry.State = "look";
	}
	return Entry;
}

void FYorlLocalWorld::FlyShots(float Dt, FYorlSnapshot& Snapshot)
{
	Snapshot.Shots.Reserve(Shots.Num());
	for (FShot& Shot : Shots)
	{
		Shot.X += Shot.VX * Dt;
		Shot.Y += Shot.VY * Dt;
		Shot.Life -= Dt;
		Snapshot.Shots.Add(FYorlShotSnap{static_cast<float>(Shot.X), static_cast<float>(Shot.Y),
		                                 static_cast<float>(Shot.VX), static_cast<float>(Shot.VY)});
	}
	// Spent shots go after the loop, so their last position still reaches the snapshot.
	Shots.RemoveAll([](const FShot& Shot) { return Shot.Life <= 0.f; });
}

void FYorlLocalWorld::Regenerate(float Dt, UYorlNet& Net)
{
	RegenTimer += Dt;
	if (RegenTimer > 5.f && !Net.bDown && Net.Hp < Net.MaxHp)
	{
		Net.Hp += 1;
		// Setting the timer back to 4.6 rather than 0 makes further points follow about every 0.4
		// s, or 2.5 health a second, until the next hit.
		RegenTimer = 4.6f;
	}
}

void FYorlLocalWorld::Hit(int64 NpcId, int32 Damage, UYorlNet* Net, UYorlGame* InGame)
{
	const int32 Index = Peds.IndexOfByPredicate([NpcId](const FPed& Ped) { return Ped.Id == NpcId; });
	if (Index == INDEX_NONE)
	{
		return;
	}
	FPed& Ped = Peds[Index];
	Ped.Hp -= static_cast<float>(Damage);
	const FVector2D OldTarget(Ped.TargetX, Ped.TargetY);
	const FVector2D Away = (FVector2D(Ped.X, Ped.Y) - PlayerPos).GetSafeNormal();
	// Knockback grows with damage within limits: 3 damage pushes 6 units, 10 pushes 12 and 40
	// pushes 30.
	const double Knock = std::clamp(1.2 * Damage, 6.0, 30.0);
	Ped.X += Away.X * Knock;
	Ped.Y += Away.Y * Knock;
	const FVector2D Position(Ped.X, Ped.Y);

	const FBeast* Beast = FBeast::Of(Ped.Kind);
	const bool bPolice = Ped.IsCop() || Ped.Kind == "swat";
	if (Ped.Kind == "gang" || Ped.Kind == "guard" || Ped.Kind == "dino_trike" || Ped.Kind == "dino_bronto")
	{
		Ped.bHostile = true;
	}
	if (Ped.Kind == "dino_compy" || Ped.Kind == "dino_ptera")
	{
		const FVector2D Target = Position + (Position - PlayerPos).GetSafeNormal() * 500.0;
		Ped.TargetX = Target.X;
		Ped.TargetY = Target.Y;
	}
	else if (Ped.Kind == "civilian" && Ped.Hp > 0.f)
	{
		// A surviving civilian turns round and heads 400 units away from where it was going,
		// whatever side the player is on.
		const FVector2D Target = Position + (Position - OldTarget).GetSafeNormal() * 400.0;
		Ped.TargetX = Target.X;
		Ped.TargetY = Target.Y;
	}

	if (Ped.Hp > 0.f)
	{
		if (!Ped.bMission && !Beast && Ped.Kind != "gang")
		{
			Crime(bPolice ? "copAssault" : "assault", 1, Net, InGame);
		}
		// Crime touches no person, so Ped still names the one hit.
		if (bPolice)
		{
			Ped.bHostile = true;
		}
		return;
	}

	// A copy, so that the crime and the reward do not depend on the array element; the removal
	// below finds the person by id again for the same reason.
	const FPed Victim = Ped;
	if (!Victim.bMission && !Beast)
	{
		Crime(bPolice ? "copKill" : "civilianKill", 1, Net, InGame);
	}
	if (InGame)
	{
		PayKill(Victim, *InGame);
	}
	Peds.RemoveAll([NpcId](const FPed& Candidate) { return Candidate.Id == NpcId; });
}

void FYorlLocalWorld::PayKill(const FPed& Victim, UYorlGame& Paying)
{
	int64 Reward = 0;
	if (const FBeast* Beast = FBeast::Of(Victim.Kind))
	{
		// Uses the full health from the beast table, as the victim's own is spent by now.
		Reward = static_cast<int64>(4.f * Beast->Hp);
	}
	else if (Victim.Kind == "gang")
	{
		// Gives 5 to 400; a draw of 0.5 pays 203. The cap keeps a draw of exactly 1 within the
		// range.
		Reward = 5 + std::min(static_cast<int32>(396.f * Draw()), 395);
	}
	else
	{
		Reward = 5 + std::min(static_cast<int32>(116.f * Draw()), 115);
	}
	Paying.RewardKill(Reward);
}

void FYorlLocalWorld::Crime(const FString& Kind, int32 Stars, UYorlNet* Net, UYorlGame* InGame)
{
	Police.Crime(Kind, Stars, Net, InGame ? InGame : Game, Peds, PlayerPos);
}

// This and NextAlongSidewalk go through Context, which dereferences City, so a Reset with a city
// must come first.
FVector2D FYorlLocalWorld::RandomSidewalkNear(FVector2D Centre, float RMin, float RMax)
{
	return Context().RandomSidewalkNear(Centre, RMin, RMax);
}

FVector2D FYorlLocalWorld::NextAlongSidewalk(FVector2D P)
{
	return Context().NextAlongSidewalk(P);
}
