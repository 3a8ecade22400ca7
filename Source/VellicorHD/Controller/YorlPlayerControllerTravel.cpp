// The player controller's cities, flights, cab rides and waypoint.

#include "YorlPlayerController.h"

#include "City/YorlTerrain.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "GameplayStatics.h"
#include "Logging.h"
#include "Map.h"
#include "Pawn.h"
#include "Pawns/YorlCar.h"
#include "Pawns/YorlCharacter.h"
#include "PlayerCameraManager.h"
#include "SceneComponent.h"
#include "World.h"
#include "World/YorlWorldSync.h"

#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogYorlTravel);

namespace
{
// World centimetres per map unit, and map units per tile.
constexpr double CmPerMapUnit = 6.25;
constexpr float TilesPerMapUnit = 0.03125f;

// The flight: the fade to black (seconds) and the moment the new level opens (seconds after the start).
constexpr float FlightFadeSeconds = 1.2f;
constexpr float FlightOpenSeconds = 1.3f;

// The cab ride: the fade out, the moment of arrival and the fade in (seconds).
constexpr float CabFadeOutSeconds = 0.6f;
constexpr float CabArriveSeconds = 1.6f;
constexpr float CabFadeInSeconds = 0.8f;
// The passenger is set down this far along map Y past the point asked for (map units), this high above the
// city's ground (cm).
constexpr double CabDropOffsetMapUnits = 24.0;
constexpr float CabDropHeightCm = 600.f;

const FString MapsFolder = "/Game/Maps/";
const FString DefaultLevel = "Zaziroradoz";

struct FCityEntry
{
	const char* Level;
	const char* Display;
	const char* MapId;
};

const FCityEntry CityEntries[AYorlPlayerController::NumCities] = {
    {"Zaziroradoz", "ZAZIRORADOZ", "zaziroradoz"},
    {"Florida", "FLORIDA", "florida"},
    {"Burbs", "THE BURBS", "burbs"},
    {"Theflats", "THE FLATS", "theflats"},
    {"Route66", "ROUTE 66", "route66"},
    {"Vegas", "THE STRIP", "vegas"},
    {"Oldvegas", "OLD VEGAS", "oldvegas"},
    {"VegasOutskirts", "VEGAS OUTSKIRTS", "vegas_outskirts"},
    {"Yorlwood", "YORLWOOD", "yorlwood"},
    {"Lostvalley", "THE LOST VALLEY", "lostvalley"},
    {"Wildwood", "THE WILDWOOD", "wildwood"},
    {"Oceana", "THE ATOLL", "oceana"},
    {"Cove", "THE COVE", "cove"},
    {"Loophollow", "LOOP HOLLOW", "loophollow"},
    {"Freeway", "INTERSTATE 1", "freeway"},
    {"Highway", "INTERSTATE 66", "highway"},
    {"Openwater", "THE OPEN WATER", "openwater"},
    {"Thedeep", "THE DEEP", "thedeep"},
};

UYorlGame* GameOf(const AActor& Actor)
{
	return Actor.GetGameInstance() ? Actor.GetGameInstance()->GetSubsystem<UYorlGame>() : nullptr;
}

AYorlWorldSync* DirectorOf(const AActor& Actor)
{
	return Cast<AYorlWorldSync>(UGameplayStatics::GetActorOfClass(&Actor, StaticClass<AYorlWorldSync>()));
}

// The height of the city's built ground at world (X, Y), cm; 0 where there is none.
float GroundHeightAt(const AActor& Context, float X, float Y)
{
	const auto* Terrain = Cast<AYorlTerrain>(UGameplayStatics::GetActorOfClass(&Context, StaticClass<AYorlTerrain>()));
	float Z = 0.f;
	return Terrain && Terrain->SurfaceZ(X, Y, Z) ? Z : 0.f;
}
} // namespace

const TArray<AYorlPlayerController::FCityRow>& AYorlPlayerController::Cities()
{
	static const TArray<FCityRow> Table = []
	{
		TArray<FCityRow> Rows;
		for (const FCityEntry& Entry : CityEntries)
		{
			Rows.Add(FCityRow{Entry.Level, Entry.Display});
		}
		return Rows;
	}();
	return Table;
}

FString AYorlPlayerController::MapIdOfLevel(const FString& LevelName)
{
	// Keyed by the level name in lower case, so that any spelling finds its row.
	static const TMap<FString, FString> MapIds = []
	{
		TMap<FString, FString> Ids;
		for (const FCityEntry& Entry : CityEntries)
		{
			Ids.Add(FString(Entry.Level).ToLower(), Entry.MapId);
		}
		return Ids;
	}();
	const FString Key = LevelName.ToLower();
	const FString* MapId = MapIds.Find(Key);
	return MapId ? *MapId : Key;
}

FString AYorlPlayerController::LevelOfMapId(const FString& MapId)
{
	for (const FCityRow& Row : Cities())
	{
		if (MapIdOfLevel(Row.Key).Equals(MapId, ESearchCase::IgnoreCase))
		{
			return Row.Key;
		}
	}
	return DefaultLevel;
}

FString AYorlPlayerController::CurrentMapId() const
{
	return MapIdOfLevel(UGameplayStatics::GetCurrentLevelName(this));
}

FVector2D AYorlPlayerController::MyPx() const
{
	const AYorlWorldSync* Director = DirectorOf(*this);
	const APawn* MyPawn = GetPawn();
	if (!Director || !MyPawn)
	{
		return FVector2D::ZeroVector;
	}
	const USceneComponent* Root = MyPawn->GetRootComponent();
	const FVector Location = Root ? Root->GetComponentLocation() : FVector::ZeroVector;
	return FVector2D(Location.X / CmPerMapUnit, Location.Y / CmPerMapUnit * Director->Sy);
}

void AYorlPlayerController::FlyTo(int32 Index)
{
	if (Index < 0 || Index >= Cities().Num())
	{
		return;
	}
	bMapOpen = false;
	Fly(MapIdOfLevel(Cities()[Index].Key));
}

void AYorlPlayerController::Fly(const FString& MapId)
{
	// One flight at a time: a second one would set the game state's city to the second while the first timer
	// opens the first city's level.
	if (bFlightPending)
	{
		UE_LOG(LogYorlTravel, Warning, "A flight is already under way; the flight to %s is refused", *MapId);
		return;
	}
	bFlightPending = true;
	CloseMenu();
	if (UYorlGame* Game = GameOf(*this))
	{
		Game->CurrentMapId = MapId;
	}
	if (PlayerCameraManager)
	{
		PlayerCameraManager->StartCameraFade(0.f, 1.f, FlightFadeSeconds, FLinearColor::Black, false, true);
	}
	const FString LevelPath = MapsFolder + LevelOfMapId(MapId);
	FTimerHandle Timer;
	GetWorldTimerManager().SetTimer(
	    Timer,
	    FTimerDelegate::CreateWeakLambda(this, [this, LevelPath] { UGameplayStatics::OpenLevel(this, LevelPath); }),
	    FlightOpenSeconds, false);
}

void AYorlPlayerController::CabTo(FVector2D Dest, const FString& Label)
{
	UYorlGame* Game = GameOf(*this);
	AYorlWorldSync* Director = DirectorOf(*this);
	if (!Game || !Director)
	{
		return;
	}
	const FVector2D Here = MyPx();
	const float Tiles =
	    static_cast<float>(std::sqrt((Dest.X - Here.X) * (Dest.X - Here.X) + (Dest.Y - Here.Y) * (Dest.Y - Here.Y))) *
	    TilesPerMapUnit;
	const FString City = CurrentMapId();
	const TWeakObjectPtr<AYorlWorldSync> WeakDirector(Director);
	Game->PayCab(Game->CabFare(City, City, Tiles),
	             [Self = TWeakObjectPtr<AYorlPlayerController>(this), Game, WeakDirector, Dest,
	              Label](bool bOk, const FString& Message)
	             {
		             Game->Feed(bOk ? FString::Printf("YORL CABS  ·  %s  ·  %s", *Label, *Message) : Message);
		             if (bOk && Self.IsValid())
		             {
			             Self->StartCabRide(WeakDirector, Dest);
		             }
	             });
}

void AYorlPlayerController::StartCabRide(const TWeakObjectPtr<AYorlWorldSync>& Director, FVector2D Dest)
{
	if (AYorlCar* Car = Cast<AYorlCar>(GetPawn()); Car && Car->Driver)
	{
		AYorlCharacter* Driver = Car->Driver;
		Possess(Driver);
		Car->Driver = nullptr;
	}
	if (PlayerCameraManager)
	{
		PlayerCameraManager->StartCameraFade(0.f, 1.f, CabFadeOutSeconds, FLinearColor::Black, false, true);
	}
	FTimerHandle Timer;
	GetWorldTimerManager().SetTimer(
	    Timer, FTimerDelegate::CreateWeakLambda(this, [this, Director, Dest] { ArriveByCab(Director, Dest); }),
	    CabArriveSeconds, false);
}

void AYorlPlayerController::ArriveByCab(const TWeakObjectPtr<AYorlWorldSync>& Director, FVector2D Dest)
{
	APawn* MyPawn = GetPawn();
	if (MyPawn && Director.IsValid())
	{
		MyPawn->SetActorHiddenInGame(false);
		MyPawn->SetActorEnableCollision(true);
		const float X = static_cast<float>(Dest.X * CmPerMapUnit);
		const float Y = static_cast<float>(Director->Sy * (Dest.Y + CabDropOffsetMapUnits) * CmPerMapUnit);
		// Set down above the ground there, so that high ground does not swallow the passenger.
		const float Z = GroundHeightAt(*this, X, Y) + CabDropHeightCm;
		MyPawn->SetActorLocation(FVector(X, Y, Z), false, nullptr, ETeleportType::ResetPhysics);
	}
	if (PlayerCameraManager)
	{
		PlayerCameraManager->StartCameraFade(1.f, 0.f, CabFadeInSeconds, FLinearColor::Black, false, false);
	}
}

void AYorlPlayerController::CabToCity(const FString& MapId)
{
	UYorlGame* Game = GameOf(*this);
	// No fare for a ride whose flight would be refused.
	if (!Game || bFlightPending)
	{
		return;
	}
	Game->PayCab(Game->CabFare(CurrentMapId(), MapId, 0.f),
	             [Self = TWeakObjectPtr<AYorlPlayerController>(this), Game, MapId](bool bOk, const FString& Message)
	             {
		             Game->Feed(Message);
		             if (bOk && Self.IsValid())
		             {
			             Self->Fly(MapId);
		             }
	             });
}

void AYorlPlayerController::SetWaypoint(FVector2D Place, const FString& Label)
{
	WaypointX = Place.X;
	WaypointY = Place.Y;
	WaypointLabel = Label;
	bWaypoint = true;
}
