/*
 * Turns an object path into an asset, making it on first use and handing out the same object while
 * that lives. Load tries the path as spelled, then parses it and passes a canonical key to Find.
 * Find builds engine shapes in code and gets game assets from LoadFile, which picks the importer
 * by the file that exists. Loaded holds weak pointers, so it keeps nothing alive, and Loading
 * marks the keys being made.
 */
#include "AssetLoader.h"

#include "AssetObject.h"
#include "BasicShapes.h"
#include "GltfImporter.h"
#include "Logging.h"
#include "MaterialImporter.h"
#include "ObjectPath.h"
#include "Paths.h"
#include "SoundWave.h"
#include "StaticMesh.h"
#include "Texture2D.h"

DEFINE_LOG_CATEGORY_STATIC(LogAssets)

namespace
{
using FImporter = UObject* (*)(const FString& File, const FString& ObjectName);

struct FAssetFileKind
{
	const char* Extension;
	FImporter Import;
};

// In the order the files are looked for.
const FAssetFileKind FileKinds[] = {
    {".glb", &FGltfImporter::Import},
    {".mat.json", &FMaterialImporter::Import},
    {".png", [](const FString& File, const FString& Name) -> UObject* { return UTexture2D::LoadFromPng(File, Name); }},
    {".wav", [](const FString& File, const FString& Name) -> UObject* { return USoundWave::LoadFromFile(File, Name); }},
    {".ogg", [](const FString& File, const FString& Name) -> UObject* { return USoundWave::LoadFromFile(File, Name); }},
};

FString CanonicalPath(const FObjectPath& Path)
{
	// Mount point "Game", package path "Props/Crate" and object "Crate" give
	// "/Game/Props/Crate.Crate".
	return "/" + Path.MountPoint + "/" + Path.PackageRelativePath + "." + Path.ObjectName;
}

bool IsQuiet(uint32 LoadFlags)
{
	return (LoadFlags & (LOAD_NoWarn | LOAD_Quiet)) != 0;
}
} // namespace

FAssetLoader& FAssetLoader::Get()
{
	static FAssetLoader Loader;
	return Loader;
}

UObject* FAssetLoader::Load(const UClass* Class, const FString& Path, uint32 LoadFlags)
{
	// A path spelled in full is found without being taken apart.
	const TWeakObjectPtr<UObject>* Known = Loaded.Find(Path);
	UObject* Object = Known ? Known->Get() : nullptr;
	if (!Object)
	{
		const TOptional<FObjectPath> Parsed = FObjectPath::Parse(Path);
		if (!Parsed.IsSet())
		{
			UE_LOG(LogAssets, Warning,
			       "Refused the object path \"%s\": it must name an object under /Game/ or /Engine/", *Path);
			return nullptr;
		}
		Object = Find(Parsed.GetValue(), CanonicalPath(Parsed.GetValue()), LoadFlags);
	}
	// Checked after loading, so on a mismatch the object stays in Loaded for a caller that asks
	// for a class it has.
	if (Object && !Object->IsA(Class))
	{
		UE_LOG(LogAssets, Warning, "Asset %s is a %s, not a %s", *Path, *Object->GetClass()->GetName(),
		       *Class->GetName());
		return nullptr;
	}
	return Object;
}

UObject* FAssetLoader::Find(const FObjectPath& Path, const FString& Key, uint32 LoadFlags)
{
	const TWeakObjectPtr<UObject>* Known = Loaded.Find(Key);
	if (Known && Known->IsValid())
	{
		return Known->Get();
	}
	// An importer can ask for further assets before its own is in Loaded; without this check, a
	// cycle of references would recurse without end.
	if (Loading.Contains(Key))
	{
		UE_LOG(LogAssets, Warning, "Asset %s refers back to itself; the reference is left empty", *Key);
		return nullptr;
	}
	Loading.Add(Key);
	UObject* Object = nullptr;
	if (Path.IsGame())
	{
		Object = LoadFile(Path, LoadFlags);
	}
	else
	{
		Object = FBasicShapes::Make(Path.PackageRelativePath);
	}
	// Removed before the result is looked at, so that a failed load can be tried again later and
	// is not taken for a cycle.
	Loading.Remove(Key);
	if (!Object)
	{
		// Game paths are left out because LoadFile and the importers log their own warnings.
		if (!Path.IsGame() && !IsQuiet(LoadFlags))
		{
			UE_LOG(LogAssets, Warning, "No engine asset %s", *Key);
		}
		return nullptr;
	}
	if (UAssetObject* Asset = Cast<UAssetObject>(Object))
	{
		Asset->PathName = Key;
	}
	Loaded.Add(Key, Object);
	return Object;
}

UObject* FAssetLoader::LoadFile(const FObjectPath& Path, uint32 LoadFlags)
{
	const FString FileBase = Path.GetContentFileBase(FPaths::ProjectContentDir());
	for (const FAssetFileKind& Kind : FileKinds)
	{
		const FString File = FileBase + Kind.Extension;
		if (FPaths::FileExists(File))
		{
			// The first file found decides: if its import fails, the later extensions are not
			// tried.
			return Kind.Import(File, Path.ObjectName);
		}
	}
	if (!IsQuiet(LoadFlags))
	{
		UE_LOG(LogAssets, Warning, "No asset file %s.glb, .mat.json, .png, .wav or .ogg", *FileBase);
	}
	return nullptr;
}
