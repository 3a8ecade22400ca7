/*
 * Checks that a game instance brings its subsystems up in dependency order and takes them down in
 * reverse. The test subsystems append to the shared Events list when they start and stop, and the
 * tests compare that list. Creation order, cycle switch and event list are global state, so the
 * fixture resets them around each test. A local sink captures log lines where a warning is
 * expected.
 */
#include "GameInstance.h"
#include "GameInstanceSubsystem.h"
#include "Logging.h"
#include "UObjectGlobals.h"
#include "WeakObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// What the test subsystems did, in order: "+Name" when initialised, "-Name" when deinitialised.
TArray<FString> Events;
// Makes the two cycle subsystems depend on each other.
bool bCycleEnabled = false;
} // namespace

class UTestSubsystem : public UGameInstanceSubsystem
{
public:
	bool bInitialized = false;

	// Dependencies go first, so their events come before this one. The flag is set only after they
	// are done, which lets Depend tell a finished subsystem from one merely created.
	void Initialize(FSubsystemCollectionBase& Collection) override
	{
		InitializeDependencies(Collection);
		bInitialized = true;
		Events.Add("+" + GetClass()->GetName());
	}
	void Deinitialize() override { Events.Add("-" + GetClass()->GetName()); }

protected:
	virtual void InitializeDependencies(FSubsystemCollectionBase& Collection) = 0;

	// Initialises the dependency and checks that it came back initialised.
	template <typename T>
	void Depend(FSubsystemCollectionBase& Collection)
	{
		// The dependency must be ready when this call returns, and GetSubsystem must already
		// report the same object even though Init is still running.
		T* Dependency = Collection.InitializeDependency<T>();
		ASSERT_NE(Dependency, nullptr);
		EXPECT_TRUE(Dependency->bInitialized);
		EXPECT_EQ(GetGameInstance()->GetSubsystem<T>(), Dependency);
	}
};

class UTestNet : public UTestSubsystem
{
	void InitializeDependencies(FSubsystemCollectionBase&) override {}
};

// Neither needs nor serves another subsystem, so its place in the order is free.
class UTestLocal : public UTestSubsystem
{
	void InitializeDependencies(FSubsystemCollectionBase&) override {}
};

class UTestGame : public UTestSubsystem
{
	void InitializeDependencies(FSubsystemCollectionBase& Collection) override { Depend<UTestNet>(Collection); }
};

// By the time this asks for UTestNet, UTestGame has already brought it up, so the second request
// must return the existing object without initialising it again.
class UTestStats : public UTestSubsystem
{
	void InitializeDependencies(FSubsystemCollectionBase& Collection) override
	{
		Depend<UTestGame>(Collection);
		Depend<UTestNet>(Collection);
	}
};

class UTestCycleB;

class UTestCycleA : public UTestSubsystem
{
public:
	UTestSubsystem* DependencyFound = nullptr;

private:
	// Defined further down, because the template call needs the full definition of UTestCycleB.
	void InitializeDependencies(FSubsystemCollectionBase& Collection) override;
};

class UTestCycleB : public UTestSubsystem
{
	void InitializeDependencies(FSubsystemCollectionBase& Collection) override
	{
		// Without this switch the two classes would form a cycle in the other tests as well, since
		// their subsystems also start there.
		if (bCycleEnabled)
		{
			Collection.InitializeDependency<UTestCycleA>();
		}
	}
};

void UTestCycleA::InitializeDependencies(FSubsystemCollectionBase& Collection)
{
	if (bCycleEnabled)
	{
		DependencyFound = Collection.InitializeDependency<UTestCycleB>();
	}
}

YORL_CLASS(UTestSubsystem, UGameInstanceSubsystem, "/Script/CoreUObjectTests", "TestSubsystem");
YORL_CLASS(UTestNet, UTestSubsystem, "/Script/CoreUObjectTests", "TestNet");
YORL_CLASS(UTestLocal, UTestSubsystem, "/Script/CoreUObjectTests", "TestLocal");
YORL_CLASS(UTestGame, UTestSubsystem, "/Script/CoreUObjectTests", "TestGame");
YORL_CLASS(UTestStats, UTestSubsystem, "/Script/CoreUObjectTests", "TestStats");
YORL_CLASS(UTestCycleA, UTestSubsystem, "/Script/CoreUObjectTests", "TestCycleA");
YORL_CLASS(UTestCycleB, UTestSubsystem, "/Script/CoreUObjectTests", "TestCycleB");

namespace
{
class GameInstanceTest : public testing::Test
{
protected:
	UGameInstance* GameInstance = nullptr;

	void SetUp() override
	{
		// Drops events left over from an earlier test.
		Events.Reset();
		GameInstance = NewObject<UGameInstance>();
	}
	void TearDown() override
	{
		// Also runs after tests that never called Init or have already shut the instance down, so
		// Shutdown has to accept both.
		GameInstance->Shutdown();
		GameInstance->MarkAsGarbage();
		CollectGarbage();
		// The order and the cycle switch outlive the instance and would otherwise affect the next
		// test.
		UGameInstance::SetSubsystemOrderForTesting({});
		bCycleEnabled = false;
	}

	// The events of the four dependency-test subsystems only.
	TArray<FString> DependencyEvents() const
	{
		TArray<FString> Result;
		for (const FString& Event : Events)
		{
			// The cycle subsystems start alongside the others and would upset the counts and
			// positions.
			if (!Event.Contains("Cycle"))
			{
				Result.Add(Event);
			}
		}
		return Result;
	}
};

TEST_F(GameInstanceTest, DependenciesComeFirstAndShutdownReversesUnderEveryCreationOrder)
{
	TArray<FString> Order = {"TestGame", "TestLocal", "TestNet", "TestStats"};
	// next_permutation reaches all 24 orders only when it starts from the sorted one.
	std::sort(Order.begin(), Order.end());
	do
	{
		SCOPED_TRACE(*FString::Printf("%s %s %s %s", *Order[0], *Order[1], *Order[2], *Order[3]));
		Events.Reset();
		UGameInstance::SetSubsystemOrderForTesting(Order);
		// A fresh instance for each order keeps one round's subsystems out of the next.
		UGameInstance* Instance = NewObject<UGameInstance>();

		Instance->Init();
		const TArray<FString> Initialized = DependencyEvents();
		auto Position = [&Initialized](const char* Name) { return Initialized.Find(FString("+") + Name); };
		// Must come before the position checks: a missing name gives -1, which would pass as
		// "earlier".
		ASSERT_EQ(Initialized.Num(), 4);
		EXPECT_LT(Position("TestNet"), Position("TestGame"));
		EXPECT_LT(Position("TestGame"), Position("TestStats"));
		EXPECT_NE(Position("TestLocal"), INDEX_NONE);
		EXPECT_EQ(Instance->GetSubsystem<UTestLocal>()->GetGameInstance(), Instance);

		// From here on the list holds shutdown events only.
		Events.Reset();
		Instance->Shutdown();
		TArray<FString> Expected;
		for (int32 Index = Initialized.Num() - 1; Index >= 0; --Index)
		{
			// Mid(1) strips the plus sign: "+TestNet", "+TestGame" becomes "-TestGame",
			// "-TestNet".
			Expected.Add("-" + Initialized[Index].Mid(1));
		}
		EXPECT_EQ(DependencyEvents(), Expected);

		Instance->MarkAsGarbage();
		CollectGarbage();
	} while (std::next_permutation(Order.begin(), Order.end()));
}

TEST_F(GameInstanceTest, CreationOrderHookPutsTheNamedClassesFirst)
{
	// These two have no dependencies, so nothing else can be pulled in ahead of them.
	UGameInstance::SetSubsystemOrderForTesting({"TestLocal", "TestNet"});
	GameInstance->Init();

	const TArray<FString> Initialized = DependencyEvents();
	ASSERT_GE(Initialized.Num(), 2);
	EXPECT_EQ(Initialized[0], "+TestLocal");
	EXPECT_EQ(Initialized[1], "+TestNet");
}

TEST_F(GameInstanceTest, SubsystemsExistOnlyBetweenInitAndShutdown)
{
	EXPECT_EQ(GameInstance->GetSubsystem<UTestNet>(), nullptr);

	GameInstance->Init();
	UTestNet* Net = GameInstance->GetSubsystem<UTestNet>();
	ASSERT_NE(Net, nullptr);
	EXPECT_EQ(Net->GetOuter(), GameInstance);
	// Asking for the shared base class finds one of the derived subsystems.
	EXPECT_EQ(GameInstance->GetSubsystem<UTestSubsystem>()->GetGameInstance(), GameInstance);
	const TWeakObjectPtr<UTestNet> WeakNet = Net;

	GameInstance->Shutdown();
	EXPECT_EQ(GameInstance->GetSubsystem<UTestNet>(), nullptr);
	// Shutdown destroys the subsystem itself rather than just forgetting it, and no collection is
	// needed for the weak pointer to notice.
	EXPECT_FALSE(WeakNet.IsValid());
}

TEST_F(GameInstanceTest, DependencyCycleIsLoggedAndBroken)
{
	bCycleEnabled = true;
	// Starting with A fixes the path: A asks for B, B asks for A while A is still starting, and
	// that request is the one logged.
	UGameInstance::SetSubsystemOrderForTesting({"TestCycleA"});
	TArray<FString> Lines;
	const FLog::FSink Previous =
	    FLog::SetSink([&Lines](const FLogCategory&, ELogVerbosity, const FString& Text) { Lines.Add(Text); });

	GameInstance->Init();
	// The sink writes into the local Lines, so it must be replaced before this test returns.
	FLog::SetSink(Previous);

	// Both still finish initialising, because the repeated request does not start A again.
	EXPECT_TRUE(GameInstance->GetSubsystem<UTestCycleA>()->bInitialized);
	EXPECT_TRUE(GameInstance->GetSubsystem<UTestCycleB>()->bInitialized);
	ASSERT_EQ(Lines.Num(), 1);
	EXPECT_TRUE(Lines[0].Contains("TestCycleA"));
}
} // namespace
