/*
 * Keeps one renderer texture for each texture asset, created on first request and uploaded again
 * in full when the asset's change count differs. Entries of freed assets are dropped when a new
 * one is about to be added. The renderer must outlive the cache, whose destructor removes the
 * remaining handles.
 */
#include "RenderTextureCache.h"

#include "Renderer.h"
#include "Texture2D.h"

FRenderTextureCache::~FRenderTextureCache()
{
	for (const auto& [Texture, Entry] : Uploads)
	{
		Renderer.RemoveTexture(Entry.Handle);
	}
}

FRenderTextureHandle FRenderTextureCache::Find(const UTexture2D* Texture)
{
	if (!Texture)
	{
		return {};
	}
	auto Found = Uploads.find(Texture);
	// A new texture can get the address of a freed one, so a matching key alone does not prove
	// that the entry belongs to it.
	if (Found == Uploads.end() || !Found->second.Texture.IsValid())
	{
		// Must come before the emplace below, which would keep a stale entry under the same key.
		ForgetFreedTextures();
		FUpload Entry;
		Entry.Texture = const_cast<UTexture2D*>(Texture);
		Entry.Handle = Renderer.CreateTexture(FIntPoint(Texture->GetSizeX(), Texture->GetSizeY()));
		Upload(*Texture, Entry);
		return Uploads.emplace(Texture, Entry).first->second.Handle;
	}
	if (Found->second.ChangeCount != Texture->GetChangeCount())
	{
		Upload(*Texture, Found->second);
	}
	return Found->second.Handle;
}

void FRenderTextureCache::Upload(const UTexture2D& Texture, FUpload& Entry)
{
	const ERenderPixelOrder Order =
	    Texture.GetPixelFormat() == PF_B8G8R8A8 ? ERenderPixelOrder::Bgra8 : ERenderPixelOrder::Rgba8;
	Renderer.UpdateTextureRegion(Entry.Handle, FIntPoint(0, 0), FIntPoint(Texture.GetSizeX(), Texture.GetSizeY()),
	                             Texture.GetPixels().GetData(), Texture.GetSizeX() * UTexture2D::BytesPerPixel, Order);
	Entry.ChangeCount = Texture.GetChangeCount();
}

void FRenderTextureCache::ForgetFreedTextures()
{
	for (auto Entry = Uploads.begin(); Entry != Uploads.end();)
	{
		if (Entry->second.Texture.IsValid())
		{
			++Entry;
			continue;
		}
		Renderer.RemoveTexture(Entry->second.Handle);
		Entry = Uploads.erase(Entry);
	}
}
