/*
 * Starts play on a new level and passes input back and forth between the pawn and the screens
 * above it. BeginPlay needs UYorlNet: it either launches a tool run or, when no session has
 * started, shows the title, whose choices start one. From then on keys and other callers open
 * screens; an opener puts its widget into the viewport before giving it the input, and a closer
 * removes it, drops the screen and returns the input. The tick compares cash and ringing with what
 * it last saw or played, so the sounds follow changes made elsewhere.
 */
#include "YorlPlayerController.h"

#include "SelfTest/YorlTrailer.h"
#include "World.h"

#include "AudioComponent.h"
#include "Backend/YorlNet.h"
#include "CommandLine.h"
#include "Game/YorlAudio.h"
#include "Game/YorlGame.h"
#include "GameInstance.h"
#include "InputComponent.h"
#include "InputCoreTypes.h"
#include "InputModeGameOnly.h"
#include "InputModeUIOnly.h"
#include "Parse.h"
#include "Pawn.h"
#include "PlayerCameraManager.h"
#include "SWeakWidget.h"
#include "SlateApplication.h"
#include "UI/YorlCasino.h"
#include "UI/YorlMenu.h"
#include "UI/YorlPhone.h"
#include "UI/YorlStocks.h"
#include "UI/YorlTitle.h"

YORL_CLASS(AYorlPlayerController, APlayerController, "/Script/VellicorHD", "YorlPlayerController");

namespace
{
// View pitch limits (degrees) and the pitch the view starts at.
constexpr float ViewPitchMin = -50.f;
constexpr float ViewPitchMax = 35.f;
constexpr float StartPitch = -10.f;
// Seconds from the start of a -selftest run to its first self-test step timer.
constexpr float SelfTestDelay = 6.f;

// Viewport z-orders of the screen slots: higher is painted on top and gets input first.
constexpr int32 MenuZOrder = 50;
constexpr int32 StocksZOrder = 45;
constexpr int32 PanelZOrder = 45;
constexpr int32 PhoneZOrder = 40;

// Sounds: volume multipliers.
constexpr float CashVolume = 0.5f;
constexpr float RingVolume = 0.4f;

// The fly-to keys, in the order of the city table.
const FKey& FlyToKey(int32 Index)
{
	// Index is not checked and must lie in 0 to NumCities - 1: 0 is One, 9 is Zero and 17 is B. A
	// new city needs a key here at the same position as its table row.
	static const FKey Keys[AYorlPlayerController::NumCities] = {
	    EKeys::One,   EKeys::Two,   EKeys::Three, EKeys::Four, EKeys::Five, EKeys::Six,
	    EKeys::Seven, EKeys::Eight, EKeys::Nine,  EKeys::Zero, EKeys::U,    EKeys::I,
	    EKeys::O,     EKeys::J,     EKeys::K,     EKeys::L,    EKeys::N,    EKeys::B};
	return Keys[Index];
}

// The game viewport's widget stack; null without a Slate application.
FSlateViewport* GameViewport()
{
	return FSlateApplication::IsInitialized() ? &FSlateApplication::Get().GetGameViewport() : nullptr;
}
} // namespace

void AYorlPlayerController::BeginPlay()
{
	APlayerController::BeginPlay();
	if (PlayerCameraManager)
	{
		PlayerCameraManager->ViewPitchMin = ViewPitchMin;
		PlayerCameraManager->ViewPitchMax = ViewPitchMax;
	}
	// The yaw the controller already has is kept, so the player still faces the way the level set;
	// pitch and roll are replaced.
	SetControlRotation(FRotator(StartPitch, GetControlRotation().Yaw, 0.f));

	UYorlNet* Net = GetGameInstance() ? GetGameInstance()->GetSubsystem<UYorlNet>() : nullptr;
	if (!Net)
	{
		return;
	}
	// A tool mode starts at most once per run: the levels after a flight start none.
	static bool bTested = false;
	FString Shot;
	const bool bTrailer = FParse::Value(FCommandLine::Get(), "trailer=", Shot);
	if (!bTested && (bTrailer || FParse::Param(FCommandLine::Get(), "selftest")))
	{
		bTested = true;
		if (!Net->bStarted)
		{
			Net->StartOffline();
		}
		if (bTrailer)
		{
			StartTrailer(Shot);
		}
		else
		{
			FTimerHandle Timer;
			// The handle may go out of scope here, because the timer manager keeps the timer;
			// nothing can cancel it by handle afterwards.
			GetWorldTimerManager().SetTimer(Timer, this, &AYorlPlayerController::YorlSelfTest, SelfTestDelay, false);
		}
		// A tool run leaves before the title is shown. On later levels bTested is set, so control
		// reaches the title test below, which a started session skips.
		return;
	}
	if (!Net->bStarted && IsLocalController())
	{
		// Turns either start method into a delegate for the title. The weak lambda does not run
		// once this controller is gone, and it takes the title down before it starts the session.
		auto StartWith = [this, Net](void (UYorlNet::*Start)())
		{
			return FSimpleDelegate::CreateWeakLambda(this,
			                                         [this, Net, Start]
			                                         {
				                                         ClosePanel();
				                                         (Net->*Start)();
			                                         });
		};
		ShowPanel(
		    SNew(SYorlTitle).OnStart(StartWith(&UYorlNet::StartOffline)).OnOnline(StartWith(&UYorlNet::StartOnline)));
	}
}

void AYorlPlayerController::StartTrailer(const FString& Value)
{
	// The value may run on into the rest of the command line, so it is cut at the first blank
	// before the quotes go: "dusk" -log becomes dusk.
	const int32 Blank = Value.Find(" ");
	const FString Name = (Blank == INDEX_NONE ? Value : Value.Left(Blank)).TrimQuotes();
	if (AYorlTrailer* Trailer = GetWorld()->SpawnActor<AYorlTrailer>(StaticClass<AYorlTrailer>()))
	{
		Trailer->Shot = Name;
	}
}

void AYorlPlayerController::PlayerTick(float DeltaTime)
{
	APlayerController::PlayerTick(DeltaTime);
	TickCashSound();
	TickRingSound();
	// Runs after the ring sound, so a change it makes to bRinging is heard from the next tick on.
	TickStory(DeltaTime);
}

void AYorlPlayerController::TickCashSound()
{
	const UYorlGame* Game = GetGameInstance() ? GetGameInstance()->GetSubsystem<UYorlGame>() : nullptr;
	if (!Game || !Game->bProfileLoaded)
	{
		return;
	}
	// The first loaded cash only sets the mark, since LastCash starts at -1. Going from -1 to 500
	// is silent, 500 to 650 plays the sound, and 650 to 600 is silent but lowers the mark, so a
	// later 610 plays again.
	if (LastCash >= 0 && Game->Cash > LastCash)
	{
		YorlAudio::Play2D(this, "sfx_cash", CashVolume, 1.f);
	}
	LastCash = Game->Cash;
}

void AYorlPlayerController::TickRingSound()
{
	if (bRinging && !RingSnd)
	{
		RingSnd = YorlAudio::Loop(this, "sfx_phone_ring", RingVolume, false);
	}
	// Acts only when the flag and the sound disagree. Calling Play on every tick of a ring would
	// start it again from 0 each time.
	if (RingSnd && bRinging != RingSnd->IsPlaying())
	{
		if (bRinging)
		{
			RingSnd->Play(0.f);
		}
		else
		{
			RingSnd->Stop();
		}
	}
}

void AYorlPlayerController::SetupInputComponent()
{
	APlayerController::SetupInputComponent();
	InputComponent->BindKey(EKeys::M, IE_Pressed, this, &AYorlPlayerController::ToggleMap);
	InputComponent->BindKey(EKeys::P, IE_Pressed, this, &AYorlPlayerController::TogglePhone);
	InputComponent->BindKey(EKeys::Y, IE_Pressed, this, &AYorlPlayerController::AnswerCall);
	// A fly-to key pressed while the city list is open is the flight's alone: the pawn's input stays off until
	// the level changes, so that its own action on the key (One is the spirit surge) does not fire as well.
	for (int32 Index = 0; Index < NumCities; ++Index)
	{
		InputComponent->BindKey(FlyToKey(Index), IE_Pressed,
		                        [this, Index]
		                        {
			                        // Tested at the key press, not at binding, so with the list
			                        // closed these keys do nothing here.
			                        if (!bMapOpen)
			                        {
				                        return;
			                        }
			                        FlyTo(Index);
			                        if (APawn* MyPawn = GetPawn())
			                        {
				                        MyPawn->DisableInput(this);
			                        }
		                        });
	}
}

void AYorlPlayerController::ShowMenu(const FYorlMenuPage& Page)
{
	if (!Menu)
	{
		Menu =
		    SNew(SYorlMenu).Page(Page).OnClose(FSimpleDelegate::CreateUObject(this, &AYorlPlayerController::CloseMenu));
		HostScreen(Menu.ToSharedRef(), MenuHost, MenuZOrder);
	}
	else
	{
		// An open menu keeps its widget and its host and changes only its page; the input is then
		// given to it again below.
		Menu->SetPage(Page);
	}
	GiveInputTo(Menu.ToSharedRef(), true);
}

void AYorlPlayerController::CloseMenu()
{
	UnhostScreen(MenuHost);
	Menu.Reset();
	MenuBuilder = nullptr;
	GiveInputBack(true);
}

void AYorlPlayerController::TogglePhone()
{
	if (Phone)
	{
		ClosePhone();
		return;
	}
	if (Menu)
	{
		return;
	}
	Phone = SNew(SYorlPhone)
	            .Game(GetGameInstance() ? GetGameInstance()->GetSubsystem<UYorlGame>() : nullptr)
	            .PC(this)
	            .OnClose(FSimpleDelegate::CreateUObject(this, &AYorlPlayerController::ClosePhone));
	HostScreen(Phone.ToSharedRef(), PhoneHost, PhoneZOrder);
	GiveInputTo(Phone.ToSharedRef(), false);
}

void AYorlPlayerController::ClosePhone()
{
	UnhostScreen(PhoneHost);
	Phone.Reset();
	GiveInputBack(false);
}

void AYorlPlayerController::OpenStocks()
{
	if (Phone)
	{
		// The phone must go first: ClosePhone returns the input to the game, and after GiveInputTo
		// below it would take the focus from the new board.
		ClosePhone();
	}
	if (Stocks)
	{
		return;
	}
	Stocks = SNew(SYorlStocks)
	             .Game(GetGameInstance() ? GetGameInstance()->GetSubsystem<UYorlGame>() : nullptr)
	             .OnClose(FSimpleDelegate::CreateUObject(this, &AYorlPlayerController::CloseStocks));
	HostScreen(Stocks.ToSharedRef(), StocksHost, StocksZOrder);
	GiveInputTo(Stocks.ToSharedRef(), false);
}

void AYorlPlayerController::CloseStocks()
{
	UnhostScreen(StocksHost);
	Stocks.Reset();
	GiveInputBack(false);
}

void AYorlPlayerController::ShowPanel(const TSharedRef<SWidget>& Widget)
{
	// PanelHost holds one host. Overwriting it without this call would leave the old panel in the
	// viewport with nothing left to remove it by.
	ClosePanel();
	Panel = Widget;
	HostScreen(Widget, PanelHost, PanelZOrder);
	GiveInputTo(Widget, false);
}

void AYorlPlayerController::ClosePanel()
{
	// With no panel the input stays where it is, so ShowPanel can call this every time without an
	// extra switch to game input.
	if (!PanelHost)
	{
		return;
	}
	UnhostScreen(PanelHost);
	Panel.Reset();
	GiveInputBack(false);
}

void AYorlPlayerController::OpenCasino()
{
	ShowPanel(SNew(SYorlCasino)
	              .Game(GetGameInstance() ? GetGameInstance()->GetSubsystem<UYorlGame>() : nullptr)
	              .OnClose(FSimpleDelegate::CreateUObject(this, &AYorlPlayerController::ClosePanel)));
}

void AYorlPlayerController::ToggleMap()
{
	// Only the flag flips. The input stays with the game, which lets the fly-to keys bound on this
	// controller arrive while the list is shown.
	bMapOpen = !bMapOpen;
}

void AYorlPlayerController::HostScreen(const TSharedRef<SWidget>& Screen, TSharedPtr<SWidget>& Host, int32 ZOrder)
{
	// The host refers to the screen weakly, so the viewport does not keep it alive; the caller
	// must hold the screen in its slot before calling this.
	Host = SNew(SWeakWidget).PossiblyNullContent(Screen);
	if (FSlateViewport* Viewport = GameViewport())
	{
		Viewport->AddViewportWidgetContent(Host.ToSharedRef(), ZOrder);
	}
}

void AYorlPlayerController::UnhostScreen(TSharedPtr<SWidget>& Host)
{
	FSlateViewport* Viewport = GameViewport();
	if (Host && Viewport)
	{
		Viewport->RemoveViewportWidgetContent(Host.ToSharedRef());
	}
	// Cleared even when there is no viewport, so a second close finds nothing to remove.
	Host.Reset();
}

void AYorlPlayerController::GiveInputTo(const TSharedRef<SWidget>& Screen, bool bShowCursor)
{
	// UI-only mode keeps key presses from the game viewport, so this controller's M, P and Y do
	// not act under a screen, which needs its own way to call OnClose.
	SetInputMode(FInputModeUIOnly().SetWidgetToFocus(Screen));
	if (bShowCursor)
	{
		bShowMouseCursor = true;
	}
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().SetKeyboardFocus(Screen, EFocusCause::SetDirectly);
	}
	if (APawn* MyPawn = GetPawn())
	{
		MyPawn->DisableInput(this);
	}
}

void AYorlPlayerController::GiveInputBack(bool bHideCursor)
{
	SetInputMode(FInputModeGameOnly());
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().SetAllUserFocusToGameViewport(EFocusCause::SetDirectly);
	}
	if (bHideCursor)
	{
		bShowMouseCursor = false;
	}
	if (APawn* MyPawn = GetPawn())
	{
		// The pawn's input is a flag and not a count: one close enables it again even after
		// ShowMenu has disabled it for several pages in a row.
		MyPawn->EnableInput(this);
	}
}
