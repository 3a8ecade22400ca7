/*
 * Plays the player character through whole frames: a test queues raw key and axis events, Frame
 * passes them to the Slate application and steps the world, and the checks then read movement,
 * camera, possession and timers. A key stays down until its release is sent, so a test must end
 * the presses it starts. NewLevel replaces the world and the controller but leaves Hero pointing
 * at the earlier character, so SpawnHero has to follow it. A city is handed to UseCity before the
 * level that names its map id is made.
 */
#include "Pawns/YorlCharacter.h"

#include "../City/YorlCityWorldTest.h"
#include "../World/YorlWorldFixture.h"
#include "AnimSequence.h"
#include "AssetLoader.h"
#include "Backend/YorlNet.h"
#include "BoxComponent.h"
#include "CameraComponent.h"
#include "CapsuleComponent.h"
#include "CharacterMovementComponent.h"
#include "InputEventQueue.h"
#include "Pawns/YorlAnim.h"
#include "Pawns/YorlCar.h"
#include "PlayerController.h"
#include "PlayerStart.h"
#include "SkeletalMesh.h"
#include "SkeletalMeshComponent.h"
#include "SlateApplication.h"
#include "SpringArmComponent.h"
#include "World/YorlWorldSync.h"

#include <gtest/gtest.h>

namespace
{
constexpr float FrameSeconds = 1.f / 60.f;
constexpr double CmPerMapUnit = 6.25;
// 32 map units of 6.25 cm make a tile 200 cm wide.
constexpr double TileCm = 32.0 * CmPerMapUnit;

// The player on foot in a playing level over the shipped content: a ground slab, a player controller possessing
// the character, input fed as the frame loop feeds it (the raw events through the Slate application, then the
// world's tick), and optionally a city with its world director.
class YorlCharacterTest : public FYorlCityWorldTest
{
protected:
	// Where the capsule's centre stands on the slab, cm.
	static constexpr double StandingZ = SlabTop + 96.0;

	// The Slate application must exist before the first Frame, which sends its events there. The
	// queue is emptied so that no event of an earlier test reaches this one.
	void SetUp() override
	{
		FYorlCityWorldTest::SetUp();
		FSlateApplication::Create();
		FInputEventQueue::Get().Reset();
		Net = Instance->GetSubsystem<UYorlNet>();
		ASSERT_NE(Net, nullptr);
		NewLevel();
	}

	void TearDown() override
	{
		// Undoes the set-up in reverse: the queued input goes first, then Slate, then the world
		// and what the base fixture holds.
		FInputEventQueue::Get().Reset();
		FSlateApplication::Shutdown();
		FYorlCityWorldTest::TearDown();
	}

	// A fresh level with a slab and the player's controller; with a map id, also the city's world director.
	void NewLevel(const char* MapId = nullptr, float Sy = 1.f)
	{
		World = MakeWorld(true);
		Instance->SetWorld(World);
		Controller = World->SpawnActor<APlayerController>();
		if (MapId)
		{
			const FTransform Place;
			// Deferred spawning lets the map id and the direction of Y be set before the director
			// begins play and reads them.
			AYorlWorldSync* Director = World->SpawnActorDeferred<AYorlWorldSync>(nullptr, Place);
			Director->MapId = MapId;
			Director->Sy = Sy;
			Director->FinishSpawning(Place);
		}
	}

	// The character, possessed before its play begins, as the game mode starts the player.
	AYorlCharacter* SpawnHero(const FVector& At = FVector(0.0, 0.0, StandingZ + 4.0), double Yaw = 0.0)
	{
		const FTransform Place(FRotator(0.0, Yaw, 0.0), At);
		AYorlCharacter* Made = World->SpawnActorDeferred<AYorlCharacter>(nullptr, Place);
		Controller->Possess(Made);
		Made->FinishSpawning(Place);
		Hero = Made;
		return Made;
	}

	// Events are handled before the step, so a key pressed here already acts in this frame. It
	// stays held over later calls without events.
	void Frame(const TArray<FRawInputEvent>& Events = {}, float Seconds = FrameSeconds)
	{
		for (const FRawInputEvent& Event : Events)
		{
			FInputEventQueue::Get().Add(Event);
		}
		FInputEventQueue::Get().ProcessEvents([](const FRawInputEvent& Event)
		                                      { FSlateApplication::Get().ProcessInputEvent(Event); });
		Step(Seconds);
	}

	void Frames(int32 Count)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Frame();
		}
	}

	// A key pressed for one frame and let go the next.
	void Tap(const FKey& Key)
	{
		Frame({{Key, IE_Pressed}});
		Frame({{Key, IE_Released}});
	}

	// Lets the first second after play begins go by, during which look input re-aims the view.
	void PastFirstSecond() { Frames(65); }

	AYorlCar* SpawnCar(const FVector& At, double Yaw = 0.0)
	{
		return World->SpawnActor<AYorlCar>(At, FRotator(0.0, Yaw, 0.0));
	}

	// Just above the slab at the centre of tile (I, J) of a level whose world Y runs Sy along map Y.
	static FVector TileCentreCm(int32 I, int32 J, float Sy)
	{
		return FVector((I + 0.5) * TileCm, (J + 0.5) * TileCm * Sy, StandingZ + 4.0);
	}

	UYorlNet* Net = nullptr;
	APlayerController* Controller = nullptr;
	AYorlCharacter* Hero = nullptr;
};

FRawInputEvent Press(const FKey& Key)
{
	return {Key, IE_Pressed};
}

FRawInputEvent Release(const FKey& Key)
{
	return {Key, IE_Released};
}

FRawInputEvent Axis(const FKey& Key, double X, double Y)
{
	return {Key, IE_Axis, FVector2D(X, Y)};
}

// A city of road only, Width × Height tiles.
FYorlCity RoadCity(const char* Id, int32 Width, int32 Height)
{
	return YorlTileArt::MakeCity(Id, std::vector<std::string>(Height, std::string(Width, '#')));
}

// The building fills exactly one tile: a tile is 32 map units wide, so tile 12 starts at 384.
void AddBuilding(FYorlCity& City, int32 Id, int32 TileX, int32 TileY)
{
	FYorlBuilding Building;
	Building.Id = Id;
	Building.Name = "HERO TEST " + FString::FromInt(Id);
	Building.Type = "shop";
	Building.X = static_cast<float>(TileX * 32);
	Building.Y = static_cast<float>(TileY * 32);
	Building.W = 32.f;
	Building.H = 32.f;
	City.Buildings.Add(Building);
}

TEST_F(YorlCharacterTest, TheMeshIsFittedToTheCapsuleFromTheConfiguredPaths)
{
	SpawnHero();
	EXPECT_EQ(Hero->MeshPath, "/Game/Characters/Player/SkeletalMeshes/hero.hero");
	const USkeletalMeshComponent* Body = Hero->GetMesh();
	const USkeletalMesh* Mesh = Body->GetSkeletalMeshAsset();
	ASSERT_NE(Mesh, nullptr);
	const FBoxSphereBounds Bounds = Mesh->GetImportedBounds();
	// The scale is worked out from the mesh's own bounds, so the checks below hold for a mesh of
	// another size too. The capsule is 192 cm high, with its centre 96 cm above its bottom.
	const double Scale = Body->GetRelativeScale3D().Z;
	EXPECT_NEAR(2.0 * Bounds.BoxExtent.Z * Scale, 192.0, 1e-3) << "as tall as the capsule";
	EXPECT_NEAR(Body->GetRelativeLocation().Z + (Bounds.Origin.Z - Bounds.BoxExtent.Z) * Scale, -96.0, 1e-3)
	    << "its lowest point at the capsule's bottom";
	// The quarter turn makes a mesh modelled to face along Y look along the character's X axis.
	EXPECT_NEAR(Body->GetRelativeRotation().Yaw, -90.0, 1e-6);

	// A path that fails to load leaves a null pointer here, which would otherwise show up just as
	// a missing animation.
	for (const UAnimSequence* Sibling :
	     {Hero->IdleAnim, Hero->WalkAnim, Hero->HoldPistol, Hero->HoldLong, Hero->ShootPistol, Hero->ShootLong,
	      Hero->PunchL, Hero->PunchR, Hero->Swing, Hero->HitAnim})
	{
		EXPECT_NE(Sibling, nullptr);
	}
	ASSERT_NE(Hero->Anim, nullptr);
	EXPECT_EQ(Hero->Anim->Idle, Hero->IdleAnim);
	EXPECT_EQ(Hero->Anim->Walk,
	          LoadObject<UAnimSequence>(nullptr, "/Game/Characters/Player/SkeletalMeshes/hero_walk.hero_walk"))
	    << "the walk beside the idle animation";
	EXPECT_EQ(Hero->Anim->Run, Hero->WalkAnim) << "the configured walk plays as the run";
}

TEST_F(YorlCharacterTest, WalkingSprintingAndJumpingFollowTheKeys)
{
	SpawnHero();
	Frames(10);
	ASSERT_TRUE(Hero->GetCharacterMovement()->IsMovingOnGround());
	PastFirstSecond();

	Frame({Press(EKeys::W)});
	Frames(60);
	EXPECT_NEAR(Hero->GetCharacterMovement()->Velocity.Size2D(), 420.0, 1.0);
	// The total speed of 420 would also fit a walk in the wrong direction, so the part along X is
	// checked as well.
	EXPECT_GT(Hero->GetCharacterMovement()->Velocity.X, 419.0) << "W walks the way the camera looks";
	Frame({Press(EKeys::LeftShift)});
	Frames(30);
	EXPECT_NEAR(Hero->GetCharacterMovement()->Velocity.Size2D(), 760.0, 1.0);
	// Both keys are let go, and a second later the character must have braked to a stop.
	Frame({Release(EKeys::LeftShift), Release(EKeys::W)});
	Frames(60);
	EXPECT_NEAR(Hero->GetCharacterMovement()->Velocity.Size2D(), 0.0, 1.0);

	const double Standing = Hero->GetActorLocation().Z;
	Frame({Press(EKeys::SpaceBar)});
	Frames(10);
	EXPECT_GT(Hero->GetActorLocation().Z, Standing + 50.0);
	Frame({Release(EKeys::SpaceBar)});
	Frames(90);
	EXPECT_TRUE(Hero->GetCharacterMovement()->IsMovingOnGround());
	EXPECT_NEAR(Hero->GetActorLocation().Z, Standing, 1.0);
}

// The character is dropped over the middle of the ramp. Half a second later it must not count as
// standing, and three more seconds let it come down to the slab.
TEST_F(YorlCharacterTest, NoFloorIsWalkableAtASteepSlope)
{
	// A ramp of 60 degrees rising along X in front of the character.
	AActor* Ramp = World->SpawnActor<AActor>();
	UBoxComponent* Box = NewObject<UBoxComponent>(Ramp);
	Ramp->SetRootComponent(Box);
	Box->SetBoxExtent(FVector(400.0, 400.0, 20.0));
	Box->SetCollisionProfileName("BlockAll");
	// A component made with NewObject has no collision in the world until it is registered.
	Box->RegisterComponent();
	Ramp->SetActorLocationAndRotation(FVector(0.0, 0.0, 600.0), FRotator(60.0, 0.0, 0.0));
	SpawnHero(FVector(0.0, 0.0, 1100.0));
	Frames(30);
	EXPECT_FALSE(Hero->GetCharacterMovement()->IsMovingOnGround()) << "it slides off the ramp";
	Frames(180);
	EXPECT_TRUE(Hero->GetCharacterMovement()->IsMovingOnGround());
	EXPECT_NEAR(Hero->GetActorLocation().Z, StandingZ, 2.0) << "it ends on the slab";
}

TEST_F(YorlCharacterTest, LookKeysTurnTheViewTheWayThePlayerExpects)
{
	SpawnHero();
	PastFirstSecond();
	struct FCase
	{
		const char* Name;
		FRawInputEvent Event;
		// The turn after one frame of input: the sign (or the exact value, when bExact) of the yaw and the pitch.
		double Yaw;
		double Pitch;
		bool bExact;
	};
	// A stick or mouse row gives just the sign of the turn, since its size depends on sensitivity.
	// Sign returns 0 for no turn at all, so a 0 in a row also demands that the other axis stays
	// still. The arrow keys turn by a fixed 2.2 degrees of yaw or 1.4 of pitch in one frame.
	const FCase Cases[] = {
	    {"mouse moved right", Axis(EKeys::Mouse2D, 4, 0), 1, 0, false},
	    {"mouse moved away from the player", Axis(EKeys::Mouse2D, 0, 4), 0, 1, false},
	    {"right stick pushed up", Axis(EKeys::Gamepad_Right2D, 0, 1), 0, 1, false},
	    {"right stick pushed right", Axis(EKeys::Gamepad_Right2D, 1, 0), 1, 0, false},
	    {"Right arrow", Press(EKeys::Right), 2.2, 0, true},
	    {"Left arrow", Press(EKeys::Left), -2.2, 0, true},
	    {"Up arrow", Press(EKeys::Up), 0, 1.4, true},
	    {"Down arrow", Press(EKeys::Down), 0, -1.4, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Controller->SetControlRotation(FRotator(0.0, 0.0, 0.0));
		Frame({Case.Event});
		const FRotator Turned = Controller->GetControlRotation();
		// An axis keeps its last value until another arrives, so it is set back to zero, as a key
		// is released. Otherwise it would go on turning the view in the next case.
		Frame({Case.Event.Event == IE_Axis ? Axis(Case.Event.Key, 0, 0) : Release(Case.Event.Key)});
		// Control rotation may be kept between 0 and 360 degrees, where a turn of -2.2 reads as
		// 357.8; normalizing brings the sign back.
		const double Yaw = FRotator::NormalizeAxis(Turned.Yaw);
		const double Pitch = FRotator::NormalizeAxis(Turned.Pitch);
		if (Case.bExact)
		{
			EXPECT_NEAR(Yaw, Case.Yaw, 1e-4);
			EXPECT_NEAR(Pitch, Case.Pitch, 1e-4);
		}
		else
		{
			EXPECT_EQ(FMath::Sign(Yaw), Case.Yaw);
			EXPECT_EQ(FMath::Sign(Pitch), Case.Pitch);
		}
	}
}

TEST_F(YorlCharacterTest, TheCameraPullsInAgainstAWallBehind)
{
	SpawnHero();
	Controller->SetControlRotation(FRotator::ZeroRotator);
	Frames(5);
	// The place where the boom starts is kept from before the wall exists, so that both the wall
	// and the later check are measured from it.
	const FVector Pivot = Hero->Boom->GetComponentLocation();
	EXPECT_GT(FVector::Dist(Hero->Camera->GetComponentLocation(), Pivot), 450.0) << "the full arm in the open";

	AActor* Wall = World->SpawnActor<AActor>();
	UBoxComponent* Box = NewObject<UBoxComponent>(Wall);
	Wall->SetRootComponent(Box);
	Box->SetBoxExtent(FVector(20.0, 2000.0, 2000.0));
	Box->SetCollisionProfileName("BlockAll");
	Box->RegisterComponent();
	// The wall's centre is 200 cm behind the pivot and half its thickness is 20 cm, so its near
	// face is at 180 cm, well inside the 500 cm arm.
	Wall->SetActorLocation(Pivot - FVector(200.0, 0.0, 0.0));
	Frames(60);
	const FVector Camera = Hero->Camera->GetComponentLocation();
	EXPECT_GT(Camera.X, Pivot.X - 180.0) << "in front of the wall, not behind it";
	EXPECT_TRUE(Hero->GetCharacterMovement()->IsMovingOnGround());
}

TEST_F(YorlCharacterTest, TheViewKeyCyclesTheThreeViews)
{
	SpawnHero();
	struct FView
	{
		float Arm;
		FVector Offset;
		bool bFirstPerson;
	};
	// The character starts in the 500 cm view, so the rows begin with the second view and the
	// third press returns to index 0. In first person the camera lag is off, the body is hidden
	// from its owner and turns with the view instead of with the movement.
	const FView Views[] = {
	    {950.f, FVector(0, 0, 220), false},
	    {0.f, FVector(0, 0, 70), true},
	    {500.f, FVector(0, 70, 120), false},
	};
	for (const FView& View : Views)
	{
		Tap(EKeys::V);
		SCOPED_TRACE(View.Arm);
		EXPECT_EQ(Hero->Boom->TargetArmLength, View.Arm);
		EXPECT_EQ(Hero->Boom->SocketOffset, View.Offset);
		EXPECT_EQ(Hero->Boom->bEnableCameraLag, !View.bFirstPerson);
		EXPECT_EQ(Hero->GetMesh()->bOwnerNoSee, View.bFirstPerson);
		EXPECT_EQ(Hero->bUseControllerRotationYaw, View.bFirstPerson);
		EXPECT_EQ(Hero->GetCharacterMovement()->bOrientRotationToMovement, !View.bFirstPerson);
	}
	EXPECT_EQ(Hero->ViewIndex, 0);
}

TEST_F(YorlCharacterTest, AimingWithFistsNeitherZoomsNorSlows)
{
	SpawnHero();
	PastFirstSecond();
	// Aiming and sprinting are held together: with a gun's aim in effect the arm, the field of
	// view or the speed would differ from the plain values checked below.
	Frame({Press(EKeys::RightMouseButton), Press(EKeys::W), Press(EKeys::LeftShift)});
	Frames(60);
	EXPECT_TRUE(Hero->bAiming);
	EXPECT_EQ(Hero->Boom->TargetArmLength, 500.f);
	EXPECT_EQ(Hero->Camera->FieldOfView, 72.f);
	EXPECT_NEAR(Hero->GetCharacterMovement()->Velocity.Size2D(), 760.0, 1.0);
	Frame({Release(EKeys::RightMouseButton)});
	EXPECT_FALSE(Hero->bAiming);
}

TEST_F(YorlCharacterTest, DownFreezesTheBodyReportsTheRespawnEveryTwoSecondsAndStandsUpAtTheStart)
{
	const FVector Start(600.0, 300.0, StandingZ + 4.0);
	World->SpawnActor<APlayerStart>(Start, FRotator::ZeroRotator);
	SpawnHero();
	Frames(10);
	// Marks a till robbery as just begun. It would count up if the character's frame went past the
	// down state, so it serves as a probe.
	Hero->RobberyTimer = 0.f;
	Net->bDown = true;
	Net->RespawnAt = FPlatformTime::Seconds() + 1.0;
	// The walking key is held for 11 of these 12 frames while the player is down, and the X
	// position checked further on shows that it moved nothing. Only 0.2 s have passed, less than
	// the second until the respawn.
	Frame({Press(EKeys::W)});
	Frames(10);
	Frame({Release(EKeys::W)});
	EXPECT_EQ(Hero->GetCharacterMovement()->GetMovementMode(), MOVE_None);
	EXPECT_TRUE(Hero->GetMesh()->bPauseAnims);
	EXPECT_EQ(Hero->RespawnSendAt, 0.0) << "no report before the respawn time";
	// 82 frames have now passed since the player went down, 1.37 s, so the first report is out.
	Frames(70);
	EXPECT_EQ(Hero->RobberyTimer, 0.f) << "nothing below the down state runs";
	EXPECT_NEAR(Hero->GetActorLocation().X, 0.0, 1e-3);

	// Outside a session the report changes nothing, so it repeats every 2 s.
	const double FirstReport = Hero->RespawnSendAt;
	EXPECT_GT(FirstReport, 0.0);
	// At most 1.4 s after the first report, so RespawnSendAt must not have moved; 70 more frames
	// take it past the 2 s.
	Frames(60);
	EXPECT_EQ(Hero->RespawnSendAt, FirstReport);
	Frames(70);
	EXPECT_NEAR(Hero->RespawnSendAt, FirstReport + 2.0, 0.05);

	// From here a session answers the report. 130 frames are 2.17 s, longer than the gap between
	// two reports, so at least one more goes out and brings the player back.
	Net->bOffline = true;
	Frames(130);
	EXPECT_FALSE(Net->bDown);
	EXPECT_EQ(Hero->GetCharacterMovement()->GetMovementMode(), MOVE_Walking);
	EXPECT_FALSE(Hero->GetMesh()->bPauseAnims);
	EXPECT_NEAR(FVector::Dist2D(Hero->GetActorLocation(), Start), 0.0, 50.0) << "back at the player start";
}

TEST_F(YorlCharacterTest, AFallWithoutAnyGroundEndsAtThePlayerStart)
{
	const FVector Start(600.0, 300.0, StandingZ + 4.0);
	World->SpawnActor<APlayerStart>(Start, FRotator::ZeroRotator);
	// No slab lies under this place, and no earlier ground is remembered to go back to, which
	// leaves the player start at X = 600.
	SpawnHero(FVector(90000.0, 0.0, -2000.0));
	// Falling from the first frame: it has never stood on the ground.
	Hero->GetCharacterMovement()->SetMovementMode(MOVE_Falling);
	for (int32 Index = 0; Index < 120 && Hero->GetActorLocation().X > 1000.0; ++Index)
	{
		Frame();
	}
	EXPECT_NEAR(FVector::Dist2D(Hero->GetActorLocation(), Start), 0.0, 1.0);
	Frames(60);
	EXPECT_TRUE(Hero->GetCharacterMovement()->IsMovingOnGround());
	// Once it stands, its place is remembered as the last ground, which was still unset when the
	// rescue happened.
	EXPECT_EQ(Hero->LastGround, Hero->GetActorLocation());
}

TEST_F(YorlCharacterTest, TheInteractKeyTakesTheNearestFreeCarOnly)
{
	TArray<FString> Crimes;
	Net->bOffline = true;
	Net->OnLocalCrime.BindLambda([&Crimes](const FString& Kind, int32 Stars)
	                             { Crimes.Add(Kind + " " + FString::FromInt(Stars)); });
	struct FCarSetup
	{
		double Distance;
		bool bDriven;
		bool bWrecked;
		bool bRemote;
	};
	struct FCase
	{
		const char* Name;
		TArray<FCarSetup> Cars;
		// The car taken, or -1.
		int32 Taken;
		TArray<FString> Crimes;
	};
	// The cars are taken by distance, with the limit at 420 cm itself excluded, and an equal
	// distance keeps the car found first. A driven or wrecked car does not block the search: at
	// 150 cm it is skipped in favour of a free one at 300 cm.
	const FCase Cases[] = {
	    {"the nearer of two", {{300, false, false, false}, {200, false, false, false}}, 1, {}},
	    {"a tie takes the first found", {{250, false, false, false}, {250, false, false, false}}, 0, {}},
	    {"just within reach", {{419, false, false, false}}, 0, {}},
	    {"420 cm is out of reach", {{420, false, false, false}}, -1, {}},
	    {"a driven car is passed over", {{150, true, false, false}, {300, false, false, false}}, 1, {}},
	    {"a wrecked car is passed over", {{150, false, true, false}}, -1, {}},
	    {"a world-driven car is stolen", {{200, false, false, true}}, 0, {"theft 1"}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		NewLevel();
		SpawnHero();
		Frames(5);
		const FVector Here = Hero->GetActorLocation();
		TArray<AYorlCar*> Cars;
		for (int32 Index = 0; Index < Case.Cars.Num(); ++Index)
		{
			const FCarSetup& Setup = Case.Cars[Index];
			// Around the character at the given distance across the ground, at its height.
			const double Angle = Index * 2.0;
			AYorlCar* Car = SpawnCar(
			    Here + FVector(Setup.Distance * FMath::Cos(Angle), Setup.Distance * FMath::Sin(Angle), 0.0), 30.0);
			Car->bRemote = Setup.bRemote;
			Car->bWrecked = Setup.bWrecked;
			// The other driver stands far off, so it cannot get in the way of the player or the
			// cars.
			Car->Driver = Setup.bDriven
			                  ? World->SpawnActor<AYorlCharacter>(FVector(5000.0, 5000.0, StandingZ), FRotator())
			                  : nullptr;
			Cars.Add(Car);
		}
		// Empties the list that the callback fills, so it holds just what this key press causes.
		Crimes.Reset();
		Frame({Press(EKeys::E)});
		Frame({Release(EKeys::E)});
		EXPECT_EQ(Crimes, Case.Crimes);
		if (Case.Taken < 0)
		{
			EXPECT_EQ(Controller->GetPawn(), Hero);
			EXPECT_FALSE(Hero->IsHidden());
			continue;
		}
		AYorlCar* Taken = Cars[Case.Taken];
		EXPECT_EQ(Controller->GetPawn(), Taken);
		EXPECT_EQ(Taken->Driver, Hero);
		EXPECT_TRUE(Hero->IsHidden());
		EXPECT_FALSE(Hero->GetActorEnableCollision());
		EXPECT_NEAR(Controller->GetControlRotation().Yaw, 30.0, 1e-3) << "the view faces the way the car does";
		// Possession has moved to the car, so half a second of frames must leave the hidden
		// character where it got in.
		Frames(30);
		EXPECT_NEAR(FVector::Dist(Hero->GetActorLocation(), Here), 0.0, 1e-3) << "the character waits where it was";
	}
}

TEST_F(YorlCharacterTest, ADownedPlayerCannotGetIntoACar)
{
	SpawnHero();
	Frames(5);
	AYorlCar* Car = SpawnCar(Hero->GetActorLocation() + FVector(200.0, 0.0, 0.0));
	Net->bDown = true;
	// The respawn is far off, so the player is sure to be down still when the key is pressed.
	Net->RespawnAt = FPlatformTime::Seconds() + 100.0;
	Tap(EKeys::E);
	EXPECT_EQ(Controller->GetPawn(), Hero);
	EXPECT_EQ(Car->Driver, nullptr);
}

TEST_F(YorlCharacterTest, WalkingUpToABuildingTheInteractKeyFindsIt)
{
	FYorlCity City = RoadCity("herotown", 24, 24);
	AddBuilding(City, 7, 12, 8);
	// UseCity returns the stored city. The pointer check below needs it, because BuildingHere
	// gives the address of a building in there, not of one in the moved-from local.
	const FYorlCity& Stored = UseCity(std::move(City));
	NewLevel("herotown");
	// Two tiles west of the building, facing it.
	SpawnHero(TileCentreCm(10, 8, 1.f));
	PastFirstSecond();
	EXPECT_EQ(Hero->BuildingHere(), nullptr);
	Controller->SetControlRotation(FRotator::ZeroRotator);
	Frame({Press(EKeys::W)});
	// The building's west side is at X = 2400 and the character starts at 2100. Two seconds at 420
	// cm/s would cover 840 cm, so the bound is generous and the loop stops as soon as the building
	// is found.
	for (int32 Index = 0; Index < 120 && !Hero->BuildingHere(); ++Index)
	{
		Frame();
	}
	Frame({Release(EKeys::W)});
	const FYorlBuilding* Here = Hero->BuildingHere();
	ASSERT_NE(Here, nullptr);
	EXPECT_EQ(Here, &Stored.Buildings[0]);
	Tap(EKeys::E);
	EXPECT_EQ(Controller->GetPawn(), Hero) << "no car near: the character stays on foot";
}

TEST_F(YorlCharacterTest, TheFirstViewLooksDownTheLongestFreeStreet)
{
	// The character stands on tile (10, 20) of a road city 100 tiles wide and 40 high. Free runs in the open city:
	// east 59 (the cap), west 10, south (map +Y) 19, north 20. Each case closes some of them.
	const auto BuildingEast = [](FYorlCity& City) { AddBuilding(City, 1, 14, 20); };
	// With the building on tile 14, east has 3 free tiles. This lot on row 12 cuts north to 7, and
	// the tile on row 30 below cuts south to 9, so west wins with 10.
	const auto LotNorth = [](FYorlCity& City) { City.Lots.Add({10, 12, 1, 1}); };
	// Tiles are stored row by row, so column 10 of row 30 is at 10 + 100 * 30 = 3010.
	const auto OutsideSouth = [](FYorlCity& City) { City.Tiles[10 + City.W * 30] = 255; };
	struct FCase
	{
		const char* Name;
		TArray<TFunction<void(FYorlCity&)>> Closings;
		float Sy;
		double Yaw;
	};
	// Map Y grows to the south, so north is a yaw of -90, and +90 where the level mirrors Y. In
	// the tie, blocks at column 21, row 9 and row 31 leave 10 free tiles to the east, north and
	// south, the same as the open west.
	const FCase Cases[] = {
	    {"the open city: east", {}, 1.f, 0.0},
	    {"a building's corner stops east: north", {BuildingEast}, 1.f, -90.0},
	    {"north in a mirrored level", {BuildingEast}, -1.f, 90.0},
	    {"a lot stops north too: south", {BuildingEast, LotNorth}, 1.f, 90.0},
	    {"a tile outside the city stops south: west", {BuildingEast, LotNorth, OutsideSouth}, 1.f, 180.0},
	    {"a four-way tie keeps the first direction, east",
	     {[](FYorlCity& City)
	      {
		      AddBuilding(City, 1, 21, 20);
		      City.Lots.Add({10, 9, 1, 1});
		      City.Tiles[10 + City.W * 31] = 255;
	      }},
	     1.f,
	     0.0},
	};
	int32 CaseIndex = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// An id of its own gives each case its own city, so none can pick up the streets of the
		// one before.
		const std::string Id = "heading" + std::to_string(CaseIndex++);
		FYorlCity City = RoadCity(Id.c_str(), 100, 40);
		for (const TFunction<void(FYorlCity&)>& Close : Case.Closings)
		{
			Close(City);
		}
		UseCity(std::move(City));
		NewLevel(Id.c_str(), Case.Sy);
		// The character is spawned facing 45 degrees, which no case expects, so a heading that
		// matches must have been chosen from the streets.
		SpawnHero(TileCentreCm(10, 20, Case.Sy), 45.0);
		const auto ExpectHeading = [&](const FRotator& Rotation)
		{ EXPECT_NEAR(FRotator::NormalizeAxis(Rotation.Yaw - Case.Yaw), 0.0, 1e-3); };
		ExpectHeading(Controller->GetControlRotation());
		ExpectHeading(Hero->GetActorRotation());
		EXPECT_NEAR(Controller->GetControlRotation().Pitch, -6.0, 1e-3);

		// Look input in the first second aims down the street again instead of turning.
		Controller->SetControlRotation(FRotator::ZeroRotator);
		Frame({Axis(EKeys::Mouse2D, 30, 0)});
		ExpectHeading(Controller->GetControlRotation());
		Frame({Axis(EKeys::Mouse2D, 0, 0)});
	}
}

// The character stays hidden on tile 4, about 2700 cm from the library's west side. Progress can
// therefore come just from the car, which is set on tile 17, 100 cm from it.
TEST_F(YorlCharacterTest, WhileDrivingTheCareerSeesThePlayerAtTheCar)
{
	FYorlCity City = RoadCity("careertown", 24, 24);
	AddBuilding(City, 3, 18, 8);
	City.Buildings[0].Type = "library";
	UseCity(std::move(City));
	NewLevel("careertown");
	Game->bEnrolled = true;
	SpawnHero(TileCentreCm(4, 8, 1.f));
	AYorlCar* Car = SpawnCar(Hero->GetActorLocation() + FVector(200.0, 0.0, 0.0));
	Frames(5);
	Tap(EKeys::E);
	ASSERT_EQ(Controller->GetPawn(), Car);
	const float Before = Game->StudyProgress;
	// The car is moved in one go while it is driven, and the two seconds that follow give the
	// study time to count up.
	Car->SetActorLocation(TileCentreCm(17, 8, 1.f) + FVector(0.0, 0.0, 100.0));
	Frames(120);
	EXPECT_GT(Game->StudyProgress, Before) << "the car stands at the library";
}
} // namespace

namespace
{
TEST_F(YorlCharacterTest, ATillRobberyReportsAtThreeSecondsUnlessThePlayerLetsGoOrWalksOff)
{
	FYorlCity City = RoadCity("robtown", 24, 24);
	AddBuilding(City, 5, 12, 8);
	UseCity(std::move(City));
	struct FCase
	{
		const char* Name;
		// What the player does a second into the robbery.
		TArray<FRawInputEvent> Then;
		TArray<FString> Crimes;
	};
	// Each action comes 1 s into the robbery. The checks fall at about 2 s, when no case may have
	// reported yet, and at about 3.2 s, when the player who stood still has.
	const FCase Cases[] = {
	    {"standing still", {}, {"robbery 2"}},
	    {"letting go of the rob key", {Release(EKeys::R)}, {}},
	    {"walking off", {Press(EKeys::W)}, {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// In a session, whose local world the director starts on its first frame; the crimes are caught after that.
		Net->bOffline = true;
		NewLevel("robtown");
		// The centre of tile 11 is at X = 2300; 90 cm more puts the character at 2390, 10 cm from
		// the building's west side.
		SpawnHero(TileCentreCm(11, 8, 1.f) + FVector(TileCm * 0.45, 0.0, 0.0));
		PastFirstSecond();
		ASSERT_NE(Hero->BuildingHere(), nullptr);
		TArray<FString> Crimes;
		Net->OnLocalCrime.BindLambda([&Crimes](const FString& Kind, int32 Stars)
		                             { Crimes.Add(Kind + " " + FString::FromInt(Stars)); });
		// The rob key is down and the robbery runs, as the rob handler starts it.
		Frame({Press(EKeys::R)});
		// Set after the key's frame, so the count starts from 0 here whatever the press itself did
		// to the timer.
		Hero->RobberyTimer = 0.f;
		Frames(60);
		Frame(Case.Then);
		Frames(60);
		EXPECT_TRUE(Crimes.IsEmpty()) << "nothing before 3 s";
		Frames(70);
		EXPECT_EQ(Crimes, Case.Crimes);
		// The timer goes back to -1 both when the robbery is done and when it is broken off.
		EXPECT_EQ(Hero->RobberyTimer, -1.f);
		// Both keys are released whichever the case used, so that none is still held when the next
		// level starts.
		Frame({Release(EKeys::R), Release(EKeys::W)});
		// The callback refers to this pass's list of crimes, so it is unbound before the list goes
		// out of scope.
		Net->OnLocalCrime.Unbind();
		// Leaves the session, so that the next level's director starts its local world anew.
		Net->bOffline = false;
	}
}
} // namespace
