#include "AudioDevice.h"
#include "Launch.h"
#include "Parse.h"

int main(int ArgC, char* ArgV[])
{
	// Only the game itself is ever heard, and only when it may open a window: test programs have a main of their
	// own, and a headless run mixes into a loopback device that nobody listens to.
	const bool bHeadless = FParse::Param(*BuildCommandLine(ArgC, ArgV), "headless");
	FAudioDevice::ChooseOutput(bHeadless ? EAudioOutput::Loopback : EAudioOutput::System);
	return LaunchMain(ArgC, ArgV);
}
