#pragma once

#include "RenderRecords.h"
#include "WeakObjectPtr.h"

#include <unordered_map>

class FRenderer;
class UTexture2D;

// The renderer's copies of the textures the canvas and the screens draw: each texture is uploaded when first drawn
// and again whenever its change count moves on; copies of textures that are gone are freed when a new one is uploaded.
class FRenderTextureCache
{
public:
	explicit FRenderTextureCache(FRenderer& InRenderer) : Renderer(InRenderer) {}
	~FRenderTextureCache();
	FRenderTextureCache(const FRenderTextureCache&) = delete;
	FRenderTextureCache& operator=(const FRenderTextureCache&) = delete;

	// The renderer's copy of Texture, up to date; invalid for null.
	FRenderTextureHandle Find(const UTexture2D* Texture);

private:
	struct FUpload
	{
		TWeakObjectPtr<UTexture2D> Texture;
		FRenderTextureHandle Handle;
		uint32 ChangeCount = 0;
	};
	void Upload(const UTexture2D& Texture, FUpload& Entry);
	void ForgetFreedTextures();

	FRenderer& Renderer;
	std::unordered_map<const UTexture2D*, FUpload> Uploads;
};
