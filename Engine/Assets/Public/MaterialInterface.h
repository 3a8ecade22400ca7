#pragma once

#include "AssetObject.h"
#include "Color.h"
#include "Map.h"
#include "NameTypes.h"

class UMaterial;
class UTexture2D;

// Something a mesh can be drawn with: named scalar, vector and texture parameters. A material's own values hold
// over those it inherits from its parent (materials without a parent are base materials, UMaterial). The
// renderer and the game read parameters by name ("BaseColorFactor", "Glow", "Albedo").
class UMaterialInterface : public UAssetObject
{
public:
	~UMaterialInterface() override;

	// The parameter's value, from this material or the nearest ancestor that sets it; false, with Out untouched,
	// when none does.
	bool GetScalarParameterValue(FName Name, float& Out) const;
	bool GetVectorParameterValue(FName Name, FLinearColor& Out) const;
	bool GetTextureParameterValue(FName Name, UTexture2D*& Out) const;

	// The material this one inherits from; null for a base material, or when the parent is gone.
	virtual UMaterialInterface* GetParent() const { return nullptr; }
	// The base material at the root of the parent chain; null when the chain does not end in one.
	UMaterial* GetMaterial() const;

protected:
	friend class FMaterialImporter;

	TMap<FName, float> ScalarValues;
	TMap<FName, FLinearColor> VectorValues;
	TMap<FName, UTexture2D*> TextureValues;

private:
	template <typename ValueType>
	bool FindInChain(const TMap<FName, ValueType> UMaterialInterface::*Values, FName Name, ValueType& Out) const;
};
