#pragma once

#include "CoreTypes.h"

#include <cstddef>
#include <type_traits>

class UObject;

// A reference to an object that does not keep it: it reads null once the object is destroyed.
class FWeakObjectPtr
{
public:
	FWeakObjectPtr() = default;
	FWeakObjectPtr(const UObject* Object);

	// The object, or null when it was never set, was reset or is destroyed.
	UObject* Get() const;
	bool IsValid() const { return Get() != nullptr; }
	void Reset() { *this = FWeakObjectPtr(); }

	bool operator==(const FWeakObjectPtr& Other) const = default;

private:
	int32 ObjectIndex = INDEX_NONE;
	uint32 UniqueID = 0;
};

template <typename T>
class TWeakObjectPtr
{
public:
	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	TWeakObjectPtr(const T* Object) : Weak(Object) {}
	template <typename OtherType>
	requires std::is_convertible_v<OtherType*, T*> TWeakObjectPtr(const TWeakObjectPtr<OtherType>& Other)
	    : Weak(Other.Get())
	{
	}

	T* Get() const { return static_cast<T*>(Weak.Get()); }
	bool IsValid() const { return Weak.IsValid(); }
	void Reset() { Weak.Reset(); }

	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	explicit operator bool() const { return IsValid(); }
	bool operator==(const TWeakObjectPtr& Other) const = default;

private:
	FWeakObjectPtr Weak;
};
