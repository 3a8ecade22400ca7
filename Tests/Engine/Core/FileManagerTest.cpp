/*
 * Runs the file manager's delete, move, directory and size operations on real files, and confirms
 * the outcome through std::filesystem instead of asking the manager itself. The fixture is built
 * anew for each test and puts a log capture in place before the first call, so a test can count
 * the lines that a failed operation logs.
 */
#include "FileManager.h"

#include "LogCapture.h"
#include "TemporaryFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

class FFileManagerTest : public testing::Test
{
protected:
	bool IsFile(const FString& Path) const { return fs::is_regular_file(Path.ToStdString()); }
	bool IsFolder(const FString& Path) const { return fs::is_directory(Path.ToStdString()); }

	IFileManager& Files = IFileManager::Get();
	FTemporaryFolder Folder;
	FLogCapture Log;
};
} // namespace

TEST_F(FFileManagerTest, DeleteRemovesFilesOnly)
{
	const FString File = Folder.Write("Saved/storytest.json", "{}");
	const FString Directory = Folder / "Saved";

	EXPECT_TRUE(Files.Delete(File));
	EXPECT_FALSE(IsFile(File));
	EXPECT_FALSE(Files.Delete(File));
	// Saved is empty by now, yet Delete still refuses it: folders are left to DeleteDirectory.
	EXPECT_FALSE(Files.Delete(Directory));
	EXPECT_TRUE(IsFolder(Directory));
}

TEST_F(FFileManagerTest, MoveReplacesTheTargetAndMakesItsFolders)
{
	const FString From = Folder.Write("save.json", "new");
	const FString Replaced = Folder.Write("Saved/save.json", "old");
	const FString Deep = Folder / "Saved/Bad/save.json";

	// The target comes first and the source second, so this puts From in the place of Replaced.
	EXPECT_TRUE(Files.Move(Replaced, From));
	EXPECT_EQ(FTemporaryFolder::Read(Replaced), "new");
	EXPECT_FALSE(IsFile(From));

	EXPECT_TRUE(Files.Move(Deep, Replaced));
	EXPECT_EQ(FTemporaryFolder::Read(Deep), "new");

	// The source does not exist. This is the one failing move of the test, and it accounts for the
	// single log line.
	EXPECT_FALSE(Files.Move(Folder / "elsewhere.json", Folder / "missing.json"));
	EXPECT_EQ(Log.Lines.Num(), 1);
}

TEST_F(FFileManagerTest, MakeDirectoryNeedsTheTreeFlagForMissingParents)
{
	EXPECT_FALSE(Files.MakeDirectory(Folder / "a/b"));
	EXPECT_TRUE(Files.MakeDirectory(Folder / "a/b", /*bTree*/ true));
	// An existing folder counts as success, even without the tree flag.
	EXPECT_TRUE(Files.MakeDirectory(Folder / "a/b"));
	EXPECT_TRUE(Files.MakeDirectory(Folder / "a/c"));
	EXPECT_TRUE(IsFolder(Folder / "a/c"));
	// A regular file holds the name, and the tree flag does not make the call replace it.
	EXPECT_FALSE(Files.MakeDirectory(Folder.Write("file", "x"), true));
}

TEST_F(FFileManagerTest, DeleteDirectoryFollowsItsFlags)
{
	struct FCase
	{
		const char* Name;
		FString Path;
		bool bRequireExists;
		bool bTree;
		bool bExpected;
		bool bFolderLeft;
	};
	Folder.Write("Full/Shots/f00001.png", "png");
	fs::create_directories(Folder.Path() + "/Empty");
	const FString File = Folder.Write("file.txt", "x");
	// The rows run in order on shared folders: the first must leave Full intact, because the
	// second deletes it. A missing folder counts as deleted unless bRequireExists is set.
	const FCase Cases[] = {
	    {"full folder without tree", Folder / "Full", false, false, false, true},
	    {"full folder with tree", Folder / "Full", false, true, true, false},
	    {"empty folder", Folder / "Empty", true, false, true, false},
	    {"missing folder", Folder / "Missing", false, true, true, false},
	    {"missing folder that must exist", Folder / "Missing", true, true, false, false},
	    {"a file", File, false, true, false, false},
	    {"empty path", "", false, true, false, false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Files.DeleteDirectory(Case.Path, Case.bRequireExists, Case.bTree), Case.bExpected) << Case.Name;
		EXPECT_EQ(IsFolder(Case.Path), Case.bFolderLeft) << Case.Name;
	}
	EXPECT_TRUE(IsFile(File));
	EXPECT_TRUE(IsFolder(FString(Folder.Path())));
}

TEST_F(FFileManagerTest, FileSizeOfAFileOnly)
{
	EXPECT_EQ(Files.FileSize(Folder.Write("five", "12345")), 5);
	// Both a missing path and a folder give -1, which keeps them apart from an empty file's size
	// of 0.
	EXPECT_EQ(Files.FileSize(Folder / "missing"), -1);
	EXPECT_EQ(Files.FileSize(FString(Folder.Path())), -1);
}
