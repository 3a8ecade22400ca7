#pragma once

#include "MaterialInstance.h"

// A material instance made at run time whose parameter values the game sets (tints, glow, charring); the
// renderer reads them each frame it draws.
class UMaterialInstanceDynamic : public UMaterialInstance
{
public:
	// A new instance of Parent owned by Outer (freed with it); null when Parent is null.
	static UMaterialInstanceDynamic* Create(UMaterialInterface* Parent, UObject* Outer);

	void SetScalarParameterValue(FName Name, float Value) { ScalarValues.Add(Name, Value); }
	void SetVectorParameterValue(FName Name, const FLinearColor& Value) { VectorValues.Add(Name, Value); }
};
