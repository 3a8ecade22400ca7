/*
 * Elements take the clip current when added; popping never removes the last remaining clip.
 */
#include "SlateWindowElementList.h"

void FSlateWindowElementList::Add(FSlateDrawElement Element)
{
	Element.ClipRect = GetClipRect();
	Elements.Add(std::move(Element));
}

void FSlateWindowElementList::PopClip()
{
	if (ClipStack.Num() > 1)
	{
		ClipStack.RemoveAt(ClipStack.Num() - 1);
	}
}
