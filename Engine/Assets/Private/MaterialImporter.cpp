/*
 * Turns a JSON file into a new material object and fills its three parameter maps. Import parses
 * the text, picks the object's class, then passes each group through ReadGroup, which walks the
 * fields and hands each value to a lambda that converts and stores it. Only text that does not
 * load or parse ends the import with null; a later problem costs just the parent, group or entry
 * concerned.
 */
#include "MaterialImporter.h"

#include "AssetLoader.h"
#include "FileHelper.h"
#include "JsonSerializer.h"
#include "Logging.h"
#include "Material.h"
#include "MaterialInstance.h"
#include "Texture2D.h"
#include "UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogAssets)

namespace
{
// Calls Read for each field of Root's object Group; a field Read refuses is reported as of the wrong type.
void ReadGroup(const FJsonObject& Root, const char* Group, const FString& File,
               const TFunction<bool(FName, const FJsonValue&)>& Read)
{
	// A missing group is normal and stays silent. Testing for it first means that a failure of
	// TryGetObjectField below can only be a value of another type, which does deserve the warning.
	if (!Root.HasField(Group))
	{
		return;
	}
	const TSharedPtr<FJsonObject>* Fields = nullptr;
	if (!Root.TryGetObjectField(Group, Fields))
	{
		UE_LOG(LogAssets, Warning, "Material %s: \"%s\" is not an object; left out", *File, Group);
		return;
	}
	for (const auto& [Name, Value] : (*Fields)->Values)
	{
		if (!Value || !Read(FName(Name), *Value))
		{
			UE_LOG(LogAssets, Warning, "Material %s: %s \"%s\" has a value of the wrong type; left out", *File, Group,
			       *Name);
		}
	}
}

// Takes an array of three or four numbers; alpha is 1 when left out, so [0.5, 0.2, 0.1] gives
// (0.5, 0.2, 0.1, 1). Out is written only once every channel has been read, so a refused value
// leaves it as it was.
bool ReadColor(const FJsonValue& Value, FLinearColor& Out)
{
	const TArray<TSharedPtr<FJsonValue>>* Channels = nullptr;
	if (!Value.TryGetArray(Channels) || Channels->Num() < 3 || Channels->Num() > 4)
	{
		return false;
	}
	float Parts[4] = {0.0f, 0.0f, 0.0f, 1.0f};
	for (int32 Index = 0; Index < Channels->Num(); ++Index)
	{
		const TSharedPtr<FJsonValue>& Channel = (*Channels)[Index];
		if (!Channel || !Channel->TryGetNumber(Parts[Index]))
		{
			return false;
		}
	}
	Out = FLinearColor(Parts[0], Parts[1], Parts[2], Parts[3]);
	return true;
}
} // namespace

UObject* FMaterialImporter::Import(const FString& File, const FString& ObjectName)
{
	FString Text;
	TSharedPtr<FJsonObject> Root;
	if (!FFileHelper::LoadFileToString(Text, File) ||
	    !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root))
	{
		UE_LOG(LogAssets, Warning, "Material %s cannot be read: it is not a JSON object", *File);
		return nullptr;
	}

	UMaterialInterface* Material = nullptr;
	// The key's presence alone decides the class: a parent of the wrong type or one that does not
	// load still gives an instance, with a null Parent. When the value is not a string, ParentPath
	// is still empty in the warning.
	if (Root->HasField("parent"))
	{
		UMaterialInstance* Instance = NewObject<UMaterialInstance>(nullptr, nullptr, ObjectName);
		FString ParentPath;
		UMaterialInterface* Parent = nullptr;
		if (Root->TryGetStringField("parent", ParentPath))
		{
			Parent = LoadObject<UMaterialInterface>(nullptr, ParentPath, nullptr, LOAD_NoWarn);
		}
		if (!Parent)
		{
			UE_LOG(LogAssets, Warning, "Material %s: its parent \"%s\" does not load; it has none", *File, *ParentPath);
		}
		Instance->Parent = Parent;
		Material = Instance;
	}
	else
	{
		Material = NewObject<UMaterial>(nullptr, nullptr, ObjectName);
	}

	ReadGroup(*Root, "scalars", File,
	          [Material](FName Name, const FJsonValue& Value)
	          {
		          float Scalar = 0.0f;
		          if (!Value.TryGetNumber(Scalar))
		          {
			          return false;
		          }
		          Material->ScalarValues.Add(Name, Scalar);
		          return true;
	          });
	ReadGroup(*Root, "vectors", File,
	          [Material](FName Name, const FJsonValue& Value)
	          {
		          FLinearColor Color;
		          if (!ReadColor(Value, Color))
		          {
			          return false;
		          }
		          Material->VectorValues.Add(Name, Color);
		          return true;
	          });
	ReadGroup(*Root, "textures", File,
	          [Material, &File](FName Name, const FJsonValue& Value)
	          {
		          FString TexturePath;
		          if (!Value.TryGetString(TexturePath))
		          {
			          return false;
		          }
		          if (UTexture2D* Texture = LoadObject<UTexture2D>(nullptr, TexturePath, nullptr, LOAD_NoWarn))
		          {
			          Material->TextureValues.Add(Name, Texture);
		          }
		          else
		          {
			          UE_LOG(LogAssets, Warning, "Material %s: texture \"%s\" does not load; left out", *File,
			                 *TexturePath);
		          }
		          // True even when the texture did not load: the value had the right type, and
		          // false would make ReadGroup add a second warning that blames the type.
		          return true;
	          });
	return Material;
}
