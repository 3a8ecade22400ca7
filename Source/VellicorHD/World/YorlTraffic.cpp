// The cars of the local world: the cull and count, the traffic spawn and the drive of every car.

#include "Backend/YorlNet.h"
#include "City/YorlCity.h"
#include "City/YorlRoads.h"
#include "Game/YorlGame.h"
#include "PlatformTime.h"
#include "YorlLocalWorld.h"
#include "YorlLocalWorldMath.h"

#include <algorithm>
#include <cmath>

using namespace YorlLocalWorldMath;

const char* const FYorlLocalWorld::CarModels[8] = {"car_sedan", "car_compact", "car_coupe",  "car_luxury",
                                                   "taxi_cab",  "car_truck",   "car_sports", "car_convertible"};

namespace
{
constexpr double TrafficCullRange = 1600.0;
constexpr double ChaseCullRange = 2400.0;
constexpr double LaneShift = 9.6;
constexpr double NoGap = 1e9;
constexpr float ChaseSpeed = 250.f;
// A car keeps its distance from cars less than this beside its lane ahead.
constexpr double LaneWidth = 15.0;
// About the look-ahead of a cruising car, so that its search spans a few cells.
constexpr double CarGridCell = 64.0;

FVector2D LaneOf(int32 DirX, int32 DirY)
{
	return FVector2D(-DirY * LaneShift, DirX * LaneShift);
}

FVector2D PositionOf(const FYorlLocalWorld::FCar& Car)
{
	return FVector2D(Car.X, Car.Y);
}

FVector2D PlaceOf(const FYorlLocalWorld::FCar& Car)
{
	return FVector2D(Car.X + Car.LaneX, Car.Y + Car.LaneY);
}

// The slot of the junction traffic that counts the cars in Junction heading along x, or along y.
int32 JunctionSlot(int32 Junction, bool bAlongX)
{
	return 2 * Junction + (bAlongX ? 1 : 0);
}
} // namespace

int32 FYorlLocalWorld::JunctionAtPoint(double X, double Y) const
{
	// The tile's column and row are checked apart, so a probe past the east edge never reads the next row.
	int32 I = 0;
	int32 J = 0;
	if (!TileOf(X, Y, I, J))
	{
		return -1;
	}
	const int32 Index = I + City->W * J;
	if (!City->JunctionOf.IsValidIndex(Index))
	{
		return -1;
	}
	const int32 Junction = City->JunctionOf[Index];
	return City->Junctions.IsValidIndex(Junction) ? Junction : -1;
}

bool FYorlLocalWorld::IsCarWithin(FVector2D Point, double Range) const
{
	return Cars.ContainsByPredicate([Point, Range](const FCar& Car)
	                                { return FVector2D::DistSquared(PositionOf(Car), Point) < Range * Range; });
}

bool FYorlLocalWorld::PlaceOnRoadNear(FVector2D Centre, float RMin, float RMax, int32 Tries,
                                      const TFunction<bool(int32 I, int32 J)>& TryPlace)
{
	for (int32 Try = 0; Try < Tries; ++Try)
	{
		const FVector2D Point = RandomPointAround(Centre, RMin, RMax);
		int32 I = 0;
		int32 J = 0;
		if (TileOf(Point.X, Point.Y, I, J) && IsRoadAt(I, J) && TryPlace(I, J))
		{
			return true;
		}
	}
	return false;
}

int32 FYorlLocalWorld::JunctionSlotOf(const FCar& Car) const
{
	const int32 Junction = JunctionAtPoint(Car.X, Car.Y);
	return Junction < 0 ? -1 : JunctionSlot(Junction, Car.DirX != 0);
}

void FYorlLocalWorld::IndexCars()
{
	CarPlaces.Reset();
	CarSlots.Reset();
	JunctionTraffic.Init(0, 2 * City->Junctions.Num());
	for (const FCar& Car : Cars)
	{
		CarPlaces.Add(PlaceOf(Car));
		const int32 Slot = JunctionSlotOf(Car);
		CarSlots.Add(Slot);
		if (Slot >= 0)
		{
			++JunctionTraffic[Slot];
		}
	}
	CarGrid.Build(CarPlaces, CarGridCell);
}

void FYorlLocalWorld::ReindexCar(int32 Index)
{
	int32& Slot = CarSlots[Index];
	if (Slot >= 0)
	{
		--JunctionTraffic[Slot];
	}
	Slot = JunctionSlotOf(Cars[Index]);
	if (Slot >= 0)
	{
		++JunctionTraffic[Slot];
	}
}

FYorlLocalWorld::FCar& FYorlLocalWorld::AddCar(const FString& ModelId, FVector2D Centre, FDir Heading,
                                               float CruiseSpeed, float Speed)
{
	FCar& Car = Cars[Cars.Add(FCar())];
	Car.Id = TakeId();
	Car.ModelId = ModelId;
	Car.X = Centre.X - 3.0 * Heading.X;
	Car.Y = Centre.Y - 3.0 * Heading.Y;
	Car.DirX = Heading.X;
	Car.DirY = Heading.Y;
	Car.CruiseSpeed = CruiseSpeed;
	Car.Speed = Speed;
	const FVector2D Lane = LaneOf(Heading.X, Heading.Y);
	Car.LaneX = Lane.X;
	Car.LaneY = Lane.Y;
	return Car;
}

void FYorlLocalWorld::CullCars(FVector2D Player, const UYorlNet& Net)
{
	const bool bWanted = Net.Wanted > 0;
	Cars.RemoveAll(
	    [Player, bWanted](const FCar& Car)
	    {
		    const double Range = Car.bPolice && bWanted ? ChaseCullRange : TrafficCullRange;
		    return FVector2D::DistSquared(PositionOf(Car), Player) > Range * Range;
	    });
	TrafficCount = 0;
	for (const FCar& Car : Cars)
	{
		TrafficCount += Car.bPolice ? 0 : 1;
	}
}

void FYorlLocalWorld::SpawnTraffic(FVector2D Player)
{
	if (TrafficCount >= MaxTraffic)
	{
		return;
	}
	PlaceOnRoadNear(Player, 900.f, 1450.f, 30,
	                [this](int32 I, int32 J)
	                {
		                const FDir Heading = Dirs[Pick(4)];
		                const FVector2D Centre = TileCentre(I, J);
		                if (!IsRoadAt(I + Heading.X, J + Heading.Y) || IsCarWithin(Centre, 140.0))
		                {
			                return false;
		                }
		                const FString ModelId = CarModels[Pick(8)];
		                const float CruiseSpeed = 95.f + 50.f * Draw();
		                AddCar(ModelId, Centre, Heading, CruiseSpeed, 0.8f * CruiseSpeed);
		                return true;
	                });
}

void FYorlLocalWorld::DriveCars(float Dt, FVector2D Player, const UYorlNet& Net, FYorlSnapshot& Snapshot)
{
	const double Now = FPlatformTime::Seconds();
	IndexCars();

	// Letting cops out adds people, never cars, so the car list stays put while it is walked.
	for (int32 Index = 0; Index < Cars.Num(); ++Index)
	{
		FCar& Car = Cars[Index];
		const bool bChasing = Car.bPolice && Net.Wanted >= 1;
		const FVector2D Heading(Car.DirX, Car.DirY);
		const FVector2D Position = PositionOf(Car);

		float Wanted = Car.CruiseSpeed;
		if (bChasing && Car.bCopsOut)
		{
			Car.CopsOutTime += Dt;
			Wanted = 0.f;
			if (Car.CopsOutTime > 7.f && FVector2D::DistSquared(Player, Position) > 700.0 * 700.0)
			{
				Car.bCopsOut = false;
				Car.CopsOutTime = 0.f;
			}
		}
		else if (bChasing)
		{
			Wanted = FVector2D::DistSquared(Player, Position) < 240.0 * 240.0 ? 0.f : ChaseSpeed;
		}

		const FVector2D Lane = PlaceOf(Car);
		auto Ahead = [&Lane, &Heading](FVector2D Other) { return FVector2D::DotProduct(Other - Lane, Heading); };
		auto Lateral = [&Lane, &Heading](FVector2D Other)
		{
			const FVector2D Offset = Other - Lane;
			return std::abs(Offset.X * Heading.Y - Offset.Y * Heading.X);
		};
		double Gap = NoGap;
		if (Ahead(Player) > 0.0 && Lateral(Player) < 22.0)
		{
			Gap = Ahead(Player) - 26.0;
		}
		const double LookAhead = 0.55 * Car.Speed + 74.0;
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
				                     Gap = std::min(Gap, OtherAhead - 30.0);
			                     }
		                     });

		if (!bChasing)
		{
			const FVector2D Probe = Position + Heading * 28.8;
			const int32 JunctionAhead = JunctionAtPoint(Probe.X, Probe.Y);
			if (JunctionAhead >= 0 && JunctionAhead != JunctionAtPoint(Position.X, Position.Y))
			{
				const bool bAlongX = Car.DirX != 0;
				// This car is not in the junction ahead yet, so whoever counts there heading across is another.
				const bool bMustStop = YorlRoads::Signal(*City, JunctionAhead, bAlongX, Now) < YorlRoads::Green ||
				                       JunctionTraffic[JunctionSlot(JunctionAhead, !bAlongX)] > 0;
				if (bMustStop)
				{
					const FVector2D Edge((std::floor(Probe.X / TileSize) + 0.5) * TileSize,
					                     (std::floor(Probe.Y / TileSize) + 0.5) * TileSize);
					const double StopLine = FVector2D::DotProduct(Edge - Position, Heading) - 16.0 - 4.0;
					Gap = std::min(Gap, std::max(StopLine, 0.0));
				}
			}
		}

		if (Gap < 1e8)
		{
			Wanted = std::min(Wanted, static_cast<float>(std::sqrt(std::max(Gap, 0.0) * 760.0)));
		}
		const float Change = Wanted - Car.Speed;
		if (Change * Change >= 1e-8f)
		{
			const float Rise = (bChasing ? 200.f : 90.f) * Dt;
			Car.Speed = Change < 0.f ? std::max(Wanted, Car.Speed - 420.f * Dt) : std::min(Wanted, Car.Speed + Rise);
		}
		if (Gap < 2.0)
		{
			Car.Speed = 0.f;
		}

		const FVector2D Moved = Position + Heading * (Car.Speed * Dt);
		int32 I = 0;
		int32 J = 0;
		TileOf(Moved.X, Moved.Y, I, J);
		const FVector2D Centre = TileCentre(I, J);
		if (FVector2D::DotProduct(Moved - Centre, Heading) >= 0.0 &&
		    FVector2D::DotProduct(Position - Centre, Heading) < 0.0)
		{
			ChooseWay(Car, bChasing, Player, Moved);
		}
		else
		{
			Car.X = Moved.X;
			Car.Y = Moved.Y;
		}
		ReindexCar(Index);

		if (bChasing && !Car.bCopsOut && Car.Speed < 8.f &&
		    FVector2D::DistSquared(PositionOf(Car), Player) < 260.0 * 260.0)
		{
			LetCopsOut(Car, Player);
		}

		const FVector2D LaneTarget = LaneOf(Car.DirX, Car.DirY);
		const FVector2D LaneNow(Car.LaneX, Car.LaneY);
		const double LaneDistance = FVector2D::Distance(LaneTarget, LaneNow);
		const double LaneStep = std::min(LaneDistance, Dt * (0.25 * Car.Speed + 30.0));
		if (LaneStep >= 1e-4)
		{
			const FVector2D Shifted = LaneNow + (LaneTarget - LaneNow).GetSafeNormal() * LaneStep;
			Car.LaneX = Shifted.X;
			Car.LaneY = Shifted.Y;
		}

		FYorlCarSnap& Entry = Snapshot.Cars[Snapshot.Cars.Add(FYorlCarSnap())];
		Entry.Id = "L" + FString::FromInt(Car.Id);
		Entry.ModelId = Car.bPolice ? FString("police_cruiser") : Car.ModelId;
		Entry.X = static_cast<float>(Car.X + Car.LaneX);
		Entry.Y = static_cast<float>(Car.Y + Car.LaneY);
		Entry.Angle = static_cast<float>(std::atan2(static_cast<double>(Car.DirY), static_cast<double>(Car.DirX)));
		Entry.Speed = Car.Speed;
		Entry.bSiren = bChasing;
		Entry.Kind = "land";
	}
}

void FYorlLocalWorld::ChooseWay(FCar& Car, bool bChasing, FVector2D Player, FVector2D Moved)
{
	int32 I = 0;
	int32 J = 0;
	TileOf(Moved.X, Moved.Y, I, J);
	const FVector2D Centre = TileCentre(I, J);
	const FDir Heading{Car.DirX, Car.DirY};
	const FDir Straight = Heading;
	const FDir Left{-Heading.Y, Heading.X};
	const FDir Right{Heading.Y, -Heading.X};
	const FDir Back{-Heading.X, -Heading.Y};
	auto Open = [this, I, J](FDir Dir) { return IsRoadAt(I + Dir.X, J + Dir.Y); };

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
		Chosen = OptionCount > 0 ? Options[Pick(OptionCount)] : Back;
		Car.Speed *= 0.6f;
	}
	else
	{
		const FVector2D Toward = (Player - Centre).GetSafeNormal();
		auto Score = [&Toward](FDir Dir) { return -FVector2D::DotProduct(Toward, FVector2D(Dir.X, Dir.Y)); };
		double Best = 1e9;
		Chosen = Back;
		if (Open(Straight))
		{
			Chosen = Straight;
			Best = -0.15 + Score(Straight);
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

void FYorlLocalWorld::LetCopsOut(FCar& Car, FVector2D Player)
{
	Car.bCopsOut = true;
	Car.CopsOutTime = 0.f;
	const FVector2D Place = PlaceOf(Car);
	const FVector2D Side(Car.DirY, -Car.DirX);
	const bool bFirst = AddCop(Place + Side * 26.0, Player, 1.2f);
	const bool bSecond = AddCop(Place - Side * 26.0, Player, 1.7f);
	if (Game && (bFirst || bSecond))
	{
		Game->Feed("POLICE!");
	}
}
