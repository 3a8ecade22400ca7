/*
 * Registers the test pawn and game mode under /Script/VellicorHDTests, the path by which the
 * fixture's configuration names the mode.
 */
#include "YorlControllerWorld.h"

YORL_CLASS(AYorlSurgePawn, APawn, "/Script/VellicorHDTests", "YorlSurgePawn");
YORL_CLASS(AYorlControllerTestMode, AGameModeBase, "/Script/VellicorHDTests", "YorlControllerTestMode");
