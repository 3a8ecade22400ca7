/*
 * Holds the game's static tables and a few small pieces of display state for the rest of the game
 * to read. At start-up it reads the cities and the catalogue from JSON into typed records, and
 * only then lets the network session trigger the loading of the profile. Each city passes through
 * the road steps before it is stored, and the price and pay lists are sorted once after reading.
 * The lookups return pointers into these tables, with null for an unknown key, so the tables must
 * not change while such a pointer is in use.
 */
#include "YorlGame.h"

#include "Backend/YorlNet.h"
#include "Base64.h"
#include "City/YorlRoads.h"
#include "FileHelper.h"
#include "GameInstance.h"
#include "JsonObject.h"
#include "JsonSerializer.h"
#include "Logging.h"
#include "ObjectMacros.h"
#include "Paths.h"
#include "PlatformTime.h"
#include "UnrealMathUtility.h"
#include "YorlJsonNumbers.h"

#include <cmath>

YORL_CLASS(UYorlGame, UGameInstanceSubsystem, "/Script/VellicorHD", "YorlGame");

DEFINE_LOG_CATEGORY_STATIC(LogYorlGame);

using namespace YorlJsonNumbers;

namespace
{
// The root object of a file in the "Data" folder of the project's content folder; null when the file cannot be
// read or is not a JSON object.
TSharedPtr<FJsonObject> ReadJson(const FString& File)
{
	const FString Path = FPaths::Combine(FPaths::ProjectContentDir(), "Data", File);
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, Path))
	{
		UE_LOG(LogYorlGame, Warning, "Game data %s could not be read; its contents stay empty", *Path);
		return nullptr;
	}
	TSharedPtr<FJsonObject> Root;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root))
	{
		UE_LOG(LogYorlGame, Warning, "Game data %s is not a JSON object; its contents stay empty", *Path);
		return nullptr;
	}
	return Root;
}

// The object a value holds, or an empty one, so that malformed entries read with their defaults.
TSharedPtr<FJsonObject> ObjectOf(const TSharedPtr<FJsonValue>& Value)
{
	if (Value)
	{
		return Value->AsObject();
	}
	// Callers dereference the result at once, so a missing value must still yield an object.
	return MakeShared<FJsonObject>();
}

// Calls Visit with the key and the object of every entry of the table that Root holds under Key, in file order.
template <typename VisitorType>
void ForEachEntry(const FJsonObject& Root, const FString& Key, VisitorType Visit)
{
	const TSharedPtr<FJsonObject> Table = Root.GetObjectField(Key);
	for (const auto& Entry : Table->Values)
	{
		Visit(Entry.Key, *ObjectOf(Entry.Value));
	}
}

FYorlBuilding ReadBuilding(const FJsonObject& Object)
{
	FYorlBuilding Building;
	Building.Id = NumberField<int32>(Object, "id");
	Building.Type = Object.GetStringField("type");
	Building.Name = Object.GetStringField("name");
	Building.Title = Object.GetStringField("title");
	Building.Address = Object.GetStringField("address");
	Building.Service = Object.GetStringField("service");
	Building.ServiceLabel = Object.GetStringField("serviceLabel");
	// X and Y are the corner with the lowest coordinates and W and H extend from it; BuildingNear
	// measures its distances on that basis.
	Building.X = NumberField<float>(Object, "x");
	Building.Y = NumberField<float>(Object, "y");
	Building.W = NumberField<float>(Object, "w");
	Building.H = NumberField<float>(Object, "h");
	Building.BasePrice = NumberField<int64>(Object, "basePrice");
	Building.ServicePrice = NumberField<int64>(Object, "servicePrice");
	Building.Income = NumberField<double>(Object, "income");
	Building.bAirport = Object.GetBoolField("airport");
	return Building;
}

// Reads one city of "cities.json" into City. False, with a warning, for a grid size out of range or tiles that
// are not Base64 text; tiles of another length are padded with 0 or cut to W * H.
bool ReadCity(const FString& Id, const FJsonObject& Object, FYorlCity& City)
{
	City.Id = Id;
	City.Name = Object.GetStringField("name");
	const TSharedPtr<FJsonObject> Spawn = Object.GetObjectField("spawn");
	City.Spawn = FVector2D(NumberField<double>(*Spawn, "x"), NumberField<double>(*Spawn, "y"));
	City.W = NumberField<int32>(Object, "W");
	City.H = NumberField<int32>(Object, "H");
	// Tested before the sides are multiplied below: one negative side would give a negative tile
	// count, and two would give a positive one that looks valid. A side of 0 is allowed and gives
	// an empty grid.
	if (City.W < 0 || City.H < 0 || City.W > UYorlGame::MaxGridSize || City.H > UYorlGame::MaxGridSize)
	{
		UE_LOG(LogYorlGame, Warning, "cities.json: city %s skipped: a grid of %d x %d tiles is not 0 to %d wide", *Id,
		       City.W, City.H, UYorlGame::MaxGridSize);
		return false;
	}
	// A city without this field is kept and gets a grid of zeros below; a field that is present
	// must decode, or the whole city is dropped.
	if (Object.HasField("tiles"))
	{
		FString Tiles;
		if (!Object.TryGetStringField("tiles", Tiles) || !FBase64::Decode(Tiles, City.Tiles))
		{
			UE_LOG(LogYorlGame, Warning, "cities.json: city %s skipped: its tiles are not Base64 text", *Id);
			return false;
		}
	}
	// Guarantees exactly W * H tiles whatever was decoded: for a 4 x 3 grid, 10 bytes gain two
	// zeros and 15 bytes lose the last three.
	City.Tiles.SetNumZeroed(City.W * City.H);
	for (const TSharedPtr<FJsonValue>& Value : Object.GetArrayField("buildings"))
	{
		City.Buildings.Add(ReadBuilding(*ObjectOf(Value)));
	}
	return true;
}

FYorlWeapon ReadWeapon(const FString& Id, const FJsonObject& Object)
{
	FYorlWeapon Weapon;
	Weapon.Id = Id;
	Weapon.Name = Object.GetStringField("name");
	Weapon.Cost = NumberField<int64>(Object, "cost");
	Weapon.AmmoMax = NumberField<int32>(Object, "ammoMax");
	// Read as a double and cut toward zero before narrowing, so 12.9 in the file gives a damage of
	// 12.
	Weapon.Dmg = FMath::SaturatingCast<float>(std::trunc(NumberField<double>(Object, "dmg")));
	return Weapon;
}

FYorlItem ReadItem(const FString& Id, const FJsonObject& Object)
{
	FYorlItem Item;
	Item.Id = Id;
	Item.Label = Object.GetStringField("label");
	Item.Desc = Object.GetStringField("desc");
	Item.Kind = Object.GetStringField("kind");
	Item.Price = NumberField<int64>(Object, "price");
	return Item;
}

// A model without a price of its own costs twice its resale value.
FYorlCarModel ReadCarModel(const FString& Id, const FJsonObject& Object)
{
	FYorlCarModel Model;
	Model.Id = Id;
	Model.Label = Object.GetStringField("label");
	Model.Price = NumberField<int64>(Object, "price");
	// A price of 0 or below counts as not given. The doubling is done in double precision before
	// the conversion, so a sellValue of 1250.5 gives 2501 and the half is not lost.
	if (Model.Price < 1)
	{
		Model.Price = FMath::SaturatingCast<int64>(2.0 * NumberField<double>(Object, "sellValue"));
	}
	Model.Accel = NumberField<int32>(Object, "accel");
	Model.MaxSpeed = NumberField<int32>(Object, "maxSpeed");
	Model.Turn = NumberField<float>(Object, "turn");
	return Model;
}

FYorlJob ReadJob(const FString& Id, const FJsonObject& Object)
{
	FYorlJob Job;
	Job.Id = Id;
	Job.Name = Object.GetStringField("name");
	Job.MinEdu = NumberField<int32>(Object, "minEdu");
	Job.PayPerSec = NumberField<double>(Object, "payPerSec");
	for (const TSharedPtr<FJsonValue>& Type : Object.GetArrayField("buildingTypes"))
	{
		// A null entry becomes an empty string instead of being skipped, so the list keeps the
		// length of the array in the file.
		Job.BuildingTypes.Add(Type ? Type->AsString() : FString());
	}
	return Job;
}

FYorlEdu ReadEdu(const FJsonObject& Object)
{
	FYorlEdu Step;
	Step.Name = Object.GetStringField("name");
	Step.StudyTime = NumberField<float>(Object, "studyTime");
	Step.Tuition = NumberField<int64>(Object, "tuition");
	return Step;
}
} // namespace

void UYorlGame::Initialize(FSubsystemCollectionBase& Collection)
{
	// Has the network subsystem initialized before this one goes on, so that its delegate can be
	// bound and its token read below.
	UYorlNet* Net = Collection.InitializeDependency<UYorlNet>();
	// The tables are filled before either path below can start loading a profile.
	LoadData();
	if (Net)
	{
		// Every session start reloads the whole profile; a session started by the command line already runs.
		Net->OnReady.AddWeakLambda(this, [this] { LoadProfile(); });
		// A delegate does not repeat earlier broadcasts for a handler bound later, so a token that
		// is already present starts the load here.
		if (!Net->Token.IsEmpty())
		{
			LoadProfile();
		}
	}
}

// The two files are independent: when one cannot be read, only its own tables stay empty.
void UYorlGame::LoadData()
{
	if (const TSharedPtr<FJsonObject> CitiesRoot = ReadJson("cities.json"))
	{
		LoadCities(*CitiesRoot);
	}
	if (const TSharedPtr<FJsonObject> CatalogRoot = ReadJson("catalog.json"))
	{
		LoadCatalog(*CatalogRoot);
	}
}

void UYorlGame::LoadCities(const FJsonObject& Root)
{
	for (const auto& Entry : Root.Values)
	{
		FYorlCity City;
		// A rejected city is left out by itself; the others in the file still load.
		if (!ReadCity(Entry.Key, *ObjectOf(Entry.Value), City))
		{
			continue;
		}
		// The road steps work on the local copy, so a city in the map has already been through all
		// three.
		YorlRoads::Straighten(City);
		YorlRoads::LayBlocks(City);
		YorlRoads::FindJunctions(City);
		// The key is copied out first because the next call moves from City, and its Id goes with
		// it.
		const FString Id = City.Id;
		Cities.Add(Id, std::move(City));
	}
}

// Entries are added to the lists without clearing them, so this is meant to run once; a second
// call would add the catalogue again.
void UYorlGame::LoadCatalog(const FJsonObject& Root)
{
	ForEachEntry(Root, "weapons",
	             [this](const FString& Id, const FJsonObject& Entry) { Weapons.Add(ReadWeapon(Id, Entry)); });
	// Cheapest first. The sort is stable, so weapons of equal cost stay in file order and the list
	// comes out the same on every run.
	Weapons.StableSort([](const FYorlWeapon& A, const FYorlWeapon& B) { return A.Cost < B.Cost; });

	ForEachEntry(Root, "items",
	             [this](const FString& Id, const FJsonObject& Entry) { ItemDefs.Add(ReadItem(Id, Entry)); });

	// The "cars" table also lists aircraft and other vehicles; only the dealer's "car_" models are kept.
	ForEachEntry(Root, "cars",
	             [this](const FString& Id, const FJsonObject& Entry)
	             {
		             if (Id.StartsWith("car_"))
		             {
			             CarModels.Add(ReadCarModel(Id, Entry));
		             }
	             });
	// Sorted by the price ReadCarModel settled on, so a model with no price and a sellValue of 500
	// takes its place at 1000.
	CarModels.StableSort([](const FYorlCarModel& A, const FYorlCarModel& B) { return A.Price < B.Price; });

	ForEachEntry(Root, "jobs",
	             [this](const FString& Id, const FJsonObject& Entry)
	             {
		             FYorlJob Job = ReadJob(Id, Entry);
		             // Prison jobs and jobs without pay are never stored, so JobDef returns null
		             // for their ids.
		             if (!Entry.GetBoolField("prisonOnly") && Job.PayPerSec > 0.0)
		             {
			             Jobs.Add(std::move(Job));
		             }
	             });
	Jobs.StableSort([](const FYorlJob& A, const FYorlJob& B) { return A.PayPerSec < B.PayPerSec; });

	for (const TSharedPtr<FJsonValue>& Value : Root.GetArrayField("edu"))
	{
		// The steps keep the order of the array, since they have no id; a malformed entry still
		// takes up its place.
		EduSteps.Add(ReadEdu(*ObjectOf(Value)));
	}

	ForEachEntry(Root, "fares",
	             [this](const FString& From, const FJsonObject& Entry)
	             {
		             // The reference stays valid through the loop because only the inner map grows
		             // there, not Fares itself.
		             TMap<FString, int64>& FaresFrom = Fares.FindOrAdd(From);
		             for (const auto& To : Entry.Values)
		             {
			             FaresFrom.Add(To.Key, NumberOf<int64>(To.Value));
		             }
	             });
}

int64 UYorlGame::Fare(const FString& From, const FString& To) const
{
	const TMap<FString, int64>* FaresFrom = Fares.Find(From);
	const int64* Found = FaresFrom ? FaresFrom->Find(To) : nullptr;
	// Fares are directional: a fare stored from A to B says nothing about B to A, which falls back
	// to the default unless it is listed too. A listed fare of 0 is returned as 0.
	return Found ? *Found : DefaultFare;
}

const FYorlBuilding* UYorlGame::BuildingNear(const FString& MapId, FVector2D Point, float Radius) const
{
	const FYorlCity* City = Cities.Find(MapId);
	if (!City)
	{
		return nullptr;
	}
	// Single precision throughout, so that a point inside a rectangle is at distance 0 exactly.
	const float PX = static_cast<float>(Point.X);
	const float PY = static_cast<float>(Point.Y);
	const FYorlBuilding* Nearest = nullptr;
	float Best = Radius;
	for (const FYorlBuilding& Building : City->Buildings)
	{
		// Clamping gives the nearest point of the rectangle. For a building at (100, 100) of 50 by
		// 40 and the point (153, 144), that is (150, 140), so the offsets are 3 and 4 and the
		// distance is 5.
		const float DX = PX - FMath::Clamp(PX, Building.X, Building.X + Building.W);
		const float DY = PY - FMath::Clamp(PY, Building.Y, Building.Y + Building.H);
		const float Distance = FMath::Sqrt(DX * DX + DY * DY);
		// Strictly less, so a building exactly Radius away is not found, a Radius of 0 finds
		// nothing even from inside, and of two equally near buildings the first in the list wins.
		if (Distance < Best)
		{
			Best = Distance;
			Nearest = &Building;
		}
	}
	return Nearest;
}

void UYorlGame::Feed(const FString& Text)
{
	// Stamped with the platform clock rather than world time, so a line's age keeps growing across
	// a pause or a change of level.
	FeedLines.Add({FPlatformTime::Seconds(), Text});
	// New lines go to the end, so index 0 is the oldest and is dropped first.
	while (FeedLines.Num() > MaxFeedLines)
	{
		FeedLines.RemoveAt(0);
	}
}

void UYorlGame::ShowCard(const FString& Title, const FString& Subtitle)
{
	// There is one card and no queue: a new card replaces the one before it and restarts its time.
	CardTitle = Title;
	CardSubtitle = Subtitle;
	CardTime = FPlatformTime::Seconds();
}

const FYorlJob* UYorlGame::JobDef(const FString& JobId) const
{
	return Jobs.FindByPredicate([&JobId](const FYorlJob& Job) { return Job.Id == JobId; });
}

FYorlCity* UYorlGame::CityOf(const UGameInstance* Instance, const FString& MapId)
{
	// A missing instance, a missing subsystem and an unknown map id all end in null. The city
	// returned is the stored one, not a copy, so changes made through the pointer are seen by
	// everyone.
	UYorlGame* Game = Instance ? Instance->GetSubsystem<UYorlGame>() : nullptr;
	return Game ? Game->Cities.Find(MapId) : nullptr;
}
