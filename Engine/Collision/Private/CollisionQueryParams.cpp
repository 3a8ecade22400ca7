/*
 * Picks a channel query's responses: those set explicitly, else blocking everything for visibility
 * and camera, else blocking only the two world types.
 */
#include "CollisionQueryParams.h"

FCollisionResponseContainer FCollisionResponseParams::Resolve(ECollisionChannel Channel) const
{
	if (ObjectResponses.IsSet())
	{
		return ObjectResponses.GetValue();
	}
	if (Channel == ECC_Visibility || Channel == ECC_Camera)
	{
		return FCollisionResponseContainer(ECR_Block);
	}
	FCollisionResponseContainer WorldOnly(ECR_Ignore);
	WorldOnly.SetResponse(ECC_WorldStatic, ECR_Block);
	WorldOnly.SetResponse(ECC_WorldDynamic, ECR_Block);
	return WorldOnly;
}
