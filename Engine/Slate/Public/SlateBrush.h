#pragma once

#include "Color.h"
#include "Vector2D.h"
#include "WeakObjectPtr.h"

class UObject;

// How a brush paints its rectangle: not at all, as a tinted image (a plain box when it has no texture), or as a
// rounded box with an outline.
enum class ESlateBrushDrawType : uint8
{
	NoDrawType,
	Image,
	RoundedBox,
};

// What a box, border or image is painted with. A brush is plain data: the widgets that use it keep a pointer, so a
// brush must outlive them (the screens make theirs once and keep them). Sizes are in Slate units.
struct FSlateBrush
{
	static constexpr float DefaultImageSize = 32.f;

	ESlateBrushDrawType DrawAs = ESlateBrushDrawType::Image;
	// The image's colour, or a rounded box's fill; multiplied by each use's tint.
	FLinearColor TintColor = FLinearColor::White;
	// The desired size of an image that shows the brush.
	FVector2D ImageSize{DefaultImageSize, DefaultImageSize};
	float CornerRadius = 0.f;
	FLinearColor OutlineColor = FLinearColor::Transparent;
	float OutlineWidth = 0.f;

	// The texture an image brush shows; held weakly, so a texture that goes draws a plain box.
	void SetResourceObject(UObject* Object) { ResourceObject = Object; }
	UObject* GetResourceObject() const { return ResourceObject.Get(); }

private:
	TWeakObjectPtr<UObject> ResourceObject;
};
