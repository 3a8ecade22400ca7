#include "World/YorlWorldSync.h"
#include "../../Engine/Core/LogCapture.h"
#include "../../Engine/Core/TemporaryFolder.h"
#include "ActorIterator.h"
#include "LevelFile.h"
#include "UObjectGlobals.h"
#include "World.h"

#include <gtest/gtest.h>

namespace
{
TEST(YorlWorldSync, LevelFilePlacesTheDirectorWithItsMapIdAndYSign)
{
	FTemporaryFolder Folder;
	const FString File = Folder.Write("Level.json", R"({"actors": [
		{"class": "YorlWorldSync", "name": "WorldSync", "properties": {"MapId": "Vegas", "Sy": -1}}
	]})");
	UWorld* World = NewObject<UWorld>();
	FLogCapture Log;

	EXPECT_EQ(FLevelFile::Load(*World, File), 1);

	TActorIterator<AYorlWorldSync> Director(World);
	ASSERT_TRUE(Director);
	EXPECT_EQ(Director->MapId, "Vegas");
	EXPECT_FLOAT_EQ(Director->Sy, -1.f);
	EXPECT_TRUE(Log.Lines.IsEmpty());
	World->EndPlay(EEndPlayReason::Quit);
	World->MarkAsGarbage();
	CollectGarbage();
}
} // namespace
