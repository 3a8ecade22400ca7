// The game run headless in the start city with an offline session, the player played through the real keys: on
// foot down the street, then in a car it gets into, then in a helicopter lifted over the roofs. Each scene is
// photographed through the player's own camera; with YORL_SCREENSHOT_DIR set the pictures are written there as
// "player-on-foot.png", "player-driving.png" and "player-flying.png".

#include "../../Engine/Core/TemporaryFolder.h"
#include "../../Engine/Core/TemporaryProject.h"
#include "CommandLine.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "Game/YorlContentPaths.h"
#include "HitResult.h"
#include "InputEventQueue.h"
#include "Pawns/YorlCar.h"
#include "Pawns/YorlCharacter.h"
#include "PlatformTime.h"
#include "PlayerCameraManager.h"
#include "PlayerController.h"
#include "PngFile.h"
#include "Renderer.h"
#include "Ticker.h"
#include "World.h"
#include "WorldCollisionQueryParams.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace
{
constexpr float Step = 1.f / 30.f;
// The frames at which the script acts (30 a second): two seconds for the session to fill the street, four and a
// half of walking (past the opening title card), a car parked beside the player, two seconds of driving, two of
// coasting before getting out, then a helicopter lifted for six seconds.
constexpr int32 WalkFrom = 60;
constexpr int32 WalkShot = 195;
constexpr int32 CarParked = 200;
constexpr int32 GetIn = 210;
constexpr int32 DriveFrom = 212;
constexpr int32 DriveShot = 272;
constexpr int32 GetOut = 335;
constexpr int32 HeliParked = 340;
constexpr int32 LiftFrom = 350;
constexpr int32 FlyShot = 530;
constexpr int32 Frames = FlyShot + 2;
// The car stands this far to the player's right (cm), inside its reach.
constexpr double CarBesideCm = 260.0;
// The helicopter appears this far above the player (cm), as the hangar's does.
constexpr double HeliAboveCm = 300.0;
// The lengths the street's cars and the hangar's light helicopter are fitted to (m).
constexpr float CarLengthM = 3.4f;
constexpr float HeliLengthM = 9.f;

// What the script saw of the player at each shot; bFramed for each of the three.
struct FSeen
{
	bool bFramed[3] = {};
	bool bOnFoot = false;
	double WalkedCm = 0.0;
	bool bInCar = false;
	float CarSpeed = 0.f;
	bool bInHeli = false;
	float HeliAltitude = 0.f;
};

APlayerController* Player()
{
	UWorld* World = GEngine ? GEngine->GetCurrentPlayWorld() : nullptr;
	return World ? World->GetFirstPlayerController<APlayerController>() : nullptr;
}

void Press(const FKey& Key)
{
	FInputEventQueue::Get().Add(FRawInputEvent(Key, IE_Pressed));
}
void Release(const FKey& Key)
{
	FInputEventQueue::Get().Add(FRawInputEvent(Key, IE_Released));
}
void Tap(const FKey& Key)
{
	Press(Key);
	Release(Key);
}

// A vehicle of the player's own, parked at Place, with the shipped model ModelId fitted to LengthM metres.
AYorlCar* Park(const FTransform& Place, const char* ModelId, int32 Kind, float LengthM)
{
	AYorlCar* Vehicle = Player()->GetWorld()->SpawnActorDeferred<AYorlCar>(
	    StaticClass<AYorlCar>(), Place, nullptr, nullptr,
	    ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn);
	Vehicle->Kind = Kind;
	Vehicle->LengthM = LengthM;
	Vehicle->ModelPath = YorlContentPaths::VehicleModel(ModelId);
	Vehicle->FinishSpawning(Place);
	return Vehicle;
}

// The player's pawn stands inside the view of its camera, with nothing the camera collides with in between.
bool Framed(const APlayerController& Player)
{
	const APawn* Pawn = Player.GetPawn();
	const APlayerCameraManager* Camera = Player.PlayerCameraManager;
	if (!Pawn || !Camera)
	{
		return false;
	}
	const FVector Eye = Camera->GetCameraLocation();
	const FVector Toward = (Pawn->GetActorLocation() - Eye).GetSafeNormal();
	const double HalfView = Camera->GetFOVAngle() * 0.5;
	if (FMath::RadiansToDegrees(FMath::Acos(FVector::DotProduct(Toward, Camera->GetCameraRotation().Vector()))) >
	    HalfView)
	{
		return false;
	}
	FCollisionQueryParams Params;
	Params.AddIgnoredActor(Pawn);
	FHitResult Hit;
	return !Player.GetWorld()->LineTraceSingleByChannel(Hit, Eye, Pawn->GetActorLocation(), ECC_Camera, Params);
}

// The distinct colours of a picture.
size_t Colours(const FImageRgba8& Image)
{
	std::set<uint32> Seen;
	for (int32 Index = 0; Index + 3 < Image.Pixels.Num(); Index += 4)
	{
		Seen.insert(Image.Pixels[Index] << 16 | Image.Pixels[Index + 1] << 8 | Image.Pixels[Index + 2]);
	}
	return Seen.size();
}

TEST(YorlPlayerShot, OnFootDrivingAndFlyingInTheStartCity)
{
	if (!FRenderer(FRenderOptions{FIntPoint(8, 8), true}).CanDraw())
	{
		GTEST_SKIP() << "no headless OpenGL here";
	}
	const FTemporaryProject Project{FTemporaryProject::EContent::Shipped};
	const FTemporaryFolder Folder;
	const char* Named = std::getenv("YORL_SCREENSHOT_DIR");
	const auto PathOf = [&](const char* Shot)
	{ return (Named ? FString(Named) : FString(Folder.Path())) + "/" + Shot + ".png"; };
	const FString Shots[] = {PathOf("player-on-foot"), PathOf("player-driving"), PathOf("player-flying")};
	for (const FString& Shot : Shots)
	{
		std::filesystem::remove(*Shot);
	}
	const auto Screenshot = [](const FString& Path)
	{ GEngine->Exec(GEngine->GetCurrentPlayWorld(), "screenshot " + Path); };

	FSeen Seen;
	FVector Start = FVector::ZeroVector;
	TWeakObjectPtr<AYorlCharacter> Walker;
	const std::map<int32, std::function<void()>> Script = {
	    {WalkFrom,
	     [&]
	     {
		     Walker = Player()->GetPawn<AYorlCharacter>();
		     ASSERT_TRUE(Walker.IsValid()) << "the game mode gives the player its character";
		     Start = Walker->GetActorLocation();
		     Press(EKeys::W);
	     }},
	    {WalkShot,
	     [&]
	     {
		     Seen.bOnFoot = Player()->GetPawn() == Walker.Get();
		     Seen.WalkedCm = FVector::Dist2D(Walker->GetActorLocation(), Start);
		     Seen.bFramed[0] = Framed(*Player());
		     Screenshot(Shots[0]);
		     Release(EKeys::W);
	     }},
	    {CarParked,
	     [&]
	     {
		     const FRotator Facing(0.0, Walker->GetActorRotation().Yaw, 0.0);
		     const FVector Beside = Facing.RotateVector(FVector(0.0, CarBesideCm, 0.0));
		     Park(FTransform(Facing, Walker->GetActorLocation() + Beside), "car_sedan", 0, CarLengthM);
	     }},
	    {GetIn, [] { Tap(EKeys::E); }},
	    {DriveFrom, [] { Press(EKeys::W); }},
	    {DriveShot,
	     [&]
	     {
		     const AYorlCar* Car = Player()->GetPawn<AYorlCar>();
		     Seen.bInCar = Car && Car->Kind == 0;
		     Seen.CarSpeed = Car ? Car->Speed : 0.f;
		     Seen.bFramed[1] = Framed(*Player());
		     Screenshot(Shots[1]);
		     Release(EKeys::W);
	     }},
	    {GetOut, [] { Tap(EKeys::E); }},
	    {HeliParked,
	     [&]
	     {
		     ASSERT_EQ(Player()->GetPawn(), Walker.Get()) << "the player got out of the car";
		     AYorlCar* Heli = Park(FTransform(FRotator(0.0, Walker->GetActorRotation().Yaw, 0.0),
		                                      Walker->GetActorLocation() + FVector(0.0, 0.0, HeliAboveCm)),
		                           "heli_light", 1, HeliLengthM);
		     Heli->Driver = Walker.Get();
		     Walker->SetActorHiddenInGame(true);
		     Walker->SetActorEnableCollision(false);
		     Player()->Possess(Heli);
	     }},
	    {LiftFrom, [] { Press(EKeys::SpaceBar); }},
	    {FlyShot,
	     [&]
	     {
		     const AYorlCar* Heli = Player()->GetPawn<AYorlCar>();
		     Seen.bInHeli = Heli && Heli->Kind == 1;
		     Seen.HeliAltitude = Heli ? Heli->Altitude : 0.f;
		     Seen.bFramed[2] = Framed(*Player());
		     Screenshot(Shots[2]);
		     Release(EKeys::SpaceBar);
	     }},
	};
	int32 Frame = 0;
	const FTSTicker::FDelegateHandle Handle = FTSTicker::GetCoreTicker().AddTicker(
	    "player.shots", 0.f,
	    [&](float)
	    {
		    if (const auto Act = Script.find(Frame++); Act != Script.end() && Player())
		    {
			    Act->second();
		    }
		    return true;
	    });
	FCommandLine::Set("-headless -offline -res=1280x720");
	FLaunchOptions Options;
	Options.MaxFrames = Frames;
	Options.FixedStep = Step;
	Options.LevelPath = "/Game/Maps/Zaziroradoz";
	EXPECT_EQ(FEngineLoop(Options).Run(), 0);
	FTSTicker::RemoveTicker(Handle);
	FInputEventQueue::Get().Reset();
	FCommandLine::Set("");
	FPlatformTime::UseRealClock();

	EXPECT_TRUE(Seen.bOnFoot) << "the player walks as the character";
	EXPECT_GT(Seen.WalkedCm, 500.0) << "W carries the character down the street";
	EXPECT_TRUE(Seen.bInCar) << "E puts the player into the car beside it";
	EXPECT_GT(Seen.CarSpeed, 500.f) << "two seconds of W get the car going";
	EXPECT_TRUE(Seen.bInHeli);
	EXPECT_GT(Seen.HeliAltitude, 3000.f) << "six seconds of Space lift the helicopter over the roofs";
	for (int32 Index = 0; Index < 3; ++Index)
	{
		const FString& Shot = Shots[Index];
		EXPECT_TRUE(Seen.bFramed[Index]) << *Shot << ": the camera sees the player's pawn";
		FImageRgba8 Image;
		ASSERT_TRUE(FPngFile::Read(Shot, Image)) << *Shot;
		EXPECT_EQ(Image.Size, FIntPoint(1280, 720));
		EXPECT_GT(Colours(Image), 64u) << *Shot << " shows a scene, not a blank";
	}
}
} // namespace
