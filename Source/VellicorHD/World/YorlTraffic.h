#pragma once

#include "Backend/YorlSnapshot.h"
#include "CoreMinimal.h"
#include "YorlPointGrid.h"
#include "YorlWorldContext.h"

// One car, traffic or police (a plain record, copied by value). X and Y lie on the line of cell centres it drives
// along, the cell row or column of its lane; the lane offset puts its body in the middle of its half of the road,
// the half on its left (the side of (-DirY, DirX)), whatever row it was placed on.
struct FYorlCar
{
	int64 Id = 0;
	FString ModelId;
	double X = 0.0;
	double Y = 0.0;
	// Heading, one of FYorlWorldContext::Dirs.
	int32 DirX = 0;
	int32 DirY = 0;
	float CruiseSpeed = 0.f;
	float Speed = 0.f;
	double LaneX = 0.0;
	double LaneY = 0.0;
	bool bPolice = false;
	// Its two cops have got out.
	bool bCopsOut = false;
	// Seconds since they got out.
	float CopsOutTime = 0.f;

	FVector2D Position() const { return FVector2D(X, Y); }
	FVector2D Heading() const { return FVector2D(DirX, DirY); }
	// Where the car is seen: its position plus its lane offset.
	FVector2D Place() const { return FVector2D(X + LaneX, Y + LaneY); }
};

// Where a cruiser that has stopped by the player lets its two cops out, one on each side.
struct FYorlCopDrop
{
	FVector2D First;
	FVector2D Second;
};

// The cars around the player: the cull and count, the traffic spawn and the drive of every car, traffic and
// police, with the signals of the junctions. Owned by value by FYorlLocalWorld and stepped by it: Cull, then
// (in the spawn pass) Spawn, then Drive. The police send cruisers through AddCar and take them back with
// TurnCruisersIntoTraffic; Drive tells them where stopped cruisers let their cops out.
//
// Costs: a drive looks each car's neighbours up in a grid of the places of the cars at the start of the drive,
// so it grows linearly with the cars; the lookup storage is kept between drives and allocates nothing once the
// traffic has settled.
class FYorlTraffic
{
public:
	static const char* const CarModels[8];
	// A car's body, map units: 3.4 m long, 1.8 m wide, centred on its place.
	static constexpr double CarLength = 54.4;
	static constexpr double CarWidth = 28.8;
	// The traffic spawn tops cars up to this many; cruisers turned into traffic may take it beyond.
	static constexpr int32 MaxTraffic = 9;

	TArray<FYorlCar> Cars;
	// Cars that are not police, counted by Cull.
	int32 TrafficCount = 0;

	// Removes the cars farther than 1600 from the player (a cruiser while the player is wanted: 2400), then
	// counts the traffic.
	void Cull(FVector2D Player, bool bWanted);
	// Adds at most one traffic car on a road 900 to 1450 from the player while fewer than MaxTraffic drive.
	void Spawn(FVector2D Player, const FYorlWorldContext& Context);
	// One frame of dt seconds for every car: cruisers chase the player while bWanted, traffic keeps its lane and
	// distance and stops for signals. Each car's entry goes into Snapshot; each cruiser that stops by the player
	// lets its cops out, and where they get out goes into OutDrops.
	void Drive(float Dt, FVector2D Player, bool bWanted, const FYorlWorldContext& Context, FYorlSnapshot& Snapshot,
	           TArray<FYorlCopDrop>& OutDrops);

	// Adds a car just behind the centre of a road cell, heading along Heading.
	FYorlCar& AddCar(const FYorlWorldContext& Context, const FString& ModelId, FVector2D CellCentre,
	                 FYorlWorldContext::FDir Heading, float CruiseSpeed, float Speed);
	// Up to Tries random points RMin to RMax from Centre; each that lies on a road cell goes to TryPlace, which
	// says whether it placed a car there. True once one did, false when every try failed.
	bool PlaceOnRoadNear(const FYorlWorldContext& Context, FVector2D Centre, float RMin, float RMax, int32 Tries,
	                     const TFunction<bool(int32 I, int32 J)>& TryPlace) const;
	bool IsCarWithin(FVector2D Point, double Range) const;
	bool IsCruiserWithin(FVector2D Point, double Range) const;
	int32 CountCruisers() const;
	// Every cruiser joins the traffic at 120, none vanishes; the spawn waits until the traffic is below its limit
	// again, so the cars never exceed MaxTraffic plus the police's cruisers.
	void TurnCruisersIntoTraffic();

private:
	// The wanted speed of a car before gaps and signals, counting the time its cops are out.
	static float WantedSpeed(FYorlCar& Car, bool bChasing, float Dt, FVector2D Player);
	// The free road ahead of car Index, from its front bumper: to the player or the nearest body in its lane (one
	// that would touch it side by side), NoGap when none.
	double GapAhead(int32 Index, FVector2D Player) const;
	// Car, CarToLine from the line of a car crossing its way, reaches the crossing before that car does, or the
	// crossing car is no hindrance (standing, far off, past); places are those at the start of the drive.
	static bool GoesFirst(const FYorlCar& Car, const FYorlCar& Crossing, double CarToLine, FVector2D Place,
	                      FVector2D CrossingPlace);
	// The room left from the car's front to the stop line of a junction ahead that it must not enter now, NoGap
	// when none.
	double StopLineGap(const FYorlCar& Car, const FYorlCity& City, double Now) const;
	// The room left from the car's front to the cell where it must turn off, while a car crossing its way is near
	// that cell; NoGap when the way is clear or the road goes on.
	double YieldGap(int32 Index, const FYorlCity& City) const;
	static void ChangeSpeed(FYorlCar& Car, float Wanted, double Gap, bool bChasing, float Dt);
	// Moves the car along its heading, choosing its way when it passes the middle of a cell.
	void Move(int32 Index, bool bChasing, FVector2D Player, float Dt, const FYorlWorldContext& Context);
	void ChooseWay(int32 Index, bool bChasing, FVector2D Player, FVector2D Moved, const FYorlWorldContext& Context);
	// Moves the lane offset toward the middle of the car's half of the road.
	void DriftToLane(int32 Index, float Dt, const FYorlCity& City);
	// The body of car Index, heading along x or along y, would touch no other at Place.
	bool HasRoom(int32 Index, FVector2D Place, bool bAlongX) const;
	static FYorlCarSnap SnapOf(const FYorlCar& Car, bool bChasing);

	// The slot of JunctionTraffic a car counts in: the junction its body is in and whether it heads along x; -1
	// outside any.
	static int32 JunctionSlotOf(const FYorlCar& Car, const FYorlCity& City);
	// Fills CarPlaces, CarGrid, CarSlots and JunctionTraffic from the cars as they stand.
	void IndexCars(const FYorlCity& City);
	// Moves car Index to the junction slot it has reached.
	void ReindexCar(int32 Index, const FYorlCity& City);

	// What the drive looks up: the cars' places at its start and a grid of them for the gap to the car ahead;
	// the junction slot each car counts in now, and how many cars count in each slot, so that a car finds a
	// crossing car in the junction ahead without looking at every car.
	TArray<FVector2D> CarPlaces;
	FYorlPointGrid CarGrid;
	TArray<int32> CarSlots;
	TArray<int32> JunctionTraffic;
};
