/*
 * Turns a city's buildings into job offers, starts a chosen one with the backend and judges it on
 * each TickMission call. TakeMission's reply copies the offer into the Mission member; TickMission
 * then reads that state, writes StatusLine and calls ClaimMission once the goal is met. The local
 * world reports its characters through BeginMissionCast, ListMissionNpc and MissionNpcDefeated, in
 * that order, and without this report only a delivery can finish. A paid claim ends the mission
 * and, for a story job, moves the chapter on. Team and chapter progress live as entries of Items,
 * so they travel with the profile.
 */
#include "Backend/YorlNet.h"
#include "Backend/YorlRandom.h"
#include "Backend/YorlStats.h"
#include "GameInstance.h"
#include "JsonObject.h"
#include "PlatformTime.h"
#include "YorlGame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Buildings nearer than this to the player are not offered as destinations.
constexpr double OfferMinDistance = 500.0;
// A delivery or the heist's vault is reached within this distance of the destination.
constexpr float ArriveRadius = 220.f;
// The heist offer's description spells out the same 12 seconds as text, so the two must change
// together.
constexpr float VaultSeconds = 12.f;
// A hit or protection job is claimed no sooner than this after its start.
constexpr double ClaimAfter = 5.0;
// Sent with every claim, whatever the kind of mission and however long it took.
constexpr double ClaimScore = 0.8;
// A story destination is the building of the chapter's types nearest to this distance from the player...
constexpr float StoryDistance = 900.f;
// ...or else the first building farther than this.
constexpr float StoryFallbackDistance = 600.f;
// The most experience a saved team entry can hold below its level.
constexpr int32 MaxTeamXp = 1000;

// MakeOffers picks from these names with a literal 6, so adding or removing one means changing
// that number too.
const char* const HitTargets[] = {"LEFTY MOLLOY", "THE YORLING DENTIST", "SAL 'TWO TEARS' BRUNO",
                                  "AUNT VELVET",  "THE CANDLE MAN",      "DOC SORROWS"};

// A pick of one of Count elements with one draw.
int32 Pick(int32 Count)
{
	return YorlRandom::Whole(0, Count - 1);
}

// Just below the middle of the building's bottom edge, where its door faces the street.
FVector2D DestOf(const FYorlBuilding& Building)
{
	// A building at (100, 200) that is 80 wide and 60 high gives (140, 272).
	return FVector2D(Building.X + Building.W / 2.0, static_cast<double>(Building.Y) + Building.H + 12.0);
}

float DistanceTo(FVector2D Position, double X, double Y)
{
	return static_cast<float>(FVector2D::Distance(Position, FVector2D(X, Y)));
}

TMap<FString, FString> MissionProperties(const FYorlMission& Mission)
{
	TMap<FString, FString> Properties;
	Properties.Add("kind", Mission.Kind);
	Properties.Add("title", Mission.Title);
	Properties.Add("map", Mission.MapId);
	Properties.Add("story", Mission.Story);
	return Properties;
}
} // namespace

// The result holds either nothing or exactly three offers: a delivery, a hit, and a heist or a
// protection job. It is empty for an unknown city and when no building is far enough away.
TArray<FYorlMission> UYorlGame::MakeOffers(const FString& MapId, FVector2D Position) const
{
	TArray<FYorlMission> Offers;
	const FYorlCity* City = Cities.Find(MapId);
	if (!City)
	{
		return Offers;
	}
	TArray<const FYorlBuilding*> Banks;
	TArray<const FYorlBuilding*> Far;
	for (const FYorlBuilding& Building : City->Buildings)
	{
		// A negative id rules a building out for every role; StoryMission applies the same rule.
		if (Building.Id < 0)
		{
			continue;
		}
		if (Building.Type == "bank" || Building.Type.StartsWith("skyscraper"))
		{
			// Collected at any distance, so a heist may lie closer to the player than
			// OfferMinDistance.
			Banks.Add(&Building);
		}
		if (FVector2D::Distance(Position, FVector2D(Building.X, Building.Y)) > OfferMinDistance)
		{
			Far.Add(&Building);
		}
	}
	// Picks need at least one element: with none, Pick would ask for a number between 0 and -1.
	if (Far.IsEmpty())
	{
		return Offers;
	}
	auto MakeOffer = [&MapId](const char* Kind, const FYorlBuilding& Building, int32 Count)
	{
		FYorlMission Offer;
		Offer.Kind = Kind;
		Offer.MapId = MapId;
		Offer.Dest = DestOf(Building);
		Offer.Count = Count;
		return Offer;
	};

	const FYorlBuilding& DeliverTo = *Far[Pick(Far.Num())];
	FYorlMission Delivery = MakeOffer("delivery", DeliverTo, 1);
	const float Distance = static_cast<float>(FVector2D::Distance(Position, Delivery.Dest));
	// Pay grows with the way to go: 1200 units give 4200 + 2000 = 6200.
	Delivery.Payout = FMath::SaturatingCast<int64>(std::trunc(Distance * 3.5f) + 2000.0);
	Delivery.Title = "A PACKAGE, NO QUESTIONS";
	// A time span, not yet a point in time: 1200 units give 10 + 25 = 35 seconds. TakeMission adds
	// the start time.
	Delivery.Deadline = Distance / 120.0 + 25.0;
	Delivery.Desc =
	    FString::Printf("Get it to %s in %ds.", DisplayName(DeliverTo), FMath::TruncToInt(Delivery.Deadline));
	Offers.Add(Delivery);

	const FYorlBuilding& HitAt = *Far[Pick(Far.Num())];
	FYorlMission Hit = MakeOffer("hit", HitAt, 1);
	// Pick(46) gives 0 to 45, so a hit pays 15000 to 60000 in steps of 1000.
	Hit.Payout = 15000 + 1000 * int64{Pick(46)};
	Hit.Title = FString::Printf("HIT: %s", HitTargets[Pick(6)]);
	Hit.Desc = FString::Printf("Waiting outside %s. Make it quick.", DisplayName(HitAt));
	Offers.Add(Hit);

	// A city with banks gets a heist on one of two outcomes; a city without any goes straight to
	// protection, and the second draw is not made.
	if (!Banks.IsEmpty() && Pick(2) >= 1)
	{
		const FYorlBuilding& Bank = *Banks[Pick(Banks.Num())];
		FYorlMission Heist = MakeOffer("heist", Bank, 4);
		// From 50000 to 150000 in steps of 1000.
		Heist.Payout = 50000 + 1000 * int64{Pick(101)};
		Heist.Title = FString::Printf("HEIST: %s", DisplayName(Bank));
		Heist.Desc = "Four guards. Drop them, then hold the vault for 12s.";
		Offers.Add(Heist);
	}
	else
	{
		const FYorlBuilding& Guarded = *Far[Pick(Far.Num())];
		FYorlMission Protection = MakeOffer("protection", Guarded, 5);
		// From 20000 to 50000 in steps of 1000.
		Protection.Payout = 20000 + 1000 * int64{Pick(31)};
		Protection.Title = "PROTECTION";
		Protection.Desc = FString::Printf("A crew is coming for %s. Put all five down.", DisplayName(Guarded));
		Offers.Add(Protection);
	}
	return Offers;
}

// Nothing changes locally until the backend accepts: on failure the current Mission stays as it is
// and Done hears the refusal. The offer is captured by value because the reply can come after the
// caller's copy is gone.
void UYorlGame::TakeMission(const FYorlMission& Offer, FOperationDone Done)
{
	TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField("kind", Offer.Kind);
	Body->SetStringField("mapId", Offer.MapId);
	Body->SetNumberField("payout", static_cast<double>(Offer.Payout));
	Body->SetNumberField("destX", Offer.Dest.X);
	Body->SetNumberField("destY", Offer.Dest.Y);
	Body->SetNumberField("count", Offer.Count);
	Send("POST", "/tx/mission/start", Body,
	     [this, Offer, Done = std::move(Done)](bool bOk, int32, TSharedPtr<FJsonObject> Reply)
	     {
		     if (!bOk || !Reply)
		     {
			     return Report(Done, false, "THE EXCHANGE IS CLOSED");
		     }
		     // The whole offer is copied first and the running state is then set on top of it. In
		     // the other order the copy would wipe the id, the NPC list and the start time.
		     Mission = Offer;
		     YorlStats::Event("mission_started", MissionProperties(Offer));
		     Mission.MissionId = Reply->GetStringField("missionId");
		     // The backend's payout wins when it sends one; otherwise the offered amount stays.
		     Reply->TryGetNumberField("payout", Mission.Payout);
		     Mission.NpcIds.Empty();
		     Mission.bCast = false;
		     Mission.Defeated.Empty();
		     for (const TSharedPtr<FJsonValue>& Id : Reply->GetArrayField("npcIds"))
		     {
			     int64 NpcId = 0;
			     if (Id && Id->TryGetNumber(NpcId))
			     {
				     Mission.NpcIds.Add(NpcId);
			     }
		     }
		     Mission.StartedAt = FPlatformTime::Seconds();
		     // Here the time limit becomes a platform time. Other kinds get 0, even a story
		     // mission that came with a limit.
		     Mission.Deadline = Offer.Kind == "delivery" ? Mission.StartedAt + Offer.Deadline : 0.0;
		     Mission.bActive = true;
		     Feed(FString::Printf("JOB: %s", Mission.Title));
		     Report(Done, true, Mission.Title);
	     });
}

void UYorlGame::AbandonMission()
{
	if (Mission.bActive)
	{
		Mission.bActive = false;
		DropMission();
	}
}

// Only tells the backend and the feed, and ignores the reply. Callers clear bActive themselves
// beforehand.
void UYorlGame::DropMission()
{
	Send("POST", "/tx/mission/abandon", MakeShared<FJsonObject>(), nullptr);
	Feed("JOB DROPPED");
}

void UYorlGame::TickMission(float DeltaTime, const FString& MapId, FVector2D Position, const TSet<int64>& NpcIds)
{
	// Cleared on every tick, so the text of a finished or dropped mission does not linger.
	StatusLine = FString();
	if (!Mission.bActive)
	{
		return;
	}
	const double Now = FPlatformTime::Seconds();
	// Counts the mission's NPCs that are in the caller's set. An id missing from that set lowers
	// Left without being proof of a defeat, which is why completion also asks for bCastDefeated.
	const int32 Left = static_cast<int32>(std::count_if(Mission.NpcIds.begin(), Mission.NpcIds.end(),
	                                                    [&NpcIds](int64 Id) { return NpcIds.Contains(Id); }));
	const float Distance = DistanceTo(Position, Mission.Dest.X, Mission.Dest.Y);
	// Sixteen map units count as one metre: 800 units show as 50m.
	const int32 Metres = FMath::TruncToInt(Distance * 0.0625f);
	// Targets, guards, the vault and the delivery's destination exist only in the mission's own city.
	const bool bInMissionCity = MapId == Mission.MapId;
	const bool bCastDefeated = bInMissionCity && IsMissionCastDefeated();
	bool bDone = false;
	if (Mission.Kind == "delivery")
	{
		if (Mission.Deadline > 0.0 && Now > Mission.Deadline)
		{
			// The mission is no longer active, so it is dropped here rather than through AbandonMission.
			Mission.bActive = false;
			Feed("TOO LATE - THE PACKAGE IS WORTHLESS");
			ShowCard("JOB FAILED", "TOO LATE");
			DropMission();
			return;
		}
		StatusLine =
		    FString::Printf("%s  ·  %dm  ·  %ds", Mission.Title, Metres, FMath::TruncToInt(Mission.Deadline - Now));
		// The same map coordinates in another city are somewhere else.
		bDone = bInMissionCity && Distance < ArriveRadius;
	}
	else if (Mission.Kind == "heist")
	{
		UYorlNet* Net = GetGameInstance() ? GetGameInstance()->GetSubsystem<UYorlNet>() : nullptr;
		if (Mission.bGetaway)
		{
			StatusLine = FString::Printf("%s  ·  GETAWAY - LOSE THE POLICE", Mission.Title);
		}
		else if (Left > 0)
		{
			StatusLine = FString::Printf("%s  ·  %d GUARDS LEFT", Mission.Title, Left);
		}
		else
		{
			const bool bCracking = bCastDefeated && Distance < ArriveRadius;
			// Time at the vault drains as fast as it builds up, and not below 0: 8 seconds held
			// and 3 away leave 5.
			Mission.Vault = bCracking ? Mission.Vault + DeltaTime : std::max(Mission.Vault - DeltaTime, 0.f);
			StatusLine = FString::Printf("%s  ·  CRACKING THE VAULT %d%%", Mission.Title,
			                             FMath::TruncToInt(Mission.Vault * 100.f / VaultSeconds));
			// Only an offline game has the getaway stage. Otherwise bGetaway stays false and the
			// heist is claimed as soon as the vault has been held long enough.
			if (Mission.Vault >= VaultSeconds && Net && Net->bOffline)
			{
				Mission.bGetaway = true;
				Net->SendCrime("heist", 3);
				Feed("THE VAULT IS OPEN - NOW GET AWAY");
			}
		}
		// Once the vault is open only the police matter, wherever the player has run to.
		const bool bPoliceOnTail = Net && Net->Wanted > 0;
		bDone = Mission.bGetaway ? !bPoliceOnTail : bCastDefeated && Left == 0 && Mission.Vault >= VaultSeconds;
	}
	else
	{
		const FString Progress =
		    Left > 0 ? FString::Printf("%d LEFT  ·  %dm", Left, Metres) : FString("DONE - GET CLEAR");
		StatusLine = FString::Printf("%s  ·  %s", Mission.Title, Progress);
		// Covers every kind other than delivery and heist. The player's distance plays no part,
		// only the defeated cast, the city and the time since the start.
		bDone = bCastDefeated && Left == 0 && Now - Mission.StartedAt > ClaimAfter;
	}
	// The goal can stay met for many ticks while the reply is on its way; bClaimed keeps that to
	// one request at a time.
	if (bDone && !Mission.bClaimed)
	{
		ClaimMission(MapId, Position);
	}
}

bool UYorlGame::IsMissionCastDefeated() const
{
	// std::all_of is true for an empty list, so bCast must be checked first: before the characters
	// are spawned, a mission without ids would otherwise count as won.
	return Mission.bCast && std::all_of(Mission.NpcIds.begin(), Mission.NpcIds.end(),
	                                    [this](int64 Id) { return Mission.Defeated.Contains(Id); });
}

// Replaces the ids from the start reply with those of the locally spawned characters. Calling it
// again discards the defeats recorded so far.
void UYorlGame::BeginMissionCast()
{
	Mission.NpcIds.Empty();
	Mission.Defeated.Empty();
	Mission.bCast = true;
}

void UYorlGame::ListMissionNpc(int64 NpcId)
{
	Mission.NpcIds.Add(NpcId);
}

// Ids outside the mission's list are ignored, and repeated reports of one NPC count once because
// Defeated is a set.
void UYorlGame::MissionNpcDefeated(int64 NpcId)
{
	if (Mission.NpcIds.Contains(NpcId))
	{
		Mission.Defeated.Add(NpcId);
	}
}

// Goes through Transact rather than Send, so a profile sync waits until the claim has been
// answered.
void UYorlGame::ClaimMission(const FString& MapId, FVector2D Position)
{
	Mission.bClaimed = true;
	TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField("missionId", Mission.MissionId);
	Body->SetNumberField("x", Position.X);
	Body->SetNumberField("y", Position.Y);
	Body->SetStringField("mapId", MapId);
	Body->SetNumberField("score", ClaimScore);
	Transact("POST", "/tx/mission/claim", Body,
	         [this](bool bOk, int32, TSharedPtr<FJsonObject> Reply) { OnMissionClaimed(bOk, Reply); });
}

// A refused claim leaves the mission active with bClaimed cleared, so a later tick can claim
// again.
void UYorlGame::OnMissionClaimed(bool bOk, const TSharedPtr<FJsonObject>& Reply)
{
	Mission.bClaimed = false;
	if (!bOk)
	{
		double NeedSeconds = 0.0;
		if (Reply && Reply->TryGetNumberField("needSeconds", NeedSeconds))
		{
			// Moves the start so that ClaimAfter runs out in NeedSeconds: with 3 seconds needed
			// the start becomes 2 seconds ago, and the limit of 5 passes 3 seconds from now.
			Mission.StartedAt = FPlatformTime::Seconds() - ClaimAfter + NeedSeconds;
		}
		return;
	}
	if (!Reply)
	{
		return;
	}
	TakeBackendCash(*Reply);
	const FString Paid = "+" + Money(Mission.Payout);
	Feed("JOB DONE  " + Paid);
	YorlStats::Event("mission_completed", MissionProperties(Mission));
	ShowCard(Mission.Title, Paid);
	Mission.bActive = false;
	if (!Mission.Story.IsEmpty())
	{
		// The reward is 0 because the balance was already taken from the claim's reply; passing
		// the payout would add it again.
		AdvanceStory(0);
	}
}

// New members start at level 1 with no experience. A full team is left unchanged and gives false.
bool UYorlGame::AddToTeam(const FString& SpiritId)
{
	if (Team.Num() >= MaxTeam)
	{
		return false;
	}
	Team.Add({SpiritId, 1, 0});
	SaveTeam();
	return true;
}

void UYorlGame::SpiritXp(int32 Position, int32 Experience)
{
	if (!Team.IsValidIndex(Position))
	{
		return;
	}
	FYorlTeamSpirit& Member = Team[Position];
	Member.Xp += Experience;
	// A level needs 12 times its number, capped at MaxTeamXp: 36 at level 3, 996 at level 83, 1000
	// from level 84 on. The cap keeps saved experience below 1000.
	if (Member.Xp < std::min(Member.Level * 12, MaxTeamXp))
	{
		// Not worth a sync of its own, but written where the next sync of any kind finds it.
		WriteTeamEntries();
		return;
	}
	++Member.Level;
	// Experience beyond the threshold is not carried over: 35 + 5 at level 3 gives level 4 with 0.
	Member.Xp = 0;
	Feed(FString::Printf("YOUR %s GREW TO LEVEL %d", Member.Id.RightChop(7).ToUpper(), Member.Level));
	SaveTeam();
}

void UYorlGame::SaveTeam()
{
	WriteTeamEntries();
	SyncProfile();
}

void UYorlGame::WriteTeamEntries()
{
	// Keys are gathered first, since removing entries while iterating over Items would disturb the
	// loop. All old entries go because the key contains the position, and a moved member would
	// otherwise be saved twice.
	TArray<FString> OldEntries;
	for (const TPair<FString, int32>& Entry : Items)
	{
		if (Entry.Key.StartsWith("team_"))
		{
			OldEntries.Add(Entry.Key);
		}
	}
	for (const FString& Key : OldEntries)
	{
		Items.Remove(Key);
	}
	for (int32 Position = 0; Position < Team.Num(); ++Position)
	{
		const FYorlTeamSpirit& Member = Team[Position];
		// Level 3 with 45 experience is stored as 3045, which RebuildTeam splits again.
		Items.Add(FString::Printf("team_%d_%s", Position, Member.Id), Member.Level * 1000 + Member.Xp);
	}
}

int32 UYorlGame::StoryChapter() const
{
	// A missing entry reads as 0, the first chapter.
	return Items.FindRef("story_chapter");
}

// Without a known city or a suitable building the mission comes back with no destination, and
// OutDestName is left untouched.
FYorlMission UYorlGame::StoryMission(const FYorlChapter& Chapter, const FString& MapId, FVector2D Position,
                                     FString& OutDestName) const
{
	FYorlMission Story;
	Story.Kind = Chapter.Kind;
	Story.MapId = MapId;
	Story.Title = Chapter.Title;
	Story.Payout = Chapter.Reward;
	Story.Count = Chapter.Count;
	Story.Story = Chapter.Id;
	const FYorlCity* City = Cities.Find(MapId);
	if (!City)
	{
		return Story;
	}
	const FYorlBuilding* Target = nullptr;
	// Types are tried in order of preference: one building of the first type beats a better placed
	// one of the second. Within a type, a building 1000 units away (100 off) beats one at 700 (200
	// off).
	for (const FString& Type : Chapter.BuildingTypes)
	{
		float BestOffset = std::numeric_limits<float>::infinity();
		for (const FYorlBuilding& Building : City->Buildings)
		{
			const float Offset = std::fabs(DistanceTo(Position, Building.X, Building.Y) - StoryDistance);
			if (Building.Id >= 0 && Building.Type == Type && Offset < BestOffset)
			{
				BestOffset = Offset;
				Target = &Building;
			}
		}
		if (Target)
		{
			break;
		}
	}
	if (!Target)
	{
		Target = City->Buildings.FindByPredicate(
		    [Position](const FYorlBuilding& Building)
		    { return Building.Id >= 0 && DistanceTo(Position, Building.X, Building.Y) > StoryFallbackDistance; });
	}
	if (Target)
	{
		Story.Dest = DestOf(*Target);
		OutDestName = DisplayName(*Target);
		// At 900 units this gives 9 + 45 = 54 seconds.
		Story.Deadline = FVector2D::Distance(Position, Story.Dest) / 100.0 + 45.0;
	}
	return Story;
}

// Chapter keeps the index of the finished chapter while the saved value moves to the next. The
// sync comes after both cash and Items have changed, so it carries them together.
void UYorlGame::AdvanceStory(int64 Reward)
{
	const int32 Chapter = StoryChapter();
	if (Reward > 0)
	{
		AddCash(Reward);
	}
	Items.Add("story_chapter", Chapter + 1);
	const TArray<FYorlChapter>& Chapters = YorlStory::Chapters();
	// Past the end of the table the title stays empty and the feed line does without it.
	const FString Title = Chapters.IsValidIndex(Chapter) ? Chapters[Chapter].Title : FString();
	TMap<FString, FString> Properties;
	Properties.Add("chapter", FString::FromInt(Chapter + 1));
	Properties.Add("title", Title);
	YorlStats::Event("chapter_completed", Properties);
	SyncProfile();
	Feed(Chapters.IsValidIndex(Chapter) ? FString::Printf("CHAPTER DONE: %s", Title) : FString("CHAPTER DONE"));
}
