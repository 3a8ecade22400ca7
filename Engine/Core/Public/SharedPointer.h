/*
 * Wraps the standard smart pointers in engine-style types that share ownership through the same
 * control blocks, so they mix freely with plain std::shared_ptr. Nullable pointers become
 * references through ToSharedRef, and weak ones become usable through Pin. An object deriving from
 * TSharedFromThis can hand out further owners of itself, but only once a shared pointer already
 * owns it.
 */
#pragma once

#include "CoreTypes.h"

#include <memory>
#include <utility>

template <typename T>
class TSharedRef;

// A nullable shared reference.
template <typename T>
class TSharedPtr : public std::shared_ptr<T>
{
public:
	using std::shared_ptr<T>::shared_ptr;
	TSharedPtr() = default;
	TSharedPtr(std::shared_ptr<T> Pointer) : std::shared_ptr<T>(std::move(Pointer)) {}

	bool IsValid() const { return static_cast<bool>(*this); }
	T* Get() const { return this->get(); }
	void Reset() { this->reset(); }
	TSharedRef<T> ToSharedRef() const;
};

// A shared reference that is never null.
template <typename T>
class TSharedRef : public std::shared_ptr<T>
{
public:
	template <typename U>
	TSharedRef(std::shared_ptr<U> Pointer) : std::shared_ptr<T>(std::move(Pointer))
	{
		// Converting a null pointer, also through ToSharedRef, stops here, so test IsValid first.
		check(this->get() != nullptr);
	}
	template <typename U>
	TSharedRef(const TSharedRef<U>& Other) : std::shared_ptr<T>(Other)
	{
	}

	T* Get() const { return this->get(); }
	TSharedPtr<T> ToSharedPtr() const { return TSharedPtr<T>(*this); }
	operator TSharedPtr<T>() const { return TSharedPtr<T>(static_cast<const std::shared_ptr<T>&>(*this)); }
};

template <typename T>
TSharedRef<T> TSharedPtr<T>::ToSharedRef() const
{
	return TSharedRef<T>(static_cast<const std::shared_ptr<T>&>(*this));
}

// A reference that does not keep its object alive; Pin yields a shared pointer, null once the object is gone.
template <typename T>
class TWeakPtr : public std::weak_ptr<T>
{
public:
	using std::weak_ptr<T>::weak_ptr;
	TWeakPtr() = default;
	TWeakPtr(const std::weak_ptr<T>& Pointer) : std::weak_ptr<T>(Pointer) {}

	// Test the pinned pointer rather than calling IsValid and pinning afterwards: the last owner
	// may let go in between.
	TSharedPtr<T> Pin() const { return TSharedPtr<T>(this->lock()); }
	bool IsValid() const { return !this->expired(); }
	void Reset() { this->reset(); }
};

template <typename T, typename... ArgTypes>
TSharedRef<T> MakeShared(ArgTypes&&... Args)
{
	return TSharedRef<T>(std::make_shared<T>(std::forward<ArgTypes>(Args)...));
}

template <typename T>
class TSharedFromThis : public std::enable_shared_from_this<T>
{
public:
	// Throws std::bad_weak_ptr while no shared pointer owns the object, as in its constructor;
	// AsWeak gives an empty pointer then.
	TSharedRef<T> AsShared() { return TSharedRef<T>(this->shared_from_this()); }
	TWeakPtr<T> AsWeak() { return TWeakPtr<T>(this->weak_from_this()); }
};

// A shared reference to an object already owned through TSharedFromThis, typed as the object's class.
template <typename T>
TSharedRef<T> SharedThis(T* Object)
{
	// The cast is needed because shared_from_this yields the class named in TSharedFromThis: for B
	// derived from A, AsShared gives a reference to A, this one to B.
	return TSharedRef<T>(std::static_pointer_cast<T>(Object->shared_from_this()));
}

template <typename To, typename From>
TSharedRef<To> StaticCastSharedRef(const TSharedRef<From>& Reference)
{
	return TSharedRef<To>(std::static_pointer_cast<To>(Reference));
}

// The cast is not checked at run time, so the object must really be a To; null stays null.
template <typename To, typename From>
TSharedPtr<To> StaticCastSharedPtr(const TSharedPtr<From>& Pointer)
{
	return TSharedPtr<To>(std::static_pointer_cast<To>(Pointer));
}

template <typename T>
using TUniquePtr = std::unique_ptr<T>;

template <typename T, typename... ArgTypes>
TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
	return std::make_unique<T>(std::forward<ArgTypes>(Args)...);
}
