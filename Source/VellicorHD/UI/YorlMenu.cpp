/*
 * Builds a Slate panel from a page of rows and turns keys and clicks into selections and picks.
 * Page, Sel and Status are the state, and the widgets are only a view of it: Construct makes the
 * fixed widgets once, and Rebuild then writes the page into them and makes every row anew. The
 * widgets must therefore exist before Rebuild or SetStatus runs. Keys and clicks both end in Pick,
 * whose callback may come straight back in through SetPage or SetStatus.
 */
#include "YorlMenu.h"

#include "AppStyle.h"
#include "Engine.h"
#include "Game/YorlAudio.h"
#include "SBorder.h"
#include "SBox.h"
#include "SButton.h"
#include "SHorizontalBox.h"
#include "SImage.h"
#include "SScrollBox.h"
#include "STextBlock.h"
#include "SVerticalBox.h"
#include "SlateColorBrush.h"
#include "SlateRoundedBoxBrush.h"
#include "UI/YorlFonts.h"
#include "UI/YorlKeys.h"
#include "World.h"

namespace
{
// Layout, in Slate units.
constexpr float PanelWidth = 620.f;
constexpr float PanelMaxHeight = 760.f;
// A margin of two values gives left and right first, then top and bottom.
const FMargin PanelPadding{30.f, 26.f};
constexpr float AccentBarWidth = 64.f;
constexpr float AccentBarHeight = 4.f;
constexpr float StripeWidth = 4.f;
const FMargin RowPadding{16.f, 11.f};
constexpr float RowGap = 6.f;

// Fonts: size in points and weight.
constexpr float KickerSize = 11.f;
constexpr float TitleSize = 26.f;
constexpr float SubtitleSize = 13.f;
constexpr float StatusSize = 14.f;
constexpr float HintSize = 10.f;
constexpr float LabelSize = 16.f;
constexpr float SubSize = 11.f;
constexpr float RightSize = 17.f;

// Colours.
constexpr FLinearColor TitleColor{1.0f, 0.96f, 0.9f, 1.0f};
constexpr FLinearColor SubtitleColor{1.0f, 1.0f, 1.0f, 0.62f};
constexpr FLinearColor HintColor{1.0f, 1.0f, 1.0f, 0.4f};
constexpr FLinearColor StatusOkColor{0.5f, 1.0f, 0.65f, 1.0f};
constexpr FLinearColor StatusFailColor{1.0f, 0.45f, 0.4f, 1.0f};
// A row's texts, at full opacity when the row is enabled and dimmed when it is not.
constexpr FLinearColor LabelColor{1.0f, 0.95f, 0.88f, 1.0f};
constexpr FLinearColor SubColor{1.0f, 1.0f, 1.0f, 0.5f};
constexpr FLinearColor RightColor{0.55f, 1.0f, 0.7f, 1.0f};
constexpr float EnabledAlpha = 1.0f;
constexpr float DisabledAlpha = 0.38f;

// The interface sound and its volumes.
constexpr const char* ClickCue = "sfx_ui";
constexpr float MoveVolume = 0.25f;
constexpr float FailureVolume = 0.5f;

constexpr const char* Hint = "UP/DOWN choose   ENTER buy   ESC leave";

// The brushes, made once and kept for the run.
const FSlateBrush* PanelBrush()
{
	// Slate widgets keep the brush pointer, not a copy, so the brush has to outlive every menu; a
	// function-local static does. The arguments are fill, corner radius, outline colour and
	// outline width.
	static const FSlateRoundedBoxBrush Brush({0.035f, 0.035f, 0.06f, 0.92f}, 18.f, {1.0f, 1.0f, 1.0f, 0.08f}, 1.f);
	return &Brush;
}

const FSlateBrush* SelectedRowBrush()
{
	static const FSlateRoundedBoxBrush Brush({1.0f, 0.72f, 0.3f, 0.16f}, 10.f, {1.0f, 0.72f, 0.3f, 0.55f}, 1.f);
	return &Brush;
}

const FSlateBrush* OtherRowBrush()
{
	static const FSlateRoundedBoxBrush Brush({1.0f, 1.0f, 1.0f, 0.035f}, 10.f);
	return &Brush;
}

// A plain white box, tinted per use.
const FSlateBrush* White()
{
	// Tints multiply the brush colour, so white lets the accent through unchanged.
	static const FSlateColorBrush Brush(FLinearColor::White);
	return &Brush;
}

// Plays an interface cue in 2-D in the world being played; silent without one.
void Click(const FString& Cue, float Volume)
{
	if (GEngine && GEngine->GetCurrentPlayWorld())
	{
		YorlAudio::Play2D(GEngine->GetCurrentPlayWorld(), Cue, Volume, 1.0f);
	}
}

TSharedRef<STextBlock> MakeText(const FString& Text, float Size, const char* Weight, const FLinearColor& Color)
{
	return SNew(STextBlock).Text(FText::FromString(Text)).Font(YorlFonts::Ui(Size, Weight)).ColorAndOpacity(Color);
}
} // namespace

// MakePanelContent runs inside the layout expression and creates the text and row widgets, so the
// Rebuild at the end finds them all in place.
void SYorlMenu::Construct(const FArguments& InArgs)
{
	Page = InArgs._Page;
	OnClose = InArgs._OnClose;
	ChildSlot.HAlign(HAlign_Center)
	    .VAlign(
	        VAlign_Center)[SNew(SBox)
	                           .WidthOverride(PanelWidth)
	                           .MaxDesiredHeight(PanelMaxHeight)
	                               [SNew(SBorder).BorderImage(PanelBrush()).Padding(PanelPadding)[MakePanelContent()]]];
	Rebuild();
}

// Keeps pointers to the widgets whose content changes. The accent bar and the kicker get no colour
// here because it belongs to the page and is set by Rebuild.
TSharedRef<SWidget> SYorlMenu::MakePanelContent()
{
	SAssignNew(AccentBar, SImage).Image(White());
	SAssignNew(KickerText, STextBlock).Font(YorlFonts::Ui(KickerSize, "Bold"));
	SAssignNew(TitleText, STextBlock).Font(YorlFonts::Ui(TitleSize, "Bold")).ColorAndOpacity(TitleColor);
	SAssignNew(SubtitleText, STextBlock).Font(YorlFonts::Ui(SubtitleSize, "Regular")).ColorAndOpacity(SubtitleColor);
	SAssignNew(Scroll, SScrollBox) + SScrollBox::Slot()[SAssignNew(RowsBox, SVerticalBox)];
	SAssignNew(StatusText, STextBlock).Font(YorlFonts::Ui(StatusSize, "Bold"));
	const TSharedRef<SWidget> Bar =
	    SNew(SBox).WidthOverride(AccentBarWidth).HeightOverride(AccentBarHeight)[AccentBar.ToSharedRef()];

	// The row list is the only slot that fills; the others take their own height. When the panel
	// reaches its maximum height, the list gives way and scrolls, while the headings, status and
	// hint stay in view.
	return SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left).Padding(0, 0, 0, 14)[Bar] +
	       SVerticalBox::Slot().AutoHeight()[KickerText.ToSharedRef()] +
	       SVerticalBox::Slot().AutoHeight().Padding(0, 4, 0, 0)[TitleText.ToSharedRef()] +
	       SVerticalBox::Slot().AutoHeight().Padding(0, 4, 0, 16)[SubtitleText.ToSharedRef()] +
	       SVerticalBox::Slot().FillHeight(1.f)[Scroll.ToSharedRef()] +
	       SVerticalBox::Slot().AutoHeight().Padding(0, 14, 0, 0)[StatusText.ToSharedRef()] +
	       SVerticalBox::Slot().AutoHeight().Padding(0, 10, 0, 0)[MakeText(Hint, HintSize, "Regular", HintColor)];
}

// Rows are remade rather than updated because MakeRow fixes the highlight, stripe and dimming when
// it builds them. A change to Page or Sel shows only after this has run.
void SYorlMenu::Rebuild()
{
	KickerText->SetText(FText::FromString(Page.Kicker));
	KickerText->SetColorAndOpacity(Page.Accent);
	AccentBar->SetColorAndOpacity(Page.Accent);
	TitleText->SetText(FText::FromString(Page.Title));
	SubtitleText->SetText(FText::FromString(Page.Subtitle));

	RowsBox->ClearChildren();
	TSharedPtr<SWidget> SelectedRow;
	for (int32 Index = 0; Index < Page.Rows.Num(); ++Index)
	{
		const TSharedRef<SWidget> Row = MakeRow(Index);
		RowsBox->AddSlot().AutoHeight().Padding(0, 0, 0, RowGap)[Row];
		if (Index == Sel)
		{
			SelectedRow = Row;
		}
	}
	// There is no selected row when the page is empty or Sel is -1, and then nothing is scrolled.
	if (SelectedRow.IsValid())
	{
		Scroll->ScrollDescendantIntoView(SelectedRow, true, EDescendantScrollDestination::IntoView, 0.f);
	}
	// Passes Status to its own setter, so the assignment in there is from the string to itself.
	SetStatus(Status, bStatusOk);
}

// Index must be a valid row; Rebuild's loop guarantees it.
TSharedRef<SWidget> SYorlMenu::MakeRow(int32 Index)
{
	const FYorlMenuRow& Row = Page.Rows[Index];
	const bool bSelected = Index == Sel;
	// Only the alpha differs from 1, so multiplying keeps each text's hue: the second line's 0.5
	// becomes 0.19 on a disabled row.
	const FLinearColor Opacity(1.0f, 1.0f, 1.0f, Row.bEnabled ? EnabledAlpha : DisabledAlpha);
	const TSharedRef<STextBlock> Sub = MakeText(Row.Sub, SubSize, "Regular", SubColor * Opacity);
	// Collapsed rather than hidden, so an empty second line takes no height and the label sits in
	// the middle of the row.
	Sub->SetVisibility(Row.Sub.IsEmpty() ? EVisibility::Collapsed : EVisibility::Visible);
	const TSharedRef<SWidget> Lines =
	    SNew(SVerticalBox) +
	    SVerticalBox::Slot().AutoHeight()[MakeText(Row.Label, LabelSize, "Bold", LabelColor * Opacity)] +
	    SVerticalBox::Slot().AutoHeight()[Sub];
	const TSharedRef<SWidget> Texts =
	    SNew(SHorizontalBox) + SHorizontalBox::Slot().FillWidth(1.f).VAlign(VAlign_Center)[Lines] +
	    SHorizontalBox::Slot()
	        .AutoWidth()
	        .VAlign(VAlign_Center)
	        .Padding(14, 0, 0, 0)[MakeText(Row.Right, RightSize, "Bold", RightColor * Opacity)];

	// The borderless style leaves the row brush as the only visible background; the default style
	// stands in when the lookup gives null.
	const FButtonStyle* NoBorder = FAppStyle::Get().FindButtonStyle("NoBorder");
	// The click carries the index the row was built with. That stays right because a new page
	// rebuilds all rows.
	const TSharedRef<SWidget> Button =
	    SNew(SButton)
	        .ButtonStyle(NoBorder ? NoBorder : &FButtonStyle::GetDefault())
	        .OnClicked(this, &SYorlMenu::OnRowClicked,
	                   Index)[SNew(SBorder)
	                              .BorderImage(bSelected ? SelectedRowBrush() : OtherRowBrush())
	                              .Padding(RowPadding)[Texts]];
	// An unselected row keeps a transparent stripe of the same width, so the rows do not shift
	// sideways when the selection moves.
	const TSharedRef<SWidget> Stripe = SNew(SBox).WidthOverride(
	    StripeWidth)[SNew(SImage).Image(White()).ColorAndOpacity(bSelected ? Page.Accent : FLinearColor::Transparent)];

	return SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth().Padding(0, 4, 6, 4)[Stripe] +
	       SHorizontalBox::Slot().FillWidth(1.f)[Button];
}

void SYorlMenu::SetPage(const FYorlMenuPage& InPage)
{
	Page = InPage;
	// Keeps the selection where it was if that row still exists: row 4 on a page of three rows
	// becomes 2. An empty page gives 0, and a Sel of -1 is brought back to 0.
	Sel = FMath::Max(FMath::Min(Sel, FMath::Max(Page.Rows.Num() - 1, 0)), 0);
	Rebuild();
}

void SYorlMenu::SetStatus(const FString& Text, bool bOk)
{
	// Kept so that Rebuild can apply the same status again.
	Status = Text;
	bStatusOk = bOk;
	StatusText->SetText(FText::FromString(Text));
	StatusText->SetColorAndOpacity(bOk ? StatusOkColor : StatusFailColor);
	if (!bOk && !Text.IsEmpty())
	{
		Click(ClickCue, FailureVolume);
	}
}

void SYorlMenu::Pick(int32 Index)
{
	// The index is tested first because the row may only be read after that; the test also turns
	// away a Sel of -1 or one on an empty page.
	if (!Page.Rows.IsValidIndex(Index) || !Page.Rows[Index].bEnabled || !Page.Rows[Index].OnPick)
	{
		return;
	}
	// The pick may hand the menu a new page, which replaces this row, or close the menu, which drops it: run a
	// copy, and keep the menu alive until it returns.
	const TSharedRef<SWidget> KeepAlive = AsShared();
	const TFunction<void()> OnPick = Page.Rows[Index].OnPick;
	OnPick();
}

FReply SYorlMenu::OnRowClicked(int32 Index)
{
	// Set before the pick, so a SetPage made by the callback already highlights the clicked row.
	Sel = Index;
	Pick(Index);
	return FReply::Handled();
}

void SYorlMenu::MoveSelection(int32 Step)
{
	// Stops at the ends instead of wrapping: with three rows, Down from 2 stays at 2 and Up from 0
	// stays at 0.
	Sel = Step < 0 ? FMath::Max(Sel - 1, 0) : FMath::Min(Sel + 1, Page.Rows.Num() - 1);
	Click(ClickCue, MoveVolume);
	Rebuild();
}

FReply SYorlMenu::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	// OnClose and the picks may drop the menu's last owner.
	const TSharedRef<SWidget> KeepAlive = AsShared();
	const FKey& Key = InKeyEvent.GetKey();
	if (YorlKeys::IsAnyOf(Key, {EKeys::Escape, EKeys::Q, EKeys::Gamepad_FaceButton_Right}))
	{
		OnClose.ExecuteIfBound();
	}
	else if (YorlKeys::IsAnyOf(Key, {EKeys::Up, EKeys::W, EKeys::Gamepad_DPad_Up}))
	{
		MoveSelection(-1);
	}
	else if (YorlKeys::IsAnyOf(Key, {EKeys::Down, EKeys::S, EKeys::Gamepad_DPad_Down}))
	{
		MoveSelection(1);
	}
	else if (YorlKeys::IsConfirm(Key))
	{
		Pick(Sel);
	}
	else
	{
		return FReply::Unhandled();
	}
	return FReply::Handled();
}
