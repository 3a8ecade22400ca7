#pragma once

#include "CoreMinimal.h"

class AYorlWorldSync;
class UWorld;
struct FYorlCity;

// The steps that complete a city level from the city's data when its world director begins play: the director's
// BeginPlay calls them in the order they are declared here. Each step works with whatever the level holds and
// skips what is missing. Game thread only.
namespace YorlLevelSetup
{
// Loads the common NPC looks (mesh, idle, walk and hit) and the car models into the asset caches.
void Preload();

// Grades every post-process volume and sets the sky and directional lights.
void GradeLevel(UWorld& World);

// Plays the level's ambience, looped on the director.
void StartAmbience(AYorlWorldSync& Director);

// Point lights cast no shadows and scatter less in fog.
void TunePointLights(UWorld& World);

// Sets the renderer's console variables and switches the screen messages off.
void ApplyRenderSettings(UWorld* World);

// The director's city; null without a game state or for a map id that is not a city.
const FYorlCity* FindCity(const AYorlWorldSync& Director);

// Lays a hidden blocking box under the city, 200 m wider on every side, its top at Z -3.
void LaySafetyFloor(AYorlWorldSync& Director, const FYorlCity& City);

// Lowers the level's water planes under a coastal city's lowest land, or turns them into ground inland.
void AdaptPlanes(AYorlWorldSync& Director, const FYorlCity& City);

// The upper median of the heights of road tiles traced from above (cm); 0 without a city or road hits.
float MeasureBaseHeight(const AYorlWorldSync& Director, const FYorlCity* City);
} // namespace YorlLevelSetup
