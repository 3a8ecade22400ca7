#include "YorlCharacter.h"

YORL_CLASS(AYorlCharacter, ACharacter, "/Script/VellicorHD", "YorlCharacter");
