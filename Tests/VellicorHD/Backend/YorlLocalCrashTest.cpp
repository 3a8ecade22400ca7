#include "YorlBackendFixture.h"

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
// Bigger than the file size limit a dying writer is given, so its write stops half way.
constexpr size_t PaddingBytes = 20000;
constexpr rlim_t DyingWriterFileLimit = 8192;

// Generation Gen's save carries a padding whose length and letter follow from Gen, so a torn or mixed file shows.
FString PaddingOf(int64 Gen)
{
	return FString(std::string(PaddingBytes + static_cast<size_t>(Gen % 5000), static_cast<char>('a' + Gen % 26)));
}
} // namespace

// Writers of the save are killed, each in a child process: some by the kernel in the middle of writing the file
// (past a file size limit), others at a random moment after a known number of saves. Whatever the moment, the save
// must afterwards hold the old or a newer whole generation, and at most one temporary file may be left.
class YorlLocalCrashTest : public FBackendTest
{
protected:
	void SaveGeneration(int64 Gen) const
	{
		const FString Body =
		    FString::Printf("{\"gen\":%lld,\"pad\":\"%s\"}", static_cast<long long>(Gen), *PaddingOf(Gen));
		Local()->Handle("POST", "/profile/sync", Parse(Body).ToSharedRef(), FYorlReply());
	}

	// In the child: one save that the kernel ends half way with SIGXFSZ.
	[[noreturn]] void DieWhileWriting(int64 Gen) const
	{
		const rlimit NoCore{0, 0};
		const rlimit SmallFiles{DyingWriterFileLimit, DyingWriterFileLimit};
		setrlimit(RLIMIT_CORE, &NoCore);
		setrlimit(RLIMIT_FSIZE, &SmallFiles);
		SaveGeneration(Gen);
		_exit(0);
	}

	// In the child: saves one generation after the other, telling the parent of each one done, until killed.
	[[noreturn]] void SaveUntilKilled(int64 FirstGen, int Done) const
	{
		for (int64 Gen = FirstGen;; ++Gen)
		{
			SaveGeneration(Gen);
			const char Byte = 1;
			if (write(Done, &Byte, 1) != 1)
			{
				_exit(1);
			}
		}
	}

	std::string SavePath() const { return SavedPath("yorl-story-save.json"); }

	int32 TemporaryFiles() const
	{
		int32 Count = 0;
		for (const auto& Entry : std::filesystem::directory_iterator(SavedPath("")))
		{
			Count += Entry.path().filename().string().starts_with("yorl-story-save.json.tmp") ? 1 : 0;
		}
		return Count;
	}

	// The generation the save holds, checked whole.
	int64 SavedGeneration() const
	{
		const TSharedPtr<FJsonObject> Saved = Parse(FString(ReadFile(SavePath())));
		EXPECT_TRUE(Saved.IsValid());
		const int64 Gen = Saved ? static_cast<int64>(Saved->GetNumberField("gen")) : -1;
		if (Gen > 0)
		{
			EXPECT_TRUE(Saved->GetStringField("pad").Equals(PaddingOf(Gen))) << "generation " << Gen;
		}
		return Gen;
	}
};

TEST_F(YorlLocalCrashTest, EveryKilledWriterLeavesTheOldOrANewSaveAndOneTemporaryFileAtMost)
{
	StartGame();
	srand(99);
	int64 LastGen = 0;
	for (int32 Kill = 0; Kill < 40; ++Kill)
	{
		SCOPED_TRACE(Kill);
		const bool bMidWrite = Kill % 2 == 0;
		const int32 SavesBeforeKill = 1 + rand() % 3;
		int Done[2];
		ASSERT_EQ(pipe(Done), 0);
		const pid_t Child = fork();
		ASSERT_GE(Child, 0);
		if (Child == 0)
		{
			close(Done[0]);
			bMidWrite ? DieWhileWriting(LastGen + 1) : SaveUntilKilled(LastGen + 1, Done[1]);
		}
		close(Done[1]);
		if (!bMidWrite)
		{
			char Byte = 0;
			for (int32 Save = 0; Save < SavesBeforeKill; ++Save)
			{
				ASSERT_EQ(read(Done[0], &Byte, 1), 1) << "the writer died on its own";
			}
			// Somewhere in a later save, or between two: any moment must do.
			std::this_thread::sleep_for(std::chrono::microseconds(rand() % 3000));
			kill(Child, SIGKILL);
		}
		int Status = 0;
		waitpid(Child, &Status, 0);
		close(Done[0]);
		ASSERT_TRUE(WIFSIGNALED(Status));
		EXPECT_EQ(WTERMSIG(Status), bMidWrite ? SIGXFSZ : SIGKILL);

		const int64 Gen = SavedGeneration();
		if (bMidWrite)
		{
			EXPECT_EQ(Gen, LastGen) << "a write that stopped half way leaves the old save";
		}
		else
		{
			EXPECT_GE(Gen, LastGen + SavesBeforeKill);
		}
		EXPECT_LE(TemporaryFiles(), 1);
		LastGen = std::max(LastGen, Gen);
	}

	SaveGeneration(LastGen + 1);
	EXPECT_EQ(SavedGeneration(), LastGen + 1);
	EXPECT_EQ(TemporaryFiles(), 0);
}
