#pragma once

#include "CoreTypes.h"
#include "Function.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Tells whether the object a weak binding watches still exists.
using FDelegateLiveness = TFunction<bool()>;

namespace DelegateBinding
{
template <typename UserClass>
concept SharedFromThis = requires(UserClass* Object)
{
	Object->weak_from_this();
};

// Watches an object of the object model. Its root class provides MakeWeakLiveness, found by argument-dependent
// lookup, so that this layer needs no knowledge of the object model.
template <typename UserClass>
FDelegateLiveness WatchObject(UserClass* Object)
{
	return MakeWeakLiveness(Object);
}
} // namespace DelegateBinding

// A single-cast delegate: at most one function, method or lambda to call.
//
// A weak binding (CreateUObject, CreateSP, CreateWeakLambda) watches its object: once the object is gone (an
// object of the object model destroyed, or a shared object whose last shared reference was dropped) the delegate
// counts as unbound and ExecuteIfBound does nothing. A shared object is kept alive while its binding runs.
template <typename Signature>
class TDelegate;

template <typename RetType, typename... ArgTypes>
class TDelegate<RetType(ArgTypes...)>
{
public:
	TDelegate() = default;

	template <typename Functor>
	static TDelegate CreateLambda(Functor&& Function)
	{
		return Make(nullptr, {}, std::forward<Functor>(Function));
	}

	// Object is an object of the object model, a shared pointer or reference, or a pointer to an object owned by
	// shared pointers (TSharedFromThis).
	template <typename ObjectType, typename Functor>
	static TDelegate CreateWeakLambda(ObjectType* Object, Functor&& Function)
	{
		if constexpr (DelegateBinding::SharedFromThis<ObjectType>)
		{
			return MakePinned(Object->weak_from_this(), Object, std::forward<Functor>(Function));
		}
		else
		{
			return Make(Object, DelegateBinding::WatchObject(Object), std::forward<Functor>(Function));
		}
	}
	template <typename ObjectType, typename Functor>
	static TDelegate CreateWeakLambda(const std::shared_ptr<ObjectType>& Object, Functor&& Function)
	{
		return MakePinned(std::weak_ptr<ObjectType>(Object), Object.get(), std::forward<Functor>(Function));
	}

	// Calls Method on an object of the object model, with the call's arguments followed by Payload.
	template <typename UserClass, typename MethodType, typename... PayloadTypes>
	static TDelegate CreateUObject(UserClass* Object, MethodType Method, PayloadTypes... Payload)
	{
		return Make(Object, DelegateBinding::WatchObject(Object), BindMethod(Object, Method, Payload...));
	}

	// Calls Method on an object owned by shared pointers, holding it weakly.
	template <typename UserClass, typename MethodType, typename... PayloadTypes>
	static TDelegate CreateSP(const std::shared_ptr<UserClass>& Object, MethodType Method, PayloadTypes... Payload)
	{
		return MakePinned(std::weak_ptr<UserClass>(Object), Object.get(), BindMethod(Object.get(), Method, Payload...));
	}
	template <DelegateBinding::SharedFromThis UserClass, typename MethodType, typename... PayloadTypes>
	static TDelegate CreateSP(UserClass* Object, MethodType Method, PayloadTypes... Payload)
	{
		return MakePinned(Object->weak_from_this(), Object, BindMethod(Object, Method, Payload...));
	}

	// Calls Method on a plain object. Nothing watches it: the caller unbinds before the object goes.
	template <typename UserClass, typename MethodType, typename... PayloadTypes>
	static TDelegate CreateRaw(UserClass* Object, MethodType Method, PayloadTypes... Payload)
	{
		return Make(Object, {}, BindMethod(Object, Method, Payload...));
	}

	template <typename Functor>
	void BindLambda(Functor&& Function)
	{
		*this = CreateLambda(std::forward<Functor>(Function));
	}
	template <typename ObjectType, typename Functor>
	void BindWeakLambda(ObjectType&& Object, Functor&& Function)
	{
		*this = CreateWeakLambda(std::forward<ObjectType>(Object), std::forward<Functor>(Function));
	}
	template <typename UserClass, typename... BindArgTypes>
	void BindUObject(UserClass* Object, BindArgTypes&&... Args)
	{
		*this = CreateUObject(Object, std::forward<BindArgTypes>(Args)...);
	}
	template <typename ObjectType, typename... BindArgTypes>
	void BindSP(ObjectType&& Object, BindArgTypes&&... Args)
	{
		*this = CreateSP(std::forward<ObjectType>(Object), std::forward<BindArgTypes>(Args)...);
	}
	template <typename UserClass, typename... BindArgTypes>
	void BindRaw(UserClass* Object, BindArgTypes&&... Args)
	{
		*this = CreateRaw(Object, std::forward<BindArgTypes>(Args)...);
	}

	void Unbind() { *this = TDelegate(); }

	// True when something is bound and, for a weak binding, its object still exists.
	bool IsBound() const { return Function && (!Liveness || Liveness()); }
	// True when the binding is to Object (a method's object, or the object a weak lambda watches).
	bool IsBoundToObject(const void* Object) const { return Object != nullptr && BoundObject == Object; }

	// Calls the binding, which must be bound (see IsBound).
	RetType Execute(ArgTypes... Args) const
	{
		check(IsBound());
		return Function(std::forward<ArgTypes>(Args)...);
	}

	// Calls the binding when it is bound; returns whether it did.
	bool ExecuteIfBound(ArgTypes... Args) const requires std::is_void_v<RetType>
	{
		if (!IsBound())
		{
			return false;
		}
		Function(std::forward<ArgTypes>(Args)...);
		return true;
	}

private:
	template <typename Functor>
	static TDelegate Make(const void* Object, FDelegateLiveness Liveness, Functor&& Function)
	{
		TDelegate Delegate;
		Delegate.Function = std::forward<Functor>(Function);
		Delegate.Liveness = std::move(Liveness);
		Delegate.BoundObject = Object;
		return Delegate;
	}

	// Binds Function weakly to a shared object, which the call keeps alive while it runs.
	template <typename ObjectType, typename Functor>
	static TDelegate MakePinned(std::weak_ptr<ObjectType> Weak, const void* Object, Functor&& Function)
	{
		FDelegateLiveness Liveness = [Weak]() { return !Weak.expired(); };
		return Make(Object, std::move(Liveness),
		            [Weak, Function = std::forward<Functor>(Function)](ArgTypes... Args) mutable -> RetType
		            {
			            const std::shared_ptr<ObjectType> KeepAlive = Weak.lock();
			            return Invoke(Function, std::forward<ArgTypes>(Args)...);
		            });
	}

	template <typename UserClass, typename MethodType, typename... PayloadTypes>
	static auto BindMethod(UserClass* Object, MethodType Method, PayloadTypes... Payload)
	{
		return [Object, Method, Payload...](ArgTypes... Args) -> RetType
		{ return Invoke(Method, Object, std::forward<ArgTypes>(Args)..., Payload...); };
	}

	// Calls Callable, dropping its result when the delegate returns nothing.
	template <typename CallableType, typename... CallArgTypes>
	static RetType Invoke(CallableType&& Callable, CallArgTypes&&... Args)
	{
		if constexpr (std::is_void_v<RetType>)
		{
			std::invoke(std::forward<CallableType>(Callable), std::forward<CallArgTypes>(Args)...);
		}
		else
		{
			return std::invoke(std::forward<CallableType>(Callable), std::forward<CallArgTypes>(Args)...);
		}
	}

	TFunction<RetType(ArgTypes...)> Function;
	FDelegateLiveness Liveness;
	const void* BoundObject = nullptr;
};
