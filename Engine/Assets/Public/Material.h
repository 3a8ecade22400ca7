#pragma once

#include "MaterialInterface.h"

// A base material: the root of a parent chain, holding the parameters' default values.
class UMaterial : public UMaterialInterface
{
public:
	~UMaterial() override;
};
