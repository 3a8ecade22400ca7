/*
 * Shows a list of spoken lines in one fixed panel and swaps only the panel's content. Construct
 * lays out the frame around an empty box, Body, and Show fills that box from the line at Index.
 * Keys and mouse buttons both lead to Next, which raises Index and then either calls Show again or
 * sets bOver and runs OnDone.
 */
#include "YorlCall.h"

#include "AssetLoader.h"
#include "SBorder.h"
#include "SBox.h"
#include "SHorizontalBox.h"
#include "SImage.h"
#include "SNullWidget.h"
#include "STextBlock.h"
#include "SVerticalBox.h"
#include "SlateImageBrush.h"
#include "SlateRoundedBoxBrush.h"
#include "Texture2D.h"
#include "UI/YorlFonts.h"
#include "UI/YorlKeys.h"

namespace
{
// Layout, in Slate units.
constexpr float PanelWidth = 980.f;
constexpr float BottomGap = 90.f;
const FMargin PanelPadding{26.f, 22.f, 26.f, 22.f};
constexpr float PortraitSize = 150.f;
constexpr float PortraitGap = 22.f;
constexpr float NameGapAbove = 4.f;
constexpr float NameGapBelow = 8.f;
// Fits beside a portrait: 980 less 52 of side padding, 150 of portrait and 22 of gap leaves 756.
constexpr float WrapWidth = 720.f;
constexpr float HintGap = 12.f;

// Fonts: size in points.
constexpr float HeaderSize = 11.f;
constexpr float NameSize = 20.f;
constexpr float TextSize = 19.f;
constexpr float HintSize = 10.f;

// Colours; the speaker's name takes the character's own.
constexpr FLinearColor HeaderColor{1.f, 1.f, 1.f, 0.45f};
constexpr FLinearColor TextColor{1.f, 0.96f, 0.9f, 1.f};
constexpr FLinearColor HintColor{1.f, 1.f, 1.f, 0.4f};

// How long a portrait's mip levels are kept resident, in seconds, so that it is sharp from its first frame.
constexpr float PortraitResidentSeconds = 30.f;

// Made once and shared by every call screen.
const FSlateBrush* PanelBrush()
{
	// Being static, the brush outlives the widgets that hold the bare pointer returned here.
	static const FSlateRoundedBoxBrush Brush({0.03f, 0.03f, 0.05f, 0.93f}, 20.f, {1.f, 1.f, 1.f, 0.1f}, 1.f);
	return &Brush;
}

// A WrapAt of 0 means no wrapping at a fixed width; only the spoken line passes one.
TSharedRef<STextBlock> MakeText(const FString& Text, float Size, const char* Weight, const FLinearColor& Color,
                                float WrapAt = 0.f)
{
	return SNew(STextBlock)
	    .Text(FText::FromString(Text))
	    .Font(YorlFonts::Ui(Size, Weight))
	    .ColorAndOpacity(Color)
	    .WrapTextAt(WrapAt);
}
} // namespace

void SYorlCall::Construct(const FArguments& InArgs)
{
	Lines = InArgs._Lines;
	Header = InArgs._Header;
	OnDone = InArgs._OnDone;
	ChildSlot.HAlign(HAlign_Center)
	    .VAlign(VAlign_Bottom)
	    .Padding(0, 0, 0, BottomGap)[SNew(SBox).WidthOverride(
	        PanelWidth)[SNew(SBorder).BorderImage(PanelBrush()).Padding(PanelPadding)[SAssignNew(Body, SBox)]]];
	// Must come last, because Show writes into Body, which the layout above assigns. With no lines
	// the panel stays empty and the first confirm ends the call.
	Show();
}

void SYorlCall::Show()
{
	if (!Lines.IsValidIndex(Index))
	{
		return;
	}
	const FYorlLine& Line = Lines[Index];
	// With three lines, Index 0 and 1 offer the next line and Index 2 offers the job.
	const FString Hint = Index + 1 < Lines.Num() ? "ENTER  next" : "ENTER  take the job";
	const TSharedRef<SWidget> Texts =
	    SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[MakeText(Header, HeaderSize, "Bold", HeaderColor)] +
	    SVerticalBox::Slot().AutoHeight().Padding(0, NameGapAbove, 0, NameGapBelow)[MakeText(
	        YorlStory::NameOf(Line.Speaker), NameSize, "Bold", YorlStory::ColorOf(Line.Speaker))] +
	    SVerticalBox::Slot().AutoHeight()[MakeText(Line.Text, TextSize, "Regular", TextColor, WrapWidth)] +
	    SVerticalBox::Slot().AutoHeight().Padding(0, HintGap, 0, 0)[MakeText(Hint, HintSize, "Regular", HintColor)];
	Body->SetContent(SNew(SHorizontalBox) +
	                 SHorizontalBox::Slot()
	                     .AutoWidth()
	                     .VAlign(VAlign_Center)
	                     .Padding(0, 0, PortraitGap, 0)[MakePortrait(Line.Speaker)] +
	                 SHorizontalBox::Slot().FillWidth(1.f).VAlign(VAlign_Center)[Texts]);
}

TSharedRef<SWidget> SYorlCall::MakePortrait(const FString& Speaker)
{
	const FString Path = YorlStory::PortraitOf(Speaker);
	UTexture2D* Texture = Path.IsEmpty() ? nullptr : LoadObject<UTexture2D>(nullptr, Path);
	if (!Texture)
	{
		return SNullWidget::NullWidget;
	}
	// The mips are requested first and then waited for. The wait blocks, so the line appears only
	// once its portrait has streamed in.
	Texture->SetForceMipLevelsToBeResident(PortraitResidentSeconds);
	Texture->WaitForStreaming();
	const TSharedPtr<FSlateBrush> Brush = MakeShared<FSlateImageBrush>(Texture, FVector2D(PortraitSize, PortraitSize));
	// SImage keeps only the bare pointer. A speaker who returns gets a further brush, so the list
	// grows by one per portrait shown.
	Brushes.Add(Brush);
	return SNew(SBox).WidthOverride(PortraitSize).HeightOverride(PortraitSize)[SNew(SImage).Image(Brush.Get())];
}

void SYorlCall::Next()
{
	if (bOver)
	{
		return;
	}
	++Index;
	if (Index < Lines.Num())
	{
		Show();
		return;
	}
	// Set before OnDone runs, so a confirm that arrives during the callback returns at the top
	// instead of ending the call twice.
	bOver = true;
	// The host closes the call here.
	const TSharedRef<SWidget> KeepAlive = AsShared();
	OnDone.ExecuteIfBound();
}

FReply SYorlCall::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	const FKey& Key = InKeyEvent.GetKey();
	// Y is accepted here in addition to the shared confirm keys.
	if (!YorlKeys::IsConfirm(Key) && Key != EKeys::Y)
	{
		return FReply::Unhandled();
	}
	Next();
	return FReply::Handled();
}

FReply SYorlCall::OnMouseButtonDown(const FGeometry&, const FPointerEvent&)
{
	Next();
	return FReply::Handled();
}
