// Stand-ins for the weapons, melee, robbery and spirits until YorlCharacterCombat.cpp arrives; removed then.
#include "YorlCharacter.h"

void AYorlCharacter::TryFire() {}
void AYorlCharacter::Punch(const FString&, int32) {}
void AYorlCharacter::TickMelee(float) {}
FString AYorlCharacter::HeldWeapon() const
{
	return "fists";
}
bool AYorlCharacter::IsArmed() const
{
	return false;
}
void AYorlCharacter::NextWeapon(const FInputActionValue&) {}
void AYorlCharacter::DevPunch() {}
void AYorlCharacter::RobOn() {}
void AYorlCharacter::Catch() {}
void AYorlCharacter::SurgeOn() {}
void AYorlCharacter::Summon() {}
void AYorlCharacter::TickWildSpirits(float) {}
