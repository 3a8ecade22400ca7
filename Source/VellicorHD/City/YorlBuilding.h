#pragma once

#include "CoreMinimal.h"

// One building of a city, as "cities.json" describes it. Its rectangle runs from (X, Y) to (X + W, Y + H) in map
// units; with the map id, Id names the building to the backend and in the owned set.
struct FYorlBuilding
{
	int32 Id = 0;
	// Building kind ("library", "bank", "casino_palace" and the like), matched by jobs, chapters and menus.
	FString Type;
	FString Name;
	// Display title; where the player is told the building's name, Title is used when set, else Name.
	FString Title;
	FString Address;
	// Service id on which the building menu branches ("weapons", "car_sale", "heal", "airport" and the like).
	FString Service;
	FString ServiceLabel;
	float X = 0.f;
	float Y = 0.f;
	float W = 0.f;
	float H = 0.f;
	// Purchase price; 0 or less means the building is not for sale.
	int64 BasePrice = 0;
	// Price of the building's service, such as the clinic's fee.
	int64 ServicePrice = 0;
	double Income = 0.0;
	bool bAirport = false;
};
