// The story told through phone calls: the intro card, the countdown to the next ring, answering a call and
// opening its chapter, and the doll hunt that ends the story.

#include "Backend/YorlNet.h"
#include "Game/YorlAudio.h"
#include "Game/YorlGame.h"
#include "Game/YorlStory.h"
#include "GameInstance.h"
#include "GameplayStatics.h"
#include "UI/YorlCall.h"
#include "World/YorlSpots.h"
#include "YorlPlayerController.h"

namespace
{
// Seconds of counting from the intro card, and from an answered call, to the next ring.
constexpr float RingAfterIntro = 9.f;
constexpr float RingAfterCall = 30.f;
constexpr float ChapterCardVolume = 0.6f;

const char* const StoryOpenKey = "story_open";
const char* const IntroSeenKey = "intro_seen";

bool IsDollHunt(const FYorlChapter& Chapter)
{
	return Chapter.Kind == "dolls";
}

bool PlaysElsewhere(const FYorlChapter& Chapter, const FString& Here)
{
	return !Chapter.MapId.IsEmpty() && Chapter.MapId != Here;
}

const FYorlChapter* ChapterAt(int32 Index)
{
	const TArray<FYorlChapter>& Chapters = YorlStory::Chapters();
	return Chapters.IsValidIndex(Index) ? &Chapters[Index] : nullptr;
}

bool IsChapterOpen(const UYorlGame& Game, int32 Chapter)
{
	const int32* Open = Game.Items.Find(StoryOpenKey);
	return Open && *Open == Chapter + 1;
}
// The name the player sees for a map id: that of its level's row in the city table.
FString DisplayNameOfMap(const FString& MapId)
{
	const FString Level = AYorlPlayerController::LevelOfMapId(MapId);
	for (const AYorlPlayerController::FCityRow& City : AYorlPlayerController::Cities())
	{
		if (City.Key == Level)
		{
			return City.Value;
		}
	}
	return Level.ToUpper();
}

void SetWaypointOf(AYorlPlayerController& PC, const FYorlMission& Mission)
{
	PC.WaypointX = Mission.Dest.X;
	PC.WaypointY = Mission.Dest.Y;
	PC.WaypointLabel = Mission.Title;
	PC.bWaypoint = true;
}

// The end of a call: in the chapter's city the chapter opens, with its doll hunt or its mission.
void OpenChapter(AYorlPlayerController& PC, UYorlGame* Game, const FYorlChapter& Chapter, const FYorlMission& Mission,
                 int32 Index, const FString& Here)
{
	PC.ClosePanel();
	if (!Game || PlaysElsewhere(Chapter, Here))
	{
		return;
	}
	if (IsDollHunt(Chapter))
	{
		Game->Items.Add(StoryOpenKey, Index + 1);
		Game->Feed(FString::Printf("FIND %d YORLING DOLLS", Chapter.Count));
		return;
	}
	Game->ShowCard(FString::Printf("CHAPTER %d", Index + 1), Chapter.Title);
	YorlAudio::Play2D(&PC, "sfx_ui", ChapterCardVolume, 1.f);
	// The chapter counts as open once the backend has started its mission: marked before the reply, the flag
	// would be taken for a stale one (no mission active yet) and dropped at the next tick.
	Game->TakeMission(Mission,
	                  [WeakPC = TWeakObjectPtr<AYorlPlayerController>(&PC), WeakGame = TWeakObjectPtr<UYorlGame>(Game),
	                   Mission, Index](bool bOk, const FString& Message)
	                  {
		                  if (!WeakPC.IsValid() || !WeakGame.IsValid())
		                  {
			                  return;
		                  }
		                  if (!bOk)
		                  {
			                  return WeakGame->Feed(Message);
		                  }
		                  WeakGame->Items.Add(StoryOpenKey, Index + 1);
		                  SetWaypointOf(*WeakPC, Mission);
	                  });
}
} // namespace

void AYorlPlayerController::TickStory(float DeltaTime)
{
	UGameInstance* Instance = GetGameInstance();
	UYorlGame* Game = Instance ? Instance->GetSubsystem<UYorlGame>() : nullptr;
	const UYorlNet* Net = Instance ? Instance->GetSubsystem<UYorlNet>() : nullptr;
	if (!Game || !Net || !Net->bStarted || !Game->bProfileLoaded || Net->bDown)
	{
		return;
	}
	const int32 Index = Game->StoryChapter();
	if (Net->bOffline && Index == 0 && !Game->Items.Contains(IntroSeenKey))
	{
		Game->Items.Add(IntroSeenKey, 1);
		Game->ShowCard(FString::Printf("%s  ·  2:14 AM", DisplayNameOfMap(CurrentMapId())), "RAZ IVIVAVE DOVE");
		RingTimer = RingAfterIntro;
	}
	const FYorlChapter* Chapter = ChapterAt(Index);
	if (!Chapter)
	{
		bRinging = false;
		return;
	}
	const bool bOpen = IsChapterOpen(*Game, Index);
	if (IsDollHunt(*Chapter) && bOpen)
	{
		const AYorlSpots* Spots = Cast<AYorlSpots>(UGameplayStatics::GetActorOfClass(this, StaticClass<AYorlSpots>()));
		if (Spots && Spots->DollsFound >= Chapter->Count)
		{
			Game->AdvanceStory(Chapter->Reward);
		}
		return;
	}
	if (Game->Mission.bActive || Menu || Phone || Panel)
	{
		return;
	}
	if (bOpen)
	{
		Game->Items.Remove(StoryOpenKey);
	}
	RingTimer -= DeltaTime;
	if (RingTimer <= 0.f && !bRinging)
	{
		bRinging = true;
		CallerId = Chapter->Giver;
	}
}

void AYorlPlayerController::AnswerCall()
{
	if (!bRinging)
	{
		return;
	}
	bRinging = false;
	RingTimer = RingAfterCall;
	UYorlGame* Game = GetGameInstance() ? GetGameInstance()->GetSubsystem<UYorlGame>() : nullptr;
	const int32 Index = Game ? Game->StoryChapter() : -1;
	const FYorlChapter* Found = ChapterAt(Index);
	if (!Found)
	{
		return;
	}
	const FYorlChapter Chapter = *Found;
	const FString Here = CurrentMapId();
	TArray<FYorlLine> Lines;
	FYorlMission Mission;
	FString DestName;
	if (PlaysElsewhere(Chapter, Here))
	{
		Lines.Add({Chapter.Giver, FString::Printf("Not over the phone. Come to %s. Fly, take a cab, I don't care how. "
		                                          "I'll call when you're here.",
		                                          DisplayNameOfMap(Chapter.MapId))});
	}
	else
	{
		if (!IsDollHunt(Chapter))
		{
			Mission = Game->StoryMission(Chapter, Here, MyPx(), DestName);
		}
		for (const FYorlLine& Line : Chapter.Lines)
		{
			Lines.Add({Line.Speaker, Line.Text.Replace("{dest}", DestName, ESearchCase::IgnoreCase)});
		}
	}
	const FSimpleDelegate OnDone = FSimpleDelegate::CreateWeakLambda(
	    this, [this, WeakGame = TWeakObjectPtr<UYorlGame>(Game), Chapter, Mission, Index, Here]
	    { OpenChapter(*this, WeakGame.Get(), Chapter, Mission, Index, Here); });
	ShowPanel(SNew(SYorlCall)
	              .Lines(Lines)
	              .Header(FString::Printf("CHAPTER %d  ·  %s", Index + 1, Chapter.Title))
	              .OnDone(OnDone));
}
