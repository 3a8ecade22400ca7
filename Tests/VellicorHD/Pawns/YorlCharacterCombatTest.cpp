/*
 * Calls the player character's combat methods directly, without input events, and checks what
 * comes out: recorded attacks and crimes, tracers in Shots, feed lines, spawned spirits and
 * timers. The fixture hooks the backend client's attack and crime callbacks to two vectors and
 * aims through a separate eye actor. Tests move the virtual clock with Wait and hand frame times
 * to the tick methods themselves, so a cooldown ends when the test says so. The recorders gather
 * for the whole test; a check of a single attack clears them first.
 */
#include "../City/YorlTileArt.h"
#include "ActorIterator.h"
#include "App.h"
#include "GameplayStatics.h"
#include "InputActionValue.h"
#include "Pawns/YorlCharacter.h"
#include "Pawns/YorlNpc.h"
#include "PlayerCameraManager.h"
#include "SceneComponent.h"
#include "Ticker.h"
#include "World/YorlSpirit.h"
#include "World/YorlWorldSync.h"
#include "YorlCarFixture.h"

#include <cmath>
#include <vector>

// The player's eye: the camera manager looks through it, so shots are aimed from the character's place along +X.
class ACombatTestEye : public AActor
{
public:
	// An actor without a root component has no place of its own, so spawning one at HeroAt would
	// leave the eye at the world origin.
	ACombatTestEye() { SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root")); }
};
YORL_CLASS(ACombatTestEye, AActor, "/Script/VellicorHDTests", "CombatTestEye");

namespace
{
// The player stands high above the ground slab, so that no pellet of a spread shot reaches the ground; a puppet's
// chest is at the player's height.
const FVector HeroAt(0.0, 0.0, 2500.0);
// Puppet() takes this off the player's height: 2500 - 95 puts a puppet's origin at 2405 and its
// chest on the aim line.
constexpr double ChestHeight = 95.0;

// One attack as the backend client gets it. Damage is the sum for one target, so nine shotgun
// pellets of 13 arrive as a single record of 117.
struct FAttack
{
	int64 NpcId;
	FString Kind;
	int32 Damage;

	// FString's own == ignores case, so the kind goes through Equals to tell "Pistol" from
	// "pistol". EXPECT_EQ on vectors of attacks relies on this operator.
	bool operator==(const FAttack& Other) const
	{
		return NpcId == Other.NpcId && Kind.Equals(Other.Kind, ESearchCase::CaseSensitive) && Damage == Other.Damage;
	}
};

// GoogleTest finds this function by argument lookup and prints the attack with it in a failure
// message, instead of raw bytes.
void PrintTo(const FAttack& Attack, std::ostream* Out)
{
	*Out << "{" << Attack.NpcId << ", " << *Attack.Kind << ", " << Attack.Damage << "}";
}

// The player character on foot in a playing level over the ground slab, possessed by the first player controller
// and aimed through the eye, in an offline session with a fresh profile. Every attack and crime that reaches the
// backend client is recorded. Undilated frames last FrameSeconds.
class YorlCharacterCombatTest : public FYorlCarFixture
{
protected:
	static constexpr float FrameSeconds = 1.f / 60.f;

	void SetUp() override
	{
		FYorlCarFixture::SetUp();
		Net->StartOffline();
		// The profile arrives through the core ticker, so the ticker is pumped until it is there.
		// The bound of 20 turns a profile that does not come into a failed assertion instead of an
		// endless loop.
		for (int32 Tick = 0; Tick < 20 && !Game->bProfileLoaded; ++Tick)
		{
			Deliver();
		}
		ASSERT_TRUE(Game->bProfileLoaded);
		Net->OnLocalAttack.BindLambda(
		    [this](int64 NpcId, const FString& Kind, int32 Damage) {
			    Attacks.push_back({NpcId, Kind, Damage});
		    });
		// A crime is flattened to its kind and stars, so a mugging worth one star is recorded as
		// "mugging 1".
		Net->OnLocalCrime.BindLambda([this](const FString& Kind, int32 Stars)
		                             { Crimes.push_back(Kind + FString::Printf(" %d", Stars)); });

		Hero = World->SpawnActor<AYorlCharacter>(HeroAt);
		ASSERT_NE(Hero, nullptr);
		Controller->Possess(Hero);
		Controller->SetControlRotation(FRotator::ZeroRotator);
		Controller->SetViewTarget(World->SpawnActor<ACombatTestEye>(HeroAt));
		// Setting the view target is not enough: without this update the first shot would be aimed
		// from the view the camera manager held before.
		Controller->PlayerCameraManager->UpdateCamera(0.f);
		// TickMelee is handed dilated seconds, so the undilated frame length has to come from this
		// process-wide value.
		FApp::SetDeltaTime(FrameSeconds);
	}

	void TearDown() override
	{
		// The delta time outlives the world, so it is put back before another test can see it.
		FApp::SetDeltaTime(0.0);
		FYorlCarFixture::TearDown();
	}

	// Runs the core ticker once without adding time, which lets callbacks waiting there through.
	static void Deliver() { FTSTicker::GetCoreTicker().Tick(0.f); }
	static void Wait(double Seconds) { FPlatformTime::AdvanceVirtualClock(Seconds); }

	// Add replaces a count already stored for the weapon, so a repeated call sets the rounds
	// afresh instead of piling them up.
	void Hold(const char* Weapon, int32 Rounds)
	{
		Game->Weapon = Weapon;
		Game->Ammo.Add(Weapon, Rounds);
		Game->Inventory.AddUnique(Weapon);
	}

	// A puppet whose chest is at the player's height, At from the player.
	AYorlNpc* Puppet(FVector2D At, const char* Role = "civilian")
	{
		const FVector Place(HeroAt.X + At.X, HeroAt.Y + At.Y, HeroAt.Z - ChestHeight);
		AYorlNpc* Made = World->SpawnActor<AYorlNpc>(Place);
		Made->Id = NextId++;
		Made->Role = Role;
		// The target is the puppet's own place, which gives it nowhere to walk and keeps it on the
		// line a test put it on.
		Made->SetTarget(Place, true);
		return Made;
	}

	AYorlSpirit* Spirit(const char* Kind, bool bAlly, const FVector& At)
	{
		AYorlSpirit* Made = World->SpawnActor<AYorlSpirit>(At);
		Made->Setup(Kind, bAlly, 1);
		return Made;
	}

	// Callers rely on the order of the result: they read allies by team slot and take the newest
	// wild spirit from the end.
	TArray<AYorlSpirit*> Spirits(bool bAllies) const
	{
		TArray<AYorlSpirit*> Found;
		for (TActorIterator<AYorlSpirit> It(World); It; ++It)
		{
			if (It->bAlly == bAllies)
			{
				Found.Add(*It);
			}
		}
		return Found;
	}

	// Counts over the whole feed, so the number a test expects grows as the same line is fed
	// again.
	int32 FedCount(const FString& Line) const
	{
		int32 Count = 0;
		for (const TPair<double, FString>& Fed : Game->FeedLines)
		{
			Count += Fed.Value.Equals(Line, ESearchCase::CaseSensitive) ? 1 : 0;
		}
		return Count;
	}

	float Dilation() const { return UGameplayStatics::GetGlobalTimeDilation(World); }

	AYorlCharacter* Hero = nullptr;
	std::vector<FAttack> Attacks;
	std::vector<FString> Crimes;
	int64 NextId = 700000;
};

TEST_F(YorlCharacterCombatTest, EachWeaponFiresByItsRowAndDealsItsDamage)
{
	// The shot's pellets, range and spread show in its tracers; its damage in what reaches the world. Melee
	// weapons punch instead, recover for 0.28 s and leave no tracer.
	struct FRow
	{
		const char* Weapon;
		double IntervalSeconds;
		int32 Pellets;
		double RangeCm;
		double SpreadDegrees;
		bool bBlast;
		int32 Damage;
	};
	const FRow Rows[] = {
	    {"fists", 0.28, 0, 0.0, 0.0, false, 9},         {"shank", 0.28, 0, 0.0, 0.0, false, 24},
	    {"pistol", 0.24, 1, 3250.0, 2.29, false, 18},   {"smg", 0.085, 1, 2625.0, 5.73, false, 11},
	    {"shotgun", 0.52, 9, 1750.0, 24.06, false, 13}, {"rifle", 0.22, 1, 5000.0, 1.15, false, 34},
	    {"drum", 0.23, 8, 1562.5, 28.65, false, 14},    {"lmg", 0.07, 1, 4500.0, 4.58, false, 21},
	    {"bazooka", 1.1, 1, 5625.0, 0.0, true, 160},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Weapon);
		const bool bMelee = Row.Pellets == 0;
		Hold(Row.Weapon, 3);
		if (bMelee)
		{
			// Hold has just stored a count. Taking it out lets the later check show that a melee
			// attack needs no entry and does not create one.
			Game->Ammo.Remove(Row.Weapon);
		}
		Hero->Shots.Empty();
		const double Now = FPlatformTime::Seconds();
		Hero->TryFire();

		EXPECT_NEAR(Hero->NextFireAt - Now, Row.IntervalSeconds, 1e-6);
		ASSERT_EQ(Hero->Shots.Num(), Row.Pellets);
		double WidestYaw = 0.0;
		for (const AYorlCharacter::FShot& Shot : Hero->Shots)
		{
			const FVector Line = Shot.End - Shot.Start;
			EXPECT_NEAR(Line.Size(), Row.RangeCm, 1.0);
			const double Yaw = std::abs(FMath::RadiansToDegrees(std::atan2(Line.Y, Line.X)));
			const double Pitch = std::abs(FMath::RadiansToDegrees(std::atan2(Line.Z, Line.Size2D())));
			// Yaw may use the whole spread and pitch half of it, each with one degree of
			// allowance: a shotgun pellet stays within 25.06 degrees sideways and 13.03 up or
			// down.
			EXPECT_LE(Yaw, Row.SpreadDegrees + 1.0);
			EXPECT_LE(Pitch, Row.SpreadDegrees * 0.5 + 1.0);
			WidestYaw = std::max(WidestYaw, Yaw);
		}
		if (Row.Pellets > 1)
		{
			// The upper bounds alone would also pass if all pellets flew down the middle. For the
			// shotgun at least one must be more than 6.015 degrees off to the side.
			EXPECT_GT(WidestYaw, Row.SpreadDegrees * 0.25) << "the pellets spread";
		}
		if (bMelee)
		{
			EXPECT_EQ(Game->Ammo.Find(Row.Weapon), nullptr) << "melee needs no ammunition";
		}
		else
		{
			EXPECT_EQ(Game->Ammo.FindChecked(Row.Weapon), 2);
		}
		Hero->TryFire();
		EXPECT_EQ(Hero->Shots.Num(), Row.Pellets) << "no second attack before the interval";

		// A puppet on the aim line and a bystander beside it: the whole shot goes to the one it hits, a blast
		// shares it among everyone within reach.
		Wait(2.0);
		AYorlNpc* Target = Puppet({200.0, 0.0});
		AYorlNpc* Bystander = Puppet({200.0, 300.0});
		Attacks.clear();
		Hero->TryFire();
		// The max covers melee rows, which have 0 pellets: fists expect 9, the shotgun 9 * 13 =
		// 117. For the bazooka both puppets expect the full 160.
		std::vector<FAttack> Expected = {{Target->Id, Row.Weapon, std::max(1, Row.Pellets) * Row.Damage}};
		if (Row.bBlast)
		{
			Expected.push_back({Bystander->Id, Row.Weapon, Row.Damage});
		}
		EXPECT_EQ(Attacks, Expected);
		EXPECT_GT(Target->LastHitAt, 0.0) << "the one hit flinches";
		Target->Destroy();
		Bystander->Destroy();
		// Besides outlasting the longest interval, 1.1 s, this pause breaks the melee combo. The
		// shank's first attack is the third melee blow in a row and would otherwise recover for
		// 0.5 s instead of 0.28 s.
		Wait(2.0);
	}
}

// The attempts come 0, 1 and 7 s after the first report. The one at 1 s falls inside the six
// seconds, the one at 7 s is reported again although no bullet leaves the gun.
TEST_F(YorlCharacterCombatTest, DischargeIsReportedEverySixSecondsAtMostEvenFromAnEmptyGun)
{
	Hold("pistol", 1);
	Hero->TryFire();
	EXPECT_EQ(Crimes, std::vector<FString>{"publicDischarge 1"});
	EXPECT_EQ(Game->Ammo.FindChecked("pistol"), 0);

	Wait(1.0);
	Hero->Shots.Empty();
	Hero->TryFire();
	EXPECT_EQ(Crimes.size(), 1u) << "within six seconds of the last report";
	EXPECT_STREQ(*Game->Weapon, "fists");
	EXPECT_EQ(FedCount("OUT OF AMMO"), 1);
	EXPECT_TRUE(Hero->Shots.IsEmpty()) << "an empty gun fires nothing";

	// This weapon was not given through Hold, so it has no ammunition entry at all, unlike the
	// pistol, whose entry had run down to 0.
	Game->Weapon = "derringer";
	Wait(6.0);
	Hero->TryFire();
	EXPECT_EQ(Crimes, (std::vector<FString>{"publicDischarge 1", "publicDischarge 1"}));
	EXPECT_STREQ(*Game->Weapon, "fists");
	EXPECT_EQ(Game->Ammo.FindChecked("derringer"), 0) << "a missing count is kept as 0";
}

// The thing in the way stands at 400 cm and a living puppet at 800 cm on the same line, so the
// attack record tells whether the pellet went on.
TEST_F(YorlCharacterCombatTest, APelletStopsAtTheFirstCarOrWildSpiritInItsWayButNotAtAFallenBody)
{
	constexpr int32 PistolDamage = 18;
	enum class EInWay
	{
		Car,
		WildSpirit,
		FallenBody,
	};
	for (const EInWay InWay : {EInWay::Car, EInWay::WildSpirit, EInWay::FallenBody})
	{
		SCOPED_TRACE(static_cast<int32>(InWay));
		Hold("pistol", 5);
		// Outlasts the pistol's 0.24 s interval from the round before.
		Wait(1.0);
		AYorlNpc* Behind = Puppet({800.0, 0.0});
		const FVector Between = HeroAt + FVector(400.0, 0.0, 0.0);
		AActor* Blocker = nullptr;
		float HpBefore = 0.f;
		if (InWay == EInWay::Car)
		{
			AYorlCar* Car = SpawnVehicle(Between);
			HpBefore = Car->Health;
			Blocker = Car;
		}
		else if (InWay == EInWay::WildSpirit)
		{
			AYorlSpirit* Wild = Spirit("spirit_wisp", false, Between - FVector(0.0, 0.0, 50.0));
			HpBefore = Wild->Hp;
			Blocker = Wild;
		}
		else
		{
			AYorlNpc* Fallen = Puppet({400.0, 0.0});
			Fallen->bDead = true;
			Blocker = Fallen;
		}
		Attacks.clear();
		Hero->Shots.Empty();
		Hero->TryFire();

		ASSERT_EQ(Hero->Shots.Num(), 1);
		if (InWay == EInWay::FallenBody)
		{
			EXPECT_EQ(Attacks, (std::vector<FAttack>{{Behind->Id, "pistol", PistolDamage}}));
		}
		else
		{
			EXPECT_TRUE(Attacks.empty()) << "nobody behind it is hit";
			EXPECT_EQ(Behind->LastHitAt, 0.0);
			// The bound lies 20 cm past the blocker's centre; a pistol tracer that meets nothing
			// runs 3250 cm.
			EXPECT_LT(Hero->Shots[0].End.X, HeroAt.X + 420.0) << "the tracer ends there";
		}
		if (AYorlCar* Car = Cast<AYorlCar>(Blocker))
		{
			// A car takes 0.6 of the pellet's damage, 10.8 of 18, while a spirit below takes all
			// 18. For the fallen body both casts give null and neither check runs.
			EXPECT_NEAR(HpBefore - Car->Health, 0.6f * PistolDamage, 1e-3);
		}
		if (AYorlSpirit* Wild = Cast<AYorlSpirit>(Blocker))
		{
			EXPECT_NEAR(HpBefore - Wild->Hp, static_cast<float>(PistolDamage), 1e-3);
		}
		Behind->Destroy();
		Blocker->Destroy();
	}
}

TEST_F(YorlCharacterCombatTest, TheThirdBlowOfTheComboIsHeavyAndStopsTimeLonger)
{
	constexpr int32 FistDamage = 9;
	AYorlNpc* Target = Puppet({150.0, 0.0});
	struct FBlow
	{
		int32 Step;
		int32 Damage;
		double Recovery;
		float HitStop;
	};
	const FBlow Blows[] = {
	    {0, FistDamage, 0.28, 0.055f}, {1, FistDamage, 0.28, 0.055f}, {2, 2 * FistDamage, 0.5, 0.11f}};
	for (const FBlow& Blow : Blows)
	{
		SCOPED_TRACE(Blow.Step);
		Attacks.clear();
		const double Now = FPlatformTime::Seconds();
		Hero->TryFire();
		EXPECT_EQ(Hero->ComboStep, Blow.Step);
		EXPECT_EQ(Attacks, (std::vector<FAttack>{{Target->Id, "fists", Blow.Damage}}));
		EXPECT_NEAR(Hero->NextFireAt - Now, Blow.Recovery, 1e-6);
		EXPECT_DOUBLE_EQ(Hero->HitMarkAt, Now);
		EXPECT_FLOAT_EQ(Hero->HitStop, Blow.HitStop);
		EXPECT_FLOAT_EQ(Dilation(), 0.05f);
		// Just past the recovery, so that the next blow is accepted, yet soon enough to continue
		// the combo. TickMelee does not run in this loop, so the slow motion of one blow is still
		// on when the next lands.
		Wait(Blow.Recovery + 0.05);
	}

	// The slow motion lasts 0.11 s of undilated time, however little game time passes meanwhile.
	for (int32 Frame = 0; Frame < 6; ++Frame)
	{
		// The argument is dilated time, 1/1200 s. Seven such calls add up to about 0.006 s, so a
		// countdown fed by it would be far from done when the undilated 0.117 s have passed.
		Hero->TickMelee(FrameSeconds * 0.05f);
	}
	EXPECT_FLOAT_EQ(Dilation(), 0.05f) << "0.1 s in";
	Hero->TickMelee(FrameSeconds * 0.05f);
	EXPECT_FLOAT_EQ(Dilation(), 1.f) << "0.117 s in";

	Wait(0.8);
	Hero->TryFire();
	EXPECT_EQ(Hero->ComboStep, 0) << "a pause ends the combo";
}

TEST_F(YorlCharacterCombatTest, ABlowLungesAtItsTargetOrAlongTheLastMove)
{
	struct FCase
	{
		const char* Name;
		bool bTarget;
		FVector Input;
		FVector Velocity;
		float Seconds;
	};
	// With a target the lunge closes the gap to 185 cm within 0.1 s: 300 - 185 = 115 cm, or 1150
	// cm/s. Without one it runs at 600 cm/s for 0.08 s along the last input.
	const FCase Cases[] = {
	    {"target 300 cm ahead", true, FVector(1.0, 0.0, 0.0), FVector((300.0 - 185.0) / 0.1, 0.0, 0.0), 0.1f},
	    {"nobody near", false, FVector(0.0, 1.0, 0.0), FVector(0.0, 600.0, 0.0), 0.08f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		AYorlNpc* Target = Case.bTarget ? Puppet({300.0, 0.0}) : nullptr;
		Hero->SetActorLocation(HeroAt);
		Hero->AddMovementInput(Case.Input);
		// Consuming the pending input makes it the last movement input, which is where a blow
		// without a target takes its direction from.
		Hero->ConsumeMovementInputVector();
		Wait(1.0);
		Hero->TryFire();
		EXPECT_TRUE(Hero->LungeVelocity.Equals(Case.Velocity, 1e-3));
		EXPECT_FLOAT_EQ(Hero->LungeTime, Case.Seconds);
		// Half a tenth of a second is shorter than both lunges, so the whole step counts: 57.5 cm
		// towards the target, 30 cm along the input.
		Hero->TickMelee(0.05f);
		EXPECT_TRUE(Hero->GetActorLocation().Equals(HeroAt + Case.Velocity * 0.05, 1e-3));
		EXPECT_NEAR(Hero->GetActorRotation().Yaw, Case.Velocity.Rotation().Yaw, 1e-3) << "facing the lunge";
		if (Target)
		{
			Target->Destroy();
		}
		// Drops the rest of the lunge so that it cannot carry into the next case.
		Hero->LungeTime = 0.f;
	}
}

TEST_F(YorlCharacterCombatTest, GoingDownEndsTheSlowMotionAndTheLungeAtOnce)
{
	Puppet({300.0, 0.0});
	Hero->TryFire();
	ASSERT_FLOAT_EQ(Dilation(), 0.05f);
	Net->bDown = true;
	// A first fist blow stops time for 0.055 s. Counting off a single millisecond would leave the
	// slow motion running, so its end must come from the down state.
	FApp::SetDeltaTime(0.001);
	Hero->TickMelee(0.001f);
	EXPECT_FLOAT_EQ(Dilation(), 1.f);
	EXPECT_FLOAT_EQ(Hero->HitStop, 0.f);
	EXPECT_TRUE(Hero->GetActorLocation().Equals(HeroAt, 1e-6)) << "a downed body does not lunge";
}

TEST_F(YorlCharacterCombatTest, TheRobKeyMugsAPasserByElseStartsTheTill)
{
	FYorlCity Town = YorlTileArt::MakeCity("tilltown", {"ssss", "ssss", "ssss", "ssss"});
	FYorlBuilding Shop;
	Shop.Id = 1;
	Shop.Name = "CORNER SHOP";
	// The shop reaches 20 map units to each side of the origin, 125 cm at 6.25 cm per unit, so the
	// player stands within its outline during all the cases.
	Shop.X = -20.f;
	Shop.Y = -20.f;
	Shop.W = 40.f;
	Shop.H = 40.f;
	Town.Buildings.Add(Shop);
	UseCity(std::move(Town));
	// Spawning is deferred so that the map id is set before the director begins play.
	AYorlWorldSync* Director = World->SpawnActorDeferred<AYorlWorldSync>(nullptr, FTransform::Identity);
	Director->MapId = "tilltown";
	Director->FinishSpawning(FTransform::Identity);

	struct FCase
	{
		const char* Role;
		double Distance;
		bool bMugged;
	};
	// The reach lies between 160 and 180 cm. An empty role counts as a civilian and case does not
	// matter, but a cop is left alone even at 100 cm.
	const FCase Cases[] = {
	    {"civilian", 160.0, true}, {"", 160.0, true},          {"CIVILIAN", 160.0, true},
	    {"cop", 100.0, false},     {"civilian", 180.0, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(*FString::Printf("%s at %d cm", Case.Role, static_cast<int32>(Case.Distance)));
		AYorlNpc* Near = Puppet({0.0, Case.Distance}, Case.Role);
		Crimes.clear();
		// -1 means that no till robbery runs; 0 is one that has just begun.
		Hero->RobberyTimer = -1.f;
		const int64 CashBefore = Game->Cash;
		Hero->RobOn();
		Deliver();

		EXPECT_EQ(Crimes, Case.bMugged ? std::vector<FString>{"mugging 1"} : std::vector<FString>{});
		EXPECT_EQ(Near->LastHitAt > 0.0, Case.bMugged);
		EXPECT_EQ(Hero->RobberyTimer, Case.bMugged ? -1.f : 0.f) << "the till starts only when nobody is mugged";
		EXPECT_EQ(Game->Cash > CashBefore, Case.bMugged) << "the take is paid";
		if (Case.bMugged)
		{
			ASSERT_FALSE(Game->FeedLines.IsEmpty());
			EXPECT_EQ(Game->FeedLines.Last().Value, "MUGGED  " + ("+" + UYorlGame::Money(Game->Cash - CashBefore)));
		}
		Near->Destroy();
	}

	Hero->RobberyTimer = -1.f;
	Hero->SetActorLocation(HeroAt + FVector(2000.0, 0.0, 0.0));
	Hero->RobOn();
	EXPECT_EQ(Hero->RobberyTimer, -1.f) << "no building here";
}

TEST_F(YorlCharacterCombatTest, WeaponCyclingSkipsGunsWithoutAmmunition)
{
	Game->Inventory = {"fists", "pistol", "smg", "shotgun"};
	Game->Ammo.Empty();
	Game->Ammo.Add("pistol", 0);
	Game->Ammo.Add("smg", 5);
	Game->Ammo.Add("shotgun", 2);
	struct FCase
	{
		const char* Held;
		float Value;
		const char* Expected;
	};
	// The pistol has 0 rounds, so the ring is fists, smg, shotgun, and it wraps at both ends. The
	// held name matches without regard to case. A rifle is not in the inventory: stepping forward
	// then gives the first usable weapon, stepping back the last.
	const FCase Cases[] = {
	    {"fists", 1.f, "smg"},      {"SMG", 1.f, "shotgun"}, {"shotgun", 1.f, "fists"},  {"smg", -1.f, "fists"},
	    {"fists", -1.f, "shotgun"}, {"rifle", 1.f, "fists"}, {"rifle", -1.f, "shotgun"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(*FString::Printf("%s by %d", Case.Held, static_cast<int32>(Case.Value)));
		Game->Weapon = Case.Held;
		Hero->NextWeapon(FInputActionValue(EInputActionValueType::Axis1D, FVector(Case.Value, 0.0, 0.0)));
		EXPECT_STREQ(*Game->Weapon, Case.Expected);
	}

	// The pistol now has no entry and the smg has 0 rounds, so a step finds no candidate.
	Game->Inventory = {"pistol", "smg"};
	Game->Ammo.Empty();
	Game->Ammo.Add("smg", 0);
	Game->Weapon = "pistol";
	Hero->NextWeapon(FInputActionValue(EInputActionValueType::Axis1D, FVector(1.0, 0.0, 0.0)));
	EXPECT_STREQ(*Game->Weapon, "pistol") << "nothing usable: the held weapon stays";
}

TEST_F(YorlCharacterCombatTest, AWeakWildSpiritIsCaughtIntoTheTeam)
{
	const FVector Near = HeroAt + FVector(500.0, 0.0, 0.0);
	Hero->Catch();
	EXPECT_EQ(FedCount("NO SPIRIT CLOSE ENOUGH"), 1);

	Spirit("spirit_wisp", false, HeroAt + FVector(720.0, 0.0, 0.0));
	Hero->Catch();
	EXPECT_EQ(FedCount("NO SPIRIT CLOSE ENOUGH"), 2) << "beyond 700 cm";

	AYorlSpirit* Fox = Spirit("spirit_paperfox", false, Near);
	Hero->Catch();
	EXPECT_EQ(FedCount("TOO STRONG - KNOCK IT DOWN FIRST"), 1);

	// Leaves 30 percent of the health, which is weak enough to be caught. The full team is then
	// the reason for the next refusal.
	Fox->TakeHit(Fox->MaxHp * 0.7f);
	Game->Team = {{"spirit_wisp", 2, 0}, {"spirit_wisp", 1, 0}, {"spirit_inkjelly", 1, 0}};
	Hero->Catch();
	EXPECT_EQ(FedCount("YOUR TEAM IS FULL (3)"), 1);

	Game->Team.Empty();
	int32 Tries = 0;
	// A catch can fail by chance, so it is repeated; success destroys the spirit and ends the
	// loop. The bound keeps the test finite.
	while (IsValid(Fox) && Tries < 30)
	{
		Hero->Catch();
		++Tries;
	}
	EXPECT_FALSE(IsValid(Fox));
	EXPECT_EQ(FedCount("IT SLIPPED THE JAR - TRY AGAIN"), Tries - 1) << "every slip leaves the spirit";
	EXPECT_EQ(FedCount("CAUGHT A PAPER FOX! IT JOINS YOUR TEAM"), 1);
	ASSERT_EQ(Game->Team.Num(), 1);
	EXPECT_STREQ(*Game->Team[0].Id, "spirit_paperfox");
	EXPECT_EQ(Game->Team[0].Level, 1);
}

TEST_F(YorlCharacterCombatTest, EveryAttackCallsTheMissingTeamSpiritsOut)
{
	Game->Team = {{"spirit_smokehound", 3, 0}, {"spirit_wisp", 2, 0}};
	Hero->TryFire();
	TArray<AYorlSpirit*> Allies = Spirits(true);
	ASSERT_EQ(Allies.Num(), 2);
	for (int32 Slot = 0; Slot < 2; ++Slot)
	{
		SCOPED_TRACE(Slot);
		const AYorlSpirit* Ally = Allies[Slot];
		// Slots are spread 2.1 radians apart on a circle of 180 cm: slot 0 at 1.0 radian is about
		// (97, 151) from the player, slot 1 at 3.1 radians about (-180, 7).
		const double Angle = 2.1 * Slot + 1.0;
		EXPECT_EQ(Ally->TeamSlot, Slot);
		EXPECT_EQ(Ally->Kind, Game->Team[Slot].Id);
		EXPECT_EQ(Ally->Level, Game->Team[Slot].Level);
		EXPECT_TRUE(Ally->GetActorLocation().Equals(
		    HeroAt + FVector(std::cos(Angle) * 180.0, std::sin(Angle) * 180.0, 0.0), 1e-3));
	}
	EXPECT_EQ(FedCount("YOUR TEAM IS OUT!"), 1);

	Allies[1]->Destroy();
	// A nearly run-down timer shows that an attack also renews the stay of a spirit that is
	// already out, back to 18 s.
	Allies[0]->IdleTimer = 2.f;
	Wait(1.0);
	Hero->TryFire();
	EXPECT_EQ(Spirits(true).Num(), 2) << "only the missing slot is called";
	EXPECT_FLOAT_EQ(Allies[0]->IdleTimer, 18.f);
	EXPECT_EQ(FedCount("YOUR TEAM IS OUT!"), 1) << "slot 0 was out already";
}

TEST_F(YorlCharacterCombatTest, TheSurgeWaitsFourteenSecondsBetweenUses)
{
	Hero->SurgeOn();
	EXPECT_EQ(FedCount("NO SPIRITS YET - KNOCK ONE LOW AND PRESS C"), 1);

	Game->Team = {{"spirit_wisp", 1, 0}};
	const double Now = FPlatformTime::Seconds();
	Hero->SurgeOn();
	EXPECT_EQ(FedCount("SPIRIT SURGE!"), 1);
	EXPECT_EQ(Spirits(true).Num(), 1) << "the surge calls the team out";
	EXPECT_DOUBLE_EQ(Hero->SurgeReadyAt, Now + 14.0);
	EXPECT_FLOAT_EQ(Dilation(), 0.25f);
	EXPECT_FLOAT_EQ(Hero->HitStop, 0.18f);
	EXPECT_GE(Hero->Shake, 6.f);

	// 3.5 s of the 14 remain here and the feed says 4. Another 3.6 s brings the total to 14.1 s,
	// just past the wait.
	Wait(10.5);
	Hero->SurgeOn();
	EXPECT_EQ(FedCount("SURGE IN 4s"), 1);
	Wait(3.6);
	Hero->SurgeOn();
	EXPECT_EQ(FedCount("SPIRIT SURGE!"), 2);
}

TEST_F(YorlCharacterCombatTest, AWildSpiritAppearsOnTheGroundWhileThreeOrFewerRoam)
{
	Hero->TickWildSpirits(2.9f);
	EXPECT_TRUE(Spirits(false).IsEmpty()) << "the first check comes after 3 s";
	for (int32 Appeared = 1; Appeared <= 4; ++Appeared)
	{
		SCOPED_TRACE(Appeared);
		// 2.9 + 0.2 = 3.1 s passes the first check at 3 s; from then on the timer restarts at 4 s.
		Hero->TickWildSpirits(Appeared == 1 ? 0.2f : 4.f);
		const TArray<AYorlSpirit*> Wild = Spirits(false);
		ASSERT_EQ(Wild.Num(), Appeared);
		const AYorlSpirit* Newest = Wild.Last();
		const double Distance = FVector::Dist2D(Newest->GetActorLocation(), HeroAt);
		EXPECT_GE(Distance, 1300.0 - 1e-3);
		EXPECT_LE(Distance, 2200.0 + 1e-3);
		EXPECT_NEAR(Newest->GetActorLocation().Z, SlabTop + 60.0, 1e-3);
		EXPECT_GE(Newest->Level, 1);
		EXPECT_LE(Newest->Level, 3);
		EXPECT_FLOAT_EQ(Hero->WildTimer, 4.f);
	}
	Hero->TickWildSpirits(4.f);
	EXPECT_EQ(Spirits(false).Num(), 4) << "no fifth";

	Hero->SetActorLocation(HeroAt + FVector(0.0, 0.0, 4000.0));
	// With one spirit gone, three roam and another would be due, so the missing ground is what
	// holds it back.
	Spirits(false)[0]->Destroy();
	Hero->TickWildSpirits(4.f);
	EXPECT_EQ(Spirits(false).Num(), 3) << "no ground within 3000 cm below";
}
} // namespace
