/*
 * Keeps console variables and commands by name and runs typed lines against them. A line is split
 * at spaces; its first part picks a variable to print or set, or else a command that receives the
 * remaining parts and the world. Variables store text, which GetInt and GetFloat convert on each
 * call.
 */
#include "ConsoleManager.h"

#include "Logging.h"

DEFINE_LOG_CATEGORY_STATIC(LogConsole)

int32 IConsoleVariable::GetInt() const
{
	return FCString::Atoi(*Value);
}

float IConsoleVariable::GetFloat() const
{
	return FCString::Atof(*Value);
}

IConsoleManager& IConsoleManager::Get()
{
	static IConsoleManager Manager;
	return Manager;
}

IConsoleVariable* IConsoleManager::RegisterConsoleVariable(const FString& Name, const FString& DefaultValue,
                                                           const FString& Help)
{
	// The first registration wins: a later one gets the existing variable, with its current value,
	// and its own default and help are dropped.
	if (IConsoleVariable* Existing = FindConsoleVariable(Name))
	{
		return Existing;
	}
	return Variables.Add(Name, MakeShared<IConsoleVariable>(DefaultValue, Help)).get();
}

IConsoleVariable* IConsoleManager::FindConsoleVariable(const FString& Name) const
{
	const TSharedPtr<IConsoleVariable>* Variable = Variables.Find(Name);
	return Variable ? Variable->get() : nullptr;
}

void IConsoleManager::RegisterConsoleCommand(const FString& Name, const FString& Help,
                                             FConsoleCommandWithWorldAndArgs Command)
{
	Commands.Add(Name, FCommand{Help, std::move(Command)});
}

bool IConsoleManager::ProcessUserConsoleInput(const FString& Input, UWorld* World)
{
	TArray<FString> Parts = SplitCommandLine(Input);
	if (Parts.IsEmpty())
	{
		return false;
	}
	const FString Name = Parts[0];
	Parts.RemoveAt(0);
	// Variables are looked up first, so one hides a command of the same name. Only the first
	// argument is used as the value.
	if (IConsoleVariable* Variable = FindConsoleVariable(Name))
	{
		if (Parts.IsEmpty())
		{
			UE_LOG(LogConsole, Display, "%s = \"%s\"", *Name, *Variable->GetString());
		}
		else
		{
			Variable->Set(Parts[0], ECVF_SetByConsole);
		}
		return true;
	}
	if (const FCommand* Command = Commands.Find(Name))
	{
		// A copy: the command may register or unregister commands.
		const FConsoleCommandWithWorldAndArgs Function = Command->Function;
		Function(Parts, World);
		return true;
	}
	return false;
}

TArray<FString> IConsoleManager::SplitCommandLine(const FString& Input)
{
	TArray<FString> Parts;
	// Empty pieces are dropped, so several spaces in a row separate like one.
	Input.TrimStartAndEnd().ParseIntoArray(Parts, " ", true);
	return Parts;
}
