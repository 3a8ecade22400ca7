#pragma once

#include "Array.h"
#include "Function.h"
#include "Map.h"
#include "SharedPointer.h"
#include "UnrealString.h"

class UWorld;

// Who set a console variable; kept for the call sites, every source sets it the same way.
enum EConsoleVariableFlags
{
	ECVF_Default = 0,
	ECVF_SetByCode = 1,
	ECVF_SetByConsole = 2,
};

// One console variable: a named setting held as text and read as a number or text.
class IConsoleVariable
{
public:
	IConsoleVariable(FString InDefaultValue, FString InHelp) : Value(std::move(InDefaultValue)), Help(std::move(InHelp))
	{
	}

	void Set(const FString& NewValue, EConsoleVariableFlags = ECVF_SetByCode) { Value = NewValue; }
	void Set(int32 NewValue, EConsoleVariableFlags Flags = ECVF_SetByCode) { Set(FString::FromInt(NewValue), Flags); }
	void Set(float NewValue, EConsoleVariableFlags Flags = ECVF_SetByCode)
	{
		Set(FString::SanitizeFloat(NewValue), Flags);
	}

	// A value that is not a number reads as 0.
	int32 GetInt() const;
	float GetFloat() const;
	const FString& GetString() const { return Value; }
	const FString& GetHelp() const { return Help; }

private:
	FString Value;
	FString Help;
};

// A console command's function: the arguments after its name (split at blanks), and the world it runs in
// (null when there is none).
using FConsoleCommandWithWorldAndArgs = TFunction<void(const TArray<FString>& Args, UWorld* World)>;

// The console: variables and commands by name (ignoring case). Commands come from the launcher's -ExecCmds list,
// from tests and from game code through Exec (see UEngine::Exec, which also reaches exec functions).
class IConsoleManager
{
public:
	static IConsoleManager& Get();

	// Registers a variable; registering a name again keeps the first registration and returns it.
	IConsoleVariable* RegisterConsoleVariable(const FString& Name, const FString& DefaultValue, const FString& Help);
	// Null when no variable has that name.
	IConsoleVariable* FindConsoleVariable(const FString& Name) const;

	// Registers a command; registering a name again replaces it.
	void RegisterConsoleCommand(const FString& Name, const FString& Help, FConsoleCommandWithWorldAndArgs Command);
	void UnregisterConsoleCommand(const FString& Name) { Commands.Remove(Name); }

	// Runs one command line "name args": a variable with a value is set to it, one without logs its value, a
	// command runs with its arguments. False when the name is neither.
	bool ProcessUserConsoleInput(const FString& Input, UWorld* World);

	// "name arg1 arg2" split at blanks; empty parts dropped.
	static TArray<FString> SplitCommandLine(const FString& Input);

private:
	struct FCommand
	{
		FString Help;
		FConsoleCommandWithWorldAndArgs Function;
	};

	TMap<FString, TSharedPtr<IConsoleVariable>> Variables;
	TMap<FString, FCommand> Commands;
};

// Registers a console variable from a static initialiser, in the .cpp of the module that reads it.
class FAutoConsoleVariable
{
public:
	FAutoConsoleVariable(const FString& Name, const FString& DefaultValue, const FString& Help)
	    : Variable(IConsoleManager::Get().RegisterConsoleVariable(Name, DefaultValue, Help))
	{
	}

	IConsoleVariable* operator->() const { return Variable; }

private:
	IConsoleVariable* Variable;
};
