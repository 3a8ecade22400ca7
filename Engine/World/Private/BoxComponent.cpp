/*
 * Stores a box's extent and reports each change as new geometry.
 */
#include "BoxComponent.h"

YORL_CLASS(UBoxComponent, UPrimitiveComponent, "/Script/Engine", "BoxComponent");

void UBoxComponent::SetBoxExtent(const FVector& NewBoxExtent, bool)
{
	BoxExtent = NewBoxExtent;
	NotifyChanged(EPrimitiveChange::Geometry);
}
