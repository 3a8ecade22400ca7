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

constexpr double CarLength = FYorlTraffic::CarLength;
constexpr double CarWidth = FYorlTraffic::CarWidth;
constexpr double CarHalfLength = CarLength / 2.0;
// Lanes: a car keeps to the middle of its half of the road, and at least MinLaneOffset from the road's middle,
// so that oncoming bodies pass clear even on a road one cell wide. The road is measured across, at the first
// cell ahead whose road is at most MaxLaneRoadCells wide (a junction's is the crossing road's), LaneScanCells
// ahead at most.
constexpr double MinLaneOffset = 16.0;
// The lane offset where no road can be measured (a car placed on a wide paved area): a third of a cell.
constexpr double DefaultLaneOffset = 9.6;
constexpr int32 MaxLaneRoadCells = 6;
constexpr int32 LaneScanCells = 8;
// Lane drift, map units per second: LaneDriftBase plus LaneDriftShare of the speed.
constexpr double LaneDriftBase = 30.0;
constexpr double LaneDriftShare = 0.25;

constexpr double NoGap = 1e9;
// The car ahead: a car whose body reaches into this one's lane within the look-ahead, LookAheadReach beyond the
// body plus LookAheadTime seconds of speed.
// Gaps run from bumper to bumper less QueueGap, so halted cars stand QueueGap apart or more.
constexpr double LookAheadReach = 20.0;
constexpr double LookAheadTime = 0.55;
constexpr double QueueGap = 4.0;
// Two cars whose ways cross: the one that reaches the crossing first goes, the other waits short of the crossing
// lane. A crossing car is looked for within CrossingLookAhead along its way.
constexpr double CrossingLookAhead = 240.0;
// The player ahead: counted within PlayerLaneWidth beside the lane; the gap runs from the bumper to his body.
constexpr double PlayerLaneWidth = 22.0;
constexpr double PlayerRadius = 4.8;
// Turning at a road's end, a car yields to the cars within YieldRange of the cell where it turns that drive
// across its way; it waits YieldMargin before that cell, clear of the body of a car in the crossing lane.
constexpr double YieldRange = 160.0;
constexpr double YieldMargin = 12.0;
// Junctions: the probe ahead of the car's front, and the stop line before the near edge of the junction cell.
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

// The side of the road a car heading (DirX, DirY) keeps to.
FVector2D SideOf(int32 DirX, int32 DirY)
{
	return FVector2D(-DirY, DirX);
}

// The lane of a car heading Heading whose line runs through cell (I, J): Offset from the line to the middle of its
// half of the road, and Cells, the road cells to its side whose centre line is nearest that middle.
struct FLane
{
	FVector2D Offset;
	int32 Cells = 0;
};

// The lane through cell (I, J), or false where no road ahead can be measured.
bool LaneAt(const FYorlCity& City, int32 I, int32 J, FDir Heading, FLane& OutLane)
{
	const FDir Side{-Heading.Y, Heading.X};
	for (int32 Ahead = 0; Ahead <= LaneScanCells; ++Ahead)
	{
		const int32 CI = I + Ahead * Heading.X;
		const int32 CJ = J + Ahead * Heading.Y;
		if (!City.IsDriveRoadAt(CI, CJ))
		{
			return false;
		}
		int32 Low = 0;
		int32 High = 0;
		while (Low > -MaxLaneRoadCells && City.IsDriveRoadAt(CI + (Low - 1) * Side.X, CJ + (Low - 1) * Side.Y))
		{
			--Low;
		}
		while (High < MaxLaneRoadCells && City.IsDriveRoadAt(CI + (High + 1) * Side.X, CJ + (High + 1) * Side.Y))
		{
			++High;
		}
		const int32 Width = High - Low + 1;
		if (Width <= MaxLaneRoadCells)
		{
			const double TileSize = FYorlCity::TileSize;
			const double Lane = (Low + High) / 2.0 * TileSize + std::max(Width * TileSize / 4.0, MinLaneOffset);
			const int32 Cells = std::clamp(static_cast<int32>(std::lround(Lane / TileSize)), Low, High);
			const bool bLineOnRoad = City.IsDriveRoadAt(I + Cells * Side.X, J + Cells * Side.Y);
			OutLane.Cells = bLineOnRoad ? Cells : 0;
			OutLane.Offset = SideOf(Heading.X, Heading.Y) * Lane;
			return true;
		}
	}
	return false;
}

// Puts the car's line on the cell row (or column) of its lane and the car into the lane; where no road ahead can
// be measured it keeps the lane offset of its heading.
void TakeLane(FYorlCar& Car, const FYorlCity& City)
{
	int32 I = 0;
	int32 J = 0;
	FLane Lane;
	if (!FYorlCity::CellAt(Car.Position(), I, J) || !LaneAt(City, I, J, FDir{Car.DirX, Car.DirY}, Lane))
	{
		const FVector2D Offset = SideOf(Car.DirX, Car.DirY) * DefaultLaneOffset;
		Car.LaneX = Offset.X;
		Car.LaneY = Offset.Y;
		return;
	}
	const FVector2D Shift = SideOf(Car.DirX, Car.DirY) * (Lane.Cells * FYorlCity::TileSize);
	Car.X += Shift.X;
	Car.Y += Shift.Y;
	const FVector2D Offset = Lane.Offset - Shift;
	Car.LaneX = Offset.X;
	Car.LaneY = Offset.Y;
}

// Seconds a car at Speed takes to cover Distance, a standing one pulling away at the traffic's acceleration.
double TimeToCover(double Distance, float Speed)
{
	return Distance / std::max(static_cast<double>(Speed), std::sqrt(0.5 * Acceleration * Distance) + 1e-6);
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
	TakeLane(Car, Context.City);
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
	// The junction its body is in: the one under its middle, else under its tail, else under its front.
	const FVector2D Middle = Car.Place();
	const FVector2D HalfBody = Car.Heading() * CarHalfLength;
	for (const FVector2D Point : {Middle, Middle - HalfBody, Middle + HalfBody})
	{
		const int32 Junction = City.JunctionAt(Point);
		if (Junction >= 0)
		{
			return JunctionSlot(Junction, Car.DirX != 0);
		}
	}
	return -1;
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
			Gap = std::min({Gap, StopLineGap(Car, Context.City, Now), YieldGap(Index, Context.City)});
		}
		ChangeSpeed(Car, Wanted, Gap, bChasing, Dt);
		Move(Index, bChasing, Player, Dt, Context);
		ReindexCar(Index, Context.City);

		if (bChasing && !Car.bCopsOut && Car.Speed < CopsOutSpeed &&
		    FVector2D::DistSquared(Car.Position(), Player) < CopsOutRange * CopsOutRange)
		{
			Car.bCopsOut = true;
			Car.CopsOutTime = 0.f;
			const FVector2D Side(Car.DirY, -Car.DirX);
			OutDrops.Add(FYorlCopDrop{Car.Place() + Side * CopDropSide, Car.Place() - Side * CopDropSide});
		}
		DriftToLane(Index, Dt, Context.City);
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
		Gap = Ahead(Player) - CarHalfLength - PlayerRadius;
	}
	const double LookAhead = LookAheadTime * Car.Speed + CarLength + LookAheadReach;
	// The places ahead within LookAhead and beside within a body's half width and half length, or within
	// CrossingLookAhead for crossing cars, lie in the box round the stretch of lane ahead widened by that much,
	// whatever the heading; the margin covers rounding.
	const FVector2D Reach = Lane + Heading * LookAhead;
	const double Margin = CarWidth / 2.0 + CarHalfLength + CrossingLookAhead + 1.0;
	const FVector2D BoxMin(std::min(Lane.X, Reach.X) - Margin, std::min(Lane.Y, Reach.Y) - Margin);
	const FVector2D BoxMax(std::max(Lane.X, Reach.X) + Margin, std::max(Lane.Y, Reach.Y) + Margin);
	CarGrid.ForEachInBox(BoxMin, BoxMax,
	                     [&](int32 Other)
	                     {
		                     const FVector2D Place = CarPlaces[Other];
		                     const double OtherAhead = Ahead(Place);
		                     if (Other == Index || OtherAhead <= 0.0 || OtherAhead >= LookAhead)
		                     {
			                     return;
		                     }
		                     // The other body reaches out to the side by half its width when it drives along this
		                     // car's way, by half its length when it crosses; back toward this one always by half its
		                     // length, as a crossing car may turn into this lane where it stands.
		                     const FYorlCar& OtherCar = Cars[Other];
		                     const double Along = std::abs(FVector2D::DotProduct(OtherCar.Heading(), Heading));
		                     const double OtherSide = Along * CarWidth / 2.0 + (1.0 - Along) * CarHalfLength;
		                     const double Stop = OtherAhead - CarHalfLength - CarHalfLength - QueueGap;
		                     if (Lateral(Place) < CarWidth / 2.0 + OtherSide)
		                     {
			                     Gap = std::min(Gap, Stop);
		                     }
		                     else if (Along < 0.5 && !GoesFirst(Car, OtherCar, OtherAhead, Lane, Place))
		                     {
			                     Gap = std::min(Gap, Stop);
		                     }
	                     });
	return Gap;
}

bool FYorlTraffic::GoesFirst(const FYorlCar& Car, const FYorlCar& Crossing, double CarToLine, FVector2D Place,
                             FVector2D CrossingPlace)
{
	// Bodies meet once a middle comes this near the other lane's line.
	constexpr double MeetingReach = CarHalfLength + CarWidth / 2.0;
	const double CrossingToLine = FVector2D::DotProduct(Place - CrossingPlace, Crossing.Heading());
	if (CrossingToLine <= MeetingReach || CrossingToLine > CrossingLookAhead || Crossing.Speed < 1.f)
	{
		// It is in this lane already (the lane test counts it), past it, far off or standing.
		return true;
	}
	const double CarTime = TimeToCover(std::max(CarToLine - MeetingReach, 0.0), Car.Speed);
	const double CrossingTime = TimeToCover(CrossingToLine - MeetingReach, Crossing.Speed);
	return CarTime < CrossingTime || (CarTime == CrossingTime && Car.Id < Crossing.Id);
}

double FYorlTraffic::StopLineGap(const FYorlCar& Car, const FYorlCity& City, double Now) const
{
	const FVector2D Heading = Car.Heading();
	const FVector2D Front = Car.Place() + Heading * CarHalfLength;
	const FVector2D Probe = Front + Heading * JunctionProbe;
	const int32 JunctionAhead = City.JunctionAt(Probe);
	// A car whose front is in the junction already drives on through it.
	if (JunctionAhead < 0 || JunctionAhead == City.JunctionAt(Front))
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
	const double StopLine = FVector2D::DotProduct(ProbeCentre - Front, Heading) - TileSize / 2.0 - StopLineMargin;
	return std::max(StopLine, 0.0);
}

double FYorlTraffic::YieldGap(int32 Index, const FYorlCity& City) const
{
	const FYorlCar& Car = Cars[Index];
	const FVector2D Heading = Car.Heading();
	const FVector2D Front = Car.Place() + Heading * CarHalfLength;
	// The cell where the car turns: the one at its front or the next, when the road ends beyond it.
	int32 I = 0;
	int32 J = 0;
	if (!FYorlCity::CellAt(Car.Position() + Heading * CarHalfLength, I, J))
	{
		return NoGap;
	}
	for (int32 Step = 0; Step < 2; ++Step, I += Car.DirX, J += Car.DirY)
	{
		if (!City.IsDriveRoadAt(I, J))
		{
			return NoGap;
		}
		if (City.IsDriveRoadAt(I + Car.DirX, J + Car.DirY))
		{
			continue;
		}
		const FVector2D Turn = FYorlCity::CellCentre(I, J);
		const double Edge = FVector2D::DotProduct(Turn - Front, Heading) - FYorlCity::TileSize / 2.0 - YieldMargin;
		// A car that can no longer stop short of the crossing lane goes on; the others wait for it.
		if (Edge < 0.0)
		{
			return NoGap;
		}
		const FVector2D Reach(YieldRange, YieldRange);
		bool bYield = false;
		CarGrid.ForEachInBox(Turn - Reach, Turn + Reach,
		                     [&](int32 Other)
		                     {
			                     const FYorlCar& Crossing = Cars[Other];
			                     const FVector2D ToTurn = Turn - CarPlaces[Other];
			                     const double Distance = ToTurn.Size();
			                     // A crossing car that stands still is a hindrance only when it stands in the way.
			                     const bool bInTheWay =
			                         Crossing.Speed > 0.f || Distance < CarHalfLength + FYorlCity::TileSize;
			                     bYield =
			                         bYield || (Other != Index && Crossing.DirX != Car.DirX &&
			                                    Crossing.DirY != Car.DirY && Distance < YieldRange && bInTheWay &&
			                                    FVector2D::DotProduct(ToTurn, Crossing.Heading()) > -CarHalfLength);
		                     });
		return bYield ? Edge : NoGap;
	}
	return NoGap;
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

void FYorlTraffic::Move(int32 Index, bool bChasing, FVector2D Player, float Dt, const FYorlWorldContext& Context)
{
	FYorlCar& Car = Cars[Index];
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
		ChooseWay(Index, bChasing, Player, Moved, Context);
		return;
	}
	Car.X = Moved.X;
	Car.Y = Moved.Y;
}

void FYorlTraffic::ChooseWay(int32 Index, bool bChasing, FVector2D Player, FVector2D Moved,
                             const FYorlWorldContext& Context)
{
	FYorlCar& Car = Cars[Index];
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
	// The car comes out of the turn on its own half of the new road, clear of the oncoming lane.
	FYorlCar Turned = Car;
	Turned.DirX = Chosen.X;
	Turned.DirY = Chosen.Y;
	Turned.X = Centre.X;
	Turned.Y = Centre.Y;
	TakeLane(Turned, Context.City);
	// The body swings round as it turns; with no room for it the car waits short of the turn.
	if (!HasRoom(Index, Turned.Place(), Turned.DirX != 0))
	{
		Car.Speed = 0.f;
		return;
	}
	Car = Turned;
}

void FYorlTraffic::DriftToLane(int32 Index, float Dt, const FYorlCity& City)
{
	FYorlCar& Car = Cars[Index];
	int32 I = 0;
	int32 J = 0;
	FLane Lane;
	if (!FYorlCity::CellAt(Car.Position(), I, J) || !LaneAt(City, I, J, FDir{Car.DirX, Car.DirY}, Lane))
	{
		return;
	}
	const FVector2D LaneNow(Car.LaneX, Car.LaneY);
	const double LaneDistance = FVector2D::Distance(Lane.Offset, LaneNow);
	const double LaneStep = std::min(LaneDistance, Dt * (LaneDriftShare * Car.Speed + LaneDriftBase));
	if (LaneStep < 1e-4)
	{
		return;
	}
	const FVector2D Shifted = LaneNow + (Lane.Offset - LaneNow).GetSafeNormal() * LaneStep;
	// A car drifts over only where its body finds room beside the others.
	if (HasRoom(Index, Car.Position() + Shifted, Car.DirX != 0))
	{
		Car.LaneX = Shifted.X;
		Car.LaneY = Shifted.Y;
	}
}

bool FYorlTraffic::HasRoom(int32 Index, FVector2D Place, bool bAlongX) const
{
	const FVector2D Half =
	    bAlongX ? FVector2D(CarHalfLength, CarWidth / 2.0) : FVector2D(CarWidth / 2.0, CarHalfLength);
	// Cars move at most a few units a frame, so the grid of the drive's start finds every body that may touch.
	const FVector2D Reach(2.0 * CarLength, 2.0 * CarLength);
	bool bRoom = true;
	CarGrid.ForEachInBox(Place - Reach, Place + Reach,
	                     [&](int32 Other)
	                     {
		                     const FYorlCar& OtherCar = Cars[Other];
		                     const FVector2D OtherHalf = OtherCar.DirX != 0 ? FVector2D(CarHalfLength, CarWidth / 2.0)
		                                                                    : FVector2D(CarWidth / 2.0, CarHalfLength);
		                     const FVector2D Apart = OtherCar.Place() - Place;
		                     bRoom = bRoom && (Other == Index || std::abs(Apart.X) >= Half.X + OtherHalf.X ||
		                                       std::abs(Apart.Y) >= Half.Y + OtherHalf.Y);
	                     });
	return bRoom;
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
