#include "Material.h"

#include "ObjectMacros.h"

YORL_CLASS(UMaterial, UMaterialInterface, "/Script/Engine", "Material");

// Out of line so that the class's type information, and with it the registration above, links wherever the
// class is used.
UMaterial::~UMaterial() = default;
