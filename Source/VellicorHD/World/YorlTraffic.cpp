#include "YorlTraffic.h"

#include "City/YorlCity.h"
#include "City/YorlRoads.h"
#include "PlatformTime.h"

#include <algorithm>
#include <cmath>

const char* const FYorlTraffic::CarModels[8] = {"car_sedan", "car_compact", "car_coupe",  "car_luxury",
                                                "taxi_cab",  "car_truck",   "car_sports", "car_convertible"};

namespace
{
using FDir = FYorlWorldContext::FDir;

// Ranges beyond which cars are culled, map units.
constexpr double TrafficCullRange = 1600.0;
constexpr double ChaseCullRange = 2400.0;
// Spawning: map units from the player, tries, and the free room round the spawn cell.
constexpr float SpawnRangeMin = 900.f;
constexpr float SpawnRangeMax = 1450.f;
constexpr int32 SpawnTries = 30;
constexpr double SpawnClearance = 140.0;
// Map units behind the centre of its cell at which a car is placed.
constexpr double SpawnSetBack = 3.0;
// Cruise speed of traffic, map units per second: CruiseBase up to CruiseBase + CruiseSpread.
constexpr float CruiseBase = 95.f;
constexpr float CruiseSpread = 50.f;
constexpr float SpawnSpeedShare = 0.8f;
// The cruise speed of a cruiser turned into traffic.
constexpr float RetiredCruiserSpeed = 120.f;

// Sideways shift of the lane from the line of cell centres, map units.
constexpr double LaneShift = 9.6;
// Lane drift, map units per second: LaneDriftBase plus LaneDriftShare of the speed.
constexpr double LaneDriftBase = 30.0;
constexpr double LaneDriftShare = 0.25;

constexpr double NoGap = 1e9;
// The car ahead: counted within LaneWidth beside the lane and the look-ahead (LookAheadBase plus LookAheadTime
// seconds of speed); the gap keeps CarSpacing from its place.
constexpr double LaneWidth = 15.0;
constexpr double LookAheadBase = 74.0;
constexpr double LookAheadTime = 0.55;
constexpr double CarSpacing = 30.0;
// The player ahead: counted within PlayerLaneWidth beside the lane; the gap keeps PlayerSpacing from him.
constexpr double PlayerLaneWidth = 22.0;
constexpr double PlayerSpacing = 26.0;
// Junctions: the probe ahead of the position, and the stop line before the near edge of the junction cell.
constexpr double JunctionProbe = 28.8;
constexpr double StopLineMargin = 4.0;
// A car halts when the gap falls below HaltGap; its speed is capped at sqrt(gap * BrakeCurve).
constexpr double HaltGap = 2.0;
constexpr double BrakeCurve = 760.0;
// Acceleration and braking, map units per second squared.
constexpr float Braking = 420.f;
constexpr float Acceleration = 90.f;
constexpr float ChaseAcceleration = 200.f;
// Turning off at a road's end keeps this share of the speed.
constexpr float TurnSpeedShare = 0.6f;

// Chasing: speed, the distance from the player at which a cruiser stops, when its cops get out, and when they
// get back in (seconds out and distance from the player).
constexpr float ChaseSpeed = 250.f;
constexpr double ChaseStopRange = 240.0;
constexpr float CopsOutSpeed = 8.f;
constexpr double CopsOutRange = 260.0;
constexpr float CopsBackTime = 7.f;
constexpr double CopsBackRange = 700.0;
constexpr double CopDropSide = 26.0;
// A chasing car prefers going on straight by this much of a score.
constexpr double StraightBonus = 0.15;

// About the look-ahead of a cruising car, so that its search spans a few cells.
constexpr double CarGridCell = 64.0;

FVector2D LaneOf(int32 DirX, int32 DirY)
{
	return FVector2D(-DirY * LaneShift, DirX * LaneShift);
}

// The slot of the junction traffic that counts the cars in Junction heading along x, or along y.
int32 JunctionSlot(int32 Junction, bool bAlongX)
{
	return 2 * Junction + (bAlongX ? 1 : 0);
}
} // namespace

bool FYorlTraffic::IsCarWithin(FVector2D Point, double Range) const
{
	return Cars.ContainsByPredicate([Point, Range](const FYorlCar& Car)
	                                { return FVector2D::DistSquared(Car.Position(), Point) < Range * Range; });
}

bool FYorlTraffic::IsCruiserWithin(FVector2D Point, double Range) const
{
	return Cars.ContainsByPredicate(
	    [Point, Range](const FYorlCar& Car)
	    { return Car.bPolice && FVector2D::DistSquared(Car.Position(), Point) < Range * Range; });
}

int32 FYorlTraffic::CountCruisers() const
{
	int32 Count = 0;
	for (const FYorlCar& Car : Cars)
	{
		Count += Car.bPolice ? 1 : 0;
	}
	return Count;
}

bool FYorlTraffic::PlaceOnRoadNear(const FYorlWorldContext& Context, FVector2D Centre, float RMin, float RMax,
                                   int32 Tries, const TFunction<bool(int32 I, int32 J)>& TryPlace) const
{
	for (int32 Try = 0; Try < Tries; ++Try)
	{
		const FVector2D Point = Context.PointAround(Centre, RMin, RMax);
		int32 I = 0;
		int32 J = 0;
		if (Context.City.CellOf(Point, I, J) && Context.City.IsDriveRoadAt(I, J) && TryPlace(I, J))
		{
			return true;
		}
	}
	return false;
}

FYorlCar& FYorlTraffic::AddCar(const FYorlWorldContext& Context, const FString& ModelId, FVector2D CellCentre,
                               FDir Heading, float CruiseSpeed, float Speed)
{
	FYorlCar& Car = Cars[Cars.Add(FYorlCar())];
	Car.Id = Context.TakeId();
	Car.ModelId = ModelId;
	Car.X = CellCentre.X - SpawnSetBack * Heading.X;
	Car.Y = CellCentre.Y - SpawnSetBack * Heading.Y;
	Car.DirX = Heading.X;
	Car.DirY = Heading.Y;
	Car.CruiseSpeed = CruiseSpeed;
	Car.Speed = Speed;
	const FVector2D Lane = LaneOf(Heading.X, Heading.Y);
	Car.LaneX = Lane.X;
	Car.LaneY = Lane.Y;
	return Car;
}

void FYorlTraffic::Cull(FVector2D Player, bool bWanted)
{
	Cars.RemoveAll(
	    [Player, bWanted](const FYorlCar& Car)
	    {
		    const double Range = Car.bPolice && bWanted ? ChaseCullRange : TrafficCullRange;
		    return FVector2D::DistSquared(Car.Position(), Player) > Range * Range;
	    });
	TrafficCount = Cars.Num() - CountCruisers();
}

void FYorlTraffic::Spawn(FVector2D Player, const FYorlWorldContext& Context)
{
	if (TrafficCount >= MaxTraffic)
	{
		return;
	}
	PlaceOnRoadNear(Context, Player, SpawnRangeMin, SpawnRangeMax, SpawnTries,
	                [this, &Context](int32 I, int32 J)
	                {
		                const FDir Heading = FYorlWorldContext::Dirs[Context.Pick(4)];
		                const FVector2D Centre = FYorlCity::CellCentre(I, J);
		                if (!Context.City.IsDriveRoadAt(I + Heading.X, J + Heading.Y) ||
		                    IsCarWithin(Centre, SpawnClearance))
		                {
			                return false;
		                }
		                const FString ModelId = CarModels[Context.Pick(8)];
		                const float CruiseSpeed = CruiseBase + CruiseSpread * Context.Draw();
		                AddCar(Context, ModelId, Centre, Heading, CruiseSpeed, SpawnSpeedShare * CruiseSpeed);
		                return true;
	                });
}

void FYorlTraffic::TurnCruisersIntoTraffic()
{
	for (FYorlCar& Car : Cars)
	{
		if (Car.bPolice)
		{
			Car.bPolice = false;
			Car.bCopsOut = false;
			Car.CruiseSpeed = RetiredCruiserSpeed;
			Car.CopsOutTime = 0.f;
		}
	}
}

int32 FYorlTraffic::JunctionSlotOf(const FYorlCar& Car, const FYorlCity& City)
{
	const int32 Junction = City.JunctionAt(Car.Position());
	return Junction < 0 ? -1 : JunctionSlot(Junction, Car.DirX != 0);
}

void FYorlTraffic::IndexCars(const FYorlCity& City)
{
	CarPlaces.Reset();
	CarSlots.Reset();
	JunctionTraffic.Init(0, 2 * City.Junctions.Num());
	for (const FYorlCar& Car : Cars)
	{
		CarPlaces.Add(Car.Place());
		const int32 Slot = JunctionSlotOf(Car, City);
		CarSlots.Add(Slot);
		if (Slot >= 0)
		{
			++JunctionTraffic[Slot];
		}
	}
	CarGrid.Build(CarPlaces, CarGridCell);
}

void FYorlTraffic::ReindexCar(int32 Index, const FYorlCity& City)
{
	int32& Slot = CarSlots[Index];
	if (Slot >= 0)
	{
		--JunctionTraffic[Slot];
	}
	Slot = JunctionSlotOf(Cars[Index], City);
	if (Slot >= 0)
	{
		++JunctionTraffic[Slot];
	}
}

void FYorlTraffic::Drive(float Dt, FVector2D Player, bool bWanted, const FYorlWorldContext& Context,
                         FYorlSnapshot& Snapshot, TArray<FYorlCopDrop>& OutDrops)
{
	const double Now = FPlatformTime::Seconds();
	IndexCars(Context.City);
	Snapshot.Cars.Reserve(Cars.Num());
	for (int32 Index = 0; Index < Cars.Num(); ++Index)
	{
		FYorlCar& Car = Cars[Index];
		const bool bChasing = Car.bPolice && bWanted;
		const float Wanted = WantedSpeed(Car, bChasing, Dt, Player);
		double Gap = GapAhead(Index, Player);
		if (!bChasing)
		{
			Gap = std::min(Gap, StopLineGap(Car, Context.City, Now));
		}
		ChangeSpeed(Car, Wanted, Gap, bChasing, Dt);
		Move(Car, bChasing, Player, Dt, Context);
		ReindexCar(Index, Context.City);

		if (bChasing && !Car.bCopsOut && Car.Speed < CopsOutSpeed &&
		    FVector2D::DistSquared(Car.Position(), Player) < CopsOutRange * CopsOutRange)
		{
			Car.bCopsOut = true;
			Car.CopsOutTime = 0.f;
			const FVector2D Side(Car.DirY, -Car.DirX);
			OutDrops.Add(FYorlCopDrop{Car.Place() + Side * CopDropSide, Car.Place() - Side * CopDropSide});
		}
		DriftToLane(Car, Dt);
		Snapshot.Cars.Add(SnapOf(Car, bChasing));
	}
}

float FYorlTraffic::WantedSpeed(FYorlCar& Car, bool bChasing, float Dt, FVector2D Player)
{
	if (!bChasing)
	{
		return Car.CruiseSpeed;
	}
	const double PlayerDistanceSquared = FVector2D::DistSquared(Player, Car.Position());
	if (!Car.bCopsOut)
	{
		return PlayerDistanceSquared < ChaseStopRange * ChaseStopRange ? 0.f : ChaseSpeed;
	}
	Car.CopsOutTime += Dt;
	if (Car.CopsOutTime > CopsBackTime && PlayerDistanceSquared > CopsBackRange * CopsBackRange)
	{
		Car.bCopsOut = false;
		Car.CopsOutTime = 0.f;
	}
	return 0.f;
}

double FYorlTraffic::GapAhead(int32 Index, FVector2D Player) const
{
	const FYorlCar& Car = Cars[Index];
	const FVector2D Heading = Car.Heading();
	const FVector2D Lane = Car.Place();
	auto Ahead = [&Lane, &Heading](FVector2D Other) { return FVector2D::DotProduct(Other - Lane, Heading); };
	auto Lateral = [&Lane, &Heading](FVector2D Other)
	{ return std::abs(FVector2D::CrossProduct(Other - Lane, Heading)); };

	double Gap = NoGap;
	if (Ahead(Player) > 0.0 && Lateral(Player) < PlayerLaneWidth)
	{
		Gap = Ahead(Player) - PlayerSpacing;
	}
	const double LookAhead = LookAheadTime * Car.Speed + LookAheadBase;
	// The places ahead within LookAhead and beside within LaneWidth lie in the box round the stretch of lane
	// ahead widened by LaneWidth, whatever the heading; the margin covers rounding.
	const FVector2D Reach = Lane + Heading * LookAhead;
	const double Margin = LaneWidth + 1.0;
	const FVector2D BoxMin(std::min(Lane.X, Reach.X) - Margin, std::min(Lane.Y, Reach.Y) - Margin);
	const FVector2D BoxMax(std::max(Lane.X, Reach.X) + Margin, std::max(Lane.Y, Reach.Y) + Margin);
	CarGrid.ForEachInBox(BoxMin, BoxMax,
	                     [&](int32 Other)
	                     {
		                     const FVector2D Place = CarPlaces[Other];
		                     const double OtherAhead = Ahead(Place);
		                     if (Other != Index && OtherAhead > 0.0 && OtherAhead < LookAhead &&
		                         Lateral(Place) < LaneWidth)
		                     {
			                     Gap = std::min(Gap, OtherAhead - CarSpacing);
		                     }
	                     });
	return Gap;
}

double FYorlTraffic::StopLineGap(const FYorlCar& Car, const FYorlCity& City, double Now) const
{
	const FVector2D Position = Car.Position();
	const FVector2D Heading = Car.Heading();
	const FVector2D Probe = Position + Heading * JunctionProbe;
	const int32 JunctionAhead = City.JunctionAt(Probe);
	if (JunctionAhead < 0 || JunctionAhead == City.JunctionAt(Position))
	{
		return NoGap;
	}
	const bool bAlongX = Car.DirX != 0;
	// This car is not in the junction ahead yet, so whoever counts there heading across is another.
	const bool bMustStop = YorlRoads::Signal(City, JunctionAhead, bAlongX, Now) < YorlRoads::Green ||
	                       JunctionTraffic[JunctionSlot(JunctionAhead, !bAlongX)] > 0;
	if (!bMustStop)
	{
		return NoGap;
	}
	const double TileSize = FYorlCity::TileSize;
	const FVector2D ProbeCentre((std::floor(Probe.X / TileSize) + 0.5) * TileSize,
	                            (std::floor(Probe.Y / TileSize) + 0.5) * TileSize);
	const double StopLine = FVector2D::DotProduct(ProbeCentre - Position, Heading) - TileSize / 2.0 - StopLineMargin;
	return std::max(StopLine, 0.0);
}

void FYorlTraffic::ChangeSpeed(FYorlCar& Car, float Wanted, double Gap, bool bChasing, float Dt)
{
	if (Gap < NoGap / 10.0)
	{
		Wanted = std::min(Wanted, static_cast<float>(std::sqrt(std::max(Gap, 0.0) * BrakeCurve)));
	}
	const float Change = Wanted - Car.Speed;
	if (Change * Change >= 1e-8f)
	{
		const float Rise = (bChasing ? ChaseAcceleration : Acceleration) * Dt;
		Car.Speed = Change < 0.f ? std::max(Wanted, Car.Speed - Braking * Dt) : std::min(Wanted, Car.Speed + Rise);
	}
	if (Gap < HaltGap)
	{
		Car.Speed = 0.f;
	}
}

void FYorlTraffic::Move(FYorlCar& Car, bool bChasing, FVector2D Player, float Dt, const FYorlWorldContext& Context)
{
	const FVector2D Position = Car.Position();
	const FVector2D Heading = Car.Heading();
	const FVector2D Moved = Position + Heading * (Car.Speed * Dt);
	int32 I = 0;
	int32 J = 0;
	FYorlCity::CellAt(Moved, I, J);
	const FVector2D Centre = FYorlCity::CellCentre(I, J);
	if (FVector2D::DotProduct(Moved - Centre, Heading) >= 0.0 &&
	    FVector2D::DotProduct(Position - Centre, Heading) < 0.0)
	{
		ChooseWay(Car, bChasing, Player, Moved, Context);
		return;
	}
	Car.X = Moved.X;
	Car.Y = Moved.Y;
}

void FYorlTraffic::ChooseWay(FYorlCar& Car, bool bChasing, FVector2D Player, FVector2D Moved,
                             const FYorlWorldContext& Context)
{
	int32 I = 0;
	int32 J = 0;
	FYorlCity::CellAt(Moved, I, J);
	const FVector2D Centre = FYorlCity::CellCentre(I, J);
	const FDir Heading{Car.DirX, Car.DirY};
	const FDir Straight = Heading;
	const FDir Left{-Heading.Y, Heading.X};
	const FDir Right{Heading.Y, -Heading.X};
	const FDir Back{-Heading.X, -Heading.Y};
	auto Open = [&Context, I, J](FDir Dir) { return Context.City.IsDriveRoadAt(I + Dir.X, J + Dir.Y); };

	FDir Chosen = Straight;
	if (!bChasing)
	{
		if (Open(Straight))
		{
			Car.X = Moved.X;
			Car.Y = Moved.Y;
			return;
		}
		FDir Options[2];
		int32 OptionCount = 0;
		for (const FDir Side : {Left, Right})
		{
			if (Open(Side))
			{
				Options[OptionCount++] = Side;
			}
		}
		Chosen = OptionCount > 0 ? Options[Context.Pick(OptionCount)] : Back;
		Car.Speed *= TurnSpeedShare;
	}
	else
	{
		const FVector2D Toward = (Player - Centre).GetSafeNormal();
		auto Score = [&Toward](FDir Dir) { return -FVector2D::DotProduct(Toward, FVector2D(Dir.X, Dir.Y)); };
		double Best = NoGap;
		Chosen = Back;
		if (Open(Straight))
		{
			Chosen = Straight;
			Best = -StraightBonus + Score(Straight);
		}
		for (const FDir Side : {Left, Right})
		{
			if (Open(Side) && Score(Side) < Best)
			{
				Chosen = Side;
				Best = Score(Side);
			}
		}
		if (Chosen.X == Heading.X && Chosen.Y == Heading.Y)
		{
			Car.X = Moved.X;
			Car.Y = Moved.Y;
			return;
		}
	}
	Car.DirX = Chosen.X;
	Car.DirY = Chosen.Y;
	Car.X = Centre.X;
	Car.Y = Centre.Y;
}

void FYorlTraffic::DriftToLane(FYorlCar& Car, float Dt)
{
	const FVector2D LaneTarget = LaneOf(Car.DirX, Car.DirY);
	const FVector2D LaneNow(Car.LaneX, Car.LaneY);
	const double LaneDistance = FVector2D::Distance(LaneTarget, LaneNow);
	const double LaneStep = std::min(LaneDistance, Dt * (LaneDriftShare * Car.Speed + LaneDriftBase));
	if (LaneStep >= 1e-4)
	{
		const FVector2D Shifted = LaneNow + (LaneTarget - LaneNow).GetSafeNormal() * LaneStep;
		Car.LaneX = Shifted.X;
		Car.LaneY = Shifted.Y;
	}
}

FYorlCarSnap FYorlTraffic::SnapOf(const FYorlCar& Car, bool bChasing)
{
	FYorlCarSnap Entry;
	Entry.Id = "L" + FString::FromInt(Car.Id);
	Entry.ModelId = Car.bPolice ? FString("police_cruiser") : Car.ModelId;
	Entry.X = static_cast<float>(Car.X + Car.LaneX);
	Entry.Y = static_cast<float>(Car.Y + Car.LaneY);
	Entry.Angle = static_cast<float>(std::atan2(static_cast<double>(Car.DirY), static_cast<double>(Car.DirX)));
	Entry.Speed = Car.Speed;
	Entry.bSiren = bChasing;
	Entry.Kind = "land";
	return Entry;
}
