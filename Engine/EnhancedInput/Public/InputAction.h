#pragma once

#include "InputActionValue.h"
#include "Object.h"

// Something the player does (move, jump, look), whatever keys a mapping context maps to it.
class UInputAction : public UObject
{
public:
	EInputActionValueType ValueType = EInputActionValueType::Boolean;
};
