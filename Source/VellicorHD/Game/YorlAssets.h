#pragma once

#include "AssetLoader.h"
#include "CoreMinimal.h"
#include "WeakObjectPtr.h"

// The typed loader for the game's meshes, skeletal meshes, animation sequences and materials.
namespace YorlAssets
{
// The T at the object path Path ("/Game/<Folder>/<Package>.<Object>"); null when there is none or it is not a T.
// Each path is loaded at most once per run and type, whatever the outcome: a path that failed once gives null from
// then on without being tried again. A missing asset is not reported. Loaded assets stay loaded for the run.
template <typename T>
T* Load(const FString& Path)
{
	static TMap<FString, TWeakObjectPtr<T>> Cache;
	if (const TWeakObjectPtr<T>* Cached = Cache.Find(Path))
	{
		return Cached->Get();
	}
	T* Object = LoadObject<T>(nullptr, Path, nullptr, LOAD_NoWarn | LOAD_Quiet);
	Cache.Add(Path, Object);
	return Object;
}
} // namespace YorlAssets
