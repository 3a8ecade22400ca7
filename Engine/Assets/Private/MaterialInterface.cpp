/*
 * Answers parameter queries by walking from a material up through its parents. The three getters
 * differ only in the map they hand to FindInChain as a pointer to member. The nearest material
 * that holds the name wins, so a child's value hides its parent's. Both walks stop at a null
 * GetParent, so a chain must never loop back on itself.
 */
#include "MaterialInterface.h"

#include "Material.h"
#include "ObjectMacros.h"

YORL_CLASS(UMaterialInterface, UAssetObject, "/Script/Engine", "MaterialInterface");

// Out of line so that the class's type information, and with it the registration above, links wherever the
// class is used.
UMaterialInterface::~UMaterialInterface() = default;

// Out is written only when the name is found.
template <typename ValueType>
bool UMaterialInterface::FindInChain(const TMap<FName, ValueType> UMaterialInterface::*Values, FName Name,
                                     ValueType& Out) const
{
	for (const UMaterialInterface* Material = this; Material; Material = Material->GetParent())
	{
		if (const ValueType* Value = (Material->*Values).Find(Name))
		{
			Out = *Value;
			return true;
		}
	}
	return false;
}

bool UMaterialInterface::GetScalarParameterValue(FName Name, float& Out) const
{
	return FindInChain(&UMaterialInterface::ScalarValues, Name, Out);
}

bool UMaterialInterface::GetVectorParameterValue(FName Name, FLinearColor& Out) const
{
	return FindInChain(&UMaterialInterface::VectorValues, Name, Out);
}

bool UMaterialInterface::GetTextureParameterValue(FName Name, UTexture2D*& Out) const
{
	return FindInChain(&UMaterialInterface::TextureValues, Name, Out);
}

UMaterial* UMaterialInterface::GetMaterial() const
{
	const UMaterialInterface* Material = this;
	while (Material->GetParent())
	{
		Material = Material->GetParent();
	}
	// Null when the chain's last material is not a UMaterial.
	return const_cast<UMaterial*>(Cast<UMaterial>(Material));
}
