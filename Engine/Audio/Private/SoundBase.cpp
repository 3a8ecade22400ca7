#include "SoundBase.h"

#include "ObjectMacros.h"

YORL_CLASS(USoundBase, UObject, "/Script/Engine", "SoundBase");

// Out of line so that the class's type information, and with it the registration above, links wherever the
// class is used.
USoundBase::~USoundBase() = default;
