#pragma once

#include "World.h"

// Walks the live actors of class T (or a subclass) in a world, in list order. The actors are taken when the
// iterator is made, so spawns during the walk are not visited; an actor destroyed during the walk is skipped.
// Costs one copy of the actor list.
template <typename T>
class TActorIterator
{
public:
	explicit TActorIterator(const UWorld* World)
	{
		if (World)
		{
			for (AActor* Actor : World->GetActors())
			{
				if (T* Typed = Cast<T>(Actor))
				{
					Candidates.Add(Typed);
				}
			}
		}
		SkipDestroyed();
	}

	explicit operator bool() const { return Candidates.IsValidIndex(Index); }
	T* operator*() const { return Candidates[Index]; }
	T* operator->() const { return Candidates[Index]; }
	TActorIterator& operator++()
	{
		++Index;
		SkipDestroyed();
		return *this;
	}

private:
	void SkipDestroyed()
	{
		while (Candidates.IsValidIndex(Index) && !IsValid(Candidates[Index]))
		{
			++Index;
		}
	}

	TArray<T*> Candidates;
	int32 Index = 0;
};
