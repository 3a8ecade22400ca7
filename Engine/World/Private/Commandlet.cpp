/*
 * Gives commandlets a default Main that does nothing and returns 0.
 */
#include "Commandlet.h"

YORL_CLASS(UCommandlet, UObject, "/Script/Engine", "Commandlet");

int32 UCommandlet::Main(const FString&)
{
	return 0;
}
