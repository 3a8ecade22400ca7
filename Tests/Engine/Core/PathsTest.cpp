/*
 * Checks how FPaths joins and splits path text, finds the project folder and tells files from
 * directories. The current directory and the project folder belong to the whole process, so the
 * tests that change them run on a fixture that restores both. Whatever they need on disk is made
 * inside the fixture's own temporary folder.
 */
#include "Paths.h"

#include "TemporaryFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
// Changes the current directory for one test and puts the old one and the project folder back afterwards.
class FPathsTest : public testing::Test
{
protected:
	void SetUp() override { PreviousDirectory = std::filesystem::current_path(); }
	// Runs before the members are destroyed, so the process has already left Folder when it is
	// deleted. Otherwise later tests would start in a directory that is gone.
	void TearDown() override
	{
		std::filesystem::current_path(PreviousDirectory);
		FPaths::SetProjectDir("");
	}

	std::filesystem::path PreviousDirectory;
	FTemporaryFolder Folder;
};

struct FCombineCase
{
	FString Left;
	FString Right;
	const char* Expected;
};

struct FSplitCase
{
	const char* Path;
	const char* CleanFilename;
	const char* FolderPart;
	const char* Extension;
};
} // namespace

TEST_F(FPathsTest, CombinePutsExactlyOneSlashBetweenParts)
{
	// Only slashes at the join are merged: "a//" and "b/" give "a/b/", with the last slash kept.
	// An empty part adds no slash.
	const FCombineCase Cases[] = {
	    {"a", "b", "a/b"},        {"a/", "/b", "a/b"}, {"a//", "b/", "a/b/"},
	    {"/", "Saved", "/Saved"}, {"", "b", "b"},      {"a", "", "a"},
	};
	for (const FCombineCase& Case : Cases)
	{
		EXPECT_TRUE(FPaths::Combine(Case.Left, Case.Right).Equals(Case.Expected)) << *Case.Left << " + " << *Case.Right;
	}
	EXPECT_TRUE(FPaths::Combine(FString("/p/"), "Saved", "yorl-guest.json").Equals("/p/Saved/yorl-guest.json"));
}

TEST_F(FPathsTest, SplitsFileNameFolderAndExtension)
{
	// The extension is what follows the last dot of the file name alone, so c.tar.gz gives gz and
	// a.b/c gives nothing. The leading dot of .hidden does not start an extension. A path ending
	// in a slash has an empty file name.
	const FSplitCase Cases[] = {
	    {"a/b/c.txt", "c.txt", "a/b", "txt"}, {"/c.json", "c.json", "/", "json"},
	    {"c.tar.gz", "c.tar.gz", "", "gz"},   {"a.b/c", "c", "a.b", ""},
	    {"a/.hidden", ".hidden", "a", ""},    {"a/b/", "", "a/b", ""},
	};
	for (const FSplitCase& Case : Cases)
	{
		EXPECT_TRUE(FPaths::GetCleanFilename(Case.Path).Equals(Case.CleanFilename)) << Case.Path;
		EXPECT_TRUE(FPaths::GetPath(Case.Path).Equals(Case.FolderPart)) << Case.Path;
		EXPECT_TRUE(FPaths::GetExtension(Case.Path).Equals(Case.Extension)) << Case.Path;
	}
	EXPECT_TRUE(FPaths::GetExtension("a/b.png", true).Equals(".png"));
}

TEST_F(FPathsTest, ProjectFolderIsTheNearestOneHoldingContent)
{
	std::filesystem::create_directories(Folder.Path() + "/Game/Content/Data");
	std::filesystem::create_directories(Folder.Path() + "/Game/Saved/Deep/Er");
	std::filesystem::current_path(Folder.Path() + "/Game/Saved/Deep/Er");
	// Asks for the default folder again. It follows the change of directory, so the search upwards
	// begins in Er, three levels below the folder that holds Content.
	FPaths::SetProjectDir("");

	const FString Project(Folder.Path() + "/Game/");
	EXPECT_TRUE(FPaths::ProjectDir().Equals(Project)) << *FPaths::ProjectDir();
	EXPECT_TRUE(FPaths::ProjectContentDir().Equals(Project + "Content/"));
	EXPECT_TRUE(FPaths::ProjectSavedDir().Equals(Project + "Saved/"));
	// No Config folder was created: the path is built from the project folder without looking at
	// the disk.
	EXPECT_TRUE(FPaths::ProjectConfigDir().Equals(Project + "Config/"));
}

TEST_F(FPathsTest, SetProjectDirMakesTheFolderAbsoluteAndEndsItWithASlash)
{
	std::filesystem::current_path(Folder.Path());
	// This folder does not exist either, so making the path absolute and dropping "/./" must not
	// depend on it.
	FPaths::SetProjectDir("Elsewhere/./Project");
	EXPECT_TRUE(FPaths::ProjectDir().Equals(FString(Folder.Path() + "/Elsewhere/Project/"))) << *FPaths::ProjectDir();

	FPaths::SetProjectDir(FString(Folder.Path() + "/Other/../Third/"));
	EXPECT_TRUE(FPaths::ProjectDir().Equals(FString(Folder.Path() + "/Third/"))) << *FPaths::ProjectDir();
}

TEST_F(FPathsTest, FileAndDirectoryExistTellTheKindApart)
{
	// Write also creates the Saved folder, which the directory checks below rely on.
	const FString File = Folder.Write("Saved/save.json", "{}");
	const FString Directory = Folder / "Saved";
	const FString Missing = Folder / "Saved/none.json";

	EXPECT_TRUE(FPaths::FileExists(File));
	EXPECT_FALSE(FPaths::DirectoryExists(File));
	EXPECT_TRUE(FPaths::DirectoryExists(Directory));
	EXPECT_FALSE(FPaths::FileExists(Directory));
	EXPECT_FALSE(FPaths::FileExists(Missing));
	EXPECT_FALSE(FPaths::DirectoryExists(Missing));
}
