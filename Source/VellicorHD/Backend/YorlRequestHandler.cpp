/*
 * Gives the abstract request handler its class entry under UGameInstanceSubsystem.
 */
#include "YorlRequestHandler.h"

YORL_CLASS(UYorlRequestHandler, UGameInstanceSubsystem, "/Script/VellicorHD", "YorlRequestHandler");
