/*
 * Answers the game's backend requests on this machine, from a JSON save held in memory and
 * mirrored to a file. Initialize has to run first: it picks and loads the save and sets the
 * opening stock prices. Handle then matches the path to a route, runs that route's handler on
 * SaveData and gets back an outcome that says whether to refuse, reply, or write and reply.
 * SavedText holds the text to fall back to, so a failed write can be undone by parsing it again.
 * The fishing cast, the mission run and the stock prices live beside the save, in memory.
 */
#include "YorlLocal.h"

#include "CommandLine.h"
#include "FileHelper.h"
#include "FileManager.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "Guid.h"
#include "JsonSerializer.h"
#include "Logging.h"
#include "Parse.h"
#include "Paths.h"
#include "PlatformTime.h"
#include "YorlRandom.h"
#include "YorlStockExchange.h"

#include <algorithm>
#include <cmath>

YORL_CLASS(UYorlLocal, UYorlRequestHandler, "/Script/VellicorHD", "YorlLocal");

DEFINE_LOG_CATEGORY_STATIC(LogYorlLocal)

namespace
{
// Kept as text because Load needs it twice: parsed as the new SaveData, and unchanged as the
// SavedText to roll back to. "rampages" is absent here and appears with the first rampage finished
// under an id.
constexpr const char* NewSaveText =
    "{\"cash\":2500,\"inventory\":[\"fists\"],\"ammo\":{},\"items\":{},\"globalOwned\":[],\"dolls\":[],\"stunts\":[]}";

// The ranges from which CastLine draws the payout and the weight of one kind of fish.
struct FFishRow
{
	const char* Name;
	int32 TakeFrom;
	int32 TakeTo;
	float KgFrom;
	float KgTo;
};

// The order matters: CastLine favours low indices, so common fish come first. Its factor of 6 and
// its upper limit of 5 must change along with the number of rows.
constexpr FFishRow FishTable[] = {
    {"GUTTER CARP", 40, 120, 0.5f, 3.0f},        {"SILVER YORLER", 90, 260, 0.3f, 1.4f},
    {"HARBOR EEL", 150, 420, 1.0f, 6.0f},        {"LANTERN PERCH", 220, 600, 0.4f, 2.0f},
    {"SORROWFIN TUNA", 900, 2600, 20.0f, 90.0f}, {"THE GHOST KOI", 4000, 12000, 2.0f, 8.0f},
};

// Declared ahead because CopyValue and CopyObject call each other to walk nested values.
TSharedPtr<FJsonObject> CopyObject(const FJsonObject& Object);

// Builds new objects and arrays all the way down, so editing a container in the copy leaves the
// source alone. A null pointer is passed through as it is.
TSharedPtr<FJsonValue> CopyValue(const TSharedPtr<FJsonValue>& Value)
{
	if (!Value)
	{
		return Value;
	}
	if (Value->Type == EJson::Object)
	{
		return MakeShared<FJsonValueObject>(CopyObject(*Value->AsObject()));
	}
	if (Value->Type == EJson::Array)
	{
		TArray<TSharedPtr<FJsonValue>> Elements;
		for (const TSharedPtr<FJsonValue>& Element : Value->AsArray())
		{
			Elements.Add(CopyValue(Element));
		}
		return MakeShared<FJsonValueArray>(std::move(Elements));
	}
	// Strings, numbers, bools and null never change once made, so they may be shared.
	return Value;
}

TSharedPtr<FJsonObject> CopyObject(const FJsonObject& Object)
{
	TSharedPtr<FJsonObject> Copy = MakeShared<FJsonObject>();
	for (const TPair<FString, TSharedPtr<FJsonValue>>& Field : Object.Values)
	{
		Copy->SetField(Field.Key, CopyValue(Field.Value));
	}
	return Copy;
}

// Success is judged by the object alone: Load takes a null result to mean that the text is no
// usable save.
TSharedPtr<FJsonObject> ParseObject(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
	return Object;
}

FString WriteCondensed(const TSharedPtr<FJsonObject>& Object)
{
	FString Text;
	FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCondensedJsonPrintPolicy>::Create(&Text));
	return Text;
}

// A number as a whole amount: cut toward zero, saturating at the int64 limits (also for the infinities an
// overflowing sum gives); NaN is 0.
int64 Whole(double Number)
{
	return FMath::SaturatingCast<int64>(Number);
}

// The array under Field, or an empty one when the field is missing or holds something else.
TArray<TSharedPtr<FJsonValue>> ArrayField(const FJsonObject& Object, const FString& Field)
{
	const TArray<TSharedPtr<FJsonValue>>* Found = nullptr;
	return Object.TryGetArrayField(Field, Found) ? *Found : TArray<TSharedPtr<FJsonValue>>();
}

// The type is tested before the text is read, so null entries and a number such as 7 do not match
// the string "7".
bool HoldsString(const TArray<TSharedPtr<FJsonValue>>& Values, const FString& Text)
{
	return std::any_of(Values.begin(), Values.end(),
	                   [&](const TSharedPtr<FJsonValue>& Value)
	                   { return Value && Value->Type == EJson::String && Value->AsString() == Text; });
}

FString NewUpperGuid()
{
	return FGuid::NewGuid().ToString(EGuidFormats::Digits);
}
} // namespace

// One request as the path handlers see it: the path without its query, the body and the game state, if any.
struct UYorlLocal::FRequest
{
	// Path and Body refer to a local and an argument of Handle, so a request must not be kept
	// after the handler returns.
	const FString& Path;
	const FJsonObject& Body;
	// Seconds on the platform's clock, not the world's, so time dilation does not touch bite times
	// or price steps.
	double Now;
	// Null when there is no game instance or it has no such subsystem. Handlers that look things
	// up in the game's tables must check it.
	const UYorlGame* Game;
};

// What a path handler decided: a refusal code, or success with its reply and whether the save is written.
struct UYorlLocal::FOutcome
{
	// Empty means success; Handle decides by this field before it looks at the others.
	FString Error;
	TSharedPtr<FJsonObject> Reply;
	// Also true for handlers that change just Cast or Run, because a failed write then puts those
	// back too.
	bool bWrite = true;

	// Handle undoes nothing after a refusal, so a handler must refuse before it changes SaveData,
	// Cast or Run.
	static FOutcome Refuse(const FString& Code) { return FOutcome{Code, nullptr, false}; }
	static FOutcome Saved(const TSharedPtr<FJsonObject>& Reply) { return FOutcome{FString(), Reply, true}; }
	static FOutcome NotSaved(const TSharedPtr<FJsonObject>& Reply) { return FOutcome{FString(), Reply, false}; }
};

struct UYorlLocal::FRoute
{
	const char* Path;
	// Handle also compares this pointer with Profile to decide whether a blocked save may be
	// loaded again.
	FOutcome (UYorlLocal::*Answer)(const FRequest&);
	// Every path that begins with Path goes here.
	bool bPrefix = false;
};

void UYorlLocal::Initialize(FSubsystemCollectionBase& Collection)
{
	(void)Collection;
	// The story test, the trailer capture and the self-test each play on a save of their own, started anew in
	// every run, so none spends or changes the player's story save.
	const char* const CommandLine = FCommandLine::Get();
	const bool bStoryTest = FParse::Param(CommandLine, "storytest");
	// The modes exclude one another: the story test wins over the trailer, and the trailer over
	// the self-test. The trailer is found by substring because its switch carries a value.
	const bool bTrailer = !bStoryTest && FString(CommandLine).Contains("trailer=");
	const bool bSelfTest = !bStoryTest && !bTrailer && FParse::Param(CommandLine, "selftest");
	const char* const SaveName = bStoryTest ? "yorl-story-test.json"
	                             : bTrailer ? "yorl-trailer-save.json"
	                             : bSelfTest ? "yorl-self-test.json"
	                                         : "yorl-story-save.json";
	SavePath = FPaths::Combine(FPaths::ProjectSavedDir(), SaveName);
	if (bStoryTest || bTrailer || bSelfTest)
	{
		// With the old file gone, Load takes its missing-file branch and starts from NewSaveText.
		IFileManager::Get().Delete(SavePath);
	}
	Load();
	SetStartPrices();
}

// True when SaveData is usable afterwards. A good file is taken over, a missing one gives a new
// save, and one that does not parse is moved aside before a new save takes its place. A file that
// can be neither read nor moved blocks saving, so that its contents are not overwritten.
bool UYorlLocal::Load()
{
	FString Text;
	EFileReadError ReadError = EFileReadError::None;
	if (FFileHelper::LoadFileToString(Text, SavePath, &ReadError))
	{
		if (TSharedPtr<FJsonObject> Loaded = ParseObject(Text))
		{
			SaveData = Loaded;
			// Written out again from the parsed tree, so this is the same condensed form that Save
			// produces, whatever the file's layout was.
			SavedText = WriteCondensed(SaveData);
			bSaveBlocked = false;
			return true;
		}
		if (!MoveUnusableSaveAside())
		{
			return BlockSave();
		}
	}
	else if (ReadError == EFileReadError::Unreadable)
	{
		UE_LOG(LogYorlLocal, Error, "The save '%s' is there but cannot be read; nothing is saved until it can be",
		       *SavePath);
		return BlockSave();
	}
	SaveData = ParseObject(NewSaveText);
	SavedText = NewSaveText;
	// Must be cleared before Save, which refuses to write while the block is set.
	bSaveBlocked = false;
	Save();
	return true;
}

// Puts an empty object in place, so that Reply still has a SaveData to read while requests are
// turned away. It returns false so that Load can pass the result straight on.
bool UYorlLocal::BlockSave()
{
	bSaveBlocked = true;
	SaveData = MakeShared<FJsonObject>();
	SavedText = WriteCondensed(SaveData);
	return false;
}

bool UYorlLocal::MoveUnusableSaveAside()
{
	// Cutting five characters removes ".json", so "yorl-story-save.json" is moved to
	// "yorl-story-save.unreadable-1.json", or to the next free number.
	const FString Base = FPaths::Combine(FPaths::GetPath(SavePath), FPaths::GetCleanFilename(SavePath).LeftChop(5));
	for (int32 Number = 1; Number < 1000; ++Number)
	{
		const FString Aside = FString::Printf("%s.unreadable-%d.json", *Base, Number);
		// A negative size means there is no such file. Names already taken are skipped, which
		// keeps the saves set aside earlier.
		if (IFileManager::Get().FileSize(Aside) < 0)
		{
			// The destination comes first in Move. When a move to a free name fails, no further
			// numbers are tried.
			if (IFileManager::Get().Move(Aside, SavePath))
			{
				UE_LOG(LogYorlLocal, Warning, "The save '%s' could not be read; it was moved to '%s'", *SavePath,
				       *Aside);
				return true;
			}
			break;
		}
	}
	UE_LOG(LogYorlLocal, Error,
	       "The save '%s' is unusable and could not be moved aside; nothing is saved until it can be", *SavePath);
	return false;
}

// Writes the whole tree at once. SavedText follows only after the file is written, so on failure
// it still holds the state from before the request.
bool UYorlLocal::Save()
{
	const FString Text = WriteCondensed(SaveData);
	if (bSaveBlocked || !FFileHelper::SaveStringToFileAtomically(Text, SavePath))
	{
		UE_LOG(LogYorlLocal, Error, "The save could not be written to '%s'", *SavePath);
		return false;
	}
	SavedText = Text;
	return true;
}

// Prices are not part of the save, so each start of the game begins again from this same list.
void UYorlLocal::SetStartPrices()
{
	for (const TPair<FString, double>& Start : YorlStockExchange::StartPrices())
	{
		Prices.Add(Start.Key, Start.Value);
	}
}

// Returns the first match, or null for an unknown path. The result points into a static table and
// stays valid. Paths match in full unless bPrefix is set, so "/profile" does not catch
// "/profile/sync". Where several paths share a handler and differ in effect, the handler looks at
// the path again.
const UYorlLocal::FRoute* UYorlLocal::FindRoute(const FString& Path)
{
	static const FRoute Routes[] = {
	    {"/profile", &UYorlLocal::Profile},
	    {"/profile/sync", &UYorlLocal::SyncProfile},
	    {"/auth/migrate-save", &UYorlLocal::SyncProfile},
	    {"/tx/property/buy", &UYorlLocal::TradeProperty},
	    {"/tx/property/sell", &UYorlLocal::TradeProperty},
	    {"/tx/vehicle/buy", &UYorlLocal::BuyVehicle},
	    {"/tx/earn/rob", &UYorlLocal::TakeTill},
	    {"/tx/earn/mug", &UYorlLocal::TakeTill},
	    {"/tx/earn/wage", &UYorlLocal::PayWage},
	    {"/tx/earn/sell-items", &UYorlLocal::SellItems},
	    {"/tx/mission/start", &UYorlLocal::StartMission},
	    {"/tx/mission/claim", &UYorlLocal::ClaimMission},
	    {"/tx/mission/abandon", &UYorlLocal::AbandonMission},
	    {"/tx/fish/cast", &UYorlLocal::CastLine},
	    {"/tx/fish/land", &UYorlLocal::LandFish},
	    {"/tx/doll/list", &UYorlLocal::ListFinds},
	    {"/tx/stunt/list", &UYorlLocal::ListFinds},
	    {"/tx/doll/claim", &UYorlLocal::ClaimFind},
	    {"/tx/stunt/claim", &UYorlLocal::ClaimFind},
	    {"/tx/stock/", &UYorlLocal::Stock, true},
	    {"/tx/rampage/start", &UYorlLocal::StartRampage},
	    {"/tx/rampage/finish", &UYorlLocal::FinishRampage},
	    {"/tx/rampage/quit", &UYorlLocal::QuitRampage},
	};
	for (const FRoute& Route : Routes)
	{
		if (Route.bPrefix ? Path.StartsWith(Route.Path) : Path == Route.Path)
		{
			return &Route;
		}
	}
	return nullptr;
}

// Replies before it returns, once per call: 404 for an unknown path, 503 for a blocked save, 409
// for a refusal, 500 for a failed write and 200 for success.
void UYorlLocal::Handle(const FString& Method, const FString& Path, const TSharedRef<FJsonObject>& Body,
                        const FYorlReply& OnReply)
{
	(void)Method;
	const auto Answer = [&OnReply](bool bOk, int32 Status, const TSharedPtr<FJsonObject>& Reply)
	{
		if (OnReply)
		{
			OnReply(bOk, Status, Reply);
		}
	};
	// Starts as the full path, which stays in place when there is no "?" to split at;
	// "/profile?x=1" becomes "/profile".
	FString Route = Path;
	Path.Split("?", &Route, nullptr);
	const FRoute* Found = FindRoute(Route);
	if (!Found)
	{
		Answer(false, 404, Reply(false, "NOT_OFFLINE_YET"));
		return;
	}
	// Nothing is answered from a save that could not be read, nor written over it. Only a profile read tries the
	// file again, so whoever changes the save once it can be read has read it first.
	if (bSaveBlocked && !(Found->Answer == &UYorlLocal::Profile && Load()))
	{
		Answer(false, 503, Reply(false, "SAVE_UNREADABLE"));
		return;
	}

	const UGameInstance* GameInstance = GetGameInstance();
	const FRequest Request{Route, *Body, FPlatformTime::Seconds(),
	                       GameInstance ? GameInstance->GetSubsystem<UYorlGame>() : nullptr};
	// These two are not in SaveData, so they are copied before the handler runs. Otherwise a claim
	// whose write failed would give the cash back but lose the mission.
	const FCast CastBefore = Cast;
	const FMissionRun RunBefore = Run;
	const FOutcome Outcome = (this->*Found->Answer)(Request);
	if (!Outcome.Error.IsEmpty())
	{
		Answer(false, 409, Reply(false, Outcome.Error));
		return;
	}
	if (Outcome.bWrite && !Save())
	{
		// Parsing replaces the whole tree, so pointers into the old SaveData must not be used
		// after this.
		SaveData = ParseObject(SavedText);
		Cast = CastBefore;
		Run = RunBefore;
		Answer(false, 500, Reply(false, "SAVE_FAILED"));
		return;
	}
	Answer(true, 200, Outcome.Reply);
}

// The base of the replies, apart from the profile itself. Cash is read at the moment of the call,
// so handlers must credit or charge before they call this for the balance to be current.
TSharedRef<FJsonObject> UYorlLocal::Reply(bool bOk, const FString& ErrorCode) const
{
	TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetBoolField("ok", bOk);
	if (!ErrorCode.IsEmpty())
	{
		Object->SetStringField("error", ErrorCode);
	}
	Object->SetNumberField("cash", Cash());
	return Object;
}

double UYorlLocal::Cash() const
{
	return SaveData ? SaveData->GetNumberField("cash") : 0.0;
}

// A negative amount is a charge. The balance stops at 0 rather than going below, so a purchase has
// to compare the price with Cash first; this function reports no shortfall.
void UYorlLocal::Credit(int64 Amount)
{
	SaveData->SetNumberField("cash", std::max(0.0, Cash() + static_cast<double>(Amount)));
}

UYorlLocal::FOutcome UYorlLocal::Profile(const FRequest&)
{
	// A copy, so that what the caller keeps of the reply can never change the save.
	return FOutcome::NotSaved(CopyObject(*SaveData));
}

// Merges field by field at the top level: what is sent replaces the save's value, and what is not
// sent stays. The profile may be the body itself or sit under "save".
UYorlLocal::FOutcome UYorlLocal::SyncProfile(const FRequest& Request)
{
	const TSharedPtr<FJsonObject> Wrapped =
	    Request.Body.HasField("save") ? Request.Body.GetObjectField("save") : nullptr;
	const FJsonObject& Sent = Wrapped ? *Wrapped : Request.Body;
	for (const TPair<FString, TSharedPtr<FJsonValue>>& Field : Sent.Values)
	{
		// Ownership changes through TradeProperty alone, so a sync cannot add or remove buildings.
		if (Field.Key == "globalOwned")
		{
			continue;
		}
		// Skips just this field; the rest of the sync still applies. NaN is dropped as well, since
		// it fails the comparison with 0.
		if (Field.Key == "cash" &&
		    !(Field.Value && Field.Value->Type == EJson::Number && Field.Value->AsNumber() >= 0.0))
		{
			UE_LOG(LogYorlLocal, Warning,
			       "A profile sync sent a cash that is not a number of at least 0; it was ignored");
			continue;
		}
		SaveData->SetField(Field.Key, CopyValue(Field.Value));
	}
	return FOutcome::Saved(Reply(true, FString()));
}

namespace
{
// The result points into the game's own city data. Null covers a missing game, an unknown map and
// an unknown building alike.
const FYorlBuilding* FindBuilding(const UYorlGame* Game, const FString& MapId, int32 BuildingId)
{
	const FYorlCity* City = Game ? Game->Cities.Find(MapId) : nullptr;
	if (!City)
	{
		return nullptr;
	}
	const auto Found = std::find_if(City->Buildings.begin(), City->Buildings.end(),
	                                [&](const FYorlBuilding& Building) { return Building.Id == BuildingId; });
	return Found == City->Buildings.end() ? nullptr : &*Found;
}

// The index in "globalOwned" of the building, or INDEX_NONE.
int32 FindOwned(const TArray<TSharedPtr<FJsonValue>>& Owned, const FString& MapId, int32 BuildingId)
{
	for (int32 Index = 0; Index < Owned.Num(); ++Index)
	{
		const TSharedPtr<FJsonObject> Entry = Owned[Index] ? Owned[Index]->AsObject() : nullptr;
		// Map and id must both match; an equal id on another map is a different building.
		if (Entry && Entry->GetStringField("mapId") == MapId && Entry->GetIntegerField("buildingId") == BuildingId)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

// 70 % of a price, cut toward 0, as Price * 7 / 10 in whole numbers but without overflowing at the largest prices.
int64 SeventyPercent(int64 Price)
{
	// For 1999 the tens give 199 * 7 = 1393 and the rest gives 9 * 7 / 10 = 6, together 1399, the
	// same as 13993 / 10.
	return Price / 10 * 7 + Price % 10 * 7 / 10;
}
} // namespace

UYorlLocal::FOutcome UYorlLocal::TradeProperty(const FRequest& Request)
{
	const FString MapId = Request.Body.GetStringField("mapId");
	const int32 BuildingId = Request.Body.GetIntegerField("buildingId");
	const FYorlBuilding* Building = FindBuilding(Request.Game, MapId, BuildingId);
	if (!Building)
	{
		return FOutcome::Refuse("NO_SUCH_BUILDING");
	}
	// A copy of the list, which takes effect when it is stored back at the end. The refusals in
	// between therefore leave the save as it was.
	TArray<TSharedPtr<FJsonValue>> Owned = ArrayField(*SaveData, "globalOwned");
	const int32 Index = FindOwned(Owned, MapId, BuildingId);
	if (Request.Path.EndsWith("buy"))
	{
		// A base price of 0 or less marks a building that is not for sale.
		if (Building->BasePrice <= 0)
		{
			return FOutcome::Refuse("NOT_FOR_SALE");
		}
		if (Index != INDEX_NONE)
		{
			return FOutcome::Refuse("ALREADY_OWNED");
		}
		if (Cash() < static_cast<double>(Building->BasePrice))
		{
			return FOutcome::Refuse("INSUFFICIENT_FUNDS");
		}
		Credit(-Building->BasePrice);
		TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField("mapId", MapId);
		Entry->SetNumberField("buildingId", BuildingId);
		// Type and income are recorded as they stand at the purchase. A later sale is priced from
		// the game's current BasePrice, not from this entry.
		Entry->SetStringField("type", Building->Type);
		Entry->SetNumberField("income", Building->Income);
		Owned.Add(MakeShared<FJsonValueObject>(Entry));
	}
	else
	{
		if (Index == INDEX_NONE)
		{
			return FOutcome::Refuse("NOT_OWNED");
		}
		Owned.RemoveAt(Index);
		Credit(SeventyPercent(Building->BasePrice));
	}
	SaveData->SetArrayField("globalOwned", Owned);
	return FOutcome::Saved(Reply(true, FString()));
}

// The save changes only in its cash; the vehicle is not entered here. Without a game there are no
// models, so the request is refused as an unknown one.
UYorlLocal::FOutcome UYorlLocal::BuyVehicle(const FRequest& Request)
{
	const FString ModelId = Request.Body.GetStringField("modelId");
	const FYorlCarModel* Model = nullptr;
	if (Request.Game)
	{
		const TArray<FYorlCarModel>& Models = Request.Game->CarModels;
		const auto Found = std::find_if(Models.begin(), Models.end(),
		                                [&](const FYorlCarModel& Candidate) { return Candidate.Id == ModelId; });
		Model = Found == Models.end() ? nullptr : &*Found;
	}
	if (!Model)
	{
		return FOutcome::Refuse("NO_SUCH_MODEL");
	}
	if (Cash() < static_cast<double>(Model->Price))
	{
		return FOutcome::Refuse("INSUFFICIENT_FUNDS");
	}
	Credit(-Model->Price);
	return FOutcome::Saved(Reply(true, FString()));
}

UYorlLocal::FOutcome UYorlLocal::TakeTill(const FRequest& Request)
{
	// The two paths differ just in the range: robbing draws from 800 to 6000, mugging from 20 to
	// 400.
	const int64 Take = Request.Path.EndsWith("rob") ? YorlRandom::Whole(800, 6000) : YorlRandom::Whole(20, 400);
	Credit(Take);
	TSharedRef<FJsonObject> Answer = Reply(true, FString());
	Answer->SetNumberField("take", static_cast<double>(Take));
	return FOutcome::Saved(Answer);
}

UYorlLocal::FOutcome UYorlLocal::PayWage(const FRequest& Request)
{
	// At most a minute is paid per request; time cannot be negative.
	const double Seconds = std::clamp(Request.Body.GetNumberField("seconds"), 0.0, 60.0);
	const FYorlJob* Job = Request.Game ? Request.Game->JobDef(Request.Body.GetStringField("jobId")) : nullptr;
	// Rounds halves up: 2.5 per second for 5 seconds is 12.5, which pays 13. An unknown job is no
	// error and pays 0.
	const int64 Take = Job ? Whole(std::floor(Job->PayPerSec * Seconds + 0.5)) : 0;
	Credit(Take);
	TSharedRef<FJsonObject> Answer = Reply(true, FString());
	Answer->SetNumberField("take", static_cast<double>(Take));
	return FOutcome::Saved(Answer);
}

UYorlLocal::FOutcome UYorlLocal::SellItems(const FRequest& Request)
{
	// Shared with the save, not copied, so the removals below change the save directly and nothing
	// has to be stored back.
	const TSharedPtr<FJsonObject> Items = SaveData->GetObjectField("items");
	const TSharedPtr<FJsonObject> Offered = Request.Body.GetObjectField("items");
	// What left the save, so that the game removes exactly that and no more.
	TSharedRef<FJsonObject> SoldCounts = MakeShared<FJsonObject>();
	double Total = 0.0;
	for (const TPair<FString, TSharedPtr<FJsonValue>>& Entry : Offered->Values)
	{
		// Only what the save holds can be sold, and at most as many as it holds.
		const double Held = std::trunc(Items->GetNumberField(Entry.Key));
		const double Asked = Entry.Value ? std::trunc(Entry.Value->AsNumber()) : 0.0;
		// With 3 held and 5 asked, 3 are sold; a request for 2.7 counts as 2. A negative request
		// becomes 0 and is skipped below.
		const double Sold = std::clamp(Asked, 0.0, std::max(Held, 0.0));
		if (Sold <= 0.0)
		{
			continue;
		}
		// The price for an item the game does not list, or for any item when there is no game.
		double Price = 50.0;
		if (Request.Game)
		{
			const TArray<FYorlItem>& Defs = Request.Game->ItemDefs;
			const auto Found =
			    std::find_if(Defs.begin(), Defs.end(), [&](const FYorlItem& Item) { return Item.Id == Entry.Key; });
			Price = Found == Defs.end() ? 50.0 : static_cast<double>(Found->Price);
		}
		Total += std::trunc(Price * Sold);
		SoldCounts->SetNumberField(Entry.Key, Sold);
		// An item sold out loses its field instead of staying behind with a count of 0.
		if (Sold >= Held)
		{
			Items->RemoveField(Entry.Key);
		}
		else
		{
			Items->SetNumberField(Entry.Key, Held - Sold);
		}
	}
	// Summed as a double and converted once, so a huge total saturates instead of overflowing.
	const int64 Take = Whole(Total);
	Credit(Take);
	TSharedRef<FJsonObject> Answer = Reply(true, FString());
	Answer->SetNumberField("take", static_cast<double>(Take));
	Answer->SetObjectField("sold", SoldCounts);
	return FOutcome::Saved(Answer);
}

UYorlLocal::FOutcome UYorlLocal::StartMission(const FRequest& Request)
{
	// A payout is never a charge.
	const int64 Payout = std::max<int64>(0, Whole(Request.Body.GetNumberField("payout")));
	// Replaces a run still open, whose id can then no longer be claimed. The payout is fixed here,
	// and ClaimMission pays this stored amount without reading one from its own request.
	Run = FMissionRun{NewUpperGuid(), Request.Body.GetStringField("kind"), Payout, Request.Now};
	TSharedRef<FJsonObject> Answer = Reply(true, FString());
	Answer->SetStringField("missionId", Run.Id);
	Answer->SetNumberField("payout", static_cast<double>(Run.Payout));
	Answer->SetArrayField("npcIds", {});
	return FOutcome::Saved(Answer);
}

UYorlLocal::FOutcome UYorlLocal::ClaimMission(const FRequest& Request)
{
	if (Request.Body.GetStringField("missionId") != Run.Id)
	{
		return FOutcome::Refuse("NO_MISSION");
	}
	Credit(Run.Payout);
	// Cleared after paying, so that the same id cannot be claimed a second time.
	Run = FMissionRun();
	return FOutcome::Saved(Reply(true, FString()));
}

// Needs no id and also succeeds when no mission is running.
UYorlLocal::FOutcome UYorlLocal::AbandonMission(const FRequest&)
{
	Run = FMissionRun();
	return FOutcome::Saved(Reply(true, FString()));
}

// Settles the fish, its weight and its payout at the cast; LandFish later just pays what is
// stored. A new cast replaces the one before it, landed or not.
UYorlLocal::FOutcome UYorlLocal::CastLine(const FRequest& Request)
{
	// The power pushes draws toward the first rows: 0.5 becomes about 0.22, times 6 is 1.3, so row
	// 1, while 0.9 gives about 4.8, so row 4. The clamp keeps a draw of exactly 1 inside the
	// table.
	const int32 Row = std::clamp(static_cast<int32>(std::pow(YorlRandom::Unit(), 2.2f) * 6.f), 0, 5);
	const FFishRow& Fish = FishTable[Row];
	FCast NewCast;
	NewCast.CastId = NewUpperGuid();
	// For draws from 0 to 1 the bite comes 2.2 to 7.4 seconds after the cast.
	NewCast.BiteAt = Request.Now + (2.2f + 5.2f * YorlRandom::Unit());
	NewCast.Take = YorlRandom::Whole(Fish.TakeFrom, Fish.TakeTo);
	NewCast.Kg = Fish.KgFrom + (Fish.KgTo - Fish.KgFrom) * YorlRandom::Unit();
	NewCast.Fish = Fish.Name;
	Cast = std::move(NewCast);

	TSharedRef<FJsonObject> Fight = MakeShared<FJsonObject>();
	Fight->SetNumberField("zone", 0.28);
	Fight->SetNumberField("fill", 0.3);
	Fight->SetNumberField("drain", 0.15);
	Fight->SetNumberField("speed", 1);
	Fight->SetNumberField("dart", 0.25);
	TSharedRef<FJsonObject> Answer = Reply(true, FString());
	Answer->SetStringField("castId", Cast.CastId);
	Answer->SetNumberField("biteInMs", (Cast.BiteAt - Request.Now) * 1000.0);
	Answer->SetObjectField("fight", Fight);
	// By the table's ranges this covers the last row entirely and the upper part of the row before
	// it.
	if (Cast.Take > 2000)
	{
		Answer->SetStringField("rarityHint", "strong");
	}
	return FOutcome::Saved(Answer);
}

UYorlLocal::FOutcome UYorlLocal::LandFish(const FRequest& Request)
{
	const bool bCaught = Request.Body.GetBoolField("caught");
	// A caught fish needs a cast that has not been paid yet. Reporting a miss is accepted without
	// one and leaves the cast as it is.
	if (bCaught && (Cast.CastId.IsEmpty() || Cast.bLanded))
	{
		return FOutcome::Refuse("NO_CAST");
	}
	if (bCaught)
	{
		Credit(Cast.Take);
		// Marked rather than cleared, because the reply below still reads the fish, weight and
		// payout from Cast.
		Cast.bLanded = true;
	}
	TSharedRef<FJsonObject> Answer = Reply(true, FString());
	Answer->SetBoolField("caught", bCaught);
	if (bCaught)
	{
		TSharedRef<FJsonObject> Fish = MakeShared<FJsonObject>();
		Fish->SetStringField("name", Cast.Fish);
		Answer->SetObjectField("fish", Fish);
		Answer->SetNumberField("kg", Cast.Kg);
		Answer->SetNumberField("take", static_cast<double>(Cast.Take));
	}
	return FOutcome::Saved(Answer);
}

namespace
{
// Dolls and stunt jumps share their requests; the path names which.
FString FindsKey(const FString& Path)
{
	// This one name serves as the save's field, as the field of the list reply, and as the choice
	// of reward in ClaimFind.
	return Path.Contains("doll") ? "dolls" : "stunts";
}
} // namespace

UYorlLocal::FOutcome UYorlLocal::ListFinds(const FRequest& Request)
{
	const FString Key = FindsKey(Request.Path);
	TSharedRef<FJsonObject> Answer = Reply(true, FString());
	// A save without this list gives an empty array, so the caller finds the field either way.
	Answer->SetField(Key, CopyValue(MakeShared<FJsonValueArray>(ArrayField(*SaveData, Key))));
	return FOutcome::NotSaved(Answer);
}

UYorlLocal::FOutcome UYorlLocal::ClaimFind(const FRequest& Request)
{
	const FString Key = FindsKey(Request.Path);
	const FString Id = Request.Body.GetStringField("id");
	TArray<TSharedPtr<FJsonValue>> Found = ArrayField(*SaveData, Key);
	if (HoldsString(Found, Id))
	{
		return FOutcome::Refuse("ALREADY_DONE");
	}
	Found.Add(MakeShared<FJsonValueString>(Id));
	SaveData->SetArrayField(Key, Found);
	const int32 Count = Found.Num();
	// The count already includes the new find: the first doll pays 1250 and the fourth 2000.
	// Stunts pay a flat 5000.
	const int64 Take = Key == "stunts" ? 5000 : 1000 + 250 * static_cast<int64>(Count);
	Credit(Take);
	TSharedRef<FJsonObject> Answer = Reply(true, FString());
	Answer->SetNumberField("take", static_cast<double>(Take));
	Answer->SetNumberField("n", Count);
	return FOutcome::Saved(Answer);
}

UYorlLocal::FOutcome UYorlLocal::Stock(const FRequest& Request)
{
	// Prices move when somebody asks, not on a timer. A gap of ten seconds still makes one step,
	// and requests within three seconds of the last step see the same prices.
	if (Request.Now - LastPriceWalk > 3.0)
	{
		LastPriceWalk = Request.Now;
		YorlStockExchange::StepPrices(Prices);
	}
	if (Request.Path == "/tx/stock/feed")
	{
		TSharedRef<FJsonObject> Quotes = MakeShared<FJsonObject>();
		TSharedRef<FJsonObject> Series = MakeShared<FJsonObject>();
		for (const TPair<FString, double>& Quote : Prices)
		{
			Quotes->SetNumberField(Quote.Key, Quote.Value);
			// The series is made anew from the current quote for each feed request; no price
			// history is stored.
			Series->SetArrayField(Quote.Key, YorlStockExchange::MakeSeries(Quote.Value));
		}
		TSharedRef<FJsonObject> Answer = Reply(true, FString());
		Answer->SetObjectField("quotes", Quotes);
		Answer->SetObjectField("series", Series);
		return FOutcome::NotSaved(Answer);
	}

	const FString Ticker = Request.Body.GetStringField("ticker");
	const double* Price = Prices.Find(Ticker);
	if (!Price)
	{
		return FOutcome::Refuse("NO_SUCH_TICKER");
	}
	// Worked on a copy, which enters the save only with a trade that goes through.
	const TSharedPtr<FJsonObject> Portfolio = CopyObject(*SaveData->GetObjectField("portfolio"));
	double CashChange = 0.0;
	// An empty result means the trade went through, with the portfolio copy updated and the cash
	// difference in CashChange.
	const FString Error =
	    YorlStockExchange::Trade(Request.Path.EndsWith("buy"), Ticker, Request.Body.GetNumberField("qty"), *Price,
	                             Cash(), *Portfolio, CashChange);
	if (!Error.IsEmpty())
	{
		return FOutcome::Refuse(Error);
	}
	Credit(Whole(CashChange));
	SaveData->SetObjectField("portfolio", Portfolio);
	TSharedRef<FJsonObject> Answer = Reply(true, FString());
	// Copied again because Portfolio now belongs to the save, and the caller may keep or change
	// its reply.
	Answer->SetObjectField("portfolio", CopyObject(*Portfolio));
	return FOutcome::Saved(Answer);
}

UYorlLocal::FOutcome UYorlLocal::StartRampage(const FRequest&)
{
	TSharedRef<FJsonObject> Answer = Reply(true, FString());
	// The run id is handed to the caller and not stored; FinishRampage goes by the rampage's own
	// "id".
	Answer->SetStringField("runId", FGuid::NewGuid().ToString(EGuidFormats::UrlSafeBase64));
	return FOutcome::Saved(Answer);
}

UYorlLocal::FOutcome UYorlLocal::FinishRampage(const FRequest& Request)
{
	const FString Id = Request.Body.GetStringField("id");
	TArray<TSharedPtr<FJsonValue>> Done = ArrayField(*SaveData, "rampages");
	// The first finish of an id pays 6000 and is recorded; later ones pay 800. An empty id counts
	// as a repeat, so it is not recorded.
	const bool bFirst = !Id.IsEmpty() && !HoldsString(Done, Id);
	if (bFirst)
	{
		Done.Add(MakeShared<FJsonValueString>(Id));
		SaveData->SetArrayField("rampages", Done);
	}
	const int64 Take = bFirst ? 6000 : 800;
	Credit(Take);
	TSharedRef<FJsonObject> Answer = Reply(true, FString());
	Answer->SetNumberField("take", static_cast<double>(Take));
	Answer->SetBoolField("first", bFirst);
	return FOutcome::Saved(Answer);
}

UYorlLocal::FOutcome UYorlLocal::QuitRampage(const FRequest&)
{
	// Nothing in the save changes; the caller gets a confirmation with the current cash.
	return FOutcome::Saved(Reply(true, FString()));
}
