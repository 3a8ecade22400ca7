/*
 * Lays out a fixed column of name, tag line and an empty card box once, then fills that box in a
 * separate pass driven by Sel. Construct calls Rebuild last because Rebuild writes into Cards,
 * which exists only once the widget tree has been built. No key changes Sel, so input ends either
 * in OnStart or in a reply that tells whether the key was taken.
 */
#include "YorlTitle.h"

#include "SBorder.h"
#include "SBox.h"
#include "STextBlock.h"
#include "SVerticalBox.h"
#include "SlateRoundedBoxBrush.h"
#include "UI/YorlFonts.h"
#include "UI/YorlKeys.h"

namespace
{
// The name and the tag line: size in points, colour, shadow offset in Slate units.
constexpr float NameSize = 84.f;
constexpr FLinearColor NameColor{1.f, 0.9f, 0.7f, 1.f};
const FVector2D NameShadow{0.0, 4.0};
constexpr float TagSize = 18.f;
constexpr FLinearColor TagColor{0.6f, 0.85f, 1.f, 1.f};
const FVector2D TagShadow{0.0, 2.0};
constexpr float TagGap = 40.f;

// The cards, in Slate units and points.
constexpr float CardWidth = 520.f;
constexpr float CardGap = 12.f;
const FMargin CardPadding{26.f, 16.f, 26.f, 16.f};
constexpr float CardTitleSize = 24.f;
constexpr float CardLineSize = 13.f;
// The opacity of the story card and of the online card, which is always dimmed.
constexpr float CardOpacity[] = {1.f, 0.4f};
// Dark text for the bright amber card; the other card is nearly black and takes white text
// instead.
constexpr FLinearColor HighlightTitleColor{0.1f, 0.06f, 0.f, 1.f};
constexpr FLinearColor HighlightLineColor{0.15f, 0.1f, 0.f, 1.f};
constexpr FLinearColor OtherLineColor{1.f, 1.f, 1.f, 0.65f};

// Made once and shared by every rebuild.
const FSlateBrush* HighlightCardBrush()
{
	// The border is handed a pointer, so the brush has to outlive every card; a function static
	// lives until the program ends.
	static const FSlateRoundedBoxBrush Brush({1.f, 0.72f, 0.3f, 0.9f}, 14.f);
	return &Brush;
}

const FSlateBrush* OtherCardBrush()
{
	static const FSlateRoundedBoxBrush Brush({0.f, 0.f, 0.f, 0.45f}, 14.f, {1.f, 1.f, 1.f, 0.15f}, 1.f);
	return &Brush;
}

TSharedRef<STextBlock> MakeText(const FString& Text, float Size, const char* Weight, const FLinearColor& Color,
                                const FVector2D& Shadow = FVector2D::ZeroVector)
{
	return SNew(STextBlock)
	    .Text(FText::FromString(Text))
	    .Font(YorlFonts::Ui(Size, Weight))
	    .ColorAndOpacity(Color)
	    .ShadowOffset(Shadow);
}
} // namespace

void SYorlTitle::Construct(const FArguments& InArgs)
{
	OnStart = InArgs._OnStart;
	OnOnline = InArgs._OnOnline;
	ChildSlot.HAlign(HAlign_Center)
	    .VAlign(
	        VAlign_Center)[SNew(SVerticalBox) +
	                       SVerticalBox::Slot().AutoHeight().HAlign(
	                           HAlign_Center)[MakeText("VELLICOR", NameSize, "Bold", NameColor, NameShadow)] +
	                       SVerticalBox::Slot()
	                           .AutoHeight()
	                           .HAlign(HAlign_Center)
	                           .Padding(0, 0, 0, TagGap)[MakeText("The lanterns are going out.", TagSize, "Regular",
	                                                              TagColor, TagShadow)] +
	                       SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center)[SAssignNew(Cards, SVerticalBox)]];
	Rebuild();
}

void SYorlTitle::Rebuild()
{
	struct FLine
	{
		const char* Title;
		const char* Sub;
	};
	static const FLine Lines[] = {
	    {"RAZ IVIVAVE DOVE", "Single player. Your own save. No internet needed."},
	    {"ONLINE  \u00B7  COMING SOON", "The shared city opens once there's a crowd to fill it."},
	};
	// Without this a second call would stack two more cards under the first two.
	Cards->ClearChildren();
	// Card indexes both Lines and CardOpacity, so a further card needs an entry in each as well as
	// a higher bound here.
	for (int32 Card = 0; Card < 2; ++Card)
	{
		// The highlight follows Sel, but the opacity follows the card's own index. The border's
		// colour multiplies what it holds: the online card's second line, with alpha 0.65, is
		// drawn at 0.65 * 0.4 = 0.26.
		const bool bHighlighted = Card == Sel;
		Cards->AddSlot().AutoHeight().Padding(0, 0, 0, CardGap)[SNew(SBox).WidthOverride(
		    CardWidth)[SNew(SBorder)
		                   .Padding(CardPadding)
		                   .ColorAndOpacity({1.f, 1.f, 1.f, CardOpacity[Card]})
		                   .BorderImage(bHighlighted ? HighlightCardBrush() : OtherCardBrush())
		                       [SNew(SVerticalBox) +
		                        SVerticalBox::Slot()
		                            .AutoHeight()[MakeText(Lines[Card].Title, CardTitleSize, "Bold",
		                                                   bHighlighted ? HighlightTitleColor : FLinearColor::White)] +
		                        SVerticalBox::Slot()
		                            .AutoHeight()[MakeText(Lines[Card].Sub, CardLineSize, "Regular",
		                                                   bHighlighted ? HighlightLineColor : OtherLineColor)]]]];
	}
}

FReply SYorlTitle::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	const FKey& Key = InKeyEvent.GetKey();
	if (YorlKeys::IsConfirm(Key))
	{
		// The owner closes the screen in OnStart.
		const TSharedRef<SWidget> KeepAlive = AsShared();
		// With nothing bound this does nothing, and the key still counts as handled. After a bound
		// call only KeepAlive may be holding the widget, so members should not be relied on beyond
		// this function.
		OnStart.ExecuteIfBound();
		return FReply::Handled();
	}
	return YorlKeys::IsAnyOf(Key, {EKeys::Up, EKeys::Down, EKeys::W, EKeys::S}) ? FReply::Handled()
	                                                                            : FReply::Unhandled();
}
