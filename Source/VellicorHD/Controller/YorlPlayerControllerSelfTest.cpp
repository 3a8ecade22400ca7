/*
 * Plays scripted tests of the running game and saves screenshots of them, for a person to look at
 * afterwards; nothing here compares a result with an expected one. YorlSelfTest checks the command
 * line and starts a repeating timer, and SelfTestStep then counts up and hands the step number to
 * the one script the command line selects. Each script maps step numbers to actions and pictures
 * and has to reach Stop, which ends the timers and, under -selftest, the process. The step counter
 * and timer handles live on the controller, while the look test's camera and the autopilot's
 * clocks are shared by the whole file. Map positions become world positions through CmPerUnit,
 * with Y also multiplied by the world sync actor's Sy.
 */
#include "YorlPlayerController.h"

#include "CameraActor.h"
#include "CameraComponent.h"
#include "City/YorlCity.h"
#include "City/YorlTile.h"
#include "CommandLine.h"
#include "ConsoleManager.h"
#include "CoreGlobals.h"
#include "ExecFunction.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "GameplayStatics.h"
#include "Logging.h"
#include "Parse.h"
#include "Paths.h"
#include "Pawn.h"
#include "Pawns/YorlCar.h"
#include "Pawns/YorlCharacter.h"
#include "Pawns/YorlNpc.h"
#include "UI/YorlCall.h"
#include "World.h"
#include "World/YorlWorldSync.h"

#include "ActorIterator.h"

#include <cmath>
#include <limits>

YORL_EXEC_FUNCTION(AYorlPlayerController, YorlSelfTest);
YORL_EXEC_FUNCTION(AYorlPlayerController, YorlGoto);
YORL_EXEC_FUNCTION(AYorlPlayerController, YorlCash);

DEFINE_LOG_CATEGORY_STATIC(LogYorlSelfTest);

namespace
{
// The step timer's period (s).
constexpr float StepSeconds = 2.5f;
// Map units per tile, and centimetres per map unit.
constexpr double TileUnits = 32.0;
// One tile is 32 * 6.25 = 200 cm wide, which is also the autopilot's probe step, so a probe
// straight along a row or column moves on exactly one tile.
constexpr double CmPerUnit = 6.25;

// YorlGoto: the pawn lands this many map units in front of the building's lower edge, this high (cm), looking
// down by this pitch (degrees).
constexpr double GotoFrontUnits = 20.0;
constexpr double GotoHeightCm = 500.0;
constexpr float GotoPitch = -10.f;

// Look test: the delay of each view's picture (s).
constexpr float LookShotDelay = 1.2f;
// The street spot: a sidewalk tile over a road tile with this many more road tiles to its right.
constexpr int32 StreetRoadTiles = 11;
// The smallest grid the search can use: with W = 14 the only column tried is 1, and its run of
// road ends at column 12; with H = 3 the only row is 1, with the road in row 2.
constexpr int32 StreetMinW = 14, StreetMinH = 3;

// Drive test: the longest straight within this many map units of the player; the autopilot's period (s).
constexpr double StraightSearchUnits = 2500.0;
// This is both the timer's period and the amount Autopilot adds to or takes from its clocks on
// each call, so the two stay in step when it changes.
constexpr float AutopilotSeconds = 0.05f;
constexpr double CarSpawnZ = 200.0;
const char* const SupercarPath = "/Game/Vehicles/car_supercar/StaticMeshes/car_supercar.car_supercar";
// The autopilot probes 13 headings 10 degrees apart, six points 200 cm apart on each; an angle costs this much
// per degree against 10 per road probe.
constexpr int32 ProbeAngleStep = 10, ProbeAngleMax = 60;
constexpr int32 ProbePoints = 6;
constexpr double ProbeStepCm = 200.0;
constexpr double ProbeScore = 10.0, AnglePenalty = 0.2;
// Below this speed (cm/s) for longer than StuckSeconds the car backs up for ReverseSeconds.
constexpr float StuckSpeed = 150.f;
constexpr float StuckSeconds = 0.8f;
constexpr float ReverseSeconds = 1.15f;
constexpr float SteerFullAngle = 35.f;

// Crime test: the character stands this far from the civilian (cm), this much higher, looking this way.
constexpr double CrimeStandOffCm = 120.0, CrimeRaiseCm = 100.0;
constexpr float CrimePitch = -12.f, CrimeYawOffset = 25.f;

// Melee test: the punches and their pictures, in seconds after step 1.
constexpr float PunchTimes[] = {0.05f, 0.45f, 0.85f};
constexpr float PunchShotDelay = 0.12f;

// The tour visits Places[Step - 1] at steps 1 to 8 and returns before its switch. A longer list
// would therefore swallow step 9 and those after it unless the switch cases move up as well.
const char* const Places[] = {"weapons", "heal", "market", "car_sale", "airport", "exchange", "stock_exchange", "bank"};
constexpr int32 NumPlaces = 8;

// The look test's camera: made at its first view, then moved from view to view.
TWeakObjectPtr<ACameraActor> Cam;
// The autopilot's clocks (s).
float StuckTime = 0.f;
float ReverseTime = 0.f;

UYorlGame* GameOf(const AYorlPlayerController& PC)
{
	return PC.GetGameInstance() ? PC.GetGameInstance()->GetSubsystem<UYorlGame>() : nullptr;
}

AYorlWorldSync* DirectorOf(const AYorlPlayerController& PC)
{
	// Null when the level holds no such actor, so callers test the result before they read Sy or
	// MapId.
	return Cast<AYorlWorldSync>(UGameplayStatics::GetActorOfClass(&PC, StaticClass<AYorlWorldSync>()));
}

// The city of the current level, when its grid is whole.
const FYorlCity* CityOfLevel(const AYorlPlayerController& PC)
{
	const FYorlCity* City = UYorlGame::CityOf(PC.GetGameInstance(), PC.CurrentMapId());
	// Callers that read tiles need the grid. Visit and YorlGoto only look up buildings and ask for
	// the city directly, without this test.
	return City && City->HasGrid() ? City : nullptr;
}

// The yaw (degrees) that looks along the world's Y axis toward the top of the map: atan2(-Sy, 0).
float YawNorth(float Sy)
{
	// Map Y grows downward and world Y is map Y times Sy, so the top of the map lies toward -Sy:
	// with Sy = 1 the yaw is -90, with Sy = -1 it is 90.
	return FMath::RadiansToDegrees(std::atan2(-Sy, 0.f));
}

bool Matches(const FYorlBuilding& Building, const FString& What)
{
	return Building.Service.Equals(What, ESearchCase::IgnoreCase) ||
	       Building.Type.Equals(What, ESearchCase::IgnoreCase) ||
	       (What.Equals("airport", ESearchCase::IgnoreCase) && Building.bAirport);
}

// Returns the first match in the order of the city's array, so of several buildings with the same
// service or type the later ones cannot be reached by name. The pointer is into that array; null
// means no match.
const FYorlBuilding* FindBuilding(const FYorlCity& City, const FString& What)
{
	for (const FYorlBuilding& Building : City.Buildings)
	{
		if (Matches(Building, What))
		{
			return &Building;
		}
	}
	return nullptr;
}

// Asks for a picture of the next frame drawn, UI included: Saved/SelfTest/<Name>.png.
void Shot(AYorlPlayerController& PC, const FString& Name)
{
	const FString Path = FPaths::Combine(FPaths::ProjectSavedDir(), "SelfTest", Name + ".png");
	UE_LOG(LogYorlSelfTest, Log, "Self-test picture %s", *Name);
	if (Path.Contains(" "))
	{
		// The screenshot command takes its file up to the first blank, which would write the picture elsewhere.
		UE_LOG(LogYorlSelfTest, Warning, "The picture file '%s' holds a blank; it is not taken", *Path);
		return;
	}
	IConsoleManager::Get().ProcessUserConsoleInput("screenshot " + Path, PC.GetWorld());
}

// The lambda is bound weakly to the controller, which makes its reference capture valid: the timer
// does not call it once the controller is gone. Name is captured by value because the caller's
// string is usually a temporary. The handle is dropped, so Stop does not cancel a pending picture,
// and the delay has to end before the next step changes the scene.
void ShotLater(AYorlPlayerController& PC, const FString& Name, float Delay)
{
	FTimerHandle Timer;
	PC.GetWorldTimerManager().SetTimer(
	    Timer, FTimerDelegate::CreateWeakLambda(&PC, [&PC, Name] { Shot(PC, Name); }), Delay, false);
}

// The end of the steps; a run started with -selftest is over with them and exits.
void Stop(AYorlPlayerController& PC)
{
	PC.GetWorldTimerManager().ClearTimer(PC.SelfTestTimer);
	PC.GetWorldTimerManager().ClearTimer(PC.AutopilotTimer);
	if (FParse::Param(FCommandLine::Get(), "selftest"))
	{
		RequestEngineExit("the self-test is done");
	}
}

// The character gets into Car: hidden, without collision, the car's driver; then the controller takes the car.
void Board(AYorlPlayerController& PC, AYorlCar& Car)
{
	// The character has to be fetched before Possess, because afterwards GetPawn returns the car
	// and the driver could no longer be found. If the pawn is not a character, only the possession
	// changes and Driver keeps its value.
	if (AYorlCharacter* Me = PC.GetPawn<AYorlCharacter>())
	{
		Me->SetActorHiddenInGame(true);
		Me->SetActorEnableCollision(false);
		Car.Driver = Me;
	}
	PC.Possess(&Car);
}

void Steer(AYorlPlayerController& PC, FVector2D Input, bool bHandbrake)
{
	if (AYorlCar* Car = PC.GetPawn<AYorlCar>())
	{
		Car->DriveInput = Input;
		Car->bHandbrake = bHandbrake;
	}
}

// --- Story test -------------------------------------------------------------------------------------------------

void StoryStep(AYorlPlayerController& PC, int32 Step)
{
	switch (Step)
	{
	case 0:
		Shot(PC, "s0_intro");
		return;
	case 4:
		Shot(PC, "s1_ring");
		return;
	case 5:
		PC.AnswerCall();
		Shot(PC, "s2_call");
		return;
	case 12:
		Shot(PC, "s7_job");
		return;
	case 13:
	{
		const UYorlGame* Game = GameOf(PC);
		AYorlCharacter* Me = PC.GetPawn<AYorlCharacter>();
		// Without an active mission Dest has no use here, so the step ends with neither a move nor
		// a picture; the later steps still run.
		if (!Me || !Game || !Game->Mission.bActive)
		{
			return;
		}
		if (const AYorlWorldSync* Director = DirectorOf(PC))
		{
			const FVector2D Dest = Game->Mission.Dest;
			// Lands 90 map units, or 562.5 cm, to the right of the destination and 300 cm above
			// the present height, so the character drops to the ground beside the spot instead of
			// starting inside it.
			Me->SetActorLocation(FVector((Dest.X + 90.0) * CmPerUnit, Dest.Y * CmPerUnit * Director->Sy,
			                             Me->GetActorLocation().Z + 300.0),
			                     false, nullptr, ETeleportType::TeleportPhysics);
		}
		Shot(PC, "s8_there");
		return;
	}
	case 15:
		Shot(PC, "s9_after");
		return;
	case 17:
		Stop(PC);
		return;
	default:
		break;
	}
	if (Step >= 6 && Step <= 11)
	{
		// The panel may be empty or of another kind once the conversation has ended; the cast then
		// gives null and the step is skipped. Step 6 yields s3_talk and step 11 yields s8_talk.
		if (SYorlCall* Call = dynamic_cast<SYorlCall*>(PC.Panel.get()))
		{
			Call->Next();
			Shot(PC, FString::Printf("s%d_talk", Step - 3));
		}
	}
}

// --- Look test --------------------------------------------------------------------------------------------------

// The street spot nearest to the player (cm, Z 0): on the road just below a sidewalk tile that has eleven more
// road tiles to the right of the road tile under it.
bool FindStreetSpot(const AYorlPlayerController& PC, const FYorlCity& City, float Sy, FVector& OutSpot)
{
	if (City.W < StreetMinW || City.H < StreetMinH)
	{
		return false;
	}
	const FVector2D Me = PC.MyPx();
	double Best = std::numeric_limits<double>::max();
	bool bFound = false;
	for (int32 J = 1; J <= City.H - 2; ++J)
	{
		// The bound keeps the furthest tile read, K + 11, at column W - 2 or less, and the row
		// bound keeps J + 1 inside the grid.
		for (int32 K = 1; K <= City.W - 13; ++K)
		{
			bool bStreet = City.CodeAt(K, J) == YorlTile::Sidewalk && City.CodeAt(K, J + 1) == YorlTile::Road;
			for (int32 I = 1; bStreet && I <= StreetRoadTiles; ++I)
			{
				bStreet = City.CodeAt(K + I, J + 1) == YorlTile::Road;
			}
			const double Distance = FVector2D::Distance(Me, FVector2D(TileUnits * K, TileUnits * J));
			if (bStreet && Distance < Best)
			{
				Best = Distance;
				// X is the middle of the tile and Y is 10 units below the upper edge of the road
				// tile. For K = 5 and J = 7 that gives X = (160 + 16) * 6.25 = 1100 cm and Y =
				// (256 + 10) * 6.25 = 1662.5 cm, times Sy.
				OutSpot = FVector((TileUnits * K + 16.0) * CmPerUnit, ((J + 1) * TileUnits + 10.0) * CmPerUnit * Sy, 0.0);
				bFound = true;
			}
		}
	}
	return bFound;
}

// Where the look test's camera stands for Step, its rotation and field of view (0 keeps the camera's own).
bool LookView(const AYorlPlayerController& PC, int32 Step, FVector& OutAt, FRotator& OutRotation, float& OutFov)
{
	const FVector P = PC.GetPawn()->GetActorLocation();
	if (Step < 8)
	{
		const float Yaw = 90.f * (Step % 4);
		const FVector D = FRotator(0.0, Yaw, 0.0).Vector();
		const bool bLow = Step < 4;
		// The low views turn on the spot above the pawn; the high ones stand back 1800 cm against
		// the viewing direction, so that the pawn stays in front of the camera at each yaw.
		OutAt = bLow ? P + FVector(0, 0, 420) : P - 1800.0 * D + FVector(0, 0, 2200);
		OutRotation = FRotator(bLow ? -14.0 : -45.0, Yaw, 0.0);
		OutFov = bLow ? 80.f : 70.f;
		return true;
	}
	const AYorlWorldSync* Director = DirectorOf(PC);
	const FYorlCity* City = Director ? UYorlGame::CityOf(PC.GetGameInstance(), Director->MapId) : nullptr;
	if (!City || !City->HasGrid())
	{
		return false;
	}
	const float Sy = Director->Sy;
	if (Step < 10)
	{
		const bool bHigh = Step == 8;
		// W * 16 is half the map's width, as a tile has 32 units: 100 tiles give 1600 units, or
		// 10000 cm. The camera stands 600 cm inside the top edge.
		OutAt = FVector(City->W * 16 * CmPerUnit, Sy * 600.0, bHigh ? 4500.0 : 250.0);
		OutRotation = FRotator(bHigh ? -22.0 : -3.0, YawNorth(Sy), 0.0);
		OutFov = 0.f;
		return true;
	}
	FVector Street;
	if (!GameOf(PC) || !FindStreetSpot(PC, *City, Sy, Street))
	{
		return false;
	}
	OutFov = 75.f;
	if (Step == 12)
	{
		OutAt = Street + FVector(400, 0, 820);
		OutRotation = FRotator(-70.0, 0.0, 0.0);
		return true;
	}
	OutAt = Street + FVector(0, 0, 170);
	// Step 10 looks along the road toward growing X, which is the direction FindStreetSpot checked
	// for road. Step 11 turns half of the 90 degree angle toward the map's lower side, so 45
	// degrees when Sy is 1.
	OutRotation = FRotator(-5.0, Step == 10 ? 0.0 : FMath::RadiansToDegrees(std::atan2(Sy, 0.f)) * 0.5, 0.0);
	return true;
}

void LookStep(AYorlPlayerController& PC, int32 Step)
{
	if (Step >= 13)
	{
		Stop(PC);
		return;
	}
	FVector At;
	FRotator Rotation;
	float Fov = 0.f;
	if (!PC.GetPawn() || !LookView(PC, Step, At, Rotation, Fov))
	{
		return;
	}
	if (!Cam.IsValid())
	{
		Cam = PC.GetWorld()->SpawnActor<ACameraActor>(PC.GetPawn()->GetActorLocation(), FRotator::ZeroRotator);
	}
	if (!Cam.IsValid())
	{
		return;
	}
	Cam->SetActorLocationAndRotation(At, Rotation);
	// One camera serves all views, so a field of view of 0 leaves whatever the last view set, such
	// as the 70 degrees of step 7.
	if (Fov > 0.f && Cam->GetCameraComponent())
	{
		Cam->GetCameraComponent()->SetFieldOfView(Fov);
	}
	PC.SetViewTarget(Cam.Get());
	ShotLater(PC, FString::Printf("l%d", Step), LookShotDelay);
}

// --- Drive test -------------------------------------------------------------------------------------------------

// The longest straight road whose first tile's corner lies near the player: its first tile and whether it runs
// along the rows.
bool FindLongestStraight(const AYorlPlayerController& PC, const FYorlCity& City, FIntPoint& OutTile,
                         bool& bOutHorizontal)
{
	const FVector2D Me = PC.MyPx();
	int32 Best = 0;
	for (int32 J = 0; J < City.H; ++J)
	{
		for (int32 K = 0; K < City.W; ++K)
		{
			if (!City.IsDriveRoadAt(K, J) ||
			    FVector2D::Distance(Me, FVector2D(TileUnits * K, TileUnits * J)) > StraightSearchUnits)
			{
				continue;
			}
			// Both directions are tried from the same tile. Only a strictly longer run replaces
			// the best, so ties go to the earlier tile in row order, and on one tile to the
			// horizontal run.
			for (const bool bHorizontal : {true, false})
			{
				const int32 Run = City.StraightRoadRun(K, J, bHorizontal ? 1 : 0, bHorizontal ? 0 : 1);
				if (Run > Best)
				{
					Best = Run;
					OutTile = FIntPoint(K, J);
					bOutHorizontal = bHorizontal;
				}
			}
		}
	}
	return Best > 0;
}

// Picks the heading with the most unbroken road ahead, then writes throttle and steering for the
// next period. It reads only the car's present position, so it follows no planned route. Car or
// Director is null once its actor has been destroyed, and the call then does nothing.
void Autopilot(AYorlCar* Car, const AYorlWorldSync* Director, const FYorlCity& City)
{
	if (!Car || !Director)
	{
		return;
	}
	const FVector At = Car->GetActorLocation();
	const FVector Forward = Car->GetActorForwardVector();
	double BestScore = -std::numeric_limits<double>::max();
	float BestAngle = 0.f;
	for (int32 Angle = -ProbeAngleMax; Angle <= ProbeAngleMax; Angle += ProbeAngleStep)
	{
		const FVector Way = Forward.RotateAngleAxis(Angle, FVector::UpVector);
		int32 Roads = 0;
		for (int32 D = 1; D <= ProbePoints; ++D)
		{
			const double X = At.X + ProbeStepCm * D * Way.X;
			const double Y = At.Y + ProbeStepCm * D * Way.Y;
			// Floor, not truncation: a probe just beyond the left or top edge is outside the grid.
			const int32 TileX = static_cast<int32>(std::floor(X / CmPerUnit / TileUnits));
			// Multiplying by Sy again undoes the map to world conversion because Sy acts as a
			// sign, 1 or -1; for another value this would have to be a division.
			const int32 TileY = static_cast<int32>(std::floor(Y / CmPerUnit * Director->Sy / TileUnits));
			if (!City.IsDriveRoadAt(TileX, TileY))
			{
				// Road beyond a gap does not count, so a heading that crosses a block to reach
				// another street scores only the part before the block.
				break;
			}
			++Roads;
		}
		// Three road probes straight ahead score 30; five at 30 degrees score 50 - 6 = 44 and win.
		// A turn of 50 degrees costs as much as one probe earns. With no road anywhere, angle 0
		// scores best at 0, and of two equal mirrored angles the negative one, tried first, is
		// kept.
		const double Score = ProbeScore * Roads - AnglePenalty * std::abs(Angle);
		if (Score > BestScore)
		{
			BestScore = Score;
			BestAngle = static_cast<float>(Angle);
		}
	}
	bool bReverse = false;
	// The speed is taken without its sign, so backing up fast counts as moving. A car that stays
	// slow while reversing fills this clock again and gets a fresh ReverseSeconds.
	StuckTime = std::abs(Car->Speed) < StuckSpeed ? StuckTime + AutopilotSeconds : 0.f;
	if (StuckTime > StuckSeconds)
	{
		StuckTime = 0.f;
		ReverseTime = ReverseSeconds;
		bReverse = true;
	}
	else if (ReverseTime > 0.f)
	{
		ReverseTime -= AutopilotSeconds;
		bReverse = true;
	}
	// A best angle of 30 degrees steers 30 / 35 = 0.86; from 40 degrees on it is full lock. While
	// reversing, the same value is applied with the opposite sign.
	const float Steer = FMath::Clamp(BestAngle / SteerFullAngle, -1.f, 1.f);
	Car->DriveInput = bReverse ? FVector2D(-Steer, -1.f) : FVector2D(Steer, 1.f);
	Car->bHandbrake = false;
}

void StartDrive(AYorlPlayerController& PC)
{
	AYorlWorldSync* Director = DirectorOf(PC);
	const FYorlCity* City = CityOfLevel(PC);
	FIntPoint Tile;
	bool bHorizontal = true;
	if (!GameOf(PC) || !Director || !City || !FindLongestStraight(PC, *City, Tile, bHorizontal))
	{
		return;
	}
	const float Sy = Director->Sy;
	const FVector At((Tile.X + 0.5) * TileUnits * CmPerUnit, (Tile.Y + 0.5) * TileUnits * CmPerUnit * Sy, CarSpawnZ);
	const float Yaw = bHorizontal ? 0.f : FMath::RadiansToDegrees(std::atan2(Sy, 0.f));
	// Spawning is deferred so that ModelPath is in place before FinishSpawning completes the car.
	// AlwaysSpawn lets it appear even where something overlaps the spot.
	AYorlCar* Car = PC.GetWorld()->SpawnActorDeferred<AYorlCar>(
	    StaticClass<AYorlCar>(), FTransform(FRotator(0.0, Yaw, 0.0), At), nullptr, nullptr,
	    ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
	if (!Car)
	{
		return;
	}
	Car->ModelPath = SupercarPath;
	Car->FinishSpawning(FTransform(FRotator(0.0, Yaw, 0.0), At));
	Board(PC, *Car);
	// The clocks are shared by the file and would otherwise carry values over from an earlier
	// drive in the same process.
	StuckTime = 0.f;
	ReverseTime = 0.f;
	// The timer outlives this call, so the actors are held weakly and Autopilot receives null
	// after either is destroyed.
	const TWeakObjectPtr<AYorlCar> WeakCar(Car);
	const TWeakObjectPtr<AYorlWorldSync> WeakDirector(Director);
	PC.GetWorldTimerManager().SetTimer(
	    PC.AutopilotTimer,
	    FTimerDelegate::CreateWeakLambda(&PC, [WeakCar, WeakDirector, City]
	                                     { Autopilot(WeakCar.Get(), WeakDirector.Get(), *City); }),
	    AutopilotSeconds, true);
	Shot(PC, "d0_start");
}

void DriveStep(AYorlPlayerController& PC, int32 Step)
{
	if (Step == 0)
	{
		StartDrive(PC);
	}
	else if (Step <= 8)
	{
		// Without a car, for instance when StartDrive found no straight, no pictures are taken,
		// but the steps still count up to Stop at step 9.
		if (Step % 2 == 0 && PC.GetPawn<AYorlCar>())
		{
			Shot(PC, FString::Printf("d%d", Step));
		}
	}
	else
	{
		Stop(PC);
	}
}

// --- Crime test -------------------------------------------------------------------------------------------------

template <typename ActorType, typename Filter>
ActorType* Nearest(const AActor& From, Filter&& Accept)
{
	ActorType* Best = nullptr;
	double BestDistance = std::numeric_limits<double>::max();
	for (TActorIterator<ActorType> It(From.GetWorld()); It; ++It)
	{
		const double Distance = FVector::Dist(It->GetActorLocation(), From.GetActorLocation());
		if (Accept(**It) && Distance < BestDistance)
		{
			Best = *It;
			BestDistance = Distance;
		}
	}
	return Best;
}

void ApproachCivilian(AYorlPlayerController& PC, AYorlCharacter& Me)
{
	const AYorlNpc* Civilian = Nearest<AYorlNpc>(
	    Me, [](const AYorlNpc& Npc) { return !Npc.bDead && Npc.Role.Equals("civilian", ESearchCase::IgnoreCase); });
	if (!Civilian)
	{
		return;
	}
	const FVector Them = Civilian->GetActorLocation();
	FVector D = Me.GetActorLocation() - Them;
	D.Z = 0.0;
	// Dividing by a length near zero is avoided; the character then lands directly above the
	// civilian. Otherwise, with the civilian at (0, 0) and the character at (300, 400), D is (0.6,
	// 0.8) and the new spot is (72, 96), which is 120 cm away.
	D = D.Size() < 0.0001 ? FVector::ZeroVector : D / D.Size();
	Me.SetActorLocation(FVector(Them.X + CrimeStandOffCm * D.X, Them.Y + CrimeStandOffCm * D.Y, Them.Z + CrimeRaiseCm));
	const FRotator Facing = (-D).Rotation();
	Me.SetActorRotation(Facing);
	PC.SetControlRotation(FRotator(CrimePitch, Facing.Yaw + CrimeYawOffset, 0.0));
}

void CrimeStep(AYorlPlayerController& PC, int32 Step)
{
	AYorlCharacter* Me = PC.GetPawn<AYorlCharacter>();
	switch (Step)
	{
	case 3:
		if (Me)
		{
			ApproachCivilian(PC, *Me);
		}
		return;
	case 5:
		Shot(PC, "c0_talk");
		return;
	case 6:
		if (UYorlGame* Game = GameOf(PC); Me && Game)
		{
			// The weapon is set before the punch so that DevPunch finds fists selected, whatever
			// the save had in hand.
			Game->Weapon = "fists";
			Me->DevPunch();
		}
		return;
	case 7:
		Shot(PC, "c1_star");
		return;
	case 18:
		Stop(PC);
		return;
	default:
		// Pictures come at the odd steps 9 to 17, one every 5 seconds, to follow what happens
		// after the punch.
		if (Step >= 9 && Step <= 17 && Step % 2 == 1)
		{
			Shot(PC, FString::Printf("c%d_police", Step));
		}
	}
}

// --- Melee test -------------------------------------------------------------------------------------------------

void StageMelee(AYorlPlayerController& PC, AYorlCharacter& Me)
{
	const FVector P = Me.GetActorLocation();
	const FVector NpcAt = P + FVector(-200, 0, -96);
	if (AYorlNpc* Npc = PC.GetWorld()->SpawnActor<AYorlNpc>(NpcAt, FRotator(0.0, -90.0, 0.0)))
	{
		Npc->SetLook("npc-gang");
		Npc->SetTarget(NpcAt, true);
		Npc->Role = "gang";
	}
	Me.SetActorRotation(FRotator(0.0, 180.0, 0.0));
	// The camera stands 520 cm to the side of the midpoint between the two figures, which are 200
	// cm apart along X, and aims at that midpoint so both are in the frame.
	const FVector CamAt = P + FVector(-100, 520, -70);
	const FRotator Aim = (P + FVector(-100, 0, -10) - CamAt).Rotation();
	if (ACameraActor* Side = PC.GetWorld()->SpawnActor<ACameraActor>(CamAt, Aim))
	{
		if (Side->GetCameraComponent())
		{
			Side->GetCameraComponent()->SetFieldOfView(60.f);
		}
		PC.SetViewTarget(Side);
	}
}

void MeleeStep(AYorlPlayerController& PC, int32 Step)
{
	AYorlCharacter* Me = PC.GetPawn<AYorlCharacter>();
	// Handled before the pawn test, so the closing picture is taken even if the character is gone
	// by then.
	if (Step == 2)
	{
		Shot(PC, "m4_after");
		return;
	}
	if (!Me || Step >= 3)
	{
		Stop(PC);
		return;
	}
	if (Step == 0)
	{
		StageMelee(PC, *Me);
		Shot(PC, "m0_people");
		return;
	}
	// The punches are scheduled together in step 1, as they come faster than the step timer. Each
	// picture follows its punch by 0.12 s, at 0.17, 0.57 and 0.97 s, well before step 2. The loop
	// count has to match PunchTimes.
	for (int32 Punch = 0; Punch < 3; ++Punch)
	{
		FTimerHandle Timer;
		const TWeakObjectPtr<AYorlCharacter> WeakMe(Me);
		PC.GetWorldTimerManager().SetTimer(
		    Timer,
		    [WeakMe]
		    {
			    if (AYorlCharacter* Puncher = WeakMe.Get())
			    {
				    Puncher->DevPunch();
			    }
		    },
		    PunchTimes[Punch], false);
		ShotLater(PC, FString::Printf("m%d_punch", Punch + 1), PunchTimes[Punch] + PunchShotDelay);
	}
}

// --- Default tour -----------------------------------------------------------------------------------------------

void Visit(AYorlPlayerController& PC, const FString& Place)
{
	const FYorlCity* City = UYorlGame::CityOf(PC.GetGameInstance(), PC.CurrentMapId());
	const FYorlBuilding* Building = City ? FindBuilding(*City, Place) : nullptr;
	if (!Building)
	{
		return;
	}
	// A copy is taken so that OpenBuilding does not depend on the city's array staying unchanged
	// during the move.
	const FYorlBuilding Found = *Building;
	PC.YorlGoto(Place);
	PC.OpenBuilding(Found);
}

void TakeCar(AYorlPlayerController& PC)
{
	if (!PC.GetPawn())
	{
		return;
	}
	if (AYorlCar* Car = Nearest<AYorlCar>(*PC.GetPawn(), [](const AYorlCar& Each) { return !Each.bWrecked; }))
	{
		Board(PC, *Car);
		Steer(PC, FVector2D(0, 1), false);
	}
}

void TourStep(AYorlPlayerController& PC, int32 Step)
{
	// Each step starts by clearing what the last one opened, so pictures do not show stacked
	// windows and the toggle at step 11 starts from a closed phone. Step 15 leaves the panel
	// alone, and step 16 closes it before driving.
	if (Step <= 15)
	{
		PC.CloseMenu();
		if (Step != 15)
		{
			PC.ClosePanel();
		}
		if (PC.Phone)
		{
			PC.ClosePhone();
		}
	}
	UYorlGame* Game = GameOf(PC);
	if (Step >= 1 && Step <= NumPlaces)
	{
		Visit(PC, Places[Step - 1]);
		Shot(PC, FString::Printf("%02d_%s", Step, Places[Step - 1]));
		return;
	}
	switch (Step)
	{
	case 0:
		Shot(PC, "00_street");
		return;
	case 9:
		if (Game)
		{
			Game->BuyWeapon("pistol", [](bool, const FString&) {});
			Game->BuyItem("medkit", [](bool, const FString&) {});
		}
		return;
	case 10:
		if (Game)
		{
			// The offers depend on the map and the player's position, which is where the last
			// visit left the pawn. Stocks are requested here, two steps ahead of the stocks
			// picture, to give the refresh time to arrive.
			const TArray<FYorlMission> Offers = Game->MakeOffers(PC.CurrentMapId(), PC.MyPx());
			if (!Offers.IsEmpty())
			{
				Game->TakeMission(Offers[0], [](bool, const FString&) {});
			}
			Game->RefreshStocks([] {});
		}
		return;
	case 11:
		PC.TogglePhone();
		Shot(PC, "11_phone");
		return;
	case 12:
		PC.OpenStocks();
		Shot(PC, "12_stocks");
		return;
	case 13:
		PC.CloseStocks();
		PC.OpenCasino();
		Shot(PC, "13_casino");
		return;
	case 14:
		if (Game)
		{
			Game->AbandonMission();
		}
		PC.bRinging = true;
		PC.CallerId = "MAUDLIN";
		Shot(PC, "14_ringing");
		return;
	case 15:
		PC.AnswerCall();
		Shot(PC, "15_call");
		return;
	case 16:
		PC.ClosePanel();
		TakeCar(PC);
		return;
	case 17:
		// The picture is requested right after the input changes, so it shows the effect of the
		// input set one step earlier. Step 17 shows the straight run begun by TakeCar, step 18 the
		// turn set here, and step 19 the handbrake slide set at step 18.
		Steer(PC, FVector2D(0.7, 1), false);
		Shot(PC, "17_drive_straight");
		return;
	case 18:
		Steer(PC, FVector2D(-0.8, 1), true);
		Shot(PC, "18_drive_turn");
		return;
	case 19:
		Steer(PC, FVector2D(0, 0), false);
		Shot(PC, "19_drive_drift");
		return;
	default:
		Stop(PC);
	}
}
} // namespace

void AYorlPlayerController::YorlSelfTest()
{
	const char* const CommandLine = FCommandLine::Get();
	if (!FParse::Param(CommandLine, "selftest") && !FParse::Param(CommandLine, "storytest"))
	{
		// The steps buy, take jobs and answer story calls: only a run on a test save of its own may do that.
		UE_LOG(LogYorlSelfTest, Warning,
		       "The self-test runs only with -selftest or -storytest, which play on a save of their own");
		return;
	}
	// Setting the timer on the same handle replaces a running one, so calling the command again
	// restarts the script from step 0.
	SelfTestIndex = 0;
	GetWorldTimerManager().SetTimer(SelfTestTimer, this, &AYorlPlayerController::SelfTestStep, StepSeconds, true);
}

void AYorlPlayerController::SelfTestStep()
{
	// The counter moves on before the script runs, so a step that returns early is passed over and
	// not repeated.
	const int32 Step = SelfTestIndex++;
	const char* const CommandLine = FCommandLine::Get();
	// The order decides when several switches are given, and the story test comes first. The look,
	// drive, crime and melee switches only choose a script; YorlSelfTest still asks for -selftest
	// beside them.
	if (FParse::Param(CommandLine, "storytest"))
	{
		StoryStep(*this, Step);
	}
	else if (FParse::Param(CommandLine, "looktest"))
	{
		LookStep(*this, Step);
	}
	else if (FParse::Param(CommandLine, "drivetest"))
	{
		DriveStep(*this, Step);
	}
	else if (FParse::Param(CommandLine, "crimetest"))
	{
		CrimeStep(*this, Step);
	}
	else if (FParse::Param(CommandLine, "meleetest"))
	{
		MeleeStep(*this, Step);
	}
	else
	{
		TourStep(*this, Step);
	}
}

void AYorlPlayerController::YorlGoto(const FString& What)
{
	const AYorlWorldSync* Director = DirectorOf(*this);
	const FYorlCity* City = GameOf(*this) ? UYorlGame::CityOf(GetGameInstance(), CurrentMapId()) : nullptr;
	const FYorlBuilding* Building = City ? FindBuilding(*City, What) : nullptr;
	APawn* MyPawn = GetPawn();
	if (!Director || !Building || !MyPawn)
	{
		return;
	}
	const double Sy = Director->Sy;
	// The pawn is centred on the building's width and set below its lower edge: X = 100 and W = 8
	// give 104 * 6.25 = 650 cm. The height is fixed, not measured from the ground, and
	// ResetPhysics drops the pawn's earlier motion.
	MyPawn->SetActorLocation(FVector((Building->X + Building->W / 2.0) * CmPerUnit,
	                                 Sy * (Building->Y + Building->H + GotoFrontUnits) * CmPerUnit, GotoHeightCm),
	                         false, nullptr, ETeleportType::ResetPhysics);
	SetControlRotation(FRotator(GotoPitch, YawNorth(Director->Sy), 0.0));
}

void AYorlPlayerController::YorlCash(int32 Amount)
{
	(void)Amount;
	if (UYorlGame* Game = GameOf(*this))
	{
		// Amount has no effect. The cast matches the 64-bit type that %lld reads, whatever integer
		// type Cash has.
		Game->Feed(FString::Printf("cash is %lld (server-held; not changed)", static_cast<long long>(Game->Cash)));
	}
}
