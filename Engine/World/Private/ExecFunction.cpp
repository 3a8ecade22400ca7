/*
 * Keeps functions that can be called by name from text, and calls them on an object. Call takes
 * the name from the first part, searches the object's class and then its parents, and hands the
 * other parts to the function's invoker. The ParseArgument overloads turn text into typed values
 * and leave Out alone on failure.
 */
#include "ExecFunction.h"

#include "Logging.h"
#include "Object.h"
#include "SharedPointer.h"

#include <charconv>
#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogExec)

namespace
{
TArray<TUniquePtr<FExecFunction>>& Registry()
{
	static TArray<TUniquePtr<FExecFunction>> Functions;
	return Functions;
}

// The number must fill the whole text: "12" is read, while "12x" stops before the end and is
// refused, as is empty text.
template <typename NumberType>
bool ParseWhole(const FString& Text, NumberType& Out)
{
	const char* const Begin = *Text;
	const char* const End = Begin + Text.Len();
	NumberType Value{};
	const auto [Stop, Error] = std::from_chars(Begin, End, Value);
	if (Error != std::errc() || Stop != End || Begin == End)
	{
		return false;
	}
	Out = Value;
	return true;
}
} // namespace

const FExecFunction& FExecFunction::Add(FExecFunction Function)
{
	// Each function has its own allocation, so the returned reference stays good when the array
	// grows.
	Registry().Add(MakeUnique<FExecFunction>(std::move(Function)));
	return *Registry().Last();
}

bool FExecFunction::Call(UObject& Object, const TArray<FString>& Parts)
{
	if (Parts.IsEmpty())
	{
		return false;
	}
	TArray<FString> Args = Parts;
	Args.RemoveAt(0);
	// Starting at the object's own class lets a derived class's function win over a parent's of
	// the same name.
	for (const UClass* Class = Object.GetClass(); Class; Class = Class->GetSuperClass())
	{
		for (const TUniquePtr<FExecFunction>& Function : Registry())
		{
			if (Function->Name == Parts[0] && UClass::FindByType(*Function->OwnerType) == Class)
			{
				if (!Function->Invoker(Object, Args))
				{
					UE_LOG(LogExec, Warning, "%s: the arguments do not fit its parameters; nothing was done",
					       *Parts[0]);
				}
				// True means that the name was found, even if its arguments did not fit.
				return true;
			}
		}
	}
	return false;
}

bool FExecFunction::ParseArgument(const FString& Text, int32& Out)
{
	return ParseWhole(Text, Out);
}

bool FExecFunction::ParseArgument(const FString& Text, float& Out)
{
	float Value = 0.f;
	// from_chars also reads "inf" and "nan", which are refused here.
	if (!ParseWhole(Text, Value) || !std::isfinite(Value))
	{
		return false;
	}
	Out = Value;
	return true;
}

bool FExecFunction::ParseArgument(const FString& Text, bool& Out)
{
	if (Text == "1" || Text == "true" || Text == "on" || Text == "yes")
	{
		Out = true;
		return true;
	}
	if (Text == "0" || Text == "false" || Text == "off" || Text == "no")
	{
		Out = false;
		return true;
	}
	return false;
}

bool FExecFunction::ParseArgument(const FString& Text, FString& Out)
{
	Out = Text;
	return true;
}
