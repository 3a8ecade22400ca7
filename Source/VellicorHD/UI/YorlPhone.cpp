/*
 * Shows a handset in the bottom right corner with a home screen of tiles and five apps, all
 * steered by one selection index, Pick. Show switches the app and resets Pick; Rebuild then
 * replaces the content of Body with a new widget tree made from the game state. The map, cab and
 * career builders also refill Places, Rides and Actions, which NumRows and the confirm handlers
 * read by Pick, so each list must match the rows on screen. Keys enter through OnKeyDown and lead
 * to Show, MovePick or Confirm. Several actions close the phone, so what they still need
 * afterwards is copied first.
 */
#include "YorlPhone.h"

#include "AppStyle.h"
#include "Controller/YorlPlayerController.h"
#include "Game/YorlGame.h"
#include "Logging.h"
#include "SBorder.h"
#include "SBox.h"
#include "SHorizontalBox.h"
#include "SLeafWidget.h"
#include "SScrollBox.h"
#include "STextBlock.h"
#include "SUniformGridPanel.h"
#include "SVerticalBox.h"
#include "SlateDrawElement.h"
#include "SlateRoundedBoxBrush.h"
#include "UI/YorlFonts.h"
#include "UI/YorlKeys.h"

#include <charconv>
#include <ctime>
#include <optional>

DEFINE_LOG_CATEGORY_STATIC(LogYorlPhone);

namespace
{
// Layout of the handset, in Slate units.
const FMargin HandsetMargin{0.f, 0.f, 48.f, 36.f};
constexpr float HandsetWidth = 390.f;
constexpr float HandsetHeight = 780.f;
constexpr float CasePadding = 12.f;
const FMargin ScreenPadding{20.f, 26.f, 20.f, 26.f};
// The home screen.
constexpr float CityGap = 10.f;
constexpr float CashGap = 26.f;
constexpr float TilePadding = 8.f;
// Three tiles with 8 of padding on either side take 3 * (76 + 16) = 276, which fits the 390 - 2 *
// 12 - 2 * 20 = 326 left inside the case and screen paddings.
constexpr float TileSize = 76.f;
constexpr float TileNameGap = 6.f;
// The apps' headings and lists.
constexpr float MapTitleGap = 10.f;
const FMargin MapLabelPadding{0.f, 12.f, 0.f, 2.f};
constexpr float ListTitleGap = 12.f;
constexpr float RowGap = 6.f;
const FMargin RowPadding{14.f, 10.f, 14.f, 10.f};
// The city map: its natural size, and the player's square.
constexpr float CityMapSize = 296.f;
constexpr float PlayerSquare = 12.f;

// Font sizes in points.
constexpr float ClockSize = 46.f;
constexpr float CitySize = 13.f;
constexpr float CashSize = 24.f;
constexpr float GlyphSize = 30.f;
constexpr float TileNameSize = 11.f;
constexpr float HintSize = 10.f;
constexpr float HeadingSize = 13.f;
constexpr float PlaceLabelSize = 17.f;
constexpr float AddressSize = 11.f;
constexpr float RowLabelSize = 14.f;
constexpr float RowValueSize = 13.f;

// Map units per tile, by which cab fares within a city are counted.
constexpr double MapUnitsPerTile = 32.0;
// Wallet and bag: the selection moves over this many rows whatever the list holds.
constexpr int32 OpenListRows = 99;
// Must match the entries in Tiles: a larger number would leave tiles with null names and glyphs.
constexpr int32 NumTiles = 6;
constexpr int32 TilesPerRow = 3;

// Colours.
constexpr FLinearColor Accent{1.0f, 0.72f, 0.3f, 1.0f};
constexpr FLinearColor ClockColor{1.0f, 0.96f, 0.9f, 1.0f};
constexpr FLinearColor CityColor{1.0f, 1.0f, 1.0f, 0.6f};
constexpr FLinearColor CashColor{0.55f, 1.0f, 0.7f, 1.0f};
constexpr FLinearColor GlyphSelected{0.1f, 0.06f, 0.0f, 1.0f};
constexpr FLinearColor GlyphOther{1.0f, 0.9f, 0.75f, 1.0f};
constexpr FLinearColor TileNameColor{1.0f, 1.0f, 1.0f, 0.8f};
constexpr FLinearColor HintColor{1.0f, 1.0f, 1.0f, 0.4f};
constexpr FLinearColor LabelColor{1.0f, 0.95f, 0.88f, 1.0f};
constexpr FLinearColor AddressColor{1.0f, 1.0f, 1.0f, 0.55f};
// The city map.
constexpr FLinearColor MapBackground{0.09f, 0.1f, 0.13f, 1.0f};
constexpr FLinearColor MapSelected{1.0f, 1.0f, 1.0f, 1.0f};
constexpr FLinearColor MapOwned{1.0f, 0.7f, 0.33f, 1.0f};
constexpr FLinearColor MapAirport{0.36f, 0.78f, 1.0f, 1.0f};
constexpr FLinearColor MapWeapons{1.0f, 0.6f, 0.29f, 1.0f};
constexpr FLinearColor MapHeal{1.0f, 0.42f, 0.5f, 1.0f};
constexpr FLinearColor MapCarSale{0.54f, 0.64f, 1.0f, 1.0f};
constexpr FLinearColor MapMarket{0.7f, 1.0f, 0.4f, 1.0f};
constexpr FLinearColor MapOther{0.32f, 0.3f, 0.38f, 1.0f};
constexpr FLinearColor MapPlayer{0.3f, 1.0f, 0.5f, 1.0f};

constexpr const char* HomeHint = "ARROWS  \u00B7  ENTER open  \u00B7  P put away";
// Appended straight to the address, hence the leading spaces.
constexpr const char* MapHint = "   \u00B7   ENTER sets GPS";
// This and the quit marker share the Actions list with job ids, so no job may use either text as
// its id.
constexpr const char* EnrollAction = "_enroll";
constexpr const char* QuitAction = "_quit";

// The home screen's tiles in reading order; a tile without an app hands over to the stock board.
struct FTile
{
	const char* Name;
	const char* Glyph;
	std::optional<SYorlPhone::EApp> App;
};
const FTile Tiles[NumTiles] = {
    {"MAP", "\u25CE", SYorlPhone::EApp::Map}, {"RIDE", "\u26DF", SYorlPhone::EApp::Ride},
    {"STOCKS", "\u2197", std::nullopt},       {"WALLET", "$", SYorlPhone::EApp::Wallet},
    {"BAG", "\u25A3", SYorlPhone::EApp::Bag}, {"CAREER", "\u270E", SYorlPhone::EApp::Career},
};

// The brushes, made once and shared by every phone.
const FSlateBrush* CaseBrush()
{
	// Widgets keep the pointer to their brush, so the brushes are statics that outlive any phone.
	static const FSlateRoundedBoxBrush Brush({0.02f, 0.02f, 0.025f, 1.0f}, 46.f, {0.3f, 0.3f, 0.34f, 1.0f}, 3.f);
	return &Brush;
}
const FSlateBrush* ScreenBrush()
{
	static const FSlateRoundedBoxBrush Brush({0.06f, 0.055f, 0.1f, 1.0f}, 34.f);
	return &Brush;
}
const FSlateBrush* TileBrush(bool bSelected)
{
	static const FSlateRoundedBoxBrush Selected({1.0f, 0.72f, 0.3f, 0.95f}, 18.f);
	static const FSlateRoundedBoxBrush Other({1.0f, 1.0f, 1.0f, 0.08f}, 18.f);
	return bSelected ? &Selected : &Other;
}
const FSlateBrush* RowBrush(bool bSelected)
{
	static const FSlateRoundedBoxBrush Selected({1.0f, 0.72f, 0.3f, 0.22f}, 10.f);
	static const FSlateRoundedBoxBrush Other({1.0f, 1.0f, 1.0f, 0.04f}, 10.f);
	return bSelected ? &Selected : &Other;
}

TSharedRef<STextBlock> MakeText(const FString& Text, float Size, const char* Weight, const FLinearColor& Color)
{
	return SNew(STextBlock).Text(FText::FromString(Text)).Font(YorlFonts::Ui(Size, Weight)).ColorAndOpacity(Color);
}

// The local time now as hours and minutes.
FString LocalClock()
{
	const std::time_t Now = std::time(nullptr);
	std::tm Local{};
	// Zero-filled, so a failed time conversion returns an empty string. "HH:MM" and its terminator
	// take 6 of the 8 bytes.
	char Text[8] = {};
	if (localtime_r(&Now, &Local))
	{
		std::strftime(Text, sizeof(Text), "%H:%M", &Local);
	}
	return Text;
}

FString Dollars(int64 Amount)
{
	// The cast makes the argument match %lld whatever type int64 is on the platform.
	return FString::Printf("$%lld", static_cast<long long>(Amount));
}

// How the map and the cab name a place: "AIRPORT", its service label in upper case, or else Fallback.
FString PlaceLabel(const FYorlBuilding& Building, const FString& Fallback)
{
	// The airport flag comes first, so an airport with a service label of its own still reads
	// "AIRPORT".
	if (Building.bAirport)
	{
		return "AIRPORT";
	}
	return Building.ServiceLabel.IsEmpty() ? Fallback : Building.ServiceLabel.ToUpper();
}

// The middle of the building's bottom edge, in map units.
FVector2D Door(const FYorlBuilding& Building)
{
	// Y grows downwards, so the bottom edge is Y + H: a building at 10, 20 of size 6 by 8 has its
	// door at 13, 28.
	return {Building.X + Building.W * 0.5, static_cast<double>(Building.Y) + Building.H};
}

// A building id written in decimal, nothing else; false for any other text, so that a damaged key of the owned
// set names no building.
bool ParseBuildingId(const FString& Text, int32& OutId)
{
	const char* Begin = *Text;
	const char* End = Begin + Text.Len();
	const auto [Stop, Error] = std::from_chars(Begin, End, OutId);
	// The whole text must be used up. "12" passes, "12a" stops early, an empty text has no digits,
	// and a number too large for int32 reports an error.
	return Begin != End && Error == std::errc() && Stop == End;
}

template <typename RecordType>
const RecordType* FindById(const TArray<RecordType>& Records, const FString& Id)
{
	// A linear search for the first match, null when there is none. The pointer leads into Records
	// and holds only while that array is unchanged.
	return Records.FindByPredicate([&Id](const RecordType& Record) { return Record.Id == Id; });
}

// The plan of the current city inside the phone's map app: its buildings as boxes, scaled alike on both axes to fit
// the widget and centred, coloured by what they offer, the selected building white and the player a green square.
// Drawn anew every frame from the game state, so a purchase or a new selection shows at once.
class SCityMap : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SCityMap) {}
	SLATE_END_ARGS()

	void Construct(const FArguments&) {}

	// Only the size asked for; the map's slot may stretch the widget, and OnPaint fits the plan to
	// whatever it really gets.
	FVector2D ComputeDesiredSize(float) const override { return {CityMapSize, CityMapSize}; }

	// Nothing at all, not even the background, when the current map id names no city.
	int32 OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
	              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle&, bool) const override
	{
		// Returning LayerId unchanged tells Slate that no further layer was used.
		if (!Game || !PC)
		{
			return LayerId;
		}
		const FString MapId = PC->CurrentMapId();
		const FYorlCity* City = Game->Cities.Find(MapId);
		if (!City)
		{
			return LayerId;
		}
		// The plan runs from the map origin to the far corner of the buildings.
		FVector2D Extent(1.0, 1.0);
		// Extent starts at 1 by 1, so the divisions below stay defined for a city without
		// buildings.
		for (const FYorlBuilding& Building : City->Buildings)
		{
			Extent.X = FMath::Max(Extent.X, static_cast<double>(Building.X) + Building.W);
			Extent.Y = FMath::Max(Extent.Y, static_cast<double>(Building.Y) + Building.H);
		}
		const FVector2D Size = AllottedGeometry.GetLocalSize();
		// The smaller ratio fits both axes. A plan of 600 by 400 units in a widget of 300 by 400
		// gives 0.5 and 1.0; at 0.5 it covers 300 by 200, and Offset centres it with 100 above and
		// below.
		const double Scale = FMath::Min(Size.X / Extent.X, Size.Y / Extent.Y);
		const FVector2D Offset = (Size - Extent * Scale) / 2.0;
		const FSlateBrush* Box = FAppStyle::Get().GetBrush("GenericWhiteBox");

		// Background, buildings and player take three rising layers, so the player's square is
		// never hidden by a building.
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Box,
		                           ESlateDrawEffect::None, MapBackground);
		for (int32 Index = 0; Index < City->Buildings.Num(); ++Index)
		{
			const FYorlBuilding& Building = City->Buildings[Index];
			const FPaintGeometry Rect = AllottedGeometry.ToPaintGeometry(
			    Offset + FVector2D(Building.X, Building.Y) * Scale, FVector2D(Building.W, Building.H) * Scale);
			FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1, Rect, Box, ESlateDrawEffect::None,
			                           ColorOf(Index, Building, MapId));
		}
		const FVector2D Half(PlayerSquare * 0.5, PlayerSquare * 0.5);
		// Half is taken off after scaling, so the square is centred on the player and keeps its 12
		// units whatever the scale of the city.
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 2,
		                           AllottedGeometry.ToPaintGeometry(Offset + PC->MyPx() * Scale - Half, Half * 2.0),
		                           Box, ESlateDrawEffect::None, MapPlayer);
		// The highest layer used, so that Slate can draw what follows on top.
		return LayerId + 2;
	}

	// BuildMap sets these fields right after creating the widget; while either pointer is null
	// nothing is painted.
	UYorlGame* Game = nullptr;
	AYorlPlayerController* PC = nullptr;
	// The index in the city's buildings of the building drawn white; -1 for none.
	int32 Selected = -1;

private:
	// The first match wins: selected, then owned, then airport, then service. An owned weapon shop
	// therefore has the owned colour, and turns white while selected.
	FLinearColor ColorOf(int32 Index, const FYorlBuilding& Building, const FString& MapId) const
	{
		if (Index == Selected)
		{
			return MapSelected;
		}
		if (Game->Owns(MapId, Building.Id))
		{
			return MapOwned;
		}
		if (Building.bAirport)
		{
			return MapAirport;
		}
		const FString& Service = Building.Service;
		if (Service == "weapons")
		{
			return MapWeapons;
		}
		if (Service == "heal")
		{
			return MapHeal;
		}
		if (Service == "car_sale")
		{
			return MapCarSale;
		}
		if (Service == "market" || Service == "butcher")
		{
			return MapMarket;
		}
		return MapOther;
	}
};
} // namespace

// Body has to exist before Show runs, because Rebuild puts the home screen into it.
void SYorlPhone::Construct(const FArguments& InArgs)
{
	Game = InArgs._Game;
	PC = InArgs._PC;
	OnClose = InArgs._OnClose;
	// Only a warning: the phone still opens, and the methods below test for the missing objects
	// before using them.
	if (!Game || !PC)
	{
		UE_LOG(LogYorlPhone, Warning,
		       "The phone was opened without a game state or a controller; it shows no city and its apps do nothing");
	}
	// Body is the one box whose content changes; the case and handset around it are built once.
	const TSharedRef<SWidget> Screen =
	    SNew(SBorder).BorderImage(ScreenBrush()).Padding(ScreenPadding)[SAssignNew(Body, SBox)];
	const TSharedRef<SWidget> Case = SNew(SBorder).BorderImage(CaseBrush()).Padding(CasePadding)[Screen];
	const TSharedRef<SWidget> Handset = SNew(SBox).WidthOverride(HandsetWidth).HeightOverride(HandsetHeight)[Case];
	ChildSlot.HAlign(HAlign_Right).VAlign(VAlign_Bottom).Padding(HandsetMargin)[Handset];
	Show(EApp::Home);
}

void SYorlPhone::Show(EApp InApp)
{
	App = InApp;
	// An index from the previous app means nothing in the next one, so every app opens on its
	// first row.
	Pick = 0;
	Rebuild();
}

// The highlight is fixed when a screen is built, so each change of App, Pick or Status needs a
// rebuild to show.
void SYorlPhone::Rebuild()
{
	switch (App)
	{
	case EApp::Home:
		Body->SetContent(BuildHome());
		break;
	case EApp::Map:
		Body->SetContent(BuildMap());
		break;
	case EApp::Wallet:
		Body->SetContent(BuildWallet());
		break;
	case EApp::Bag:
		Body->SetContent(BuildBag());
		break;
	case EApp::Ride:
		Body->SetContent(BuildRide());
		break;
	case EApp::Career:
		Body->SetContent(BuildCareer());
		break;
	}
}

// For the map, cab and career apps this is the length of the list filled by their last build, so
// it is right only after Rebuild has run for the current app.
int32 SYorlPhone::NumRows() const
{
	switch (App)
	{
	case EApp::Home:
		return NumTiles;
	case EApp::Map:
		return Places.Num();
	case EApp::Ride:
		return Rides.Num();
	case EApp::Career:
		return Actions.Num();
	case EApp::Wallet:
	case EApp::Bag:
		// These two apps keep no list of their rows, so they leave the switch for the fixed count
		// below.
		break;
	}
	return OpenListRows;
}

void SYorlPhone::MovePick(int32 Delta)
{
	// With four places, a step down from 3 stays at 3. An empty list makes the upper bound 0
	// instead of -1, so Pick never goes negative.
	Pick = FMath::Max(FMath::Min(Pick + Delta, FMath::Max(NumRows() - 1, 0)), 0);
	Rebuild();
}

// Empty without a controller, which the callers treat as being in no known city.
FString SYorlPhone::MapId() const
{
	return PC ? PC->CurrentMapId() : FString();
}

const FYorlCity* SYorlPhone::City() const
{
	// A non-null result proves that both Game and PC are set; PlacesOfCity, BuildRide and
	// SetWaypointToPlace use them on the strength of it.
	return Game && PC ? Game->Cities.Find(PC->CurrentMapId()) : nullptr;
}

// Returns indices into the city's buildings, in building order, of the places worth listing:
// airports, buildings with a service and those the player owns. The map and the cab both use it,
// so they offer the same places in the same order.
TArray<int32> SYorlPhone::PlacesOfCity() const
{
	TArray<int32> Found;
	const FYorlCity* Current = City();
	if (!Current)
	{
		return Found;
	}
	const FString Id = MapId();
	for (int32 Index = 0; Index < Current->Buildings.Num(); ++Index)
	{
		const FYorlBuilding& Building = Current->Buildings[Index];
		if (Building.bAirport || !Building.Service.IsEmpty() || Game->Owns(Id, Building.Id))
		{
			Found.Add(Index);
		}
	}
	return Found;
}

// Null without a city or when Pick lies outside Places. Places must have been filled for the
// current city, because its entries index that city's buildings.
const FYorlBuilding* SYorlPhone::SelectedPlace() const
{
	const FYorlCity* Current = City();
	return Current && Places.IsValidIndex(Pick) ? &Current->Buildings[Places[Pick]] : nullptr;
}

TSharedRef<SWidget> SYorlPhone::BuildHome() const
{
	const FYorlCity* Current = City();
	const TSharedRef<SUniformGridPanel> Grid = SNew(SUniformGridPanel).SlotPadding(FMargin(TilePadding));
	for (int32 Index = 0; Index < NumTiles; ++Index)
	{
		const bool bSelected = Index == Pick;
		const TSharedRef<SWidget> Glyph =
		    MakeText(Tiles[Index].Glyph, GlyphSize, "Bold", bSelected ? GlyphSelected : GlyphOther);
		const TSharedRef<SWidget> Icon =
		    SNew(SBorder).BorderImage(TileBrush(bSelected)).HAlign(HAlign_Center).VAlign(VAlign_Center)[Glyph];
		const TSharedRef<SWidget> Name = MakeText(Tiles[Index].Name, TileNameSize, "Bold", TileNameColor);
		// Column first, then row: tile 4 goes to column 1 of row 1.
		Grid->AddSlot(Index % TilesPerRow, Index / TilesPerRow)
		    [SNew(SVerticalBox) +
		     SVerticalBox::Slot().AutoHeight().HAlign(
		         HAlign_Center)[SNew(SBox).WidthOverride(TileSize).HeightOverride(TileSize)[Icon]] +
		     SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center).Padding(0, TileNameGap, 0, 0)[Name]];
	}
	// The clock is read once per build. The empty slot that fills the remaining height pushes the
	// hint down to the bottom edge.
	return SNew(SVerticalBox) +
	       SVerticalBox::Slot().AutoHeight().HAlign(
	           HAlign_Center)[MakeText(LocalClock(), ClockSize, "Bold", ClockColor)] +
	       SVerticalBox::Slot()
	           .AutoHeight()
	           .HAlign(HAlign_Center)
	           .Padding(0, 0, 0,
	                    CityGap)[MakeText(Current ? Current->Name : FString(), CitySize, "Regular", CityColor)] +
	       SVerticalBox::Slot()
	           .AutoHeight()
	           .HAlign(HAlign_Center)
	           .Padding(0, 0, 0,
	                    CashGap)[MakeText(UYorlGame::Money(Game ? Game->Cash : 0), CashSize, "Bold", CashColor)] +
	       SVerticalBox::Slot().AutoHeight()[Grid] + SVerticalBox::Slot().FillHeight(1.f)[SNullWidget::NullWidget] +
	       SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center)[MakeText(HomeHint, HintSize, "Regular", HintColor)];
}

// Not const like the home screen, because it refills Places, which the selection and the waypoint
// read later.
TSharedRef<SWidget> SYorlPhone::BuildMap()
{
	Places = PlacesOfCity();
	// The list may have become shorter since the last build, so Pick is brought back into range
	// before SelectedPlace reads it.
	Pick = FMath::Clamp(Pick, 0, FMath::Max(Places.Num() - 1, 0));
	const FYorlBuilding* Place = SelectedPlace();
	const FString Label = Place ? PlaceLabel(*Place, UYorlGame::DisplayName(*Place)) : FString("No places");
	const FString Address = Place ? Place->Address + MapHint : FString();

	const TSharedRef<SCityMap> Plan = SNew(SCityMap);
	Plan->Game = Game;
	Plan->PC = PC;
	// The plan wants an index into the city's buildings, not a row: with Places 2, 5, 9 and Pick 1
	// it gets 5. No place gives -1, which matches no building.
	Plan->Selected = Place ? Places[Pick] : -1;
	return SNew(SVerticalBox) +
	       SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0,
	                                                 MapTitleGap)[MakeText("MAP", HeadingSize, "Bold", Accent)] +
	       SVerticalBox::Slot().FillHeight(1.f)[Plan] +
	       SVerticalBox::Slot().AutoHeight().Padding(
	           MapLabelPadding)[MakeText(Label, PlaceLabelSize, "Bold", LabelColor)] +
	       SVerticalBox::Slot().AutoHeight()[MakeText(Address, AddressSize, "Regular", AddressColor)];
}

TSharedRef<SWidget> SYorlPhone::BuildWallet() const
{
	// Cash is the first row, shown as 0 without a game, so the wallet is never empty.
	TArray<FRow> Rows = {{"Cash", UYorlGame::Money(Game ? Game->Cash : 0)}};
	if (Game)
	{
		for (const FString& Key : Game->Owned)
		{
			// Starts as the whole key, so a key without a "#" is still looked up and shown. A key
			// "town#12" splits into "town" and "12".
			FString Map = Key;
			FString Number;
			Key.Split("#", &Map, &Number);
			const FYorlCity* Owner = Game->Cities.Find(Map);
			if (!Owner)
			{
				// An unknown city gives no name to show, so the raw key stands in and the holding
				// is not silently dropped from the list.
				Rows.Emplace(Key, Map);
				continue;
			}
			int32 Id = 0;
			const bool bValid = ParseBuildingId(Number, Id);
			if (!bValid)
			{
				UE_LOG(LogYorlPhone, Warning, "The owned building \"%s\" has no building id; it is shown as it is",
				       *Key);
			}
			// Searches only with a parsed id, so the initial 0 cannot match a building by
			// accident.
			const FYorlBuilding* Building =
			    bValid ? Owner->Buildings.FindByPredicate([Id](const FYorlBuilding& Each) { return Each.Id == Id; })
			           : nullptr;
			// A building that cannot be found is listed by its key, beside the name of its city.
			Rows.Emplace(Building ? UYorlGame::DisplayName(*Building) : Key, Owner->Name);
		}
	}
	return BuildList("WALLET", Rows);
}

TSharedRef<SWidget> SYorlPhone::BuildBag() const
{
	TArray<FRow> Rows;
	if (Game)
	{
		for (const FString& WeaponId : Game->Inventory)
		{
			const FYorlWeapon* Weapon = FindById(Game->Weapons, WeaponId);
			// A weapon without a definition shows its id in upper case. Fists use no ammunition;
			// for the others FindRef gives 0 when Ammo has no entry.
			Rows.Emplace(Weapon ? Weapon->Name : WeaponId.ToUpper(),
			             WeaponId == "fists" ? FString("always")
			                                 : FString::Printf("%d rounds", Game->Ammo.FindRef(WeaponId)));
		}
		for (const auto& [ItemId, Count] : Game->Items)
		{
			// Items that have run out can stay in the map with a count of 0; they are left out
			// here.
			if (Count > 0)
			{
				const FYorlItem* Item = FindById(Game->ItemDefs, ItemId);
				Rows.Emplace(Item ? Item->Label : ItemId, FString::Printf("x%d", Count));
			}
		}
	}
	return BuildList("BAG", Rows);
}

TSharedRef<SWidget> SYorlPhone::BuildRide()
{
	// Rides and Rows are filled side by side from here on. Each ride must sit at the index of its
	// row, because TakeRide looks it up by Pick.
	Rides.Empty();
	TArray<FRow> Rows;
	const FString Here = MapId();
	if (const FYorlCity* Current = City())
	{
		for (const int32 Index : PlacesOfCity())
		{
			const FYorlBuilding& Building = Current->Buildings[Index];
			const FString Label = PlaceLabel(Building, UYorlGame::DisplayName(Building));
			const FVector2D Dest = Door(Building);
			// The straight line from the player to the door, not a route: 320 map units are 10
			// tiles. It is measured when the list is built.
			const double Tiles = FVector2D::Distance(PC->MyPx(), Dest) / MapUnitsPerTile;
			Rows.Emplace(Label, Dollars(Game->CabFare(Here, Here, static_cast<float>(Tiles))));
			// The empty city id marks a ride within the city, and TakeRide chooses by it.
			Rides.Add({Label, FString(), Dest});
		}
	}
	if (Game)
	{
		for (const AYorlPlayerController::FCityRow& Row : AYorlPlayerController::Cities())
		{
			const FString There = AYorlPlayerController::MapIdOfLevel(Row.Key);
			// The current city is already covered by its own places above.
			if (There == Here)
			{
				continue;
			}
			Rows.Emplace("TO " + Row.Value, Dollars(Game->CabFare(Here, There, 0.f)));
			// A ride to another city goes by its id alone; the zero position only fills the field.
			Rides.Add({Row.Value, There, FVector2D::ZeroVector});
		}
	}
	return BuildList("YORL CABS", Rows);
}

// Lists schooling first, then quitting if there is a job, then every job. Each row adds exactly
// one entry to Actions, so that Pick finds the action of the row it highlights.
TSharedRef<SWidget> SYorlPhone::BuildCareer()
{
	Actions.Empty();
	TArray<FRow> Rows;
	FString Level = "NONE";
	if (Game)
	{
		const TArray<FYorlEdu>& Steps = Game->EduSteps;
		const int32 Edu = Game->Education;
		// An Education of -1 means no step reached yet: it is no valid index, and Level stays
		// "NONE".
		if (Steps.IsValidIndex(Edu))
		{
			Level = Steps[Edu].Name;
		}
		// With four steps, -1 offers step 0 and 2 offers step 3, while 3 has nothing left to
		// offer.
		if (Edu >= -1 && Edu < Steps.Num() - 1)
		{
			const FYorlEdu& Next = Steps[Edu + 1];
			// Cut, not rounded: a progress of 45 out of 120 is 37.5 and shows 37. A study time
			// below 1 counts as 1, which avoids a division by zero.
			const int32 Percent =
			    FMath::TruncToInt(Game->StudyProgress * 100.0 / FMath::Max(static_cast<double>(Next.StudyTime), 1.0));
			Rows.Emplace(Game->bEnrolled
			                 ? FRow("STUDYING " + Next.Name, FString::Printf("%d%% \u00B7 at a library", Percent))
			                 : FRow("ENROLL: " + Next.Name, Dollars(Next.Tuition)));
		}
		else
		{
			Rows.Emplace("SCHOOLING DONE", Level);
		}
		// Added in both cases, since the schooling row is there either way; without it every later
		// action would slip by one row.
		Actions.Add(EnrollAction);

		// This row is there only with a known current job, so the job list starts at row 2 with it
		// and at row 1 without.
		if (const FYorlJob* Current = Game->JobDef(Game->Job))
		{
			Rows.Emplace("QUIT " + Current->Name, FString::Printf("$%.2f/s", Current->PayPerSec));
			Actions.Add(QuitAction);
		}
		for (const FYorlJob& Job : Game->Jobs)
		{
			const FString Name = Job.Id == Game->Job ? Job.Name + "  (yours)" : Job.Name;
			// A job that needs more schooling names the step instead of the pay. The row can still
			// be picked, and its id goes to ApplyJob like any other.
			const FString Pay = Edu < Job.MinEdu ? "needs " + (Steps.IsValidIndex(Job.MinEdu) ? Steps[Job.MinEdu].Name
			                                                                                  : FString("school"))
			                                     : FString::Printf("$%.2f/s", Job.PayPerSec);
			Rows.Emplace(Name, Pay);
			Actions.Add(Job.Id);
		}
	}
	// Status holds the last reply to a career action and joins the title only when it is not
	// empty.
	const FString Title =
	    FString::Printf("CAREER \u00B7 %s%s", Level, Status.IsEmpty() ? FString() : " \u00B7 " + Status);
	return BuildList(Title, Rows);
}

// The common layout of the wallet, bag, cab and career apps: the key on the left takes the free
// width, the value sits on the right. A Pick past the last row highlights nothing.
TSharedRef<SWidget> SYorlPhone::BuildList(const FString& Title, const TArray<FRow>& Rows) const
{
	const TSharedRef<SVerticalBox> List = SNew(SVerticalBox);
	for (int32 Index = 0; Index < Rows.Num(); ++Index)
	{
		const TSharedRef<SWidget> Cells =
		    SNew(SHorizontalBox) +
		    SHorizontalBox::Slot().FillWidth(1.f)[MakeText(Rows[Index].Key, RowLabelSize, "Bold", LabelColor)] +
		    SHorizontalBox::Slot().AutoWidth()[MakeText(Rows[Index].Value, RowValueSize, "Regular", CashColor)];
		List->AddSlot().AutoHeight().Padding(
		    0, 0, 0, RowGap)[SNew(SBorder).BorderImage(RowBrush(Index == Pick)).Padding(RowPadding)[Cells]];
	}
	return SNew(SVerticalBox) +
	       SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0,
	                                                 ListTitleGap)[MakeText(Title, HeadingSize, "Bold", Accent)] +
	       SVerticalBox::Slot().FillHeight(1.f)[SNew(SScrollBox) + SScrollBox::Slot()[List]];
}

FReply SYorlPhone::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	// Closing, the stocks tile and the cab may drop the phone's last owner here.
	const TSharedRef<SWidget> KeepAlive = AsShared();
	const FKey& Key = InKeyEvent.GetKey();
	// Tested before the next branch, which also takes Escape: on the home screen Escape puts the
	// phone away, in an app it goes back home. P closes from anywhere.
	if (Key == EKeys::P || (Key == EKeys::Escape && App == EApp::Home))
	{
		OnClose.ExecuteIfBound();
	}
	else if (YorlKeys::IsAnyOf(Key, {EKeys::Escape, EKeys::BackSpace, EKeys::Q}))
	{
		Show(EApp::Home);
	}
	else if (YorlKeys::IsAnyOf(Key, {EKeys::Left, EKeys::Up, EKeys::A, EKeys::W}))
	{
		// Left and Up are the same step, so on the home screen the selection runs through the
		// tiles in reading order instead of jumping between rows.
		MovePick(-1);
	}
	else if (YorlKeys::IsAnyOf(Key, {EKeys::Right, EKeys::Down, EKeys::D, EKeys::S}))
	{
		MovePick(1);
	}
	else if (YorlKeys::IsAnyOf(Key, {EKeys::Enter, EKeys::E, EKeys::SpaceBar}))
	{
		Confirm();
	}
	else
	{
		return FReply::Unhandled();
	}
	return FReply::Handled();
}

// The wallet and the bag are for reading only, so confirming there does nothing.
void SYorlPhone::Confirm()
{
	switch (App)
	{
	case EApp::Home:
		OpenTile();
		break;
	case EApp::Map:
		SetWaypointToPlace();
		break;
	case EApp::Ride:
		TakeRide();
		break;
	case EApp::Career:
		RunCareerAction();
		break;
	case EApp::Wallet:
	case EApp::Bag:
		break;
	}
}

void SYorlPhone::OpenTile()
{
	// The clamp keeps the array access in range whatever Pick holds.
	const FTile& Tile = Tiles[FMath::Clamp(Pick, 0, NumTiles - 1)];
	if (Tile.App)
	{
		Show(*Tile.App);
	}
	else if (PC)
	{
		// The controller closes the phone, which must not be touched afterwards.
		PC->OpenStocks();
	}
}

void SYorlPhone::SetWaypointToPlace()
{
	const FYorlBuilding* Place = SelectedPlace();
	if (!Place)
	{
		return;
	}
	// A selected place implies a city, and with it the controller.
	PC->SetWaypoint(Door(*Place), PlaceLabel(*Place, Place->Name));
	// Closing comes last because it may end the phone, and the line before still reads its
	// members.
	OnClose.ExecuteIfBound();
}

void SYorlPhone::TakeRide()
{
	if (!Rides.IsValidIndex(Pick) || !PC)
	{
		return;
	}
	// Closing may end the phone: the ride goes on from copies.
	const FRide Ride = Rides[Pick];
	AYorlPlayerController* const Controller = PC;
	OnClose.ExecuteIfBound();
	// Only the copies are used from here on, since the phone and its Rides may be gone.
	if (!Ride.CityId.IsEmpty())
	{
		Controller->CabToCity(Ride.CityId);
	}
	else
	{
		Controller->CabTo(Ride.Pos, Ride.Label);
	}
}

void SYorlPhone::RunCareerAction()
{
	// Actions gets entries only when there is a game, so a valid index also means that Game may be
	// used below.
	if (!Actions.IsValidIndex(Pick))
	{
		return;
	}
	// The reply rebuilds the career app, which refills Actions.
	const FString Action = Actions[Pick];
	// The answer may arrive after the phone has closed. A weak pointer neither keeps the phone
	// alive nor leaves the callback with a dangling one.
	const TWeakPtr<SYorlPhone> Phone = SharedThis(this);
	if (Action == EnrollAction)
	{
		// Success and failure are shown alike, through the message, so the flag is ignored.
		Game->Enroll([Phone](bool, const FString& Message) { ShowCareerReply(Phone, Message); });
	}
	else if (Action == QuitAction)
	{
		// Quitting needs no answer: the job is cleared first so that the sync sees the new state,
		// and the reply is then shown through the same path as the others.
		Game->Job = FString();
		Game->SyncProfile();
		ShowCareerReply(Phone, "QUIT");
	}
	else
	{
		Game->ApplyJob(Action, [Phone](bool, const FString& Message) { ShowCareerReply(Phone, Message); });
	}
}

void SYorlPhone::ShowCareerReply(const TWeakPtr<SYorlPhone>& Phone, const FString& Message)
{
	// The pinned pointer holds the phone for the length of the rebuild; if the phone is gone, the
	// message is dropped.
	if (const TSharedPtr<SYorlPhone> Shown = Phone.Pin())
	{
		// Set before the rebuild, because BuildCareer reads it for the title. Rebuild redraws
		// whichever app is open, so a reply arriving elsewhere waits in Status until the career
		// app is shown.
		Shown->Status = Message;
		Shown->Rebuild();
	}
}
