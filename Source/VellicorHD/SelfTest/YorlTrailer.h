#pragma once

#include "Actor.h"

class ACameraActor;
class AYorlCar;
class AYorlCharacter;
class AYorlNpc;
class AYorlWorldSync;
struct FYorlCity;

// The trailer capture: stages one named shot in the level's city and writes every frame of the shot's capture
// window as a PNG under Saved/Trailer/<map id>_<shot>/, then asks the program to exit. It waits WarmUp seconds
// for the city to fill, builds the shot's scene once (Setup), then plays the shot's timeline every frame (Act).
// Spawned at run time by the player controller, which sets Shot. Ticks after physics; game thread only.
//
// The frame loop and the scenes live in YorlTrailer.cpp, the shot timelines in YorlTrailerShots.cpp.
class AYorlTrailer : public AActor
{
public:
	enum class EShot : uint8
	{
		Skyline,
		Street,
		Talk,
		Drive,
		Pass,
		Fight,
		Police,
		Shootout,
		Boom,
		Rex
	};

	// One row of the shot table: the shot's own name and its capture window (seconds after the warm-up).
	struct FShotEntry
	{
		EShot Kind;
		const char* Name;
		float Start;
		float Length;
	};

	// The table row whose name is Name (ignoring case), or null.
	static const FShotEntry* FindShot(const FString& Name);
	// The file of frame Index: "f%05d.png".
	static FString FrameFileName(uint32 Index);

	AYorlTrailer();

	void Tick(float DeltaSeconds) override;

	// Builds the scene of Shot once; sets Start and Length, or bDone when the shot cannot be staged.
	void Setup();
	// One frame of the shot's timeline, T seconds after the warm-up.
	void Act(float T);
	// Places the shot camera and makes it the view of player controller 0.
	void Cam(const FVector& Location, const FRotator& Rotation, float Fov);
	// A standing NPC puppet of Look and Role at Location, turned to Yaw; null when the spawn failed.
	AYorlNpc* Dummy(const FString& Look, const FString& Role, const FVector& Location, float Yaw);
	// The longest straight road near the character: its first tile and its direction in tiles. Sets
	// StraightLength; true when it is at least MinLength tiles long.
	bool FindStraight(FIntPoint& OutStart, FIntPoint& OutDirection, int32 MinLength);
	// The nearest 14-tile straight edge of sidewalk over road: a point on the curb, the direction along it and
	// the direction from the sidewalk toward the road.
	bool FindCurb(FVector& OutSpot, FVector& OutAlong, FVector& OutAcross);
	// The point Distance cm along Route; the last point past its end; the zero vector without a route.
	FVector RouteAt(float Distance) const;
	// Moves the car's target DeltaSeconds further along Route at the drive speed.
	void DriveRoute(float DeltaSeconds);

	// The road route from tile Start heading Direction: tile centres (cm, Z 0) until a dead end, at most 400
	// steps. At a wall of non-road it turns to the only open side, or at a T by the step count:
	// right for steps 0-6, left for 7-13, right for 14-20 and so on.
	static TArray<FVector> BuildRoute(const FYorlCity& City, float Sy, FIntPoint Start, FIntPoint Direction);

	// --- State --------------------------------------------------------------------------------------------------
	FString Shot;
	// The drive route of the drive and pass shots: tile centres in cm, Z 0.
	TArray<FVector> Route;
	// Distance driven along Route (cm).
	float RouteDist = 0.f;
	float LastDelta = 0.f;
	// Seconds since the first tick.
	float Clock = 0.f;
	// Seconds before the set-up.
	float WarmUp = 9.f;
	// The capture window, in seconds after the warm-up.
	float Start = 1.f;
	float Length = 6.f;
	// Seconds to the next automatic shot (shootout and boom).
	float FireCooldown = 0.f;
	// Frames captured so far.
	uint32 FrameIndex = 0;
	// Length in tiles of the last straight FindStraight found.
	int32 StraightLength = 0;
	bool bSetUp = false;
	// The run is over: the exit was requested, or the set-up failed.
	bool bDone = false;
	// The shot's anchor point (cm).
	FVector Spot = FVector::ZeroVector;
	// The fixed camera point of the pass shot.
	FVector CamBase = FVector::ZeroVector;
	// The shot's main direction, and the direction across it (unit vectors).
	FVector Along = FVector::ZeroVector;
	FVector Across = FVector::ZeroVector;
	ACameraActor* CamA = nullptr;
	AYorlCar* Car = nullptr;
	AYorlNpc* Npc = nullptr;
	// The fight's opponents, in order.
	TArray<AYorlNpc*> Crew;
	// The fight camera's shake, 0 to 1.
	float Shake = 0.f;
	AYorlCharacter* Me = nullptr;
	AYorlWorldSync* Sync = nullptr;

	// The table row of Shot once the set-up found it; null before and when it is not a shot.
	const FShotEntry* Entry = nullptr;
	// The folder the frames go to, built from the table's name once the set-up succeeded; empty until then, and
	// nothing is deleted or written while it is empty.
	FString CaptureFolder;

private:
	// Stages the scene of Entry against City (null when the level's city is not loaded); false when it cannot.
	bool BuildScene(const FYorlCity* City);
	bool BuildDriveScene(const FYorlCity* City);
	void FindRunway();
	AYorlCar* SpawnCar(const FString& ModelId, const FVector& Location, float Yaw);
	void Capture();
	// Asks the program to end after this frame, which is still drawn and written.
	void Finish(const FString& Reason);

	// The shot timelines, one per shot; P is the share of the capture window played, E its smoothstep.
	void ActSkyline(float P, float E);
	void ActStreet(float P, float E);
	void ActTalk(float T);
	void ActDrive(float T);
	void ActPass(float T);
	void ActFight(float T);
	void ActPolice();
	void ActShootout(float T);
	void ActBoom(float T);
	void ActRex(float T);
	// True on the one frame where the local time Local reaches At, the previous frame's local time being
	// Local - LastDelta.
	bool Crosses(float Local, float At) const;
	// One scripted shot of the held weapon: the rate limit is lifted and the shot counted.
	void FireScripted();

	// Camera state the timelines keep between frames (one shot per actor).
	FVector ShotCamPos = FVector::ZeroVector;
	FRotator ShotCamRot = FRotator::ZeroRotator;
	bool bShotCamPlaced = false;
	// Scripted shots fired so far.
	int32 ShotsFired = 0;
};
