/*
 * Stages one named shot in the running city, plays it, and writes it to disk as numbered
 * screenshots before asking the engine to exit. Tick drives everything: after the warm-up it runs
 * Setup once, then each frame lets Act play the shot and Capture request a picture while the
 * shot's time window is open. Setup checks what the shot needs and has BuildScene fill the shared
 * Spot, Along, Across, Car, Npc, Crew and Route. The Find functions choose places by reading the
 * city's tile grid or by tracing the world. A check or scene that fails sets bDone, which ends the
 * run without frames.
 */
#include "YorlTrailer.h"

#include "UI/YorlHUD.h"

#include "Backend/YorlNet.h"
#include "Backend/YorlRandom.h"
#include "CameraActor.h"
#include "CameraComponent.h"
#include "City/YorlCity.h"
#include "City/YorlTile.h"
#include "ConsoleManager.h"
#include "CoreGlobals.h"
#include "FileManager.h"
#include "Game/YorlGame.h"
#include "GameplayStatics.h"
#include "Logging.h"
#include "Paths.h"
#include "Pawns/YorlCar.h"
#include "Pawns/YorlCharacter.h"
#include "Pawns/YorlNpc.h"
#include "PlayerController.h"
#include "World.h"
#include "World/YorlWorldSync.h"

#include <algorithm>
#include <cctype>

YORL_CLASS(AYorlTrailer, AActor, "/Script/VellicorHD", "YorlTrailer");

DEFINE_LOG_CATEGORY_STATIC(LogYorlTrailer);

namespace
{
// Map units per tile, and centimetres per map unit.
constexpr double TileUnits = 32.0;
constexpr double CmPerUnit = 6.25;

// FindStraight looks at road tiles whose corner lies within this many map units of the character.
constexpr double StraightSearchUnits = 2500.0;
// FindStraight must find a run at least this long, or the scene is refused; along X, 7 tiles of
// 200 cm make 1400 cm and 10 make 2000 cm.
constexpr int32 DriveStraightTiles = 7;
constexpr int32 BoomStraightTiles = 10;
// A curb is a straight edge of this many sidewalk tiles over road.
constexpr int32 CurbTiles = 14;
// The curb point within its tile, in map units from the tile's corner.
constexpr double CurbPointX = 16.0, CurbPointY = 22.0;

// The drive route: at most this many tile steps; at a T it turns right, then left, in blocks of this many steps.
constexpr int32 RouteSteps = 400;
constexpr int32 TurnBlockSteps = 7;
// At this speed the car covers 11 tiles of 200 cm a second and draws level with the pass camera
// after 6120 / 2200 ≈ 2.8 s of driving.
constexpr float DriveSpeedCmPerS = 2200.f;
// The car heads for the route point this far ahead; its target rides this high over the ground.
constexpr float HeadingLookAheadCm = 500.f;
constexpr double CarRideHeightCm = 120.0;
// The pass camera stands beside the route point at PassCameraAt, facing the way from PassLookBackAt.
constexpr float PassCameraAtCm = 6120.f;
constexpr float PassLookBackAtCm = 5120.f;
constexpr double PassCameraSideCm = 380.0;

// Ground traces reach this far above and below the point probed (cm).
constexpr double GroundProbeCm = 2000.0;
// A fixed world Z for spawned cars, not a height over traced ground: TileCentre returns points at
// Z 0.
constexpr double SceneHeightCm = 200.0;

// The rex runway: candidates within RunwayScatterCm of the character, eight directions each, a clear view of
// RunwayLengthCm at two heights and ground no more than RunwayGroundStepCm off every RunwayProbeStepCm.
constexpr int32 RunwayCandidates = 400;
constexpr double RunwayScatterCm = 6000.0;
// Vertical reach of the runway's ground traces, larger than GroundProbeCm.
constexpr double RunwayProbeCm = 3000.0;
constexpr int32 RunwayDirections = 8;
constexpr float RunwayDirectionStepDeg = 45.f;
constexpr double RunwayLengthCm = 4800.0;
// Both sight lines start over the candidate's ground, one at eye and one at knee height; the knee
// line also begins RunwayBackCm behind the candidate, so there is room at the near end too.
constexpr double RunwayEyeCm = 250.0, RunwayKneeCm = 80.0, RunwayBackCm = 300.0;
constexpr double RunwayProbeStepCm = 500.0, RunwayLastProbeCm = 4500.0, RunwayGroundStepCm = 220.0;

const char* const VehiclePathFormat = "/Game/Vehicles/%s/StaticMeshes/%s.%s";
const char* const SmgId = "smg";
constexpr int32 SmgRounds = 999;

// Start and Length in seconds after the warm-up.
const AYorlTrailer::FShotEntry ShotTable[] = {
    {AYorlTrailer::EShot::Skyline, "skyline", 0.5f, 8.f}, {AYorlTrailer::EShot::Street, "street", 2.f, 8.f},
    {AYorlTrailer::EShot::Talk, "talk", 1.f, 6.5f},       {AYorlTrailer::EShot::Drive, "drive", 1.f, 8.f},
    {AYorlTrailer::EShot::Pass, "pass", 0.3f, 4.f},       {AYorlTrailer::EShot::Fight, "fight", 0.5f, 6.5f},
    {AYorlTrailer::EShot::Police, "police", 2.5f, 12.f},  {AYorlTrailer::EShot::Shootout, "shootout", 7.f, 9.f},
    {AYorlTrailer::EShot::Boom, "boom", 0.5f, 7.5f},      {AYorlTrailer::EShot::Rex, "rex", 0.3f, 6.f},
};

// The tile code at (X, Y); Outside beyond the grid.
uint8 CodeAt(const FYorlCity& City, int32 X, int32 Y)
{
	// The grid is stored row by row. X needs its own bounds check: on a grid 100 tiles wide, (100,
	// 2) would otherwise give index 300, which is the first tile of row 3.
	return X >= 0 && Y >= 0 && X < City.W && Y < City.H ? City.Tiles[X + City.W * Y] : YorlTile::Outside;
}

// A city whose grid is as large as its sizes say; the searches read no other.
bool HasWholeGrid(const FYorlCity* City)
{
	// The null test comes first, so callers may pass a failed city lookup straight in.
	return City && City->W > 0 && City->H > 0 && City->Tiles.Num() >= City->W * City->H;
}

// World position of a tile's middle in cm. A tile is 32 × 6.25 = 200 cm wide, so column 3 gives X
// = 3.5 × 200 = 700. Sy applies to Y alone, and Z is 0 until a caller sets or traces a height.
FVector TileCentre(int32 X, int32 Y, float Sy)
{
	return FVector((X + 0.5) * TileUnits * CmPerUnit, (Y + 0.5) * TileUnits * CmPerUnit * Sy, 0.0);
}

FVector2D MapPosition(const FVector& World, float Sy)
{
	return FVector2D(World.X / CmPerUnit, World.Y / CmPerUnit * Sy);
}

// Both points are in map units, not cm, so a world position must go through MapPosition first.
double DistanceToCorner(const FVector2D& From, int32 X, int32 Y)
{
	return FVector2D::Distance(From, FVector2D(TileUnits * X, TileUnits * Y));
}

// A plain name: letters, digits, '_' and '-' only, so it stays one folder below the capture root.
bool IsPlainName(const FString& Name)
{
	// The cast to unsigned char is required: std::isalnum is undefined for negative values, which
	// bytes above 127 become where char is signed.
	return !Name.IsEmpty() &&
	       std::all_of(*Name, *Name + Name.Len(),
	                   [](char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_' || C == '-'; });
}

// The ground's height under Point, or Point's own Z without a hit.
double GroundZ(const UWorld& World, const FVector& Point, double Reach, const FCollisionQueryParams& Params, bool& bHit)
{
	FHitResult Hit;
	// The trace is centred on Point, so ground farther than Reach above or below it counts as no
	// hit. The caller tells a real height from the fallback by bHit.
	bHit = World.LineTraceSingleByChannel(Hit, Point + FVector(0, 0, Reach), Point - FVector(0, 0, Reach),
	                                      ECC_WorldStatic, Params);
	return bHit ? Hit.Location.Z : Point.Z;
}
} // namespace

// The result points into the static table, so it stays valid for the whole run and must not be
// freed. Case is ignored; an unknown name gives null.
const AYorlTrailer::FShotEntry* AYorlTrailer::FindShot(const FString& Name)
{
	for (const FShotEntry& Row : ShotTable)
	{
		if (Name.Equals(Row.Name, ESearchCase::IgnoreCase))
		{
			return &Row;
		}
	}
	return nullptr;
}

FString AYorlTrailer::FrameFileName(uint32 Index)
{
	// Zero padding keeps alphabetical and frame order the same up to frame 99999: frame 7 becomes
	// f00007.png.
	return FString::Printf("f%05u.png", Index);
}

AYorlTrailer::AYorlTrailer()
{
	PrimaryActorTick.bCanEverTick = true;
	// Ticking after physics lets the shot work with the positions that this frame's simulation
	// produced.
	PrimaryActorTick.TickGroup = TG_PostPhysics;
}

void AYorlTrailer::Tick(float DeltaSeconds)
{
	AActor::Tick(DeltaSeconds);
	// The engine may tick a few more times after an exit is requested; this keeps those ticks from
	// acting or capturing again.
	if (bDone)
	{
		return;
	}
	LastDelta = DeltaSeconds;
	Clock += DeltaSeconds;
	if (Clock < WarmUp)
	{
		return;
	}
	if (!bSetUp)
	{
		// Set before the call so that staging is tried once only, even when it fails.
		bSetUp = true;
		Setup();
		// The check at the top of Tick has already passed, so bDone can only have been set by
		// Setup here.
		if (bDone)
		{
			Finish("the trailer shot could not be staged");
			return;
		}
	}
	const float T = Clock - WarmUp;
	// Act comes before Capture so that the picture shows this tick's staging. For the skyline
	// shot, with Start 0.5 and Length 8, frames run from T = 0.5 to the first tick at or past 8.5,
	// and that last tick is captured too.
	Act(T);
	if (T >= Start)
	{
		Capture();
	}
	if (T >= Start + Length)
	{
		bDone = true;
		Finish("the trailer shot is captured");
	}
}

void AYorlTrailer::Capture()
{
	if (CaptureFolder.IsEmpty())
	{
		return;
	}
	// The first frame clears the folder with all its contents; otherwise a shorter take would
	// leave the tail of an earlier, longer one behind its own frames.
	if (FrameIndex == 0)
	{
		IFileManager::Get().DeleteDirectory(CaptureFolder, false, true);
	}
	const FString Path = FPaths::Combine(CaptureFolder, FrameFileName(FrameIndex));
	IConsoleManager::Get().ProcessUserConsoleInput("screenshot " + Path, GetWorld());
	++FrameIndex;
}

void AYorlTrailer::Finish(const FString& Reason)
{
	// The exit is taken after the frame is drawn, so a screenshot asked for in this frame is still written.
	RequestEngineExit(Reason);
}

void AYorlTrailer::Setup()
{
	Entry = FindShot(Shot);
	if (!Entry)
	{
		UE_LOG(LogYorlTrailer, Warning, "There is no trailer shot '%s'; nothing is captured", *Shot);
		bDone = true;
		return;
	}
	APlayerController* Player = UGameplayStatics::GetPlayerController(this, 0);
	Me = Player ? Cast<AYorlCharacter>(Player->GetPawn()) : nullptr;
	Sync = Cast<AYorlWorldSync>(UGameplayStatics::GetActorOfClass(this, StaticClass<AYorlWorldSync>()));
	UGameInstance* Instance = GetGameInstance();
	// The scene code uses these without further null checks, so a new shot may rely on them only
	// because staging stops here when one is absent.
	if (!Me || !Sync || !Instance || !Instance->GetSubsystem<UYorlGame>() || !Instance->GetSubsystem<UYorlNet>())
	{
		UE_LOG(LogYorlTrailer, Warning,
		       "The trailer shot '%s' needs the player character, the world director and "
		       "the game; nothing is captured",
		       Entry->Name);
		bDone = true;
		return;
	}
	// The map id becomes part of the name of a folder that Capture deletes as a whole, so
	// separators and dots must not get into it.
	if (!IsPlainName(Sync->MapId))
	{
		UE_LOG(LogYorlTrailer, Warning, "The map id '%s' is not a plain name; nothing is captured", *Sync->MapId);
		bDone = true;
		return;
	}
	const FString Folder = FPaths::Combine(FPaths::ProjectSavedDir(), "Trailer", Sync->MapId + "_" + Entry->Name);
	if (Folder.Contains(" "))
	{
		// The screenshot command takes its file up to the first blank, which would write the frames elsewhere.
		UE_LOG(LogYorlTrailer, Warning, "The capture folder '%s' holds a blank; nothing is captured", *Folder);
		bDone = true;
		return;
	}
	// The checks above leave the session as it was; from here on input is off and the HUD is in
	// cinema mode. Neither is restored when the scene cannot be built, since the run then ends.
	Me->DisableInput(Player);
	AYorlHUD::bCinema = true;
	if (!BuildScene(UYorlGame::CityOf(Instance, Sync->MapId)))
	{
		UE_LOG(LogYorlTrailer, Warning, "The trailer shot '%s' cannot be staged in '%s'; nothing is captured",
		       Entry->Name, *Sync->MapId);
		bDone = true;
		return;
	}
	Start = Entry->Start;
	Length = Entry->Length;
	CaptureFolder = Folder;
}

bool AYorlTrailer::BuildScene(const FYorlCity* City)
{
	UYorlGame* Game = GetGameInstance()->GetSubsystem<UYorlGame>();
	UYorlNet* Net = GetGameInstance()->GetSubsystem<UYorlNet>();
	APlayerController* Player = UGameplayStatics::GetPlayerController(this, 0);
	const auto ArmSmg = [Game]
	{
		Game->Weapon = SmgId;
		Game->Ammo.Add(SmgId, SmgRounds);
		Game->Inventory.AddUnique(SmgId);
	};
	const auto Aim = [Player](float Pitch, float Yaw) { Player->SetControlRotation(FRotator(Pitch, Yaw, 0.f)); };
	const FVector Up(0, 0, 100);
	switch (Entry->Kind)
	{
	case EShot::Skyline:
		if (!HasWholeGrid(City))
		{
			return false;
		}
		// The middle of the map: half of a 32-unit tile is 16 units, so a city 100 tiles wide
		// gives X = 100 × 16 × 6.25 = 10000 cm, half of its 20000.
		Spot = FVector(City->W * 16 * CmPerUnit, City->H * 16 * CmPerUnit * Sync->Sy, 0.0);
		return true;
	case EShot::Street:
		if (!FindCurb(Spot, Along, Across))
		{
			return false;
		}
		Me->SetActorLocation(Spot - 6000.0 * Along + Up);
		return true;
	case EShot::Talk:
		if (!FindCurb(Spot, Along, Across))
		{
			return false;
		}
		// Player and puppet both stand 60 cm back from the curb point, on the side away from the
		// road, 650 cm apart along the curb.
		Me->SetActorLocationAndRotation(Spot - 60.0 * Across + Up, Along.Rotation());
		Aim(-6.f, Along.Rotation().Yaw - 8.f);
		// The puppet's mesh faces its own +Y, hence the extra quarter turn. With Along on +X,
		// facing back is yaw 180; the actor gets 180 - 90 = 90 and its front points to 180, at the
		// player.
		Npc = Dummy("civ-3", "civilian", Spot + 650.0 * Along - 60.0 * Across, (-Along).Rotation().Yaw - 90.f);
		return true;
	case EShot::Drive:
	case EShot::Pass:
		return BuildDriveScene(City);
	case EShot::Fight:
	{
		Spot = Me->GetActorLocation();
		Crew.Empty();
		// The offsets are measured from the player's location, with -96 lowering the puppets
		// toward the ground; their own ground probe then settles the exact height. They stand on
		// the -X side, which is why the player is turned to yaw 180.
		for (const FVector& Offset : {FVector(-170, 0, -96), FVector(-400, 70, -96), FVector(-640, -50, -96)})
		{
			Crew.Add(Dummy("npc-gang", "gang", Spot + Offset, 0.f));
		}
		Me->SetActorRotation(FRotator(0.f, 180.f, 0.f));
		Game->Weapon = "fists";
		return true;
	}
	case EShot::Police:
		if (!FindCurb(Spot, Along, Across))
		{
			return false;
		}
		Me->SetActorLocationAndRotation(Spot + Up, Across.Rotation());
		Aim(-10.f, Across.Rotation().Yaw + 30.f);
		Net->SendCrime("robbery", 2);
		return true;
	case EShot::Shootout:
		if (!FindCurb(Spot, Along, Across))
		{
			return false;
		}
		Me->SetActorLocation(Spot + Up);
		ArmSmg();
		Net->SendCrime("heist", 3);
		return true;
	case EShot::Boom:
	{
		FIntPoint First, Direction;
		if (!FindStraight(First, Direction, BoomStraightTiles))
		{
			return false;
		}
		Along = FVector(Direction.X, Direction.Y * Sync->Sy, 0.0).GetSafeNormal();
		Across = FVector(-Along.Y, Along.X, 0.0);
		// On a run along X the tile centres reach 9 × 200 = 1800 cm from the first one, so a car
		// at 1600 still stands on the straight. The player ends up at 1600 - 1150 = 450 cm, 250 cm
		// to the side.
		Spot = TileCentre(First.X, First.Y, Sync->Sy) + 1600.0 * Along;
		Spot.Z = SceneHeightCm;
		Car = SpawnCar("car_sedan", Spot, Along.Rotation().Yaw + 70.f);
		Me->SetActorLocation(Spot - 1150.0 * Along + 250.0 * Across - FVector(0, 0, 50));
		ArmSmg();
		return true;
	}
	case EShot::Rex:
		// This cannot fail: without a clear runway, Spot and Along come from the character itself.
		FindRunway();
		Npc = Dummy("dino_rex", "dino_rex", Spot + 4200.0 * Along, (-Along).Rotation().Yaw - 90.f);
		// The player starts 1600 cm in front of the beast with its back to it, facing down the
		// runway toward Spot. Both fit within the 4800 cm that FindRunway checks.
		Me->SetActorLocationAndRotation(Spot + 2600.0 * Along + FVector(0, 0, 50), (-Along).Rotation());
		return true;
	}
	return false;
}

bool AYorlTrailer::BuildDriveScene(const FYorlCity* City)
{
	FIntPoint First, Direction;
	if (!FindStraight(First, Direction, DriveStraightTiles))
	{
		return false;
	}
	// FindStraight has succeeded on the city of the same map id, so City is neither null nor short
	// of tiles here.
	Route = BuildRoute(*City, Sync->Sy, First, Direction);
	RouteDist = 0.f;
	const FVector CameraPoint = RouteAt(PassCameraAtCm);
	// Direction of travel from the look-back point to the camera point. RouteAt stops at the last
	// point, so both coincide and Travel is zero when the route ends at or before
	// PassLookBackAtCm.
	const FVector Travel = -(RouteAt(PassLookBackAtCm) - CameraPoint).GetSafeNormal2D();
	if (Entry->Kind == EShot::Pass && Travel.IsNearlyZero())
	{
		// A route that ends before the camera's point gives the camera no direction to look down.
		UE_LOG(LogYorlTrailer, Warning, "The pass shot needs a route of at least %.0f cm; this one ends sooner",
		       PassCameraAtCm);
		return false;
	}
	// Along serves twice: here it is the direction of the straight, which the car's spawn yaw
	// needs, and at the end it is replaced by the travel direction at the camera. The car must be
	// spawned in between.
	Along = FVector(Direction.X, Direction.Y * Sync->Sy, 0.0).GetSafeNormal();
	Across = FVector(-Along.Y, Along.X, 0.0);
	Spot = TileCentre(First.X, First.Y, Sync->Sy);
	Spot.Z = SceneHeightCm;
	Car = SpawnCar("car_supercar", Spot, Along.Rotation().Yaw);
	if (Car)
	{
		// The car follows the remote target that DriveRoute updates.
		Car->bRemote = true;
	}
	Me->SetActorHiddenInGame(true);
	Me->SetActorEnableCollision(false);
	// The side vector is Travel turned a quarter: for travel along +X it is (0, -1), so the camera
	// stands 380 cm toward -Y.
	CamBase = CameraPoint + PassCameraSideCm * FVector(Travel.Y, -Travel.X, 0.0);
	Along = Travel;
	return true;
}

TArray<FVector> AYorlTrailer::BuildRoute(const FYorlCity& City, float Sy, FIntPoint Start, FIntPoint Direction)
{
	TArray<FVector> Points;
	// The start is added before any check, so a route always has at least one point.
	Points.Add(TileCentre(Start.X, Start.Y, Sy));
	if (!HasWholeGrid(&City))
	{
		return Points;
	}
	FIntPoint At = Start;
	FIntPoint Heading = Direction;
	for (int32 Step = 0; Step < RouteSteps; ++Step)
	{
		// The heading changes only when the tile ahead is no drive road; side streets passed on
		// the way are ignored. There is no turning back, so a dead end finishes the route early.
		if (!City.IsDriveRoadAt(At.X + Heading.X, At.Y + Heading.Y))
		{
			const FIntPoint Left(-Heading.Y, Heading.X);
			const FIntPoint Right(Heading.Y, -Heading.X);
			const bool bLeft = City.IsDriveRoadAt(At.X + Left.X, At.Y + Left.Y);
			const bool bRight = City.IsDriveRoadAt(At.X + Right.X, At.Y + Right.Y);
			if (!bLeft && !bRight)
			{
				break;
			}
			// With both sides open the step number decides: steps 0 to 6 go right, 7 to 13 left,
			// 14 to 20 right again. Alternating helps to keep the route from circling one block.
			const bool bTakeLeft = bLeft && (!bRight || (Step / TurnBlockSteps) % 2 == 1);
			Heading = bTakeLeft ? Left : Right;
		}
		At = At + Heading;
		Points.Add(TileCentre(At.X, At.Y, Sy));
	}
	return Points;
}

FVector AYorlTrailer::RouteAt(float Distance) const
{
	if (Route.IsEmpty())
	{
		return FVector::ZeroVector;
	}
	double Left = Distance;
	// Uses up Distance segment by segment. With 200 cm segments, 450 leaves 250, then 50, and ends
	// a quarter of the way into the third. Negative distances give the first point and those
	// beyond the end the last.
	for (int32 Index = 1; Index < Route.Num(); ++Index)
	{
		const FVector Segment = Route[Index] - Route[Index - 1];
		const double SegmentLength = Segment.Size();
		// Segments of no length are passed over, since the interpolation divides by the length.
		if (Left <= SegmentLength && SegmentLength > 0.0)
		{
			return Route[Index - 1] + Segment * (FMath::Max(Left, 0.0) / SegmentLength);
		}
		Left -= SegmentLength;
	}
	return Route.Last();
}

void AYorlTrailer::DriveRoute(float DeltaSeconds)
{
	if (!Car)
	{
		return;
	}
	RouteDist += DriveSpeedCmPerS * DeltaSeconds;
	const FVector Point = RouteAt(RouteDist);
	const FVector Ahead = RouteAt(RouteDist + HeadingLookAheadCm);
	bool bHit = false;
	// The car is ignored, or the trace would hit its body and raise the target on top of it.
	const FCollisionQueryParams Params("YorlTrailerRoute", false, Car);
	const double Ground = GroundZ(*GetWorld(), Point, GroundProbeCm, Params, bHit);
	const FVector Target(Point.X, Point.Y, bHit ? Ground + CarRideHeightCm : Point.Z);
	const FVector Heading = Ahead - Target;
	Car->RemoteTarget = Target;
	// At the route's end the point ahead is the point itself: the car keeps the heading it had.
	if (Heading.SizeSquared2D() > KINDA_SMALL_NUMBER)
	{
		Car->RemoteYaw = Heading.Rotation().Yaw;
	}
	Car->RemoteSpeed = DriveSpeedCmPerS;
	Car->bHasRemoteTarget = true;
}

// Finds the longest straight near the character, not the nearest one. The outputs may already hold
// a run that is too short when this returns false, so use them only on true.
bool AYorlTrailer::FindStraight(FIntPoint& OutStart, FIntPoint& OutDirection, int32 MinLength)
{
	const FYorlCity* City = Sync ? UYorlGame::CityOf(GetGameInstance(), Sync->MapId) : nullptr;
	if (!HasWholeGrid(City) || !Me)
	{
		return false;
	}
	const FVector2D From = MapPosition(Me->GetActorLocation(), Sync->Sy);
	StraightLength = 0;
	for (int32 Y = 0; Y < City->H; ++Y)
	{
		for (int32 X = 0; X < City->W; ++X)
		{
			if (!City->IsDriveRoadAt(X, Y) || DistanceToCorner(From, X, Y) > StraightSearchUnits)
			{
				continue;
			}
			const int32 Horizontal = City->StraightRoadRun(X, Y, 1, 0);
			// Strictly longer, so among equal runs the first in row order wins, and the horizontal
			// one before the vertical at the same tile.
			if (Horizontal > StraightLength)
			{
				StraightLength = Horizontal;
				OutStart = FIntPoint(X, Y);
				OutDirection = FIntPoint(1, 0);
			}
			const int32 Vertical = City->StraightRoadRun(X, Y, 0, 1);
			if (Vertical > StraightLength)
			{
				StraightLength = Vertical;
				OutStart = FIntPoint(X, Y);
				OutDirection = FIntPoint(0, 1);
			}
		}
	}
	return StraightLength >= MinLength;
}

bool AYorlTrailer::FindCurb(FVector& OutSpot, FVector& OutAlong, FVector& OutAcross)
{
	const FYorlCity* City = Sync ? UYorlGame::CityOf(GetGameInstance(), Sync->MapId) : nullptr;
	// These limits guarantee at least one position to try: a curb needs 14 columns inside a border
	// of one tile on each side, so 16 is the smallest width.
	if (!HasWholeGrid(City) || !Me || City->H <= 2 || City->W <= CurbTiles + 1)
	{
		return false;
	}
	const auto IsCurbEdge = [City](int32 X, int32 Y)
	{
		for (int32 K = 0; K < CurbTiles; ++K)
		{
			// The sidewalk row lies at Y and the road at Y + 1, so curbs with the road on the
			// lower-Y side do not match.
			if (CodeAt(*City, X + K, Y) != YorlTile::Sidewalk || CodeAt(*City, X + K, Y + 1) != YorlTile::Road)
			{
				return false;
			}
		}
		return true;
	};
	const FVector2D From = MapPosition(Me->GetActorLocation(), Sync->Sy);
	FIntPoint Best(-1, -1);
	double BestDistance = 0.0;
	for (int32 Y = 1; Y <= City->H - 2; ++Y)
	{
		for (int32 X = 1; X <= City->W - CurbTiles - 1; ++X)
		{
			const double Distance = DistanceToCorner(From, X, Y);
			// The cheap distance test goes first, so the tiles are read only where a match would
			// replace the best one. On equal distance the earlier tile stays.
			if ((Best.X < 0 || Distance < BestDistance) && IsCurbEdge(X, Y))
			{
				Best = FIntPoint(X, Y);
				BestDistance = Distance;
			}
		}
	}
	if (Best.X < 0)
	{
		return false;
	}
	// Tile column 10 gives X = (320 + 16) × 6.25 = 2100 cm. In Y the point lies 22 of 32 units
	// into the sidewalk tile, 10 units or 62.5 map cm short of the road.
	OutSpot = FVector((TileUnits * Best.X + CurbPointX) * CmPerUnit,
	                  (TileUnits * Best.Y + CurbPointY) * CmPerUnit * Sync->Sy, 0.0);
	bool bHit = false;
	OutSpot.Z =
	    GroundZ(*GetWorld(), OutSpot, GroundProbeCm, FCollisionQueryParams("YorlTrailerGround", false, Me), bHit);
	OutAlong = FVector(1, 0, 0);
	// Rows grow with Sy in world Y, so this points from the sidewalk toward the road.
	OutAcross = FVector(0, Sync->Sy, 0);
	return true;
}

void AYorlTrailer::FindRunway()
{
	// The fallback is stored first and is overwritten only when a candidate passes every test.
	Spot = Me->GetActorLocation();
	Along = Me->GetActorForwardVector().GetSafeNormal2D();
	const UWorld& World = *GetWorld();
	FCollisionQueryParams Params("YorlTrailerRex", false, Me);
	Params.AddIgnoredActor(Sync);
	const auto IsClear = [&World, &Params](const FVector& From, const FVector& To)
	{
		FHitResult Hit;
		return !World.LineTraceSingleByChannel(Hit, From, To, ECC_Visibility, Params);
	};
	const FVector Centre = Spot;
	for (int32 Candidate = 0; Candidate < RunwayCandidates; ++Candidate)
	{
		const double OffsetX = 2.0 * RunwayScatterCm * YorlRandom::Unit() - RunwayScatterCm;
		const double OffsetY = 2.0 * RunwayScatterCm * YorlRandom::Unit() - RunwayScatterCm;
		const FVector C = Centre + FVector(OffsetX, OffsetY, 0.0);
		bool bHit = false;
		const double E = GroundZ(World, C, RunwayProbeCm, Params, bHit);
		if (!bHit)
		{
			continue;
		}
		for (int32 Index = 0; Index < RunwayDirections; ++Index)
		{
			// Each direction is drawn at random within its own 45° sector, so the eight cover the
			// full circle: index 2 with a draw of 0.5 gives 112.5°.
			const float Yaw = RunwayDirectionStepDeg * (Index + YorlRandom::Unit());
			const FVector D = FRotator(0.f, Yaw, 0.f).Vector().GetSafeNormal2D();
			const FVector Eye(C.X, C.Y, E + RunwayEyeCm);
			const FVector Knee(C.X, C.Y, E + RunwayKneeCm);
			bool bClear =
			    IsClear(Eye, Eye + RunwayLengthCm * D) && IsClear(Knee - RunwayBackCm * D, Knee + RunwayLengthCm * D);
			// Ten probes, at 0 to 4500 cm, stopping at the first failure.
			for (double H = 0.0; bClear && H <= RunwayLastProbeCm; H += RunwayProbeStepCm)
			{
				const FVector Probe(C.X + H * D.X, C.Y + H * D.Y, E);
				bool bGround = false;
				const double Z = GroundZ(World, Probe, RunwayProbeCm, Params, bGround);
				// Each probe is compared with the candidate's ground E, not with the previous
				// probe, so a steady slope cannot add up to more than 220 cm. A probe without
				// ground, such as over a hole, fails too.
				bClear = bGround && FMath::Abs(Z - E) <= RunwayGroundStepCm;
			}
			if (bClear)
			{
				Spot = FVector(C.X, C.Y, E);
				Along = D;
				return;
			}
		}
	}
}

// May be called every frame: the camera is spawned on first use and then only moved.
void AYorlTrailer::Cam(const FVector& Location, const FRotator& Rotation, float Fov)
{
	if (!CamA)
	{
		CamA = GetWorld()->SpawnActor<ACameraActor>(Location, FRotator::ZeroRotator);
		if (!CamA)
		{
			return;
		}
	}
	CamA->SetActorLocationAndRotation(Location, Rotation);
	if (UCameraComponent* Camera = CamA->GetCameraComponent())
	{
		Camera->SetFieldOfView(Fov);
		// Camera actors constrain the aspect ratio by default, which would put black bars into the
		// frames.
		Camera->bConstrainAspectRatio = false;
	}
	APlayerController* Player = UGameplayStatics::GetPlayerController(this, 0);
	// Tested on each call, so the view comes back if something else has taken it, without setting
	// the same target again every frame.
	if (Player && Player->GetViewTarget() != CamA)
	{
		Player->SetViewTarget(CamA);
	}
}

AYorlNpc* AYorlTrailer::Dummy(const FString& Look, const FString& Role, const FVector& Location, float Yaw)
{
	FActorSpawnParameters Parameters;
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	AYorlNpc* Puppet = GetWorld()->SpawnActor<AYorlNpc>(Location, FRotator(0.f, Yaw, 0.f), Parameters);
	if (Puppet)
	{
		Puppet->SetLook(Look);
		// Making the spawn point the target leaves the puppet no way to glide, so it keeps its
		// place and yaw; the snap also forces a ground probe on its next tick.
		Puppet->SetTarget(Location, true);
		Puppet->Role = Role;
	}
	return Puppet;
}

AYorlCar* AYorlTrailer::SpawnCar(const FString& ModelId, const FVector& Location, float Yaw)
{
	const FTransform Transform(FRotator(0.f, Yaw, 0.f), Location);
	// Spawning is deferred so that ModelPath is set before the car's construction and begin-play
	// run. "car_sedan" gives /Game/Vehicles/car_sedan/StaticMeshes/car_sedan.car_sedan.
	AYorlCar* Spawned = GetWorld()->SpawnActorDeferred<AYorlCar>(StaticClass<AYorlCar>(), Transform, nullptr, nullptr,
	                                                             ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
	if (Spawned)
	{
		Spawned->ModelPath = FString::Printf(VehiclePathFormat, *ModelId, *ModelId, *ModelId);
		GetWorld()->FinishSpawning(Spawned, Transform);
	}
	return Spawned;
}
