/*
 * Runs delegates after a delay and repeats them for as long as they return true. AddTicker stores
 * a shared element and returns a handle to it, RemoveTicker marks that element, and Tick advances
 * the clock, fires what is due and finally drops the marked elements.
 */
#include "Ticker.h"

#include <algorithm>

struct FTSTicker::FDelegateHandle::FElement
{
	FTickerDelegate Delegate;
	double Delay = 0.0;
	double FireTime = 0.0;
	bool bRemoved = false;
};

FTSTicker& FTSTicker::GetCoreTicker()
{
	static FTSTicker CoreTicker;
	return CoreTicker;
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const FTickerDelegate& Delegate, float Delay)
{
	auto Element = std::make_shared<FDelegateHandle::FElement>();
	Element->Delegate = Delegate;
	Element->Delay = std::max(static_cast<double>(Delay), 0.0);
	Element->FireTime = CurrentTime + Element->Delay;
	Elements.Add(Element);
	return FDelegateHandle(Element);
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const char*, float Delay, TFunction<bool(float)> Function)
{
	return AddTicker(FTickerDelegate::CreateLambda(std::move(Function)), Delay);
}

void FTSTicker::RemoveTicker(FDelegateHandle Handle)
{
	if (const auto Element = Handle.Element.lock())
	{
		// Marking instead of erasing keeps the indexes steady when a delegate removes a ticker
		// during Tick.
		Element->bRemoved = true;
	}
}

void FTSTicker::Tick(float DeltaTime)
{
	// A delegate must not call Tick on the same ticker.
	check(!bTicking);
	bTicking = true;
	CurrentTime += DeltaTime;
	// Indexes, not iterators: delegates may add more while this runs, and those join this tick.
	for (int32 Index = 0; Index < Elements.Num(); ++Index)
	{
		// The copied pointer keeps the element alive if a delegate adds tickers and the array
		// reallocates.
		const std::shared_ptr<FDelegateHandle::FElement> Element = Elements[Index];
		if (Element->bRemoved || Element->FireTime > CurrentTime)
		{
			continue;
		}
		if (!Element->Delegate.IsBound() || !Element->Delegate.Execute(DeltaTime))
		{
			Element->bRemoved = true;
			continue;
		}
		// Keep the cadence; after a stall longer than the delay, start counting afresh instead of catching up.
		Element->FireTime += Element->Delay;
		// With a delay of 1 due at 1, a tick at 1.25 schedules 2; a tick at 5 schedules 6.
		if (Element->FireTime <= CurrentTime)
		{
			Element->FireTime = CurrentTime + Element->Delay;
		}
	}
	DropRemoved();
	bTicking = false;
}

void FTSTicker::DropRemoved()
{
	Elements.RemoveAll([](const std::shared_ptr<FDelegateHandle::FElement>& Element) { return Element->bRemoved; });
}
