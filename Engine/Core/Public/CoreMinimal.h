#pragma once

// The core types most code needs.
#include "Array.h"
#include "CoreTypes.h"
#include "Function.h"
#include "Map.h"
#include "Optional.h"
#include "Pair.h"
#include "Set.h"
#include "SharedPointer.h"
#include "UnrealString.h"
