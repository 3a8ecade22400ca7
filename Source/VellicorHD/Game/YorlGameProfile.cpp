/*
 * Moves the player's state between UYorlGame's fields and the backend. Requests go out through
 * Send; Transact also counts those under way, and while that count is above zero SyncProfile only
 * marks a sync as held, to be sent after the last reply. SettledCash is the balance last agreed
 * with the backend, so Cash minus SettledCash is what was earned or spent here since. A reply's
 * balance is combined with that difference instead of overwriting it.
 */
#include "Backend/YorlNet.h"
#include "GameInstance.h"
#include "JsonObject.h"
#include "WeakObjectPtr.h"
#include "YorlGame.h"
#include "YorlJsonNumbers.h"

using namespace YorlJsonNumbers;

namespace
{
constexpr int64 NewPlayerCash = 100000;

// Values pass through double, which holds whole numbers exactly up to 2^53.
template <typename ValueType>
TSharedRef<FJsonObject> NumberObject(const TMap<FString, ValueType>& Numbers)
{
	TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	for (const TPair<FString, ValueType>& Entry : Numbers)
	{
		Object->SetNumberField(Entry.Key, static_cast<double>(Entry.Value));
	}
	return Object;
}

template <typename ValueType>
void ReadNumbers(const TSharedPtr<FJsonObject>& Object, TMap<FString, ValueType>& OutNumbers)
{
	// Emptied first, so a key the backend no longer sends disappears here too.
	OutNumbers.Empty();
	for (const TPair<FString, TSharedPtr<FJsonValue>>& Entry : Object->Values)
	{
		OutNumbers.Add(Entry.Key, NumberOf<ValueType>(Entry.Value));
	}
}

TArray<TSharedPtr<FJsonValue>> StringValues(const TArray<FString>& Strings)
{
	TArray<TSharedPtr<FJsonValue>> Values;
	for (const FString& String : Strings)
	{
		Values.Add(MakeShared<FJsonValueString>(String));
	}
	return Values;
}

// The whole profile as "/profile/sync" takes it.
TSharedRef<FJsonObject> SyncBody(const UYorlGame& Game)
{
	TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetNumberField("cash", static_cast<double>(Game.Cash));
	Body->SetArrayField("inventory", StringValues(Game.Inventory));
	Body->SetObjectField("ammo", NumberObject(Game.Ammo));
	Body->SetObjectField("items", NumberObject(Game.Items));
	TArray<TSharedPtr<FJsonValue>> Owned;
	for (const TSharedPtr<FJsonObject>& Record : Game.GlobalOwned)
	{
		// Records kept by ReadOwned go back whole, including fields this code does not read.
		Owned.Add(MakeShared<FJsonValueObject>(Record));
	}
	Body->SetArrayField("globalOwned", Owned);
	Body->SetStringField("weapon", Game.Weapon);
	if (Game.Job.IsEmpty())
	{
		// Having no job is sent as null, not as an empty string.
		Body->SetField("job", nullptr);
	}
	else
	{
		Body->SetStringField("job", Game.Job);
	}
	Body->SetNumberField("education", Game.Education);
	Body->SetNumberField("studyProgress", Game.StudyProgress);
	Body->SetBoolField("studyEnrolled", Game.bEnrolled);
	Body->SetObjectField("char", MakeShared<FJsonObject>());
	Body->SetStringField("currentMapId", Game.CurrentMapId);
	return Body;
}
} // namespace

// Without a network subsystem the handler runs at once, before Send returns, with bOk false and
// status 0.
void UYorlGame::Send(const FString& Method, const FString& Path, TSharedPtr<FJsonObject> Body, FReplyHandler OnReply)
{
	UGameInstance* GameInstance = GetGameInstance();
	UYorlNet* Net = GameInstance ? GameInstance->GetSubsystem<UYorlNet>() : nullptr;
	if (!Net)
	{
		if (OnReply)
		{
			OnReply(false, 0, nullptr);
		}
		return;
	}
	FYorlReply OnAnswer;
	if (OnReply)
	{
		// Handlers capture a raw this. The weak pointer drops a reply that arrives after the game
		// object is gone, so they do not run on a destroyed object.
		OnAnswer = [Self = TWeakObjectPtr<UYorlGame>(this), OnReply = std::move(OnReply)](bool bOk, int32 Status,
		                                                                                  TSharedPtr<FJsonObject> Reply)
		{
			if (Self.IsValid())
			{
				OnReply(bOk, Status, Reply);
			}
		};
	}
	Net->Api(Method, Path, std::move(Body), std::move(OnAnswer));
}

void UYorlGame::Transact(const FString& Method, const FString& Path, TSharedPtr<FJsonObject> Body,
                         FReplyHandler OnReply)
{
	// Raised before Send, because the handler that lowers it may already run inside that call.
	++TransactionsInFlight;
	Send(Method, Path, std::move(Body),
	     [this, OnReply = std::move(OnReply)](bool bOk, int32 Status, TSharedPtr<FJsonObject> Reply)
	     {
		     // Lowered before OnReply, so that a SyncProfile call made by the handler is not held
		     // back by its own transaction.
		     --TransactionsInFlight;
		     OnReply(bOk, Status, Reply);
		     // OnReply may have started another transaction; the count is then above zero again
		     // and the held sync waits for that one.
		     if (bSyncHeld && TransactionsInFlight == 0)
		     {
			     SyncProfile();
		     }
	     });
}

// The balance is updated before OnReply runs, so the handler already sees the new Cash.
void UYorlGame::ClaimReward(const FString& Path, TSharedPtr<FJsonObject> Body,
                            TFunction<void(bool bOk, int32 Status, TSharedPtr<FJsonObject> Reply)> OnReply)
{
	Transact("POST", Path, std::move(Body),
	         [this, OnReply = std::move(OnReply)](bool bOk, int32 Status, TSharedPtr<FJsonObject> Reply)
	         {
		         if (bOk && Reply)
		         {
			         TakeBackendCash(*Reply);
		         }
		         OnReply(bOk, Status, Reply);
	         });
}

void UYorlGame::TakeBackendCash(const FJsonObject& Reply)
{
	int64 BackendCash = 0;
	if (Reply.TryGetNumberField("cash", BackendCash))
	{
		// With 1000 settled, 1200 in Cash and 1500 from the backend, the 200 earned here are kept:
		// Cash becomes 1700 and SettledCash 1500.
		Cash = BackendCash + (Cash - SettledCash);
		SettledCash = BackendCash;
	}
}

// Only status 404 means a new player. Any other failure leaves the fields as they are and
// bProfileLoaded unset if it was.
void UYorlGame::LoadProfile()
{
	Transact("GET", "/profile", nullptr,
	         [this](bool bOk, int32 Status, TSharedPtr<FJsonObject> Reply)
	         {
		         if (bOk && Reply)
		         {
			         ReadProfile(Reply);
		         }
		         else if (Status == 404)
		         {
			         StartNewProfile();
		         }
	         });
}

void UYorlGame::StartNewProfile()
{
	Cash = NewPlayerCash;
	SettledCash = Cash;
	Inventory = {"fists"};
	bProfileLoaded = true;

	TSharedRef<FJsonObject> Save = MakeShared<FJsonObject>();
	Save->SetNumberField("cash", static_cast<double>(Cash));
	Save->SetArrayField("inventory", StringValues(Inventory));
	Save->SetObjectField("char", MakeShared<FJsonObject>());
	Save->SetStringField("currentMapId", CurrentMapId);
	TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetObjectField("save", Save);
	// The profile is loaded again whatever the answer. That request starts inside this handler, so
	// a held sync waits until the profile has been read.
	Transact("POST", "/auth/migrate-save", Body, [this](bool, int32, TSharedPtr<FJsonObject>) { LoadProfile(); });
}

void UYorlGame::ReadProfile(const TSharedPtr<FJsonObject>& Profile)
{
	if (!Profile)
	{
		return;
	}
	// Changes made here while the backend answered are newer than its copy and are about to be sent: only what
	// the backend owns is taken then.
	const bool bKeepLocalChanges = bSyncHeld && bProfileLoaded;
	if (bKeepLocalChanges)
	{
		Cash = NumberField<int64>(*Profile, "cash") + (Cash - SettledCash);
	}
	else
	{
		Cash = NumberField<int64>(*Profile, "cash");
		ReadPlayerState(*Profile);
	}
	// Set after Cash, whose calculation above still needs the old value.
	SettledCash = NumberField<int64>(*Profile, "cash");
	ReadOwned(*Profile);
	if (Profile->HasTypedField<EJson::Object>("portfolio"))
	{
		ReadPortfolio(Profile->GetObjectField("portfolio"));
	}
	bProfileLoaded = true;
}

void UYorlGame::ReadPlayerState(const FJsonObject& Profile)
{
	Inventory.Empty();
	for (const TSharedPtr<FJsonValue>& Value : Profile.GetArrayField("inventory"))
	{
		FString WeaponId;
		if (Value && Value->TryGetString(WeaponId))
		{
			Inventory.Add(WeaponId);
		}
	}
	// The inventory has "fists" even when the profile lacks it, placed first.
	if (!Inventory.Contains("fists"))
	{
		Inventory.Insert("fists", 0);
	}
	ReadNumbers(Profile.GetObjectField("ammo"), Ammo);
	ReadNumbers(Profile.GetObjectField("items"), Items);
	// Needs the Items just read, since the team is derived from them.
	RebuildTeam();

	// Cleared first, so a missing job does not leave the previous one in place.
	Job = FString();
	Profile.TryGetStringField("job", Job);
	Education = NumberField<int32>(Profile, "education");
	StudyProgress = NumberField<float>(Profile, "studyProgress");
	Profile.TryGetBoolField("studyEnrolled", bEnrolled);
	FString HeldWeapon;
	if (Profile.TryGetStringField("weapon", HeldWeapon) && !HeldWeapon.IsEmpty())
	{
		Weapon = HeldWeapon;
	}
}

void UYorlGame::ReadOwned(const FJsonObject& Profile)
{
	Owned.Empty();
	GlobalOwned.Empty();
	for (const TSharedPtr<FJsonValue>& Value : Profile.GetArrayField("globalOwned"))
	{
		const TSharedPtr<FJsonObject>* Record = nullptr;
		if (!Value || !Value->TryGetObject(Record))
		{
			continue;
		}
		const FJsonObject& Building = **Record;
		// Keys have the form "vegas#12": city, then building id.
		Owned.Add(Building.GetStringField("mapId") + "#" +
		          FString::FromInt(NumberField<int32>(Building, "buildingId")));
		GlobalOwned.Add(*Record);
	}
}

// Slot n of the team is every "team_<n>_<spirit id>" entry of Items with a value of at least 1, which holds
// the level in its thousands and the experience below.
void UYorlGame::RebuildTeam()
{
	Team.Empty();
	// Walking the slots in order restores the team's order, which iterating over Items alone would
	// not promise.
	for (int32 Slot = 0; Slot < MaxTeam; ++Slot)
	{
		const FString Prefix = FString::Printf("team_%d_", Slot);
		for (const TPair<FString, int32>& Entry : Items)
		{
			if (Entry.Key.StartsWith(Prefix) && Entry.Value >= 1)
			{
				// 3045 gives level 3 with 45 experience; a value below 1000, such as 7, gives
				// level 1 with 7.
				Team.Add({Entry.Key.RightChop(Prefix.Len()), std::max(Entry.Value / 1000, 1), Entry.Value % 1000});
			}
		}
	}
}

void UYorlGame::ReadPortfolio(const TSharedPtr<FJsonObject>& Portfolio)
{
	Holdings.Empty();
	Basis.Empty();
	if (Portfolio)
	{
		ReadNumbers(Portfolio->GetObjectField("holdings"), Holdings);
		ReadNumbers(Portfolio->GetObjectField("basis"), Basis);
	}
}

// While a transaction is open, any number of calls collapse into one held sync, whose body is
// built from the state at the time it is sent.
void UYorlGame::SyncProfile()
{
	if (TransactionsInFlight > 0)
	{
		bSyncHeld = true;
		return;
	}
	bSyncHeld = false;
	// The sent balance counts as settled at once. If 500 is sent and 50 earned before the reply
	// confirms 500, Cash ends at 550.
	SettledCash = Cash;
	++SyncsInFlight;
	Send("POST", "/profile/sync", SyncBody(*this),
	     [this](bool bOk, int32, TSharedPtr<FJsonObject> Reply)
	     {
		     --SyncsInFlight;
		     // The reply to an older sync is overtaken by the newer one on its way.
		     if (bOk && Reply && SyncsInFlight == 0)
		     {
			     TakeBackendCash(*Reply);
		     }
	     });
}
