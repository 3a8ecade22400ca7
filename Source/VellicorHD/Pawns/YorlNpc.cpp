#include "YorlNpc.h"

YORL_CLASS(AYorlNpc, ACharacter, "/Script/VellicorHD", "YorlNpc");
