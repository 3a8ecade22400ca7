/*
 * Registers a commandlet whose run does no work and reports success.
 */
#include "YorlStripPropsCommandlet.h"

YORL_CLASS(UYorlStripPropsCommandlet, UCommandlet, "/Script/VellicorHD", "YorlStripPropsCommandlet");

int32 UYorlStripPropsCommandlet::Main(const FString&)
{
	return 0;
}
