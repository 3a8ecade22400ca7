/*
 * Checks the life of UObjects: how they are created, named, cast, found by class, destroyed and
 * collected. Destruction has two steps: MarkAsGarbage ends the object and what it owns at once,
 * while the memory stays until CollectGarbage. Weak pointers and delegates go by the first step.
 * The fixture remembers what Make creates and clears it away after each test.
 */
#include "Delegates.h"
#include "Logging.h"
#include "ObjectMacros.h"
#include "Ticker.h"
#include "UObjectGlobals.h"
#include "WeakObjectPtr.h"

#include <gtest/gtest.h>

class UTestThing : public UObject
{
public:
	int32 Calls = 0;
	void Count() { ++Calls; }
};

class UTestDerivedThing : public UTestThing
{
};

// Cannot be instantiated, yet it is registered, so its class can still be passed to NewObject.
class UTestAbstractThing : public UObject
{
public:
	virtual void Act() = 0;
};

YORL_CLASS(UTestThing, UObject, "/Script/CoreUObjectTests", "TestThing");
YORL_CLASS(UTestDerivedThing, UTestThing, "/Script/CoreUObjectTests", "TestDerivedThing");
YORL_CLASS(UTestAbstractThing, UObject, "/Script/CoreUObjectTests", "TestAbstractThing");

namespace
{
class ObjectTest : public testing::Test
{
protected:
	void TearDown() override
	{
		for (const TWeakObjectPtr<UObject>& Object : Made)
		{
			// Tests may have destroyed some objects already, or marking an owner earlier in this
			// loop may have taken its children along.
			if (Object.IsValid())
			{
				Object->MarkAsGarbage();
			}
		}
		CollectGarbage();
	}

	template <typename T>
	T* Make(UObject* Outer = nullptr, const FString& Name = FString())
	{
		// The null class argument means T itself. Without a name, one is built from the class name
		// and a suffix.
		T* Object = NewObject<T>(Outer, nullptr, Name);
		Made.Add(Object);
		return Object;
	}

	// Weak, because a test may collect an object before TearDown, and a raw pointer would then
	// dangle.
	TArray<TWeakObjectPtr<UObject>> Made;
};

TEST_F(ObjectTest, NewObjectSetsClassOuterNameAndARunningId)
{
	UTestThing* Outer = Make<UTestThing>(nullptr, "Owner");
	UTestDerivedThing* Inner = Make<UTestDerivedThing>(Outer);
	UTestDerivedThing* Next = Make<UTestDerivedThing>(Outer);

	EXPECT_EQ(Outer->GetName(), "Owner");
	EXPECT_EQ(Outer->GetClass(), StaticClass<UTestThing>());
	EXPECT_EQ(Outer->GetOuter(), nullptr);
	EXPECT_EQ(Inner->GetOuter(), Outer);
	EXPECT_TRUE(Inner->GetName().StartsWith("TestDerivedThing_"));
	EXPECT_NE(Inner->GetName(), Next->GetName());
	// Ids rise in the order of creation, whatever the owner.
	EXPECT_LT(Outer->GetUniqueID(), Inner->GetUniqueID());
	EXPECT_LT(Inner->GetUniqueID(), Next->GetUniqueID());
}

TEST_F(ObjectTest, IsAAndCastFollowTheClassTree)
{
	UObject* Derived = Make<UTestDerivedThing>();
	UObject* Plain = Make<UTestThing>();

	EXPECT_TRUE(Derived->IsA<UTestThing>());
	EXPECT_TRUE(Derived->IsA(StaticClass<UTestThing>()));
	EXPECT_TRUE(Derived->IsA(StaticClass<UObject>()));
	EXPECT_FALSE(Plain->IsA(StaticClass<UTestDerivedThing>()));
	// A plain object is not of the derived class, so the cast gives null rather than a wrongly
	// typed pointer.
	EXPECT_EQ(Cast<UTestDerivedThing>(Plain), nullptr);
	EXPECT_EQ(Cast<UTestThing>(Derived), Derived);
	EXPECT_EQ(Cast<UTestThing>(static_cast<UObject*>(nullptr)), nullptr);
}

TEST_F(ObjectTest, ClassesAreFoundByNameOrPathIgnoringCase)
{
	UClass* Derived = StaticClass<UTestDerivedThing>();

	EXPECT_EQ(UClass::FindClass("testderivedthing"), Derived);
	// The full path is the script package, a dot and the class name.
	EXPECT_EQ(UClass::FindClass("/Script/CoreUObjectTests.TestDerivedThing"), Derived);
	EXPECT_EQ(UClass::FindClass("NoSuchThing"), nullptr);
	EXPECT_EQ(Derived->GetPathName(), "/Script/CoreUObjectTests.TestDerivedThing");
	EXPECT_EQ(Derived->GetSuperClass(), StaticClass<UTestThing>());
	// UObject is the root of the tree, so walking up the parents ends here.
	EXPECT_EQ(StaticClass<UObject>()->GetSuperClass(), nullptr);
	EXPECT_TRUE(Derived->IsChildOf(StaticClass<UObject>()));
	EXPECT_FALSE(StaticClass<UTestThing>()->IsChildOf(Derived));
	EXPECT_TRUE(UClass::AllClasses().Contains(Derived));
}

TEST_F(ObjectTest, WeakPointerIsNullOnceItsObjectIsDestroyed)
{
	UTestThing* Thing = Make<UTestThing>();
	const TWeakObjectPtr<UTestThing> Weak = Thing;
	ASSERT_EQ(Weak.Get(), Thing);

	Thing->MarkAsGarbage();
	EXPECT_FALSE(IsValid(Thing)) << "destroyed, though still allocated until collected";
	EXPECT_EQ(Weak.Get(), nullptr);

	CollectGarbage();
	// Created right after the collection, so it may well take the freed place.
	UTestThing* Successor = Make<UTestThing>();
	EXPECT_EQ(Weak.Get(), nullptr) << "a new object in the freed slot is not the old one";
	EXPECT_TRUE(IsValid(Successor));
	EXPECT_FALSE(TWeakObjectPtr<UTestThing>().IsValid());
}

TEST_F(ObjectTest, DestroyingAnObjectDestroysWhatItOwns)
{
	UTestThing* Owner = Make<UTestThing>();
	UTestThing* Child = Make<UTestThing>(Owner);
	UTestThing* Grandchild = Make<UTestThing>(Child);
	UTestThing* Bystander = Make<UTestThing>();
	const TWeakObjectPtr<UTestThing> WeakGrandchild = Grandchild;

	// Marks the owner alone; the end spreads to the child and on to the grandchild. Nothing is
	// collected yet, so the raw pointers may still be passed to IsValid.
	Owner->MarkAsGarbage();

	EXPECT_FALSE(IsValid(Child));
	EXPECT_FALSE(WeakGrandchild.IsValid());
	EXPECT_TRUE(IsValid(Bystander));
	EXPECT_EQ(NewObject<UTestThing>(Owner), nullptr) << "nothing can be made in a destroyed outer";
}

TEST_F(ObjectTest, ImpossibleClassesGiveNoObjectAndALogLine)
{
	TArray<FString> Lines;
	const FLog::FSink Previous =
	    FLog::SetSink([&Lines](const FLogCategory&, ELogVerbosity, const FString& Text) { Lines.Add(Text); });

	// The class asked for must be T or derived from it; a plain object behind a derived pointer
	// would be misused.
	EXPECT_EQ(NewObject<UTestDerivedThing>(nullptr, StaticClass<UTestThing>()), nullptr);
	EXPECT_EQ(NewObject<UObject>(nullptr, StaticClass<UTestAbstractThing>()), nullptr);

	FLog::SetSink(Previous);
	// One line for each refusal.
	EXPECT_EQ(Lines.Num(), 2);
}

TEST_F(ObjectTest, DelegatesBoundToADestroyedObjectDoNothing)
{
	UTestThing* Thing = Make<UTestThing>();
	const FSimpleDelegate Single = FSimpleDelegate::CreateUObject(Thing, &UTestThing::Count);
	FSimpleMulticastDelegate Multi;
	// The lambda holds a raw pointer. Binding it to Thing is what stops it from running once Thing
	// is destroyed.
	Multi.AddWeakLambda(Thing, [Thing]() { Thing->Count(); });
	FTSTicker Ticker;
	int32 Ticks = 0;
	const FTSTicker::FDelegateHandle Handle = Ticker.AddTicker(FTickerDelegate::CreateWeakLambda(Thing,
	                                                                                             [&Ticks](float)
	                                                                                             {
		                                                                                             ++Ticks;
		                                                                                             return true;
	                                                                                             }));

	Single.ExecuteIfBound();
	Multi.Broadcast();
	Ticker.Tick(1.f);
	// One call came from the single delegate and one from the broadcast.
	ASSERT_EQ(Thing->Calls, 2);
	ASSERT_EQ(Ticks, 1);

	Thing->MarkAsGarbage();
	// The false result tells the caller that nothing ran.
	EXPECT_FALSE(Single.ExecuteIfBound());
	Multi.Broadcast();
	// The ticker notices the dead object only when it ticks, so the handle is checked after this.
	Ticker.Tick(1.f);
	EXPECT_EQ(Thing->Calls, 2);
	EXPECT_EQ(Ticks, 1);
	EXPECT_FALSE(Multi.IsBound());
	EXPECT_FALSE(Handle.IsValid()) << "the ticker dropped the delegate";
}
} // namespace
