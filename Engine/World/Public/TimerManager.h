#pragma once

#include "CoreTypes.h"
#include "Delegate.h"
#include "Function.h"
#include "Map.h"

// Called when a timer fires.
using FTimerDelegate = TDelegate<void()>;

// Names one timer of a timer manager. A default handle names nothing; ClearTimer resets the handle it is given.
class FTimerHandle
{
public:
	bool IsValid() const { return Id != 0; }
	void Invalidate() { Id = 0; }
	bool operator==(const FTimerHandle& Other) const = default;

private:
	friend class FTimerManager;
	uint64 Id = 0;
};

// A world's timers, which advance on the world's dilated delta once per frame, after the tick groups, and die
// with the world. Game thread only.
//
// - A timer fires first after FirstDelay seconds (a negative FirstDelay means Rate), then, when looping, every
//   Rate seconds. A looping timer behind by several periods fires once per period, at most MaxCatchUpFires times
//   in one frame; the periods beyond are dropped.
// - Timers due in the same frame fire in the order they fall due (ties in the order they were set).
// - SetTimer on a handle that names a timer replaces that timer; a Rate of 0 or less only clears it.
// - A timer set during a timer callback first fires on a later frame, however short its delay.
// - A weakly bound delegate whose object is gone does nothing, and its timer is removed.
// Costs: SetTimer, ClearTimer and IsTimerActive are a hash lookup; a tick sorts the timers due in that frame.
class FTimerManager
{
public:
	static constexpr int32 MaxCatchUpFires = 16;
	// A timer counts as due this close to its time, so that float rates and frame steps that add up to the same
	// time (3 x 0.1 s against 0.3 s) meet.
	static constexpr double DueToleranceSeconds = 1e-5;

	void SetTimer(FTimerHandle& InOutHandle, FTimerDelegate Delegate, float Rate, bool bLoop, float FirstDelay = -1.f);
	void SetTimer(FTimerHandle& InOutHandle, TFunction<void()> Callback, float Rate, bool bLoop,
	              float FirstDelay = -1.f);
	// Calls Method on Object, held weakly.
	template <typename UserClass>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* Object, void (UserClass::*Method)(), float Rate, bool bLoop,
	              float FirstDelay = -1.f)
	{
		SetTimer(InOutHandle, FTimerDelegate::CreateUObject(Object, Method), Rate, bLoop, FirstDelay);
	}

	// Stops the timer and resets the handle.
	void ClearTimer(FTimerHandle& InOutHandle);
	void ClearAllTimers();
	bool IsTimerActive(const FTimerHandle& Handle) const;
	// Seconds until the timer next fires; -1 when the handle names no timer.
	float GetTimerRemaining(const FTimerHandle& Handle) const;

	void Tick(float DeltaSeconds);

private:
	struct FTimer
	{
		FTimerDelegate Delegate;
		float Rate = 0.f;
		bool bLoop = false;
		// On this manager's clock.
		double ExpireTime = 0.0;
	};

	bool IsDue(const FTimer& Timer) const;
	// Fires the timer Id while it is due, up to MaxCatchUpFires times.
	void FireDueTimer(uint64 Id);

	TMap<uint64, FTimer> Timers;
	// Shared by every manager, so a handle kept from one world (in a subsystem, across a level change) can never
	// name a timer of another.
	static inline uint64 LastId = 0;
	// Seconds ticked so far.
	double Now = 0.0;
};
