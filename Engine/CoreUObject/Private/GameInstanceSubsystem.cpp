/*
 * Registers the subsystem base class with empty start and end hooks, and finds the game instance
 * by casting the outer.
 */
#include "GameInstanceSubsystem.h"

#include "GameInstance.h"

YORL_CLASS(UGameInstanceSubsystem, UObject, "/Script/Engine", "GameInstanceSubsystem");

void UGameInstanceSubsystem::Initialize(FSubsystemCollectionBase&) {}

void UGameInstanceSubsystem::Deinitialize() {}

UGameInstance* UGameInstanceSubsystem::GetGameInstance() const
{
	return Cast<UGameInstance>(GetOuter());
}
