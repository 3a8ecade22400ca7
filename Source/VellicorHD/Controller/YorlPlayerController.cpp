#include "YorlPlayerController.h"

YORL_CLASS(AYorlPlayerController, APlayerController, "/Script/VellicorHD", "YorlPlayerController");
