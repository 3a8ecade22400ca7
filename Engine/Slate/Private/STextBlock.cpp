/*
 * Splits text at line breaks and, if WrapTextAt is above zero, between words, then measures and
 * draws the lines from top to bottom. Lines caches the split for both sizing and painting, so a
 * setter that changes the text, font or width must invalidate it. Measuring uses scale 1; the
 * paint geometry brings in the real scale.
 */
#include "STextBlock.h"

#include "SimpleFontMeasure.h"
#include "SlateApplication.h"
#include "SlateDrawElement.h"

namespace
{
const FSlateFontMeasure& GetFontMeasure()
{
	static const FSimpleFontMeasure Fallback;
	// Looked up on each call, because the application can be created or shut down between two
	// measurements. The fallback lets text be sized without one.
	return FSlateApplication::IsInitialized() ? *FSlateApplication::Get().GetRenderer()->GetFontMeasureService()
	                                          : static_cast<const FSlateFontMeasure&>(Fallback);
}

double MeasureWidth(const FString& Text, const FSlateFontInfo& Font)
{
	return GetFontMeasure().Measure(Text, Font, 1.f).X;
}

// Greedy word wrap of one paragraph (no line breaks in it) at Width. Runs of blanks inside a line stay as they are;
// the blanks where a line breaks go.
void WrapParagraph(const FString& Paragraph, const FSlateFontInfo& Font, float Width, TArray<FString>& OutLines)
{
	TArray<FString> Words;
	// Passing false keeps empty words, which is how a double blank inside a line survives being
	// split and joined again.
	Paragraph.ParseIntoArray(Words, " ", false);
	FString Line;
	for (const FString& Word : Words)
	{
		const FString Candidate = Line.IsEmpty() ? Word : Line + " " + Word;
		// The first word is accepted whatever its width, so an overlong word overflows on its own
		// line and is not split. If five equally wide characters fit, "ab cd ef" becomes "ab cd"
		// and "ef".
		if (Line.IsEmpty() || MeasureWidth(Candidate, Font) <= Width)
		{
			Line = Candidate;
		}
		else
		{
			OutLines.Add(Line);
			Line = Word;
		}
	}
	// Adds the unfinished last line. For an empty paragraph this is an empty line, which keeps
	// blank lines in the text visible.
	OutLines.Add(Line);
}
} // namespace

void STextBlock::Construct(const FArguments& InArgs)
{
	Text = InArgs._Text;
	Font = InArgs._Font;
	ColorAndOpacity = InArgs._ColorAndOpacity;
	ShadowOffset = InArgs._ShadowOffset;
	ShadowColorAndOpacity = InArgs._ShadowColorAndOpacity;
	WrapTextAt = InArgs._WrapTextAt;
}

void STextBlock::SetText(const FText& InText)
{
	Text = InText;
	InvalidateLines();
}

void STextBlock::SetFont(const FSlateFontInfo& InFont)
{
	Font = InFont;
	InvalidateLines();
}

void STextBlock::SetWrapTextAt(float Width)
{
	WrapTextAt = Width;
	InvalidateLines();
}

const TArray<FString>& STextBlock::GetLines() const
{
	if (!bLinesValid)
	{
		Lines.Reset();
		TArray<FString> Paragraphs;
		Text.ToString().ParseIntoArray(Paragraphs, "\n", false);
		// Empty text still yields one line, so the block keeps the height of a line.
		if (Paragraphs.IsEmpty())
		{
			Paragraphs.Add(FString());
		}
		for (const FString& Paragraph : Paragraphs)
		{
			if (WrapTextAt > 0.f)
			{
				WrapParagraph(Paragraph, Font, WrapTextAt, Lines);
			}
			else
			{
				Lines.Add(Paragraph);
			}
		}
		bLinesValid = true;
	}
	return Lines;
}

FVector2D STextBlock::ComputeDesiredSize(float) const
{
	FVector2D Desired;
	for (const FString& Line : GetLines())
	{
		const FVector2D Size = GetFontMeasure().Measure(Line, Font, 1.f);
		Desired = {FMath::Max(Desired.X, Size.X), Desired.Y + Size.Y};
	}
	return Desired;
}

int32 STextBlock::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool) const
{
	const FLinearColor& Tint = InWidgetStyle.GetColorAndOpacityTint();
	double Top = 0.0;
	for (const FString& Line : GetLines())
	{
		const FVector2D Size = GetFontMeasure().Measure(Line, Font, 1.f);
		// The text and its shadow are both multiplied by the tint, so they fade together.
		FSlateDrawElement::MakeText(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry({0.0, Top}, Size), Line,
		                            Font, ESlateDrawEffect::None, ColorAndOpacity * Tint, ShadowOffset,
		                            ShadowColorAndOpacity * Tint);
		Top += Size.Y;
	}
	return LayerId;
}
