#include "YorlBackendFixture.h"

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
// Generation Gen's save carries a padding whose length and letter follow from Gen, so a torn or mixed file shows.
FString PaddingOf(int64 Gen)
{
	return FString(std::string(20000 + static_cast<size_t>(Gen % 5000), static_cast<char>('a' + Gen % 26)));
}
} // namespace

class YorlLocalCrashTest : public FBackendTest
{
};

TEST_F(YorlLocalCrashTest, SaveKilledAtRandomMomentsIsAlwaysTheOldOrTheNewOne)
{
	StartGame();
	const std::string SavePath = SavedPath("yorl-story-save.json");
	srand(99);
	int64 LastGen = 0;
	int32 Changes = 0;
	for (int32 Kill = 0; Kill < 60; ++Kill)
	{
		const pid_t Child = fork();
		ASSERT_GE(Child, 0);
		if (Child == 0)
		{
			for (int64 Gen = LastGen + 1;; ++Gen)
			{
				const FString Body =
				    FString::Printf("{\"gen\":%lld,\"pad\":\"%s\"}", static_cast<long long>(Gen), *PaddingOf(Gen));
				Local()->Handle("POST", "/profile/sync", Parse(Body).ToSharedRef(), FYorlReply());
			}
		}
		std::this_thread::sleep_for(std::chrono::microseconds(200 + rand() % 20000));
		kill(Child, SIGKILL);
		int Status = 0;
		waitpid(Child, &Status, 0);

		const TSharedPtr<FJsonObject> Saved = Parse(FString(ReadFile(SavePath)));
		ASSERT_TRUE(Saved.IsValid()) << "after kill " << Kill;
		const int64 Gen = static_cast<int64>(Saved->GetNumberField("gen"));
		ASSERT_GE(Gen, LastGen);
		if (Gen > 0)
		{
			ASSERT_TRUE(Saved->GetStringField("pad").Equals(PaddingOf(Gen))) << "generation " << Gen;
		}
		Changes += Gen > LastGen ? 1 : 0;
		LastGen = Gen;
	}
	EXPECT_GT(Changes, 30);
}
