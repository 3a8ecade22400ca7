/*
 * Checks single and multicast delegates through a table of binding kinds and through small
 * recording listeners. Two tests walk the table, one for arguments and results, one for what still
 * counts as bound after the bound object goes away. Weak bindings learn of that either from a flag
 * on a stack object or from the reference count of a shared one, so a test can end either life at
 * a chosen moment. The multicast tests share a fixture whose recorders append name and value to a
 * list, which makes call order and skipped listeners visible.
 */
#include "Delegates.h"
#include "SharedPointer.h"
#include "UnrealString.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{
// Stands in for an object of the object model: it tells weak bindings whether it still exists.
struct FWatchedObject
{
	bool bAlive = true;
	int32 Total = 0;

	int32 Add(int32 Amount)
	{
		Total += Amount;
		return Total;
	}

	// Defined inside the class, this friend is visible only to argument-dependent lookup, so a
	// caller reaches it by passing an FWatchedObject pointer. The returned check keeps the raw
	// pointer and reads bAlive on each call, so the object's storage must outlast every delegate
	// that holds the check. That is why tests lower the flag rather than destroy the object.
	friend FDelegateLiveness MakeWeakLiveness(const FWatchedObject* Object)
	{
		return [Object]() { return Object->bAlive; };
	}
};

struct FSharedCounter : TSharedFromThis<FSharedCounter>
{
	int32 Total = 0;

	int32 Add(int32 Amount)
	{
		Total += Amount;
		return Total;
	}
	// The second parameter lets a binding supply a stored payload while the caller passes only
	// Amount.
	int32 AddWithBonus(int32 Amount, int32 Bonus) { return Add(Amount + Bonus); }
};

using FAddDelegate = TDelegate<int32(int32)>;

struct FBindingCase
{
	const char* Name;
	// True when the binding must turn unbound once its object is gone. Lambda and Raw are false
	// because nothing informs them of the object's end.
	bool bWeak;
	// Captureless lambdas convert to this function pointer, so each row carries its own factory
	// and each test can bind it to fresh objects.
	FAddDelegate (*Bind)(FWatchedObject& Watched, const TSharedRef<FSharedCounter>& Shared);
};

// Every binding adds to a total that starts at 10, except the plain lambda, which adds to 1.
const FBindingCase BindingCases[] = {
    {"Lambda", false,
     [](FWatchedObject&, const TSharedRef<FSharedCounter>&)
     { return FAddDelegate::CreateLambda([](int32 Amount) { return Amount + 1; }); }},
    {"Raw", false,
     [](FWatchedObject& Watched, const TSharedRef<FSharedCounter>&)
     { return FAddDelegate::CreateRaw(&Watched, &FWatchedObject::Add); }},
    {"UObject", true,
     [](FWatchedObject& Watched, const TSharedRef<FSharedCounter>&)
     { return FAddDelegate::CreateUObject(&Watched, &FWatchedObject::Add); }},
    {"SharedRef", true,
     [](FWatchedObject&, const TSharedRef<FSharedCounter>& Shared)
     { return FAddDelegate::CreateSP(Shared, &FSharedCounter::Add); }},
    {"SharedThis", true,
     [](FWatchedObject&, const TSharedRef<FSharedCounter>& Shared)
     { return FAddDelegate::CreateSP(Shared.Get(), &FSharedCounter::Add); }},
    {"WeakLambdaWatched", true,
     [](FWatchedObject& Watched, const TSharedRef<FSharedCounter>&)
     { return FAddDelegate::CreateWeakLambda(&Watched, [&Watched](int32 Amount) { return Watched.Add(Amount); }); }},
    {"WeakLambdaShared", true,
     [](FWatchedObject&, const TSharedRef<FSharedCounter>& Shared)
     {
	     // The lambda below holds a raw pointer because a captured TSharedRef would be a strong
	     // reference: the counter would survive the test's Reset() and the binding would never go
	     // dead.
	     FSharedCounter* Counter = Shared.Get();
	     return FAddDelegate::CreateWeakLambda(Shared, [Counter](int32 Amount) { return Counter->Add(Amount); });
     }},
};

TEST(DelegateTest, EveryBindingKindPassesArgumentsAndReturnsTheResult)
{
	for (const FBindingCase& Case : BindingCases)
	{
		SCOPED_TRACE(Case.Name);
		FWatchedObject Watched{.Total = 10};
		const TSharedRef<FSharedCounter> Shared = MakeShared<FSharedCounter>();
		Shared->Total = 10;

		const FAddDelegate Delegate = Case.Bind(Watched, Shared);
		ASSERT_TRUE(Delegate.IsBound());
		// Comparing through FString compares text; == on two const char* would compare addresses.
		// The objects give 10 + 5 = 15, the plain lambda 5 + 1 = 6.
		EXPECT_EQ(Delegate.Execute(5), Case.Name == FString("Lambda") ? 6 : 15);
	}
}

TEST(DelegateTest, WeakBindingsCountAsUnboundOnceTheirObjectIsGone)
{
	for (const FBindingCase& Case : BindingCases)
	{
		SCOPED_TRACE(Case.Name);
		FWatchedObject Watched;
		TSharedPtr<FSharedCounter> Shared = MakeShared<FSharedCounter>();
		// ToSharedRef() makes a temporary that ends with this statement, so Shared is again the
		// only strong reference and Reset() below destroys the counter.
		const FAddDelegate Delegate = Case.Bind(Watched, Shared.ToSharedRef());

		Watched.bAlive = false;
		Shared.Reset();

		EXPECT_EQ(Delegate.IsBound(), !Case.bWeak);
	}
}

TEST(DelegateTest, WeakVoidBindingSkipsTheCallWhenItsObjectIsGone)
{
	FWatchedObject Watched;
	int32 Calls = 0;
	TDelegate<void()> Delegate;
	Delegate.BindWeakLambda(&Watched, [&Calls]() { ++Calls; });

	EXPECT_TRUE(Delegate.ExecuteIfBound());
	Watched.bAlive = false;
	EXPECT_FALSE(Delegate.ExecuteIfBound());
	EXPECT_EQ(Calls, 1);
}

TEST(DelegateTest, PayloadFollowsTheCallArguments)
{
	const TSharedRef<FSharedCounter> Shared = MakeShared<FSharedCounter>();
	// The 100 is stored with the binding, so Execute takes a single argument and the total goes
	// from 0 to 5 + 100 = 105.
	const FAddDelegate Delegate = FAddDelegate::CreateSP(Shared, &FSharedCounter::AddWithBonus, 100);

	EXPECT_EQ(Delegate.Execute(5), 105);
}

TEST(DelegateTest, UnboundDelegateReportsItAndExecutesNothing)
{
	FSimpleDelegate Delegate;
	EXPECT_FALSE(Delegate.IsBound());
	EXPECT_FALSE(Delegate.ExecuteIfBound());

	int32 Calls = 0;
	Delegate.BindLambda([&Calls]() { ++Calls; });
	Delegate.Unbind();
	EXPECT_FALSE(Delegate.ExecuteIfBound());
	EXPECT_EQ(Calls, 0);
}

// A shared object whose binding drops the last outside reference to it must survive until the call returns.
struct FSelfReleasing : TSharedFromThis<FSelfReleasing>
{
	// Points at the test's own TSharedPtr to this object, so that the method can drop that
	// reference from inside the running call.
	TSharedPtr<FSelfReleasing>* Holder = nullptr;
	// Both flags live in the test, outside the object, so they can still be read after the
	// destructor has run.
	bool* bDestroyed = nullptr;
	bool* bAliveAfterRelease = nullptr;

	~FSelfReleasing() { *bDestroyed = true; }

	void ReleaseHolder()
	{
		// The next line reads members through this, so something other than Holder has to keep the
		// object alive past the reset.
		Holder->Reset();
		*bAliveAfterRelease = !*bDestroyed;
	}
};

TEST(DelegateTest, SharedObjectStaysAliveWhileItsBindingRuns)
{
	bool bDestroyed = false;
	bool bAliveAfterRelease = false;
	TSharedPtr<FSelfReleasing> Holder = MakeShared<FSelfReleasing>();
	Holder->Holder = &Holder;
	Holder->bDestroyed = &bDestroyed;
	Holder->bAliveAfterRelease = &bAliveAfterRelease;
	const FSimpleDelegate Delegate = FSimpleDelegate::CreateSP(Holder.ToSharedRef(), &FSelfReleasing::ReleaseHolder);

	EXPECT_TRUE(Delegate.ExecuteIfBound());
	EXPECT_TRUE(bAliveAfterRelease);
	// The object dies when the reference held for the call is released, so the flag is already set
	// once ExecuteIfBound has returned, and the weak binding then reports unbound.
	EXPECT_TRUE(bDestroyed);
	EXPECT_FALSE(Delegate.IsBound());
}

DECLARE_DELEGATE_TwoParams(FOnPair, int32, const FString&);
DECLARE_DELEGATE_RetVal_OneParam(bool, FOnCheck, float);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnValue, int32);
// The macros must declare plain aliases: a derived or wrapping class would make is_same_v false
// and stop the build here.
static_assert(std::is_same_v<FOnPair, TDelegate<void(int32, const FString&)>>);
static_assert(std::is_same_v<FOnCheck, TDelegate<bool(float)>>);
static_assert(std::is_same_v<FOnValue, TMulticastDelegate<void(int32)>>);

class MulticastDelegateTest : public testing::Test
{
protected:
	TMulticastDelegate<void(int32)> OnValue;
	TArray<FString> Calls;

	// The listener stores the Name pointer itself, so pass text that outlives it, such as a
	// literal. Broadcast(1) on recorder "a" logs "a1".
	FDelegateHandle AddRecorder(const char* Name)
	{
		return OnValue.AddLambda([this, Name](int32 Value) { Calls.Add(FString::Printf("%s%d", Name, Value)); });
	}
};

TEST_F(MulticastDelegateTest, CallsListenersInTheOrderAdded)
{
	AddRecorder("a");
	AddRecorder("b");
	AddRecorder("c");

	OnValue.Broadcast(1);

	EXPECT_EQ(Calls, (TArray<FString>{"a1", "b1", "c1"}));
}

TEST_F(MulticastDelegateTest, RemovedListenersAreNotCalled)
{
	FWatchedObject Watched;
	const FDelegateHandle First = AddRecorder("a");
	OnValue.AddRaw(&Watched, &FWatchedObject::Add);
	OnValue.AddWeakLambda(&Watched, [this](int32) { Calls.Add("weak"); });
	AddRecorder("b");

	EXPECT_TRUE(OnValue.Remove(First));
	EXPECT_FALSE(OnValue.Remove(First));
	// Matching goes by bound object, so the raw and the weak listener both leave, while recorder
	// "b", bound to no such object, stays.
	EXPECT_EQ(OnValue.RemoveAll(&Watched), 2);
	OnValue.Broadcast(2);

	EXPECT_EQ(Calls, (TArray<FString>{"b2"}));
	EXPECT_EQ(Watched.Total, 0);
}

TEST_F(MulticastDelegateTest, ListenersWhoseObjectIsGoneAreSkipped)
{
	FWatchedObject Watched;
	TSharedPtr<FSharedCounter> Shared = MakeShared<FSharedCounter>();
	OnValue.AddUObject(&Watched, &FWatchedObject::Add);
	OnValue.AddSP(Shared.ToSharedRef(), &FSharedCounter::Add);
	AddRecorder("a");

	Watched.bAlive = false;
	Shared.Reset();
	OnValue.Broadcast(3);

	EXPECT_EQ(Watched.Total, 0);
	EXPECT_EQ(Calls, (TArray<FString>{"a3"}));
}

TEST_F(MulticastDelegateTest, IsBoundOnlyWhileSomeListenerWouldBeCalled)
{
	FWatchedObject Watched;
	EXPECT_FALSE(OnValue.IsBound());
	OnValue.AddWeakLambda(&Watched, [](int32) {});
	EXPECT_TRUE(OnValue.IsBound());
	Watched.bAlive = false;
	// The listener was never removed, yet it no longer counts because its object is gone.
	EXPECT_FALSE(OnValue.IsBound());

	AddRecorder("a");
	OnValue.Clear();
	EXPECT_FALSE(OnValue.IsBound());
}

TEST_F(MulticastDelegateTest, ChangesDuringABroadcastTakeEffectForLaterTurns)
{
	// Captured by reference below, since the third listener's handle exists only after the first
	// listener has been added.
	FDelegateHandle Third;
	OnValue.AddLambda(
	    [this, &Third](int32 Value)
	    {
		    Calls.Add(FString::Printf("first%d", Value));
		    // The third listener has not had its turn yet, so removing it here keeps it out of the
		    // running broadcast, while "late" has to wait for a later one.
		    OnValue.Remove(Third);
		    AddRecorder("late");
	    });
	AddRecorder("second");
	Third = AddRecorder("third");

	OnValue.Broadcast(1);
	EXPECT_EQ(Calls, (TArray<FString>{"first1", "second1"}));

	Calls.Reset();
	// Without this, the next broadcast would also run the first listener again and the "late"
	// recorder it added.
	OnValue.Clear();
	AddRecorder("again");
	OnValue.Broadcast(2);
	EXPECT_EQ(Calls, (TArray<FString>{"again2"}));
}

TEST_F(MulticastDelegateTest, ListenerMayRemoveItselfWhileRunning)
{
	FDelegateHandle Self;
	int32 Runs = 0;
	Self = OnValue.AddLambda(
	    [this, &Self, &Runs](int32)
	    {
		    // The running listener must keep its captures usable after its own removal, because
		    // the next line still goes through the captured reference to Runs.
		    OnValue.Remove(Self);
		    ++Runs;
	    });

	OnValue.Broadcast(1);
	OnValue.Broadcast(2);

	EXPECT_EQ(Runs, 1);
}
} // namespace
