/*
 * Feeds key, mouse and stick events through a queue into a player input and an input component,
 * and compares the text lines logged by the bound handlers with the expected ones. A test makes
 * mapping contexts, binds actions to recorders, adds the contexts to the player input and then
 * calls Frame once for each frame it plays. Frame queues the events, hands them out, evaluates the
 * actions and returns the lines written meanwhile, leaving the log empty. Held keys live on in the
 * player input between frames, so steps within a test build on each other and must keep their
 * order.
 */
#include "EnhancedInputComponent.h"
#include "EnhancedPlayerInput.h"
#include "InputAction.h"
#include "InputEventQueue.h"
#include "InputMappingContext.h"
#include "InputModifierNegate.h"
#include "InputModifierScalar.h"
#include "InputModifierSwizzleAxis.h"
#include "ObjectMacros.h"
#include "UObjectGlobals.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <utility>

// Writes down what its handlers are called with, as "<label> <event> <x> <y>".
class UTestInputRecorder : public UObject
{
public:
	// Starts each logged line, so that several recorders can write to one log and still be told
	// apart.
	FString Label;
	// Not owned. It must be set before a handler can run, since the handlers use it without a null
	// check.
	TArray<FString>* Log = nullptr;

	void OnStarted(const FInputActionValue& Value) { Write("Started", Value); }
	void OnTriggered(const FInputActionValue& Value) { Write("Triggered", Value); }
	void OnCompleted(const FInputActionValue& Value) { Write("Completed", Value); }
	void OnKey() { Log->Add(Label + " key"); }

private:
	void Write(const char* Event, const FInputActionValue& Value)
	{
		// Read as two axes whatever the action's type, so a digital action that is on logs "1.00
		// 0.00" and a 1-D action has its value in X.
		const FVector2D Axes = Value.Get<FVector2D>();
		// Two fixed decimals let the tests compare whole strings: 0.5 is logged as "0.50".
		Log->Add(FString::Printf("%s %s %.2f %.2f", *Label, Event, Axes.X, Axes.Y));
	}
};
YORL_CLASS(UTestInputRecorder, UObject, "/Script/EnhancedInputTests", "TestInputRecorder");

namespace
{
// Puts each line on its own row for a failure message; an empty log gives an empty string.
std::string Joined(const TArray<FString>& Lines)
{
	std::string Text;
	for (const FString& Line : Lines)
	{
		Text += Line.ToStdString() + "\n";
	}
	return Text;
}

// Stands for modifier objects in the case tables. The objects need a context as their outer, which
// exists only once a case runs, so MakeModifier creates them then.
enum class EModifier
{
	Swizzle,
	Negate,
	NegateYOnly,
	Scale,
};

// One key and its modifiers, which are added to the mapping in the order listed here.
struct FMapping
{
	FKey Key;
	TArray<EModifier> Modifiers;
};

// One player's input fed through an event queue, as the frame loop feeds it: each event goes to the key
// bindings and to the player input, then the actions are evaluated for the component.
class EnhancedInputTest : public testing::Test
{
protected:
	void SetUp() override
	{
		Component = NewObject<UEnhancedInputComponent>();
		Recorder = NewObject<UTestInputRecorder>();
		Recorder->Log = &Log;
	}
	// Marks the objects first and collects last, so that one test's objects do not linger into the
	// next. Recorder must point to an object here, so a test that discards it has to put another
	// in its place.
	void TearDown() override
	{
		for (UObject* Object : Made)
		{
			Object->MarkAsGarbage();
		}
		Component->MarkAsGarbage();
		Recorder->MarkAsGarbage();
		CollectGarbage();
	}

	UInputMappingContext* MakeContext()
	{
		UInputMappingContext* Context = NewObject<UInputMappingContext>();
		// Remembered so that TearDown can mark it; actions, modifiers and action recorders are not
		// listed, they only have the context as their outer.
		Made.Add(Context);
		return Context;
	}

	// An action of Type mapped into Context as Mappings say, with its three events recorded under Label.
	UInputAction* MakeBoundAction(UInputMappingContext* Context, EInputActionValueType Type,
	                              const TArray<FMapping>& Mappings, const FString& Label)
	{
		UInputAction* Action = NewObject<UInputAction>(Context);
		Action->ValueType = Type;
		for (const FMapping& Mapping : Mappings)
		{
			// Held by reference because the modifiers must land in the context's own mapping; with
			// a copy they would be lost.
			FEnhancedActionKeyMapping& Mapped = Context->MapKey(Action, Mapping.Key);
			for (EModifier Modifier : Mapping.Modifiers)
			{
				Mapped.Modifiers.Add(MakeModifier(Context, Modifier));
			}
		}
		// One recorder for each action gives it its own label, while the shared log keeps the
		// order of calls across actions.
		UTestInputRecorder* ActionRecorder = NewObject<UTestInputRecorder>(Context);
		ActionRecorder->Label = Label;
		ActionRecorder->Log = &Log;
		// All three events are bound even where a test looks for one, so a comparison of the whole
		// log also catches an event that should not have fired.
		Component->BindAction(Action, ETriggerEvent::Started, ActionRecorder, &UTestInputRecorder::OnStarted);
		Component->BindAction(Action, ETriggerEvent::Triggered, ActionRecorder, &UTestInputRecorder::OnTriggered);
		Component->BindAction(Action, ETriggerEvent::Completed, ActionRecorder, &UTestInputRecorder::OnCompleted);
		return Action;
	}

	// Makes a new object on each call, so no two mappings share a modifier and its settings.
	static UInputModifier* MakeModifier(UObject* Outer, EModifier Modifier)
	{
		switch (Modifier)
		{
		case EModifier::Swizzle:
			return NewObject<UInputModifierSwizzleAxis>(Outer);
		case EModifier::Negate:
			return NewObject<UInputModifierNegate>(Outer);
		case EModifier::NegateYOnly:
		{
			UInputModifierNegate* Negate = NewObject<UInputModifierNegate>(Outer);
			// With X and Z switched off only Y changes sign: (15, 5) becomes (15, -5).
			Negate->bX = false;
			Negate->bZ = false;
			return Negate;
		}
		case EModifier::Scale:
		{
			UInputModifierScalar* Scalar = NewObject<UInputModifierScalar>(Outer);
			Scalar->Scalar = FVector(1.5, 1.5, 1.5);
			return Scalar;
		}
		}
		return nullptr;
	}

	// Runs one frame with Events and returns what the handlers wrote down.
	TArray<FString> Frame(const TArray<FRawInputEvent>& Events = {})
	{
		// The whole batch is queued before anything is handed out, so a press and a release passed
		// together fall into the same frame.
		for (const FRawInputEvent& Event : Events)
		{
			Queue.Add(Event);
		}
		Queue.ProcessEvents(
		    [this](const FRawInputEvent& Event)
		    {
			    Input.InputKey(Event);
			    Component->ProcessKeyEvent(Event);
		    });
		// Runs even when there were no events: a held key triggers again and a value that has gone
		// back to zero completes only through this call.
		Input.ProcessInputStack({Component});
		// Hands the lines over and leaves an empty log, so each call returns just its own frame's
		// lines.
		return std::exchange(Log, {});
	}

	FInputEventQueue Queue;
	FEnhancedPlayerInput Input;
	UEnhancedInputComponent* Component = nullptr;
	UTestInputRecorder* Recorder = nullptr;
	TArray<UObject*> Made;
	TArray<FString> Log;
};

FRawInputEvent Press(const FKey& Key)
{
	return {Key, IE_Pressed};
}
FRawInputEvent Release(const FKey& Key)
{
	return {Key, IE_Released};
}
FRawInputEvent Axis(const FKey& Key, double X, double Y = 0.0)
{
	return {Key, IE_Axis, FVector2D(X, Y)};
}

TEST_F(EnhancedInputTest, ActionValueIsTheSumOfItsModifiedKeysCutToItsType)
{
	using enum EModifier;
	using enum EInputActionValueType;
	// One row of the table: what is mapped, what happens in the frame and what the action should
	// report.
	struct FCase
	{
		const char* Name;
		EInputActionValueType Type;
		TArray<FMapping> Mappings;
		TArray<FRawInputEvent> Events;
		// The value of the Triggered call; none expected when zero.
		FVector2D Expected;
	};
	// For "W and D summed", W's (1, 0) is swizzled to (0, 1) and D adds (1, 0), giving (1, 1) with
	// no shortening to length 1. Two wheel steps of -1 add up to -2, while two keys on a digital
	// action still give 1.
	const FCase Cases[] = {
	    {"W swizzled onto Y", Axis2D, {{EKeys::W, {Swizzle}}}, {Press(EKeys::W)}, {0, 1}},
	    {"S swizzled and negated", Axis2D, {{EKeys::S, {Swizzle, Negate}}}, {Press(EKeys::S)}, {0, -1}},
	    {"A negated", Axis2D, {{EKeys::A, {Negate}}}, {Press(EKeys::A)}, {-1, 0}},
	    {"Right arrow scaled 1.5", Axis2D, {{EKeys::Right, {Scale}}}, {Press(EKeys::Right)}, {1.5, 0}},
	    {"Left arrow negated, then scaled", Axis2D, {{EKeys::Left, {Negate, Scale}}}, {Press(EKeys::Left)}, {-1.5, 0}},
	    {"Up arrow swizzled, then scaled", Axis2D, {{EKeys::Up, {Swizzle, Scale}}}, {Press(EKeys::Up)}, {0, 1.5}},
	    {"stick pushed up is +Y",
	     Axis2D,
	     {{EKeys::Gamepad_Right2D, {}}},
	     {Axis(EKeys::Gamepad_Right2D, 0, 0.5)},
	     {0, 0.5}},
	    {"W and D summed", Axis2D, {{EKeys::W, {Swizzle}}, {EKeys::D, {}}}, {Press(EKeys::W), Press(EKeys::D)}, {1, 1}},
	    {"W and S cancel out",
	     Axis2D,
	     {{EKeys::W, {Swizzle}}, {EKeys::S, {Swizzle, Negate}}},
	     {Press(EKeys::W), Press(EKeys::S)},
	     {0, 0}},
	    {"a 1-D action keeps a stick's X",
	     Axis1D,
	     {{EKeys::Gamepad_Left2D, {}}},
	     {Axis(EKeys::Gamepad_Left2D, 0.5, 0.75)},
	     {0.5, 0}},
	    {"a digital action of two keys is 1",
	     Boolean,
	     {{EKeys::SpaceBar, {}}, {EKeys::Gamepad_FaceButton_Bottom, {}}},
	     {Press(EKeys::SpaceBar), Press(EKeys::Gamepad_FaceButton_Bottom)},
	     {1, 0}},
	    {"the wheel's steps of the frame",
	     Axis1D,
	     {{EKeys::MouseWheelAxis, {}}},
	     {Axis(EKeys::MouseWheelAxis, -1), Axis(EKeys::MouseWheelAxis, -1)},
	     {-2, 0}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UInputMappingContext* Context = MakeContext();
		MakeBoundAction(Context, Case.Type, Case.Mappings, "Act");
		// Actions of earlier cases stay bound under the same label "Act", so their mappings must
		// go before this case's context comes in.
		Input.ClearAllMappings();
		Input.AddMappingContext(Context, 0);
		const TArray<FString> Seen = Frame(Case.Events);
		const FString Triggered = FString::Printf("Act Triggered %.2f %.2f", Case.Expected.X, Case.Expected.Y);
		// Checks both ways: when W and S cancel out, the text looked for is "Act Triggered 0.00
		// 0.00" and it must be missing.
		EXPECT_EQ(Seen.Contains(Triggered), !Case.Expected.IsZero()) << Joined(Seen);
		TArray<FRawInputEvent> Releases;
		for (const FRawInputEvent& Event : Case.Events)
		{
			// Undoes the case's events so that the next one starts from rest: a press gets its
			// release, an axis gets a zero.
			Releases.Add(Event.Event == IE_Pressed ? Release(Event.Key) : Axis(Event.Key, 0));
		}
		Frame(Releases);
		// A further frame without events, so that a Completed that comes one frame late is not
		// logged in the next case.
		Frame();
	}
}

TEST_F(EnhancedInputTest, MouseMovesLastOneFrameAndKeepTheirSigns)
{
	UInputMappingContext* Context = MakeContext();
	MakeBoundAction(Context, EInputActionValueType::Axis2D, {{EKeys::Mouse2D, {EModifier::NegateYOnly}}}, "Look");
	Input.AddMappingContext(Context, 0);
	// The mouse moves right and away from the player: the look turns right and, after the negation, up.
	TArray<FString> Seen = Frame({Axis(EKeys::Mouse2D, 10, 4), Axis(EKeys::Mouse2D, 5, 1)});
	// Started and Triggered, in that order, which is why the value is read from index 1.
	ASSERT_EQ(Seen.Num(), 2) << Joined(Seen);
	FVector2D Value;
	ASSERT_EQ(sscanf(*Seen[1], "Look Triggered %lf %lf", &Value.X, &Value.Y), 2) << *Seen[1];
	EXPECT_GT(Value.X, 0.0);
	EXPECT_LT(Value.Y, 0.0);
	// Only the ratio is fixed, not the mouse's scale. The moves add up to (15, 5), or (15, -5)
	// once negated, hence -3; the last move alone would give -5 and the first alone -2.5.
	EXPECT_NEAR(Value.X / Value.Y, -3.0, 1e-6) << "both moves of the frame count, scaled alike";
	// A mouse sends no release, so its value has to fall to zero by itself in the next frame.
	EXPECT_EQ(Frame(), TArray<FString>{"Look Completed 0.00 0.00"}) << "a still mouse gives nothing";
}

TEST_F(EnhancedInputTest, StartedTriggeredAndCompletedFollowTheValueFrameByFrame)
{
	UInputMappingContext* Context = MakeContext();
	MakeBoundAction(Context, EInputActionValueType::Boolean, {{EKeys::SpaceBar, {}}}, "Jump");
	Input.AddMappingContext(Context, 0);
	struct FStep
	{
		TArray<FRawInputEvent> Events;
		TArray<FString> Expected;
	};
	// Each step starts from the state the previous one left. The repeat logs Triggered without a
	// new Started, and the release logs Completed with no last Triggered. The tap shows its value
	// for one frame although the key is already up, so its Completed moves to the following empty
	// frame.
	const FStep Steps[] = {
	    {{}, {}},
	    {{Press(EKeys::SpaceBar)}, {"Jump Started 1.00 0.00", "Jump Triggered 1.00 0.00"}},
	    {{{EKeys::SpaceBar, IE_Repeat}}, {"Jump Triggered 1.00 0.00"}},
	    {{Release(EKeys::SpaceBar)}, {"Jump Completed 0.00 0.00"}},
	    {{}, {}},
	    // A tap within one frame still counts for that frame.
	    {{Press(EKeys::SpaceBar), Release(EKeys::SpaceBar)}, {"Jump Started 1.00 0.00", "Jump Triggered 1.00 0.00"}},
	    {{}, {"Jump Completed 0.00 0.00"}},
	};
	for (int32 Index = 0; Index < static_cast<int32>(std::size(Steps)); ++Index)
	{
		SCOPED_TRACE(Index);
		EXPECT_EQ(Frame(Steps[Index].Events), Steps[Index].Expected);
	}
}

TEST_F(EnhancedInputTest, KeyBindingsFireOnTheirEventOnlyAndNotForAnObjectThatIsGone)
{
	Recorder->Label = "method";
	Component->BindKey(EKeys::M, IE_Pressed, Recorder, &UTestInputRecorder::OnKey);
	// The lambdas capture the fixture, which outlives the component's use of them: TearDown
	// discards the component first.
	Component->BindKey(EKeys::M, IE_Released, [this] { Log.Add("lambda released"); });
	Component->BindKey(EKeys::P, IE_Pressed, [this] { Log.Add("lambda P"); });
	EXPECT_EQ(Frame({Press(EKeys::M)}), TArray<FString>{"method key"});
	EXPECT_EQ(Frame({{EKeys::M, IE_Repeat}}), TArray<FString>{}) << "a repeat is not a press";
	EXPECT_EQ(Frame({Release(EKeys::M), Press(EKeys::P)}), (TArray<FString>{"lambda released", "lambda P"}));
	// The binding itself is left in place; only its object is gone, so the next press must not log
	// "method key".
	Recorder->MarkAsGarbage();
	EXPECT_EQ(Frame({Press(EKeys::M)}), TArray<FString>{});
	// Gives TearDown a fresh object to mark instead of the one already marked above.
	Recorder = NewObject<UTestInputRecorder>();
}

TEST_F(EnhancedInputTest, EveryActiveContextReceivesEveryKey)
{
	UInputMappingContext* OnFoot = MakeContext();
	UInputMappingContext* Driving = MakeContext();
	MakeBoundAction(OnFoot, EInputActionValueType::Axis2D, {{EKeys::W, {EModifier::Swizzle}}}, "Move");
	MakeBoundAction(Driving, EInputActionValueType::Axis2D, {{EKeys::W, {EModifier::Swizzle}}}, "Drive");
	Input.AddMappingContext(OnFoot, 0);
	Input.AddMappingContext(Driving, 0);
	// Counting the context twice would sum W to 2, and the log would read "Drive Triggered 0.00
	// 2.00".
	Input.AddMappingContext(Driving, 0);
	const TArray<FString> Seen = Frame({Press(EKeys::W)});
	EXPECT_TRUE(Seen.Contains("Move Triggered 0.00 1.00")) << Joined(Seen);
	EXPECT_TRUE(Seen.Contains("Drive Triggered 0.00 1.00")) << "added twice, counted once\n" << Joined(Seen);
}

TEST_F(EnhancedInputTest, AContextLeavesOutKeysHeldWhenItCameUntilTheyAreReleased)
{
	UInputMappingContext* OnFoot = MakeContext();
	UInputMappingContext* Driving = MakeContext();
	MakeBoundAction(OnFoot, EInputActionValueType::Boolean, {{EKeys::E, {}}}, "Interact");
	MakeBoundAction(Driving, EInputActionValueType::Boolean, {{EKeys::E, {}}}, "Exit");
	Input.AddMappingContext(OnFoot, 0);
	Frame({Press(EKeys::E)});
	// E enters the car: the driving context comes while E is still down.
	Input.ClearAllMappings();
	// E is still down at this point, so without the rule under test "Exit" would start in the very
	// next frame.
	Input.AddMappingContext(Driving, 0);
	EXPECT_EQ(Frame(), TArray<FString>{"Interact Completed 0.00 0.00"}) << "clearing ends what was on";
	EXPECT_EQ(Frame(), TArray<FString>{});
	// The release lifts the block on E; its own log is not checked, only that the next press
	// counts as a new one.
	Frame({Release(EKeys::E)});
	EXPECT_EQ(Frame({Press(EKeys::E)}), (TArray<FString>{"Exit Started 1.00 0.00", "Exit Triggered 1.00 0.00"}));
}
} // namespace
