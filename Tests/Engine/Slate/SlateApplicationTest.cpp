/*
 * Checks the application's tick and its lifetime. A tick walks the widgets in the viewport, and
 * recorders placed there append a line to one shared log, so the order of the lines shows the
 * order of the walk. Time comes from a virtual clock that the tests move by hand.
 */
#include "PlatformTime.h"
#include "SVerticalBox.h"
#include "SlateTestFixture.h"

namespace
{
// Records every tick it gets into a shared log.
class STickRecorder : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(STickRecorder) : _Log(nullptr) {}
	SLATE_ARGUMENT(FString, Name)
	SLATE_ARGUMENT(TArray<FString>*, Log)
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		Name = InArgs._Name;
		Log = InArgs._Log;
		ChildSlot[InArgs._Content.Widget];
	}

	void Tick(const FGeometry&, double InCurrentTime, float InDeltaTime) override
	{
		Log->Add(FString::Printf("%s %.2f %.2f", *Name, InCurrentTime, InDeltaTime));
	}

private:
	FString Name;
	// Not owned: the log has to be given and has to outlive the last tick, as Tick writes through
	// it unchecked.
	TArray<FString>* Log = nullptr;
};

class ApplicationTest : public SlateTest
{
protected:
	void SetUp() override
	{
		SlateTest::SetUp();
		// The clock is shared by the whole process, so TearDown has to put the real one back for
		// later tests.
		FPlatformTime::UseVirtualClock(100.0);
	}
	void TearDown() override
	{
		FPlatformTime::UseRealClock();
		SlateTest::TearDown();
	}
};

TEST_F(ApplicationTest, TicksVisibleWidgetsParentsFirstOnTheEngineClock)
{
	TArray<FString> Log;
	Viewport().AddViewportWidgetContent(
	    SNew(STickRecorder)
	        .Name("parent")
	        .Log(&Log)[SNew(SVerticalBox) + SVerticalBox::Slot()[SNew(STickRecorder).Name("child").Log(&Log)] +
	                   SVerticalBox::Slot()
	                       [SNew(STickRecorder).Name("hidden").Log(&Log).Visibility(EVisibility::Collapsed)]]);
	// The time comes from the clock, 100 + 0.25, and the delta from Tick's argument, so both have
	// to be moved.
	FPlatformTime::AdvanceVirtualClock(0.25);
	FSlateApplication::Get().Tick(0.25f);
	EXPECT_EQ(Log, (TArray<FString>{"parent 100.25 0.25", "child 100.25 0.25"}));
	EXPECT_EQ(FSlateApplication::Get().GetCurrentTime(), 100.25);
}

TEST_F(ApplicationTest, ExistsBetweenCreateAndShutdown)
{
	EXPECT_TRUE(FSlateApplication::IsInitialized());
	FSlateApplication::Shutdown();
	EXPECT_FALSE(FSlateApplication::IsInitialized());
	FSlateApplication::Create();
	EXPECT_EQ(Viewport().GetViewportSize(), FIntPoint(FSlateViewport::DefaultWidth, FSlateViewport::DefaultHeight));
	// A zero width also voids the height that came with it: Y is the default, not 500.
	Viewport().SetViewportSize({0, 500});
	EXPECT_EQ(Viewport().GetViewportSize().Y, FSlateViewport::DefaultHeight);
}
} // namespace
