#include "YorlCar.h"

YORL_CLASS(AYorlCar, APawn, "/Script/VellicorHD", "YorlCar");
