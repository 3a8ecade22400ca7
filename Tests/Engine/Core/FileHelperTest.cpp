/*
 * Checks saving and loading of text and bytes against real files in a temporary folder. Tables of
 * cases cover the encoding chosen on save, the byte order marks understood on load, and the kinds
 * of unreadable path. The atomic save tests compare the folder's full entry list with the expected
 * one, so a leftover temporary file shows up as a difference. Failure tests count captured log
 * lines, and one of them lowers the process's file size limit to make a write fail part-way.
 */
#include "FileHelper.h"

#include "LogCapture.h"
#include "TemporaryFolder.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
class FFileHelperTest : public testing::Test
{
protected:
	// Every entry of the folder, so that tests can see stray temporary files.
	TArray<FString> FolderEntries(const FString& Directory) const
	{
		TArray<FString> Names;
		// The iterator gives entries in no particular order, so a caller expecting more than one
		// has to sort the result before comparing.
		for (const auto& Entry : std::filesystem::directory_iterator(Directory.ToStdString()))
		{
			Names.Add(FString(Entry.path().filename().string()));
		}
		return Names;
	}

	FTemporaryFolder Folder;
};

struct FSaveCase
{
	const char* Name;
	FString Text;
	// A std::string, because UTF-16 content holds zero bytes, which would end a plain C string.
	std::string Bytes;
};

struct FLoadCase
{
	const char* Name;
	std::string Bytes;
	FString Expected;
};

// Simulates a full disk: writes past Limit bytes fail with EFBIG while this lives.
class FFileSizeLimit
{
public:
	explicit FFileSizeLimit(rlim_t Limit)
	{
		getrlimit(RLIMIT_FSIZE, &Previous);
		// Going over the limit raises SIGXFSZ, whose default action ends the process. It has to be
		// ignored before the limit drops, so that the write call returns an error instead.
		PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
		rlimit Limited = Previous;
		// Only the soft limit is lowered. An unprivileged process cannot raise a lowered hard
		// limit again, so the destructor could not restore it.
		Limited.rlim_cur = Limit;
		setrlimit(RLIMIT_FSIZE, &Limited);
	}
	~FFileSizeLimit()
	{
		// The limit goes back up before the old handler returns, the reverse of the constructor's
		// order, so the low limit is never in force with the signal active.
		setrlimit(RLIMIT_FSIZE, &Previous);
		std::signal(SIGXFSZ, PreviousHandler);
	}

private:
	rlimit Previous{};
	void (*PreviousHandler)(int) = nullptr;
};

// Explicit lengths keep the embedded zero bytes. The latin row is the mark FF FE plus four
// little-endian units, 2 + 4 * 2 = 10 bytes; its mark is a separate literal because \xFE followed
// directly by C would read as one longer hex escape. In the last row U+1F600 less 0x10000 is
// 0xF600, which splits into the surrogates D83D and DE00, stored as 3D D8 00 DE: 2 + 4 + 2 = 8
// bytes.
const FSaveCase SaveCases[] = {
    {"ascii", "{\"cash\":2500}\n", "{\"cash\":2500}\n"},
    {"empty", "", ""},
    {"delete is still seven bit", "a\x7F", "a\x7F"},
    {"latin", "Caf\xC3\xA9",
     std::string("\xFF\xFE"
                 "C\0a\0f\0\xE9\0",
                 10)},
    {"beyond the basic plane", "\xF0\x9F\x98\x80!", std::string("\xFF\xFE\x3D\xD8\x00\xDE!\0", 8)},
};
} // namespace

TEST_F(FFileHelperTest, SaveWritesSevenBitTextAsBytesAndAnythingElseAsUtf16WithABom)
{
	for (const FSaveCase& Case : SaveCases)
	{
		const FString Plain = Folder / (std::string(Case.Name) + ".txt");
		const FString Atomic = Folder / (std::string(Case.Name) + ".atomic.txt");
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.Text, Plain)) << Case.Name;
		ASSERT_TRUE(FFileHelper::SaveStringToFileAtomically(Case.Text, Atomic)) << Case.Name;
		EXPECT_EQ(FTemporaryFolder::Read(Plain), Case.Bytes) << Case.Name;
		EXPECT_EQ(FTemporaryFolder::Read(Atomic), Case.Bytes) << Case.Name;

		FString Loaded;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, Plain)) << Case.Name;
		// Equals compares exactly, whereas == on FString ignores case and would hide a changed
		// letter.
		EXPECT_TRUE(Loaded.Equals(Case.Text)) << Case.Name << ": " << *Loaded;
	}
}

TEST_F(FFileHelperTest, LoadDetectsTheByteOrderMark)
{
	// Bytes without a mark are read as UTF-8, so the first two rows give the same text. A file
	// holding just a mark loads successfully as an empty string.
	const FLoadCase Cases[] = {
	    {"utf8", "h\xC3\xA9", "h\xC3\xA9"},
	    {"utf8 with bom", "\xEF\xBB\xBFh\xC3\xA9", "h\xC3\xA9"},
	    {"utf16le", std::string("\xFF\xFEh\0\xE9\0", 6), "h\xC3\xA9"},
	    {"utf16be", std::string("\xFE\xFF\0h\0\xE9", 6), "h\xC3\xA9"},
	    {"utf16le surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
	    {"only a bom", "\xFF\xFE", ""},
	    {"empty", "", ""},
	};
	for (const FLoadCase& Case : Cases)
	{
		// The starting text lets the empty rows prove that a successful load overwrites its
		// target.
		FString Loaded = "untouched";
		ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, Folder.Write(Case.Name, Case.Bytes))) << Case.Name;
		EXPECT_TRUE(Loaded.Equals(Case.Expected)) << Case.Name << ": " << *Loaded;
	}
}

TEST_F(FFileHelperTest, SaveCreatesMissingFolders)
{
	const FString Path = Folder / "Saved/Deep/save.json";
	const FString AtomicPath = Folder / "Other/Deep/save.json";
	EXPECT_TRUE(FFileHelper::SaveStringToFile("{}", Path));
	EXPECT_TRUE(FFileHelper::SaveStringToFileAtomically("{}", AtomicPath));
	EXPECT_EQ(FTemporaryFolder::Read(Path), "{}");
	EXPECT_EQ(FTemporaryFolder::Read(AtomicPath), "{}");
}

TEST_F(FFileHelperTest, UnreadableFileFailsWithOneLogLineAndAMissingOneQuietly)
{
	// Opening a pipe for reading normally blocks until a writer appears, so this row also requires
	// the load to return instead of waiting.
	const FString Fifo = Folder / "pipe";
	ASSERT_EQ(::mkfifo(*Fifo, 0600), 0);
	struct FUnreadableCase
	{
		const char* Name;
		FString Path;
		// Lines expected from one load. Each row loads twice, as text and as bytes, hence the
		// factor 2 below. Zero also marks the rows that must report Missing instead of Unreadable.
		int32 LogLines;
	};
	const FUnreadableCase Cases[] = {
	    {"missing", Folder / "none.json", 0},
	    {"missing folder", Folder / "none/none.json", 0},
	    {"a folder", FString(Folder.Path()), 1},
	    {"a pipe without a writer", Fifo, 1},
	};
	for (const FUnreadableCase& Case : Cases)
	{
		FLogCapture Log;
		FString Text = "untouched";
		TArray<uint8> Bytes;
		EFileReadError Error = EFileReadError::None;
		EXPECT_FALSE(FFileHelper::LoadFileToString(Text, Case.Path, &Error)) << Case.Name;
		EXPECT_EQ(Error, Case.LogLines > 0 ? EFileReadError::Unreadable : EFileReadError::Missing) << Case.Name;
		EXPECT_FALSE(FFileHelper::LoadFileToArray(Bytes, Case.Path)) << Case.Name;
		// A failed load must leave the caller's string as it was.
		EXPECT_TRUE(Text.Equals("untouched")) << Case.Name;
		EXPECT_EQ(Log.Lines.Num(), 2 * Case.LogLines) << Case.Name;
		if (Case.LogLines > 0)
		{
			EXPECT_TRUE(Log.AnyLineContains(Case.Path)) << Case.Name;
		}
	}
}

TEST_F(FFileHelperTest, AtomicSaveReplacesTheFileAndLeavesOnlyItBehind)
{
	const FString Path = Folder.Write("Saved/save.json", "old");
	ASSERT_TRUE(FFileHelper::SaveStringToFileAtomically("new", Path));

	EXPECT_EQ(FTemporaryFolder::Read(Path), "new");
	EXPECT_EQ(FolderEntries(Folder / "Saved"), TArray<FString>({"save.json"}));
	struct stat Status;
	ASSERT_EQ(::stat(*Path, &Status), 0);
	// The mask drops the file type bits that st_mode also carries; what remains is read and write
	// for the owner alone.
	EXPECT_EQ(Status.st_mode & 0777, 0600u);
}

TEST_F(FFileHelperTest, AtomicSaveClearsTheTemporaryFilesOfInterruptedWritesOfItsFileOnly)
{
	const FString Path = Folder.Write("Saved/save.json", "old");
	// Both names are the target's name, then ".tmp" and six characters, the shape that the save
	// clears away.
	for (const char* Stale : {"save.json.tmpAb12Cd", "save.json.tmpzzzzzz"})
	{
		Folder.Write(std::string("Saved/") + Stale, "half a save");
	}
	// Near misses that have to survive: another file's name, no characters after tmp, seven
	// instead of six, and an X where the dot belongs.
	const char* const Others[] = {"other.json.tmpAb12Cd", "save.json.tmp", "save.json.tmpAb12Cd7",
	                              "save.jsonXtmpAb12Cd"};
	for (const char* Other : Others)
	{
		Folder.Write(std::string("Saved/") + Other, "not ours");
	}
	// "Folder" has six letters, so this name does have the right shape; it survives because it is
	// a directory.
	std::filesystem::create_directory(Folder.Path() + "/Saved/save.json.tmpFolder");

	ASSERT_TRUE(FFileHelper::SaveStringToFileAtomically("new", Path));

	TArray<FString> Left = FolderEntries(Folder / "Saved");
	std::sort(Left.begin(), Left.end());
	TArray<FString> Expected = {"save.json", "save.json.tmpFolder"};
	for (const char* Other : Others)
	{
		Expected.Add(Other);
	}
	std::sort(Expected.begin(), Expected.end());
	EXPECT_EQ(Left, Expected);
	EXPECT_EQ(FTemporaryFolder::Read(Path), "new");
}

TEST_F(FFileHelperTest, FailedAtomicSaveKeepsTheOldFile)
{
	const FString Path = Folder.Write("Saved/save.json", "old save");
	FLogCapture Log;
	bool bSaved = true;
	{
		// Nothing else may write to a file here, so the checks wait until the limit is gone.
		FFileSizeLimit DiskFull(16);
		// The text needs 4096 bytes and 16 are allowed, so the write cannot complete. The old
		// content must survive, and no temporary file may stay beside it.
		bSaved = FFileHelper::SaveStringToFileAtomically(FString(std::string(4096, 'x')), Path);
	}
	EXPECT_FALSE(bSaved);
	EXPECT_EQ(Log.Lines.Num(), 1);
	EXPECT_EQ(FTemporaryFolder::Read(Path), "old save");
	EXPECT_EQ(FolderEntries(Folder / "Saved"), TArray<FString>({"save.json"}));
}

TEST_F(FFileHelperTest, SaveOverAFolderOrUnderAFileFails)
{
	// A non-empty folder holds the target name, so the path can be neither opened for writing nor
	// replaced by renaming a file over it.
	const FString FolderInTheWay = Folder / "Saved/save.json";
	std::filesystem::create_directories(FolderInTheWay.ToStdString() + "/keep");
	const FString FileInTheWay = Folder.Write("file", "x");
	// The parent of this path is a regular file, so no folder can be created for it.
	const FString UnderAFile = FileInTheWay + "/save.json";

	FLogCapture Log;
	EXPECT_FALSE(FFileHelper::SaveStringToFileAtomically("new", FolderInTheWay));
	EXPECT_FALSE(FFileHelper::SaveStringToFileAtomically("new", UnderAFile));
	EXPECT_FALSE(FFileHelper::SaveStringToFile("new", FolderInTheWay));
	EXPECT_FALSE(FFileHelper::SaveStringToFile("new", UnderAFile));
	EXPECT_EQ(Log.Lines.Num(), 4);
	EXPECT_TRUE(std::filesystem::is_directory(FolderInTheWay.ToStdString() + "/keep"));
	EXPECT_EQ(FolderEntries(Folder / "Saved"), TArray<FString>({"save.json"}));
	EXPECT_EQ(FTemporaryFolder::Read(FileInTheWay), "x");
}
