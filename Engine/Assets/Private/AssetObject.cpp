#include "AssetObject.h"

#include "ObjectMacros.h"

YORL_CLASS(UAssetObject, UObject, "/Script/Engine", "AssetObject");

// Out of line so that the class's type information, and with it the registration above, links wherever the
// class is used.
UAssetObject::~UAssetObject() = default;
