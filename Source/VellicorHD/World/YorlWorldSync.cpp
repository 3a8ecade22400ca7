#include "YorlWorldSync.h"

#include "EditableProperty.h"

YORL_CLASS(AYorlWorldSync, AActor, "/Script/VellicorHD", "YorlWorldSync");
YORL_PROPERTY(AYorlWorldSync, MapId);
YORL_PROPERTY(AYorlWorldSync, Sy);
