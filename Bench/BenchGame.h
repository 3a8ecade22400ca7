#pragma once

#include "GameInstance.h"
#include "Paths.h"
#include "UObjectGlobals.h"

#include <cstdlib>

// The game instance the game's benches share, made once over the project folder YORL_SOURCE_DIR names (else the
// working folder), so they read the shipped content and data.
inline UGameInstance& BenchGame()
{
	static UGameInstance* Instance = []
	{
		if (const char* SourceDir = std::getenv("YORL_SOURCE_DIR"))
		{
			FPaths::SetProjectDir(SourceDir);
		}
		UGameInstance* Made = NewObject<UGameInstance>();
		Made->Init();
		return Made;
	}();
	return *Instance;
}
