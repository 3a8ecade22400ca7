#pragma once

#include "MaterialInterface.h"
#include "WeakObjectPtr.h"

// A material that inherits its parent's parameters and overrides some of them. Loaded ones are immutable.
class UMaterialInstance : public UMaterialInterface
{
public:
	~UMaterialInstance() override;

	UMaterialInterface* GetParent() const override { return Parent.Get(); }

protected:
	friend class FMaterialImporter;

	// Weak, so that an instance outliving its parent (a dynamic one made from another) sees it gone.
	TWeakObjectPtr<UMaterialInterface> Parent;
};
