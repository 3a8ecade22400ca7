#pragma once

#include "Array.h"
#include "Delegate.h"
#include "DelegateHandle.h"
#include "SharedPointer.h"

#include <memory>
#include <utility>

// A list of listeners called in the order they were added. Listeners bound weakly whose object is gone are
// skipped (and dropped). During a broadcast, a listener that is removed before its turn is not called, and one
// that is added waits for the next broadcast.
template <typename Signature>
class TMulticastDelegate;

template <typename... ArgTypes>
class TMulticastDelegate<void(ArgTypes...)>
{
public:
	using FDelegate = TDelegate<void(ArgTypes...)>;

	FDelegateHandle Add(FDelegate Delegate)
	{
		DropGoneListeners();
		const FDelegateHandle Handle = FDelegateHandle::GenerateNew();
		Listeners.Add(std::make_shared<FListener>(FListener{Handle, std::move(Delegate)}));
		return Handle;
	}

	template <typename Functor>
	FDelegateHandle AddLambda(Functor&& Function)
	{
		return Add(FDelegate::CreateLambda(std::forward<Functor>(Function)));
	}
	template <typename ObjectType, typename Functor>
	FDelegateHandle AddWeakLambda(ObjectType&& Object, Functor&& Function)
	{
		return Add(FDelegate::CreateWeakLambda(std::forward<ObjectType>(Object), std::forward<Functor>(Function)));
	}
	template <typename UserClass, typename... BindArgTypes>
	FDelegateHandle AddUObject(UserClass* Object, BindArgTypes&&... Args)
	{
		return Add(FDelegate::CreateUObject(Object, std::forward<BindArgTypes>(Args)...));
	}
	template <typename ObjectType, typename... BindArgTypes>
	FDelegateHandle AddSP(ObjectType&& Object, BindArgTypes&&... Args)
	{
		return Add(FDelegate::CreateSP(std::forward<ObjectType>(Object), std::forward<BindArgTypes>(Args)...));
	}
	template <typename UserClass, typename... BindArgTypes>
	FDelegateHandle AddRaw(UserClass* Object, BindArgTypes&&... Args)
	{
		return Add(FDelegate::CreateRaw(Object, std::forward<BindArgTypes>(Args)...));
	}

	// Returns whether a listener had that handle.
	bool Remove(FDelegateHandle Handle)
	{
		return RemoveWhere([Handle](const FListener& Listener) { return Listener.Handle == Handle; }) > 0;
	}
	// Removes every listener bound to Object; returns how many.
	int32 RemoveAll(const void* Object)
	{
		return RemoveWhere([Object](const FListener& Listener) { return Listener.Delegate.IsBoundToObject(Object); });
	}
	void Clear()
	{
		RemoveWhere([](const FListener&) { return true; });
	}

	// True when at least one listener would be called.
	bool IsBound() const
	{
		return Listeners.ContainsByPredicate([](const TSharedPtr<FListener>& Listener)
		                                     { return Listener->Delegate.IsBound(); });
	}

	void Broadcast(ArgTypes... Args) const
	{
		const TArray<TSharedPtr<FListener>> Current = Listeners;
		for (const TSharedPtr<FListener>& Listener : Current)
		{
			if (!Listener->bRemoved)
			{
				Listener->Delegate.ExecuteIfBound(Args...);
			}
		}
	}

private:
	struct FListener
	{
		FDelegateHandle Handle;
		FDelegate Delegate;
		bool bRemoved = false;
	};

	template <typename PredicateType>
	int32 RemoveWhere(PredicateType Predicate)
	{
		return Listeners.RemoveAll(
		    [&Predicate](const TSharedPtr<FListener>& Listener)
		    {
			    const bool bRemove = Predicate(*Listener);
			    Listener->bRemoved = bRemove;
			    return bRemove;
		    });
	}

	void DropGoneListeners()
	{
		RemoveWhere([](const FListener& Listener) { return !Listener.Delegate.IsBound(); });
	}

	TArray<TSharedPtr<FListener>> Listeners;
};
