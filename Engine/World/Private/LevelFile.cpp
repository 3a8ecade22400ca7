/*
 * Fills a world with the actors listed in a JSON level file. Load reads the "actors" array and
 * gives each entry to its own FActorEntryReader, which finds the class, reads the transform,
 * spawns the actor deferred, sets its properties and then finishes the spawn. A bad entry or field
 * is logged and passed over, so one mistake does not cost the rest of the level. LevelNameFromPath
 * and FilePathForLevel turn a level path into a name and a name into a file path.
 */
#include "LevelFile.h"

#include "Actor.h"
#include "EditableProperty.h"
#include "FileHelper.h"
#include "JsonSerializer.h"
#include "Logging.h"
#include "Paths.h"
#include "World.h"

DEFINE_LOG_CATEGORY_STATIC(LogLevelFile)

namespace
{
constexpr const char* MapsPackagePrefix = "/Game/Maps/";

// Letters, digits, '_' and '-' only. Slashes and dots are refused, so an accepted name is a single
// file name without folders or extension.
bool IsPlainName(const FString& Name)
{
	if (Name.IsEmpty())
	{
		return false;
	}
	for (int32 Index = 0; Index < Name.Len(); ++Index)
	{
		const char Character = Name[Index];
		const bool bPlain = (Character >= 'a' && Character <= 'z') || (Character >= 'A' && Character <= 'Z') ||
		                    (Character >= '0' && Character <= '9') || Character == '_' || Character == '-';
		if (!bPlain)
		{
			return false;
		}
	}
	return true;
}

// Reads one placed actor; every problem is a warning naming the file and the actor.
class FActorEntryReader
{
public:
	// Until a name is read, warnings identify the actor by its place in the array, such as "#3".
	// FilePath is kept by reference, so the caller's string must outlive the reader.
	FActorEntryReader(UWorld& InWorld, const FString& InFilePath, int32 InIndex)
	    : World(InWorld), FilePath(InFilePath), Label(FString::Printf("#%d", InIndex))
	{
	}

	// True when the actor was spawned.
	bool Spawn(const FJsonValue& Entry)
	{
		const TSharedPtr<FJsonObject>* Object = nullptr;
		if (!Entry.TryGetObject(Object))
		{
			Warn("is not an object; it is left out");
			return false;
		}
		const FJsonObject& Fields = **Object;
		FString Name;
		// A missing name is normal and draws no warning. In both cases Name stays empty and the
		// actor is still spawned.
		if (Fields.HasField("name") && !Fields.TryGetStringField("name", Name))
		{
			Warn("has a \"name\" that is not a string; it gets a generated name");
		}
		if (!Name.IsEmpty())
		{
			Label = FString::Printf("\"%s\"", *Name);
		}
		UClass* Class = FindActorClass(Fields);
		if (!Class)
		{
			return false;
		}
		FTransform Transform;
		// These defaults stand for fields that are missing or malformed: the origin, no rotation
		// and a scale of one.
		FVector Location = FVector::ZeroVector;
		FRotator Rotation = FRotator::ZeroRotator;
		FVector Scale = FVector::OneVector;
		ReadField(Fields, "location", Location);
		ReadField(Fields, "rotation", Rotation);
		ReadField(Fields, "scale", Scale);
		Transform = FTransform(Rotation, Location, Scale);

		FActorSpawnParameters Parameters;
		Parameters.Name = FName(Name);
		// Deferred, so that SetProperties runs before FinishSpawning and the actor's components
		// and PostInitializeComponents already see the values from the file.
		Parameters.bDeferConstruction = true;
		AActor* Actor = World.SpawnActor(Class, Transform, Parameters);
		if (!Actor)
		{
			Warn("could not be spawned");
			return false;
		}
		SetProperties(Fields, *Actor);
		World.FinishSpawning(Actor, Transform);
		return true;
	}

private:
	UClass* FindActorClass(const FJsonObject& Fields)
	{
		FString ClassName;
		if (!Fields.TryGetStringField("class", ClassName))
		{
			Warn("has no \"class\" string; it is left out");
			return nullptr;
		}
		UClass* Class = UClass::FindClass(ClassName);
		// Abstract classes and classes that are not actors are treated like unknown ones, because
		// none of them can be placed in a world.
		if (!Class || !Class->IsChildOf(StaticClass<AActor>()) || Class->IsAbstract())
		{
			Warn(FString::Printf("has the unknown actor class \"%s\"; it is left out", *ClassName));
			return nullptr;
		}
		return Class;
	}

	template <typename ValueType>
	void ReadField(const FJsonObject& Fields, const char* FieldName, ValueType& Out)
	{
		const TSharedPtr<FJsonValue> Field = Fields.GetField(FieldName);
		// Read into a copy, so that a field that fails halfway leaves the default in Out whole.
		ValueType Value = Out;
		if (Field && !ReadPropertyValue(*Field, Value))
		{
			Warn(FString::Printf("has a \"%s\" that is not three numbers; it is left at its default", FieldName));
			return;
		}
		Out = Value;
	}

	void SetProperties(const FJsonObject& Fields, AActor& Actor)
	{
		if (!Fields.HasField("properties"))
		{
			return;
		}
		const TSharedPtr<FJsonObject>* Properties = nullptr;
		if (!Fields.TryGetObjectField("properties", Properties))
		{
			Warn("has \"properties\" that are not an object; they are left out");
			return;
		}
		// Each property stands alone: an unknown name or a wrong type is reported, and the
		// remaining ones are still set.
		for (const auto& [Name, Value] : (*Properties)->Values)
		{
			const FEditableProperty* Property = FEditableProperty::Find(Actor.GetClass(), Name);
			if (!Property)
			{
				Warn(FString::Printf("has the unknown property \"%s\"; it is left out", *Name));
			}
			else if (!Value || !Property->SetValue(Actor, *Value))
			{
				Warn(FString::Printf("has a value of the wrong type for property \"%s\"; it is left out", *Name));
			}
		}
	}

	void Warn(const FString& Problem) const
	{
		UE_LOG(LogLevelFile, Warning, "%s: actor %s %s", *FilePath, *Label, *Problem);
	}

	UWorld& World;
	const FString& FilePath;
	FString Label;
};
} // namespace

bool FLevelFile::LevelNameFromPath(const FString& LevelPath, FString& OutLevelName)
{
	// "/Game/Maps/Arena" and plain "Arena" both give "Arena". "/Game/Maps/Old/Arena" leaves
	// "Old/Arena", which is refused for its slash, and OutLevelName is not touched.
	const FString Name =
	    LevelPath.StartsWith(MapsPackagePrefix) ? LevelPath.RightChop(FString(MapsPackagePrefix).Len()) : LevelPath;
	if (!IsPlainName(Name))
	{
		return false;
	}
	OutLevelName = Name;
	return true;
}

FString FLevelFile::FilePathForLevel(const FString& LevelName)
{
	return FPaths::Combine(FPaths::ProjectContentDir(), "Maps", LevelName + ".json");
}

// Returns how many actors were spawned. A file that cannot be read or has the wrong shape gives 0
// after a warning, the same number as a level with an empty array.
int32 FLevelFile::Load(UWorld& World, const FString& FilePath)
{
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *FilePath))
	{
		UE_LOG(LogLevelFile, Warning, "%s: the level file cannot be read; the level is empty", *FilePath);
		return 0;
	}
	TSharedPtr<FJsonObject> Root;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root))
	{
		UE_LOG(LogLevelFile, Warning, "%s: the level file is not a JSON object; the level is empty", *FilePath);
		return 0;
	}
	const TArray<TSharedPtr<FJsonValue>>* Entries = nullptr;
	if (!Root->TryGetArrayField("actors", Entries))
	{
		UE_LOG(LogLevelFile, Warning, "%s: the level file has no \"actors\" array; the level is empty", *FilePath);
		return 0;
	}
	int32 Spawned = 0;
	for (int32 Index = 0; Index < Entries->Num(); ++Index)
	{
		const TSharedPtr<FJsonValue>& Entry = (*Entries)[Index];
		FActorEntryReader Reader(World, FilePath, Index);
		// A null entry is skipped without being counted; its index is still used up, so labels
		// match places in the file.
		if (Entry && Reader.Spawn(*Entry))
		{
			++Spawned;
		}
	}
	return Spawned;
}
