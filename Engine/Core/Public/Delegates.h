/*
 * Gathers the delegate headers and gives delegate types short names. Each macro expands to a plain
 * alias, so two names declared with the same signature are one type and cannot be told apart by
 * overloads.
 */
#pragma once

// Single-cast and multicast delegates, and the declaration macros that name them.
#include "Delegate.h"
#include "DelegateHandle.h"
#include "MulticastDelegate.h"

using FSimpleDelegate = TDelegate<void()>;
using FSimpleMulticastDelegate = TMulticastDelegate<void()>;

#define DECLARE_DELEGATE(Name) using Name = TDelegate<void()>
// The parameter list is variadic so that a type with a comma in it, such as TMap<FString, int32>,
// passes through whole; the count in the macro's name is not enforced.
#define DECLARE_DELEGATE_OneParam(Name, ...) using Name = TDelegate<void(__VA_ARGS__)>
#define DECLARE_DELEGATE_TwoParams(Name, ...) using Name = TDelegate<void(__VA_ARGS__)>
#define DECLARE_DELEGATE_ThreeParams(Name, ...) using Name = TDelegate<void(__VA_ARGS__)>
#define DECLARE_DELEGATE_FourParams(Name, ...) using Name = TDelegate<void(__VA_ARGS__)>
// RetType is an ordinary macro parameter, so a return type containing a comma needs an alias
// first.
#define DECLARE_DELEGATE_RetVal(RetType, Name) using Name = TDelegate<RetType()>
#define DECLARE_DELEGATE_RetVal_OneParam(RetType, Name, ...) using Name = TDelegate<RetType(__VA_ARGS__)>
#define DECLARE_DELEGATE_RetVal_TwoParams(RetType, Name, ...) using Name = TDelegate<RetType(__VA_ARGS__)>
#define DECLARE_DELEGATE_RetVal_ThreeParams(RetType, Name, ...) using Name = TDelegate<RetType(__VA_ARGS__)>

#define DECLARE_MULTICAST_DELEGATE(Name) using Name = TMulticastDelegate<void()>
#define DECLARE_MULTICAST_DELEGATE_OneParam(Name, ...) using Name = TMulticastDelegate<void(__VA_ARGS__)>
#define DECLARE_MULTICAST_DELEGATE_TwoParams(Name, ...) using Name = TMulticastDelegate<void(__VA_ARGS__)>
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(Name, ...) using Name = TMulticastDelegate<void(__VA_ARGS__)>
#define DECLARE_MULTICAST_DELEGATE_FourParams(Name, ...) using Name = TMulticastDelegate<void(__VA_ARGS__)>
