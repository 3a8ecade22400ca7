#pragma once

#include "Actor.h"
#include "Color.h"
#include "CoreMinimal.h"

class UHierarchicalInstancedStaticMeshComponent;

// The traffic lights of a city level: a pole with a lamp housing at the outer corners of every junction and six
// lamps per pole, red, amber and green for each direction of travel. Five times a second the lamps are matched to
// the signal phases that the cars obey, and redrawn, all at once, only when some junction changed its state.
class AYorlSignals : public AActor
{
public:
	// One lamp of a pole.
	struct FLamp
	{
		// The lamp's centre, world cm.
		FVector Pos;
		// The junction's index in the city's junctions.
		int32 Junction = 0;
		// Shows the state for traffic along x, else along y.
		bool bAlongX = true;
		// The signal state in which the lamp is lit: YorlRoads::Red, Amber or Green.
		int32 Colour = 0;
	};

	AYorlSignals();

	// Every lamp, in the order Build made them.
	TArray<FLamp> Lamps;
	// The lamp sets: dark, red, amber, green.
	TArray<UHierarchicalInstancedStaticMeshComponent*> Lit;
	// The last state drawn for each junction, two per junction (along x, then along y); -1 before the first draw.
	TArray<int32> States;
	// The city's map id, as given to Build.
	FString MapId;

	// A new instanced set of the mesh at MeshPath under the root, in the city material tinted Colour and glowing
	// by Glow; blocking everything but the camera and casting shadows when bCollide, else neither.
	UHierarchicalInstancedStaticMeshComponent* Set(const FString& MeshPath, const FLinearColor& Colour, float Glow,
	                                               bool bCollide);

	// Stands the poles, housings and lamps of the city MapId for the Y sign Sy, each pole on the ground a trace
	// finds below it. Does nothing without a game state, the city or a junction in it. Runs once per level.
	void Build(const FString& InMapId, float Sy);

	void Tick(float DeltaSeconds) override;

private:
	void AddPole(const FVector& Foot, const FVector2D& AlongXOffset, const FVector2D& AlongYOffset, int32 Junction,
	             UHierarchicalInstancedStaticMeshComponent* Poles, UHierarchicalInstancedStaticMeshComponent* Housings);
	FVector GroundBelow(const FVector2D& Point) const;
	void DrawLamps();
};
