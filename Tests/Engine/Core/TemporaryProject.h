#pragma once

#include "Paths.h"
#include "TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// A project folder of its own under /tmp for one test or one suite, so that nothing a test writes (Saved/ above
// all) lands in the source tree. FPaths points at it from construction until destruction, which removes it with
// everything in it and restores the default project folder. With EContent::Shipped its Content/ and Config/ are
// links to the source tree's, for the tests that read the shipped content; the links are removed, never what they
// point at.
class FTemporaryProject
{
public:
	enum class EContent
	{
		// Empty: the test writes what it needs.
		Own,
		// The source tree's Content/ and Config/, read through links.
		Shipped,
	};

	explicit FTemporaryProject(EContent Content = EContent::Own)
	{
		if (Content == EContent::Shipped)
		{
			const std::filesystem::path Source = SourceDir();
			std::filesystem::create_directory_symlink(Source / "Content", Folder.Path() + "/Content");
			std::filesystem::create_directory_symlink(Source / "Config", Folder.Path() + "/Config");
		}
		FPaths::SetProjectDir(FString(Folder.Path()));
	}
	FTemporaryProject(const FTemporaryProject&) = delete;
	FTemporaryProject& operator=(const FTemporaryProject&) = delete;
	~FTemporaryProject() { FPaths::SetProjectDir(FString()); }

	// The project folder, without a trailing '/'.
	const std::string& Path() const { return Folder.Path(); }

private:
	// The source tree: the one CTest names, else the default project folder (found from the working folder or
	// the test program's folder upwards).
	static std::string SourceDir()
	{
		if (const char* Named = std::getenv("YORL_SOURCE_DIR"))
		{
			return Named;
		}
		FPaths::SetProjectDir(FString());
		return FPaths::ProjectDir().ToStdString();
	}

	FTemporaryFolder Folder;
};
