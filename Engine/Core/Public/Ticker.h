#pragma once

#include "Array.h"
#include "Delegate.h"
#include "Function.h"

#include <memory>

// Called by a ticker with the tick's delta in seconds; returns true to stay, false to be removed.
using FTickerDelegate = TDelegate<bool(float)>;

// Calls delegates from a running tick, each once its delay has passed. The engine ticks the core ticker once per
// frame, first in the frame, with the unscaled frame time. Game thread only.
//
// Order: a tick calls every due delegate in the order they were added. One added during a tick with a delay of 0
// runs later in that same tick, after those already waiting; one added outside a tick runs at the next tick at
// the earliest, never inside AddTicker. A delegate that returns true runs again Delay seconds after it last was
// due (so one with a delay of 300 runs every 300 s); a removed one never runs again, and a weakly bound one
// whose object is gone is removed without running.
class FTSTicker
{
public:
	// Names one added delegate; a default-made handle names nothing. A removed delegate stays named until the
	// next tick lets go of it.
	class FDelegateHandle
	{
	public:
		FDelegateHandle() = default;
		bool IsValid() const { return !Element.expired(); }
		void Reset() { Element.reset(); }

	private:
		friend class FTSTicker;
		struct FElement;
		explicit FDelegateHandle(std::weak_ptr<FElement> Element) : Element(std::move(Element)) {}
		std::weak_ptr<FElement> Element;
	};

	static FTSTicker& GetCoreTicker();

	// A negative delay counts as 0.
	FDelegateHandle AddTicker(const FTickerDelegate& Delegate, float Delay = 0.f);
	// As above with a plain function. The name only labels the call site for a reader.
	FDelegateHandle AddTicker(const char* Name, float Delay, TFunction<bool(float)> Function);
	// Removes the delegate from whichever ticker holds it; does nothing for a handle that names nothing.
	static void RemoveTicker(FDelegateHandle Handle);

	void Tick(float DeltaTime);

private:
	void DropRemoved();

	TArray<std::shared_ptr<FDelegateHandle::FElement>> Elements;
	// Seconds ticked so far; delegates fall due against it.
	double CurrentTime = 0.0;
	bool bTicking = false;
};
