#include "YorlCharacter.h"

#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "GameplayStatics.h"
#include "World/YorlWorldSync.h"

// The building within 44 map units of the player. Weak, so that a definition of the movement file takes its place.
[[gnu::weak]] const FYorlBuilding* AYorlCharacter::BuildingHere() const
{
	const AYorlWorldSync* Director =
	    Cast<AYorlWorldSync>(UGameplayStatics::GetActorOfClass(this, StaticClass<AYorlWorldSync>()));
	UGameInstance* Instance = GetGameInstance();
	const UYorlGame* Game = Instance ? Instance->GetSubsystem<UYorlGame>() : nullptr;
	if (!Director || !Game)
	{
		return nullptr;
	}
	const FVector At = GetActorLocation();
	return Game->BuildingNear(Director->MapId, FVector2D(At.X / 6.25, At.Y / 6.25 * Director->Sy), 44.f);
}
