#include "YorlHUD.h"

YORL_CLASS(AYorlHUD, AHUD, "/Script/VellicorHD", "YorlHUD");
