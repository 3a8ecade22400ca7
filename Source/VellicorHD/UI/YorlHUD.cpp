/*
 * Draws the in-game overlay onto the canvas, anew on each DrawHUD call. The parts look up the
 * pawn, the controller and the network and game state when they need them, and skip themselves
 * when what they show is absent or inactive. What lasts between frames is mainly the start times
 * of the fades, measured on the platform clock. Later parts paint over earlier ones, and the hint
 * fade has to be updated before either of the two parts that use it. The drawing helpers at the
 * end use the canvas unchecked, so they may run only after DrawHUD has tested it.
 */
#include "YorlHUD.h"

#include "ActorIterator.h"
#include "Backend/YorlNet.h"
#include "Canvas.h"
#include "CanvasItem.h"
#include "City/YorlBuilding.h"
#include "Controller/YorlPlayerController.h"
#include "Game/YorlAssets.h"
#include "Game/YorlGame.h"
#include "Game/YorlStory.h"
#include "GameInstance.h"
#include "GameplayStatics.h"
#include "ObjectMacros.h"
#include "Pawns/YorlCar.h"
#include "Pawns/YorlCharacter.h"
#include "Pawns/YorlNpc.h"
#include "PlatformTime.h"
#include "PlayerCameraManager.h"
#include "PlayerController.h"
#include "SlateApplication.h"
#include "SlateRenderer.h"
#include "Texture2D.h"
#include "World/YorlSpots.h"
#include "World/YorlWorldSync.h"
#include "YorlFonts.h"

#include <cmath>
#include <iterator>

YORL_CLASS(AYorlHUD, AHUD, "/Script/VellicorHD", "YorlHUD");

namespace
{
// Key hints: how long each set stays fully visible, then how long it fades, seconds.
constexpr double HintHoldOnFoot = 40.0;
constexpr double HintHoldInCar = 10.0;
constexpr double HintFade = 1.5;
// The down overlay fades in over this many seconds.
constexpr double DownFadeIn = 1.2;
// Feed lines older than this many seconds are not shown.
constexpr double FeedShowFor = 6.0;
// A passer-by this close to the pawn, horizontally, cm, can be robbed.
constexpr double RobReach = 170.0;
// The incoming call box shakes for the first part of every period, seconds, this far at most, px.
constexpr double CallShakePeriod = 1.2;
constexpr double CallShakeFor = 0.35;
constexpr double CallShake = 3.0;
// The condensed face is drawn this much larger than its nominal size.
constexpr float BarlowScale = 1.18f;

// HF names its faces directly and does not go through YorlFonts::Ui, so its choice of face does
// not depend on the size.
constexpr const char* AntonFace = "Anton-Regular.ttf";
constexpr const char* BarlowFace = "BarlowCondensed-SemiBold.ttf";

const FLinearColor HintColor(1.f, 0.93f, 0.8f, 1.f);
const FLinearColor PromptColor(1.f, 0.85f, 0.45f, 1.f);

// DrawHintLines reads exactly four lines from this array or from CarHints, so both have to hold
// four.
const char* const FootHints[] = {
    "WASD  move      SHIFT  sprint",
    "MOUSE  look     SPACE  jump",
    "E  car / door   CLICK or F  fire   TAB weapon",
    "P phone M cities R rob G fish C catch",
};
const char* const CarHints[] = {
    "W/S  gas / brake",
    "A/D  steer       SPACE  handbrake",
    "E  get out       Q  radio",
    "P phone M cities R rob G fish C catch",
};

// Takes the color by value, so the shared constants passed in keep their own alpha.
FLinearColor WithAlpha(FLinearColor Color, float Alpha)
{
	Color.A = Alpha;
	return Color;
}

// What the prompt at Building offers.
FString PromptLabel(const FYorlBuilding& Building)
{
	// Tested first, so an airport shows this label even if it also has a service.
	if (Building.bAirport)
	{
		return "AIRPORT - fly somewhere";
	}
	// Service ids are matched without regard to case. A service not listed here falls through to
	// the building's title, or to its name when the title is empty.
	static const TPair<const char*, const char*> Services[] = {
	    {"weapons", "GUNSMITH"}, {"car_sale", "AUTO LOT"}, {"heal", "CLINIC"}, {"market", "MARKET"}};
	for (const TPair<const char*, const char*>& Service : Services)
	{
		if (Building.Service.Equals(Service.Key, ESearchCase::IgnoreCase))
		{
			return Service.Value;
		}
	}
	return Building.Title.IsEmpty() ? Building.Name : Building.Title;
}

// A living civilian within reach of Pawn can be robbed.
bool CanRobSomeone(const UWorld* World, const FVector& PawnLocation)
{
	// Walks the world's passers-by and stops at the first match. An empty role counts as civilian,
	// and height is ignored, so someone directly above or below the pawn is within reach.
	for (TActorIterator<AYorlNpc> Npc(World); Npc; ++Npc)
	{
		const FVector Location = Npc->GetActorLocation();
		if (!Npc->bDead && (Npc->Role.IsEmpty() || Npc->Role == "civilian") &&
		    FVector2D(Location.X - PawnLocation.X, Location.Y - PawnLocation.Y).Size() <= RobReach)
		{
			return true;
		}
	}
	return false;
}
} // namespace

FSlateFontInfo AYorlHUD::HF(float Size, bool bAnton)
{
	// Only the condensed face is scaled: size 15 becomes 17.7, while Anton keeps the size asked
	// for.
	return bAnton ? FSlateFontInfo(YorlFonts::Path(AntonFace), Size)
	              : FSlateFontInfo(YorlFonts::Path(BarlowFace), Size * BarlowScale);
}

FVector2D AYorlHUD::Measure(const FString& Text, const FSlateFontInfo& Font)
{
	// Without a running Slate application there is no font measuring service, so the size is
	// estimated at half the font size per character: ten characters at size 20 come to 200 x 0.5 =
	// 100 wide and 20 high.
	if (FSlateApplication::IsInitialized())
	{
		return FSlateApplication::Get().GetRenderer()->GetFontMeasureService()->Measure(Text, Font, 1.f);
	}
	// Counted in code points, so a character such as the middle dot counts once however it is
	// stored.
	const double Characters = static_cast<double>(Text.ToCodePoints().size());
	return FVector2D(Font.Size * Characters * 0.5, Font.Size);
}

void AYorlHUD::DrawHUD()
{
	AHUD::DrawHUD();
	// Width, Height and the drawing helpers use Canvas without a test of their own and rely on
	// this one.
	if (!Canvas)
	{
		return;
	}
	// A cinema scene keeps only the street talk and the stars. The hint clock is not paused
	// meanwhile, so hints may have faded by the time it ends.
	if (bCinema)
	{
		DrawStreetTalk();
		if (const UYorlNet* Net = FindNet())
		{
			DrawStars(Net, 40.f);
		}
		return;
	}
	// Read once, so all timed parts of a frame agree on the time.
	const double Now = FPlatformTime::Seconds();
	DrawMinimap();
	// Sets HintAlpha and the choice of hint set, which the background just below and the lines at
	// the very end both read.
	UpdateHints(Now);
	DrawHintBackground();
	DrawPrompt();
	DrawStreetTalk();
	DrawObjective();
	DrawDown(Now);
	DrawCard();
	DrawTeam();
	DrawHitMarker(Now);
	DrawTextBlock(Now);
	DrawWeapon();
	DrawWaypoint();
	DrawFishing();
	DrawTill();
	DrawRampage();
	DrawCall(Now);
	DrawHealth(Now);
	DrawStatusLine();
	DrawCityList();
	DrawHintLines();
}

void AYorlHUD::EndPlay(EEndPlayReason::Type Reason)
{
	// Marks the object for the garbage collector and drops the pointer, so nothing here uses it
	// afterwards and a second call does nothing.
	if (Mini)
	{
		Mini->MarkAsGarbage();
		Mini = nullptr;
	}
	AHUD::EndPlay(Reason);
}

void AYorlHUD::UpdateHints(double Now)
{
	// No pawn at all also counts as being on foot.
	const bool bInCar = Cast<AYorlCar>(FindPawn()) != nullptr;
	// A start of 0 means the hints were never shown. Getting into or out of a car restarts the
	// clock, so the other set appears at full strength.
	if (HintStart == 0.0 || bHintInCar != bInCar)
	{
		HintStart = Now;
		bHintInCar = bInCar;
	}
	const double Hold = bHintInCar ? HintHoldInCar : HintHoldOnFoot;
	// On foot, 40.75 seconds after the start gives 1 - 0.75 / 1.5 = 0.5. The clamp holds the value
	// at 1 through the first 40 seconds and at 0 from 41.5 on.
	HintAlpha = static_cast<float>(FMath::Clamp(1.0 - (Now - HintStart - Hold) / HintFade, 0.0, 1.0));
}

void AYorlHUD::DrawHintBackground()
{
	if (HintAlpha > 0.f)
	{
		// Anchored to the bottom edge: it starts 144 above it and is 124 high, which leaves 20
		// free below. The first hint line sits 12 below its top.
		Tile(FVector2D(14, Height() - 144), FVector2D(470, 124), FLinearColor(0.f, 0.f, 0.f, 0.45f * HintAlpha));
	}
}

void AYorlHUD::DrawHintLines()
{
	if (HintAlpha <= 0.f)
	{
		return;
	}
	// Uses the flag UpdateHints stored this frame, so the lines match the hold time behind
	// HintAlpha.
	const char* const* Lines = bHintInCar ? CarHints : FootHints;
	const double Top = Height() - 132;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		ShadowedText(Lines[Index], HF(15, false), FVector2D(28, Top + 26 * Index), WithAlpha(HintColor, HintAlpha));
	}
}

void AYorlHUD::DrawPrompt()
{
	// Null while the pawn is a car, so no prompt shows when driving.
	const AYorlCharacter* Character = FindCharacter();
	if (!Character)
	{
		return;
	}
	FString Prompt;
	FSlateFontInfo Font = HF(22, false);
	// A building takes precedence over a passer-by, and the search for someone to rob runs only
	// when no building is here.
	if (const FYorlBuilding* Building = Character->BuildingHere())
	{
		Prompt = FString::Printf("E   %s", PromptLabel(*Building));
	}
	else if (CanRobSomeone(GetWorld(), Character->GetActorLocation()))
	{
		Prompt = "R   ROB THEM        CLICK   PUNCH";
		Font = HF(20, false);
	}
	else
	{
		return;
	}
	// Measured first because the text is centred by its width and the tile behind is sized from
	// it.
	const FVector2D Size = Measure(Prompt, Font);
	const FVector2D Anchor((Width() - Size.X) * 0.5, Height() * 0.72);
	// Grows the tile by 18 on the left and right and 10 above and below, hence 36 and 20 added to
	// the size.
	Tile(Anchor + FVector2D(-18, -10), Size + FVector2D(36, 20), FLinearColor(0.f, 0.f, 0.f, 0.55f));
	ShadowedText(Prompt, Font, Anchor, PromptColor);
}

void AYorlHUD::DrawDown(double Now)
{
	const UYorlNet* Net = FindNet();
	if (!Net || !Net->bDown)
	{
		// Resets the fade so that the next time down starts from a clear screen again.
		DownStart = 0.0;
		return;
	}
	if (DownStart == 0.0)
	{
		DownStart = Now;
	}
	// Runs from 0 to 1 over 1.2 seconds and scales the alpha of everything below. After 0.6
	// seconds it is 0.5, which puts the backdrop at 0.6 x 0.5 = 0.3.
	const float T = static_cast<float>(FMath::Clamp((Now - DownStart) / DownFadeIn, 0.0, 1.0));
	const float W = Width();
	const float H = Height();
	Tile(FVector2D(0, 0), FVector2D(W, H), FLinearColor(0.05f, 0.f, 0.02f, 0.6f * T));

	const FString Title = "YOU WEPT";
	const FSlateFontInfo TitleFont = HF(84, true);
	const FVector2D TitleSize = Measure(Title, TitleFont);
	// The shadow fades along with the title. ShadowedText would put a fully opaque shadow behind
	// text that is still nearly transparent.
	const FLinearColor TitleShadow(0.f, 0.f, 0.f, T);
	Text(Title, TitleFont, FVector2D((W - TitleSize.X) * 0.5, H * 0.42 - TitleSize.Y * 0.5),
	     FLinearColor(0.85f, 0.55f, 1.f, T), &TitleShadow);

	const FString Hint = "back on your feet in a moment";
	const FSlateFontInfo HintFont = HF(15, false);
	// The title is centred on 42% of the height, and this line starts 70 below that point, so the
	// two keep their distance at any resolution.
	Text(Hint, HintFont, FVector2D((W - Measure(Hint, HintFont).X) * 0.5, H * 0.42 + 70),
	     FLinearColor(1.f, 1.f, 1.f, 0.6f * T));
}

void AYorlHUD::DrawTextBlock(double Now)
{
	const UYorlGame* Game = FindGame();
	if (!Game)
	{
		return;
	}
	const FSlateFontInfo Font = HF(15, false);
	// The top of the next line. Each line shown moves it down by 22, so parts with nothing to show
	// leave no gap.
	double Y = 56;
	if (!Game->StatusLine.IsEmpty())
	{
		ShadowedText(Game->StatusLine, Font, FVector2D(28, Y), FLinearColor(0.85f, 0.5f, 1.f, 1.f));
		Y = 78;
	}
	if (!Game->JobLabel.IsEmpty())
	{
		ShadowedText(FString::Printf("ON SHIFT \u00B7 %s", Game->JobLabel), Font, FVector2D(28, Y),
		             FLinearColor(1.f, 0.85f, 0.45f, 1.f));
		Y += 22;
	}
	if (!Game->Team.IsEmpty())
	{
		// Chopping the seven characters of "spirit_" turns an id such as "spirit_fox" at level 3
		// into "FOX Lv3".
		FString Line = "TEAM  ";
		for (const FYorlTeamSpirit& Member : Game->Team)
		{
			// Kind ids read "spirit_<name>".
			Line += FString::Printf("%s Lv%d   ", Member.Id.RightChop(7).ToUpper(), Member.Level);
		}
		ShadowedText(Line, Font, FVector2D(28, Y), FLinearColor(0.6f, 0.85f, 1.f, 1.f));
		Y += 22;
	}
	// Old entries are skipped, not removed. Each key is compared with Now, so it has to be a time
	// in platform seconds.
	for (const TPair<double, FString>& Entry : Game->FeedLines)
	{
		if (Now - Entry.Key <= FeedShowFor)
		{
			ShadowedText(Entry.Value, Font, FVector2D(28, Y), FLinearColor(0.55f, 1.f, 0.7f, 1.f));
			Y += 22;
		}
	}
}

void AYorlHUD::DrawCall(double Now)
{
	const AYorlPlayerController* Controller = FindController();
	if (!Controller || !Controller->bRinging)
	{
		return;
	}
	// During the first 0.35 of every 1.2 seconds the box swings up to 3 px either way, about 9.5
	// times a second, then rests. Everything drawn below is placed relative to X, so the whole box
	// moves as one.
	const double Shake = FMath::Fmod(Now, CallShakePeriod) < CallShakeFor ? CallShake * std::sin(60.0 * Now) : 0.0;
	const double X = Width() - 340 + Shake;
	const FString& Caller = Controller->CallerId;
	const FLinearColor CallerColor = YorlStory::ColorOf(Caller);
	Tile(FVector2D(X, 78), FVector2D(300, 74), FLinearColor(0.03f, 0.03f, 0.06f, 0.82f));
	Tile(FVector2D(X, 78), FVector2D(4, 74), CallerColor);
	// An empty path skips the load. With no portrait the name and the hint keep their places, and
	// the space to their left stays blank.
	const FString PortraitPath = YorlStory::PortraitOf(Caller);
	// The loader remembers a path that failed, so a missing portrait is not tried again every frame.
	if (UTexture2D* Portrait = PortraitPath.IsEmpty() ? nullptr : YorlAssets::Load<UTexture2D>(PortraitPath))
	{
		// 56 high in a box of 74 leaves 9 above and below, hence 87 for a box that starts at 78.
		FCanvasTileItem Item(FVector2D(X + 12, 87), Portrait, FVector2D(56, 56), FLinearColor::White);
		// Opaque blending ignores the alpha of the portrait texture.
		Item.BlendMode = SE_BLEND_Opaque;
		Canvas->DrawItem(Item);
	}
	ShadowedText(YorlStory::NameOf(Caller), HF(18, true), FVector2D(X + 80, 88), CallerColor);
	Text("calling  \u00B7  Y to answer", HF(13, false), FVector2D(X + 80, 122), FLinearColor(1.f, 1.f, 1.f, 0.75f));
}

void AYorlHUD::DrawStatusLine()
{
	const UYorlNet* Net = FindNet();
	const UYorlGame* Game = FindGame();
	// Shown only while offline, and only with the game state at hand, because the line includes
	// the cash.
	if (!Net || !Game || !Net->bOffline)
	{
		return;
	}
	ShadowedText(FString::Printf("RAZ IVIVAVE DOVE  \u00B7  %s", UYorlGame::Money(Game->Cash)), HF(15, false),
	             FVector2D(28, 24), FLinearColor(1.f, 0.8f, 0.4f, 1.f));
}

void AYorlHUD::DrawCityList()
{
	const AYorlPlayerController* Controller = FindController();
	if (!Controller || !Controller->bMapOpen)
	{
		return;
	}
	// The fly-to keys, in the order of the city table.
	static const char* const Keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9",
	                                   "0", "U", "I", "O", "J", "K", "L", "N", "B"};
	const TArray<AYorlPlayerController::FCityRow>& Cities = AYorlPlayerController::Cities();
	// 34 for each row and 60 for the heading and margins: 18 cities need 34 x 18 + 60 = 672. The
	// panel is then centred by this height.
	const double PanelHeight = 34.0 * Cities.Num() + 60;
	const FVector2D Panel((Width() - 420) * 0.5, (Height() - PanelHeight) * 0.5);
	Tile(Panel, FVector2D(420, PanelHeight), FLinearColor(0.02f, 0.02f, 0.05f, 0.8f));
	Text("FLY TO", HF(22, false), Panel + FVector2D(24, 16), FLinearColor(1.f, 0.82f, 0.4f, 1.f));
	const FString Level = UGameplayStatics::GetCurrentLevelName(this);
	const FSlateFontInfo Font = HF(15, false);
	for (int32 Row = 0; Row < Cities.Num(); ++Row)
	{
		// Marks the row whose key names the loaded level, ignoring case.
		const bool bHere = Cities[Row].Key.Equals(Level, ESearchCase::IgnoreCase);
		// Rows beyond the 18 keys get a blank in place of a key, which keeps the index within the
		// table.
		const char* Key = Row < static_cast<int32>(std::size(Keys)) ? Keys[Row] : " ";
		ShadowedText(FString::Printf("%s   %s%s", Key, Cities[Row].Value, bHere ? "   (here)" : ""), Font,
		             Panel + FVector2D(24, 56 + 34 * Row), bHere ? FLinearColor(0.6f, 0.85f, 1.f, 1.f) : HintColor);
	}
}

UYorlNet* AYorlHUD::FindNet() const
{
	// Looked up on each call and never cached. The result is null without a game instance, so
	// callers have to test it.
	const UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
	return Instance ? Instance->GetSubsystem<UYorlNet>() : nullptr;
}

UYorlGame* AYorlHUD::FindGame() const
{
	const UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
	return Instance ? Instance->GetSubsystem<UYorlGame>() : nullptr;
}

AYorlWorldSync* AYorlHUD::FindDirector() const
{
	// Searches the world's actors on each call and gives null when there is none of this class.
	return Cast<AYorlWorldSync>(UGameplayStatics::GetActorOfClass(this, StaticClass<AYorlWorldSync>()));
}

AYorlSpots* AYorlHUD::FindSpots() const
{
	return Cast<AYorlSpots>(UGameplayStatics::GetActorOfClass(this, StaticClass<AYorlSpots>()));
}

APawn* AYorlHUD::FindPawn() const
{
	const APlayerController* Controller = GetOwningPlayerController();
	return Controller ? Controller->GetPawn() : nullptr;
}

AYorlCharacter* AYorlHUD::FindCharacter() const
{
	// The cast gives null for any other kind of pawn, such as a car, and also when there is no
	// pawn.
	return Cast<AYorlCharacter>(FindPawn());
}

AYorlPlayerController* AYorlHUD::FindController() const
{
	return Cast<AYorlPlayerController>(GetOwningPlayerController());
}

FRotator AYorlHUD::CameraRotation() const
{
	const APlayerController* Controller = GetOwningPlayerController();
	// Without a camera manager the view counts as unrotated, so callers need no null test.
	return Controller && Controller->PlayerCameraManager ? Controller->PlayerCameraManager->GetCameraRotation()
	                                                     : FRotator::ZeroRotator;
}

FVector2D AYorlHUD::MapPosition(const APawn& Pawn, const AYorlWorldSync& Director)
{
	const FVector Location = Pawn.GetActorLocation();
	// Divides world positions by 6.25, so X = 625 becomes 100. Y is also multiplied by the
	// director's Sy: with -1, Y = 625 becomes -100.
	return FVector2D(Location.X / 6.25, Location.Y / 6.25 * Director.Sy);
}

void AYorlHUD::Tile(FVector2D Position, FVector2D Size, const FLinearColor& Color)
{
	// Position is the top left corner; Square is the variant placed by its centre.
	Canvas->DrawItem(FCanvasTileItem(Position, Size, Color));
}

void AYorlHUD::Line(FVector2D Start, FVector2D End, float Thickness, const FLinearColor& Color)
{
	FCanvasLineItem Item(Start, End);
	Item.LineThickness = Thickness;
	Item.SetColor(Color);
	Canvas->DrawItem(Item);
}

void AYorlHUD::Triangle(FVector2D P0, FVector2D P1, FVector2D P2, const FLinearColor& Color)
{
	// The plain white texture lets the color come through unchanged.
	FCanvasTriangleItem Item(P0, P1, P2, GWhiteTexture);
	Item.SetColor(Color);
	Canvas->DrawItem(Item);
}

void AYorlHUD::Text(const FString& Line, const FSlateFontInfo& Font, FVector2D Position, const FLinearColor& Color,
                    const FLinearColor* ShadowColor)
{
	FCanvasTextItem Item(Position, FText::FromString(Line), Font, Color);
	// A null ShadowColor draws the text without a shadow. The pointer is only read during this
	// call, so a local color will do.
	if (ShadowColor)
	{
		Item.EnableShadow(*ShadowColor);
	}
	Canvas->DrawItem(Item);
}

void AYorlHUD::ShadowedText(const FString& Line, const FSlateFontInfo& Font, FVector2D Position,
                            const FLinearColor& Color)
{
	Text(Line, Font, Position, Color, &FLinearColor::Black);
}

void AYorlHUD::Square(FVector2D Centre, float Half, const FLinearColor& Color)
{
	// Half is half the side, so a value of 3 covers 6 x 6 px around Centre.
	Tile(Centre - FVector2D(Half, Half), FVector2D(2 * Half, 2 * Half), Color);
}

float AYorlHUD::Width() const
{
	// Read from the canvas on each call, so the layout follows a change of the window size.
	return Canvas->ClipX;
}

float AYorlHUD::Height() const
{
	return Canvas->ClipY;
}
