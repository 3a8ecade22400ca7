#include "YorlBlast.h"

#include "Backend/YorlRandom.h"
#include "Game/YorlAssets.h"
#include "Logging.h"
#include "MaterialInstanceDynamic.h"
#include "SceneComponent.h"
#include "StaticMesh.h"
#include "StaticMeshComponent.h"

YORL_CLASS(AYorlBlast, AActor, "/Script/VellicorHD", "YorlBlast");

DEFINE_LOG_CATEGORY_STATIC(LogYorlBlast);

namespace
{
constexpr float LifeSpanSeconds = 5.f;
constexpr int32 FirePuffs = 22;
constexpr int32 SmokePuffs = 26;
constexpr const char* SphereMeshPath = "/Engine/BasicShapes/Sphere.Sphere";
constexpr const char* PuffMaterialPath = "/Game/Look/M_YorlCity.M_YorlCity";

// The sphere's size at scale 1, and the least scale a puff is ever drawn at (also before it appears).
constexpr float SphereSize = 50.f;
constexpr float MinPuffScale = 0.01f;

// Directions are drawn inside the unit ball (not too near its centre), then flattened; a draw that finds none in
// this many tries goes straight up.
constexpr int32 DirectionTries = 64;
constexpr double MinDirectionSizeSquared = 0.0001;
constexpr double DirectionFlattening = 0.6;

// Fire (cm, cm/s and s at scale 1): the start's reach and height, the burst speed and its upward push, the
// latest appearance, growth and life times, the size; speeds keep this share after a second.
constexpr float FireReachFrom = 20.f, FireReachSpan = 90.f, FireRiseCm = 70.f;
constexpr float FireSpeedFrom = 260.f, FireSpeedSpan = 440.f, FireLiftCmPerS = 320.f;
constexpr float FireDelaySpan = 0.12f;
constexpr float FireGrowFrom = 0.1f, FireGrowSpan = 0.1f;
constexpr float FireLifeFrom = 0.55f, FireLifeSpan = 0.55f;
constexpr float FireSizeFrom = 55.f, FireSizeSpan = 85.f;
constexpr float FireDrag = 0.05f;

// Smoke, likewise.
constexpr float SmokeReachCm = 90.f, SmokeRiseCm = 60.f;
constexpr float SmokeSpreadCmPerS = 90.f, SmokeLiftFrom = 220.f, SmokeLiftSpan = 200.f;
constexpr float SmokeDelayFrom = 0.15f, SmokeDelaySpan = 0.55f;
constexpr float SmokeLifeFrom = 1.8f, SmokeLifeSpan = 1.4f;
constexpr float SmokeSizeFrom = 70.f, SmokeSizeSpan = 80.f;
constexpr float SmokeGrowSeconds = 0.9f;
constexpr float SmokeDrag = 0.55f;

// Growth eases out with this power; a puff fades over the last share of its life; smoke swells from its first
// share of the size by the second share over its life.
constexpr float GrowthPower = 2.5f;
constexpr float FadeShare = 0.4f;
constexpr float SmokeSwellFrom = 0.7f, SmokeSwellSpan = 0.5f;

const FName ColourParameter("BaseColorFactor");
const FName GlowParameter("Glow");

// A flattened unit direction from three draws at a time, in x, y, z order.
FVector DrawDirection(const TFunction<float()>& Draw)
{
	for (int32 Try = 0; Try < DirectionTries; ++Try)
	{
		const double X = 2.0 * Draw() - 1.0;
		const double Y = 2.0 * Draw() - 1.0;
		const double Z = 2.0 * Draw() - 1.0;
		const double SizeSquared = X * X + Y * Y + Z * Z;
		if (SizeSquared >= MinDirectionSizeSquared && SizeSquared <= 1.0)
		{
			const double Size = FMath::Sqrt(SizeSquared);
			return FVector(X / Size, Y / Size, DirectionFlattening * Z / Size);
		}
	}
	return FVector(0.0, 0.0, DirectionFlattening);
}

// Fire lit orange-yellow, deepening to red and dark red over its life; smoke lit orange by the fire in its first
// half second, then grey, lightening as it ages.
FLinearColor FireColour(float LifeShare)
{
	if (LifeShare < 0.25f)
	{
		const float Q = 4.f * LifeShare;
		return FLinearColor(1.f, 0.78f - 0.42f * Q, 0.25f - 0.21f * Q, 1.f);
	}
	const float N = (LifeShare - 0.25f) / 0.75f;
	return FLinearColor(1.f - 0.7f * N, 0.36f - 0.31f * N, 0.04f - 0.02f * N, 1.f);
}

float FireGlow(float LifeShare)
{
	return 5.f - 4.4f * FMath::Sqrt(LifeShare);
}

// How much the fire still lights a smoke puff T seconds into its life: 1 at first, none from half a second on.
float SmokeHeat(float T)
{
	return FMath::Clamp(1.f - 2.f * T, 0.f, 1.f);
}

FLinearColor SmokeColour(float T, float LifeShare)
{
	const float Grey = 0.16f + 0.1f * LifeShare;
	const float Lit = 0.7f * SmokeHeat(T);
	return FLinearColor(Grey + Lit * (1.f - Grey), 0.97f * Grey + Lit * (0.4f - 0.97f * Grey),
	                    1.02f * Grey + Lit * (0.1f - 1.02f * Grey), 1.f);
}
} // namespace

AYorlBlast::AYorlBlast()
{
	PrimaryActorTick.bCanEverTick = true;
	InitialLifeSpan = LifeSpanSeconds;
	SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root"));
}

AYorlBlast::FPuff AYorlBlast::PlanPuff(bool bSmoke, float Scale, const TFunction<float()>& Draw)
{
	FPuff Puff;
	Puff.bSmoke = bSmoke;
	const FVector Direction = DrawDirection(Draw);
	if (!bSmoke)
	{
		const float Reach = FireReachFrom + FireReachSpan * Draw();
		Puff.Pos = Direction * (Reach * Scale) + FVector(0.0, 0.0, FireRiseCm * Scale);
		const float Burst = FireSpeedFrom + FireSpeedSpan * Draw();
		Puff.Vel = Direction * (Burst * Scale) + FVector(0.0, 0.0, FireLiftCmPerS * Scale);
		Puff.Delay = FireDelaySpan * Draw();
		Puff.Grow = FireGrowFrom + FireGrowSpan * Draw();
		Puff.Life = FireLifeFrom + FireLifeSpan * Draw();
		Puff.Size = Scale * (FireSizeFrom + FireSizeSpan * Draw());
		return Puff;
	}
	Puff.Pos = Direction * (SmokeReachCm * Scale) + FVector(0.0, 0.0, SmokeRiseCm * Scale);
	Puff.Vel = FVector(SmokeSpreadCmPerS * Direction.X * Scale, SmokeSpreadCmPerS * Direction.Y * Scale,
	                   Scale * (SmokeLiftFrom + SmokeLiftSpan * Draw()));
	Puff.Delay = SmokeDelayFrom + SmokeDelaySpan * Draw();
	Puff.Life = SmokeLifeFrom + SmokeLifeSpan * Draw();
	Puff.Size = Scale * (SmokeSizeFrom + SmokeSizeSpan * Draw());
	Puff.Grow = SmokeGrowSeconds;
	return Puff;
}

void AYorlBlast::BeginPlay()
{
	AActor::BeginPlay();
	UStaticMesh* Sphere = YorlAssets::Load<UStaticMesh>(SphereMeshPath);
	UMaterialInterface* Material = YorlAssets::Load<UMaterialInterface>(PuffMaterialPath);
	if (!Sphere || !Material)
	{
		UE_LOG(LogYorlBlast, Warning, "%s: no %s to make its puffs of; it stays unseen", *GetName(),
		       Sphere ? PuffMaterialPath : SphereMeshPath);
		return;
	}
	for (int32 Index = 0; Index < FirePuffs + SmokePuffs; ++Index)
	{
		AddPuff(Index >= FirePuffs, Sphere, Material);
	}
}

void AYorlBlast::AddPuff(bool bSmoke, UStaticMesh* Sphere, UMaterialInterface* Material)
{
	UStaticMeshComponent* Comp = NewObject<UStaticMeshComponent>(this);
	Comp->SetStaticMesh(Sphere);
	Comp->AttachToComponent(GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
	Comp->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Comp->SetCastShadow(bSmoke);
	Comp->SetRelativeScale3D(FVector(MinPuffScale));
	Comp->RegisterComponent();
	UMaterialInstanceDynamic* Mat = UMaterialInstanceDynamic::Create(Material, this);
	Comp->SetMaterial(0, Mat);

	FPuff Puff = PlanPuff(bSmoke, Scale, YorlRandom::Unit);
	Puff.Comp = Comp;
	Puff.Mat = Mat;
	Puffs.Add(Puff);
}

void AYorlBlast::Tick(float DeltaSeconds)
{
	AActor::Tick(DeltaSeconds);
	Age += DeltaSeconds;
	for (FPuff& Puff : Puffs)
	{
		const float T = Age - Puff.Delay;
		if (T < 0.f || !IsValid(Puff.Comp))
		{
			continue;
		}
		if (T > Puff.Life)
		{
			if (!Puff.Comp->bHiddenInGame)
			{
				Puff.Comp->SetHiddenInGame(true);
			}
			continue;
		}
		ShowPuff(Puff, T, DeltaSeconds);
	}
}

void AYorlBlast::ShowPuff(FPuff& Puff, float T, float DeltaSeconds)
{
	const float Growth = 1.f - FMath::Pow(1.f - FMath::Clamp(T / Puff.Grow, 0.f, 1.f), GrowthPower);
	Puff.Pos += Puff.Vel * DeltaSeconds;
	Puff.Vel *= FMath::Pow(Puff.bSmoke ? SmokeDrag : FireDrag, DeltaSeconds);
	Puff.Comp->SetRelativeLocation(Puff.Pos);

	const float LifeShare = FMath::Clamp(T / Puff.Life, 0.f, 1.f);
	const float Swell = Puff.bSmoke ? SmokeSwellFrom + SmokeSwellSpan * T / Puff.Life : 1.f;
	const float FadeStart = (1.f - FadeShare) * Puff.Life;
	const float Fade = 1.f - FMath::Clamp((T - FadeStart) / (FadeShare * Puff.Life), 0.f, 1.f);
	const float SizeNow = Puff.Size * Growth * Swell * Fade;
	Puff.Comp->SetRelativeScale3D(FVector(FMath::Max(SizeNow / SphereSize, MinPuffScale)));

	Puff.Mat->SetVectorParameterValue(ColourParameter, Puff.bSmoke ? SmokeColour(T, LifeShare) : FireColour(LifeShare));
	Puff.Mat->SetScalarParameterValue(GlowParameter, Puff.bSmoke ? 1.2f * SmokeHeat(T) : FireGlow(LifeShare));
}
