#include "SoundAttenuation.h"

#include "ObjectMacros.h"

YORL_CLASS(USoundAttenuation, UObject, "/Script/Engine", "SoundAttenuation");

// Out of line so that the class's type information, and with it the registration above, links wherever the
// class is used.
USoundAttenuation::~USoundAttenuation() = default;
