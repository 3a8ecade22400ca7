#pragma once

#include "Class.h"
#include "Map.h"
#include "Object.h"
#include "Set.h"
#include "UnrealString.h"
#include "WeakObjectPtr.h"

struct FObjectPath;

enum ELoadFlags : uint32
{
	LOAD_None = 0,
	// Either flag silences the warning for an asset whose file does not exist. A file that exists but cannot be
	// read, or an object of another class, is still reported.
	LOAD_NoWarn = 1 << 0,
	LOAD_Quiet = 1 << 1,
};

// Loads assets by object path: "/Game/A/B/N.N" is the first of Content/A/B/N.glb, .mat.json, .png, .wav, .ogg
// that exists under the project's content folder (FPaths::ProjectContentDir()); "/Engine/BasicShapes/Cube.Cube",
// "Cylinder", "Sphere" and "Plane" are built in. The file decides what the object is: a .glb with an animation is
// a UAnimSequence, one with a skin a USkeletalMesh, any other a UStaticMesh; a .mat.json is a UMaterial, or a
// UMaterialInstance when it names a parent; a .png a UTexture2D; a sound file a USoundWave.
//
// Lifetime: every loaded object lives until the program ends (it has no outer), so weak pointers to it stay
// valid; the same path (in any letter case, with or without its ".Object") gives the same object, whose
// GetPathName() is the full "/Game/A/B/N.N". Game thread only; loads are synchronous.
//
// Failures: a refused path, a missing file, a file that does not parse or an object that is not of the class
// asked for gives null with one warning naming the path or file, never a crash. Failures are not remembered:
// the next load of the path tries again.
class FAssetLoader
{
public:
	static FAssetLoader& Get();

	// The object at Path if it is a Class (or a child of it); null otherwise.
	UObject* Load(const UClass* Class, const FString& Path, uint32 LoadFlags = LOAD_None);

private:
	// The object of the parsed Path, whose canonical spelling is Key, loading it on first use.
	UObject* Find(const FObjectPath& Path, const FString& Key, uint32 LoadFlags);
	UObject* LoadFile(const FObjectPath& Path, uint32 LoadFlags);

	// Weak, so that an asset someone destroyed after all is loaded afresh rather than handed out dangling.
	TMap<FString, TWeakObjectPtr<UObject>> Loaded;
	// Paths being loaded now, so that a material naming itself as its own ancestor is refused, not followed.
	TSet<FString> Loading;
};

// The object at Path as a T, or null. Outer is ignored: assets belong to no object and live for the whole run.
// Filename is ignored too: the file follows from the path.
template <typename T>
T* LoadObject(UObject* Outer, const FString& Path, const char* Filename = nullptr, uint32 LoadFlags = LOAD_None)
{
	(void)Outer;
	(void)Filename;
	return static_cast<T*>(FAssetLoader::Get().Load(StaticClass<T>(), Path, LoadFlags));
}
