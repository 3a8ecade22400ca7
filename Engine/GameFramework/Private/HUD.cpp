/*
 * Gives a HUD its player, who is its owner, and screen positions from its canvas; without a canvas
 * Project returns zero.
 */
#include "HUD.h"

#include "Canvas.h"
#include "PlayerController.h"

YORL_CLASS(AHUD, AActor, "/Script/Engine", "HUD");

APlayerController* AHUD::GetOwningPlayerController() const
{
	return Cast<APlayerController>(GetOwner());
}

FVector AHUD::Project(const FVector& World, bool bClampToZeroPlane) const
{
	if (!Canvas)
	{
		return FVector::ZeroVector;
	}
	const FProjectedPoint Point = Canvas->Project(World);
	// With clamping, a point behind the view gets Z 0 instead of its own depth.
	const double Depth = bClampToZeroPlane && !Point.bInFront ? 0.0 : Point.Depth;
	return FVector(Point.Screen.X, Point.Screen.Y, Depth);
}
