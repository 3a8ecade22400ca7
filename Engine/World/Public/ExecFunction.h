#pragma once

#include "Array.h"
#include "Class.h"
#include "Function.h"
#include "ObjectMacros.h"
#include "UnrealString.h"

#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

class UObject;

// Exec functions: methods that console input calls by name ("YorlCash 500"), with arguments parsed into the
// method's parameter types (int32, float, bool, FString). A class registers each with one line in its .cpp:
//   YORL_EXEC_FUNCTION(AYorlPlayerController, YorlGoto);
// A class has the exec functions of its parents too. A missing argument takes its type's default (0, false,
// empty); one that does not parse is refused with a warning and the method is not called.
class FExecFunction
{
public:
	template <typename ClassType, typename... ArgTypes>
	static const FExecFunction& Register(const char* Name, void (ClassType::*Method)(ArgTypes...))
	{
		FInvoker Invoker = [Method](UObject& Object, const TArray<FString>& Args)
		{
			std::tuple<std::decay_t<ArgTypes>...> Values;
			if (!ParseAll(Args, Values, std::index_sequence_for<ArgTypes...>()))
			{
				return false;
			}
			std::apply([&](auto&... Parsed) { (static_cast<ClassType&>(Object).*Method)(Parsed...); }, Values);
			return true;
		};
		return Add(FExecFunction(Name, typeid(ClassType), std::move(Invoker)));
	}

	// Runs the exec function named Parts[0] on Object with Parts[1...] as its arguments. False when Object's
	// class has no exec function of that name; true once one is found, called or refused.
	static bool Call(UObject& Object, const TArray<FString>& Parts);

	// Parsing of one argument; false when Text is not a value of the type.
	static bool ParseArgument(const FString& Text, int32& Out);
	static bool ParseArgument(const FString& Text, float& Out);
	static bool ParseArgument(const FString& Text, bool& Out);
	static bool ParseArgument(const FString& Text, FString& Out);

private:
	using FInvoker = TFunction<bool(UObject&, const TArray<FString>&)>;

	FExecFunction(FString InName, const std::type_info& InOwnerType, FInvoker InInvoker)
	    : Name(std::move(InName)), OwnerType(&InOwnerType), Invoker(std::move(InInvoker))
	{
	}
	static const FExecFunction& Add(FExecFunction Function);

	template <typename TupleType, size_t... Indexes>
	static bool ParseAll(const TArray<FString>& Args, TupleType& Values, std::index_sequence<Indexes...>)
	{
		return (ParseAt(Args, static_cast<int32>(Indexes), std::get<Indexes>(Values)) && ...);
	}
	template <typename ValueType>
	static bool ParseAt(const TArray<FString>& Args, int32 Index, ValueType& Out)
	{
		return !Args.IsValidIndex(Index) || ParseArgument(Args[Index], Out);
	}

	FString Name;
	const std::type_info* OwnerType;
	FInvoker Invoker;
};

#define YORL_EXEC_FUNCTION(ClassType, Method)                                                                          \
	static const FExecFunction& YORL_CLASS_JOIN(YorlExecFunction_##ClassType##_, Method) =                             \
	    FExecFunction::Register(#Method, &ClassType::Method)
