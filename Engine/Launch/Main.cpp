#include "Launch.h"

int main(int ArgC, char* ArgV[])
{
	return LaunchMain(ArgC, ArgV);
}
