#include "MaterialInstance.h"

#include "ObjectMacros.h"

YORL_CLASS(UMaterialInstance, UMaterialInterface, "/Script/Engine", "MaterialInstance");

// Out of line so that the class's type information, and with it the registration above, links wherever the
// class is used.
UMaterialInstance::~UMaterialInstance() = default;
