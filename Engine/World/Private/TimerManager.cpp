/*
 * Runs callbacks at set times on its own clock, Now, which Tick moves forward. Timers are kept by
 * id, so a handle whose timer has gone finds nothing. Tick first collects the due ids, then fires
 * them by expiry time and, for equal times, in the order they were set; callbacks may therefore
 * change the timers meanwhile.
 */
#include "TimerManager.h"

#include "Array.h"

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, FTimerDelegate Delegate, float Rate, bool bLoop,
                             float FirstDelay)
{
	// Setting a handle again replaces its timer, and a rate that is zero, negative or NaN only
	// clears it.
	ClearTimer(InOutHandle);
	if (!(Rate > 0.f))
	{
		return;
	}
	FTimer Timer;
	Timer.Delegate = std::move(Delegate);
	Timer.Rate = Rate;
	Timer.bLoop = bLoop;
	// Counted from the clock as it stands, so a timer set during a tick cannot be due until the next one.
	Timer.ExpireTime = Now + (FirstDelay >= 0.f ? FirstDelay : Rate);
	InOutHandle.Id = ++LastId;
	Timers.Add(InOutHandle.Id, std::move(Timer));
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, TFunction<void()> Callback, float Rate, bool bLoop,
                             float FirstDelay)
{
	SetTimer(InOutHandle, FTimerDelegate::CreateLambda(std::move(Callback)), Rate, bLoop, FirstDelay);
}

void FTimerManager::ClearTimer(FTimerHandle& InOutHandle)
{
	if (InOutHandle.IsValid())
	{
		Timers.Remove(InOutHandle.Id);
		InOutHandle.Invalidate();
	}
}

void FTimerManager::ClearAllTimers()
{
	Timers.Empty();
}

bool FTimerManager::IsTimerActive(const FTimerHandle& Handle) const
{
	return Handle.IsValid() && Timers.Contains(Handle.Id);
}

float FTimerManager::GetTimerRemaining(const FTimerHandle& Handle) const
{
	const FTimer* Timer = Handle.IsValid() ? Timers.Find(Handle.Id) : nullptr;
	return Timer ? static_cast<float>(Timer->ExpireTime - Now) : -1.f;
}

void FTimerManager::Tick(float DeltaSeconds)
{
	Now += DeltaSeconds;
	struct FDue
	{
		uint64 Id;
		double ExpireTime;
	};
	TArray<FDue> Due;
	for (const auto& [Id, Timer] : Timers)
	{
		if (IsDue(Timer))
		{
			Due.Add(FDue{Id, Timer.ExpireTime});
		}
	}
	Due.Sort([](const FDue& A, const FDue& B)
	         { return A.ExpireTime != B.ExpireTime ? A.ExpireTime < B.ExpireTime : A.Id < B.Id; });
	for (const FDue& Entry : Due)
	{
		FireDueTimer(Entry.Id);
	}
}

bool FTimerManager::IsDue(const FTimer& Timer) const
{
	return Timer.ExpireTime <= Now + DueToleranceSeconds;
}

void FTimerManager::FireDueTimer(uint64 Id)
{
	for (int32 Fires = 0;; ++Fires)
	{
		// Callbacks may clear or replace any timer, this one included, so it is looked up again each time.
		FTimer* Timer = Timers.Find(Id);
		if (!Timer || !IsDue(*Timer))
		{
			return;
		}
		if (!Timer->Delegate.IsBound())
		{
			Timers.Remove(Id);
			return;
		}
		// A loop catches up after a long tick: with rate 1, due at 1 and the clock at 3.5, it
		// fires for 1, 2 and 3, given a small tolerance. At the cap the backlog is dropped and the
		// next fire is counted from now.
		if (Fires == MaxCatchUpFires)
		{
			Timer->ExpireTime = Now + Timer->Rate;
			return;
		}
		// A copy, as the callback may remove the timer that holds the delegate. The timer is
		// advanced or removed before the call, so a one-shot callback can set its handle again.
		const FTimerDelegate Delegate = Timer->Delegate;
		if (Timer->bLoop)
		{
			Timer->ExpireTime += Timer->Rate;
		}
		else
		{
			Timers.Remove(Id);
		}
		Delegate.ExecuteIfBound();
	}
}
