/*
 * Locates the project folder and takes paths apart or joins them as text. A folder given to
 * SetProjectDir wins; otherwise the first ProjectDir call searches upwards from the working
 * directory, then from the executable's folder, and keeps the answer in the same static string.
 * That string is stored with a trailing slash, which lets the sub-folder methods append their
 * names directly.
 */
#include "Paths.h"

#include <filesystem>
#include <system_error>

namespace
{
namespace fs = std::filesystem;

FString WithTrailingSlash(const FString& Directory)
{
	return Directory.EndsWith("/") ? Directory : Directory + "/";
}

// From "/a/b" this tries "/a/b/Content", "/a/Content" and "/Content", and gives an empty path if
// none is a folder.
fs::path FindFolderHoldingContent(fs::path Start)
{
	std::error_code Error;
	for (fs::path Folder = Start; !Folder.empty(); Folder = Folder.parent_path())
	{
		if (fs::is_directory(Folder / "Content", Error))
		{
			return Folder;
		}
		// The root is its own parent, so without this stop an absolute path would loop for ever.
		if (Folder == Folder.parent_path())
		{
			break;
		}
	}
	return {};
}

fs::path ExecutableFolder()
{
	std::error_code Error;
	const fs::path Executable = fs::read_symlink("/proc/self/exe", Error);
	// An empty path makes the search that receives it end at once with nothing found.
	return Error ? fs::path() : Executable.parent_path();
}

FString FindDefaultProjectDir()
{
	std::error_code Error;
	const fs::path Current = fs::current_path(Error);
	fs::path Found = FindFolderHoldingContent(Current);
	if (Found.empty())
	{
		Found = FindFolderHoldingContent(ExecutableFolder());
	}
	// When neither search succeeds, the working directory serves as the project folder.
	return WithTrailingSlash(FString((Found.empty() ? Current : Found).string()));
}

FString& ProjectDirOverride()
{
	static FString Directory;
	return Directory;
}

size_t LastSlash(const FString& Path)
{
	return Path.ToStdString().rfind('/');
}
} // namespace

void FPaths::SetProjectDir(const FString& Directory)
{
	// An empty Directory clears the stored folder, so the next ProjectDir call searches again.
	// Making the path absolute keeps it valid if the working directory changes later.
	ProjectDirOverride() = Directory.IsEmpty() ? FString() : WithTrailingSlash(ConvertRelativePathToFull(Directory));
}

FString FPaths::ProjectDir()
{
	if (ProjectDirOverride().IsEmpty())
	{
		ProjectDirOverride() = FindDefaultProjectDir();
	}
	return ProjectDirOverride();
}

FString FPaths::ProjectContentDir()
{
	return ProjectDir() + "Content/";
}

FString FPaths::ProjectSavedDir()
{
	return ProjectDir() + "Saved/";
}

FString FPaths::ProjectConfigDir()
{
	return ProjectDir() + "Config/";
}

bool FPaths::FileExists(const FString& Path)
{
	std::error_code Error;
	return fs::is_regular_file(fs::path(Path.ToStdString()), Error);
}

bool FPaths::DirectoryExists(const FString& Path)
{
	std::error_code Error;
	return fs::is_directory(fs::path(Path.ToStdString()), Error);
}

FString FPaths::GetCleanFilename(const FString& Path)
{
	const size_t Slash = LastSlash(Path);
	// "a/b.txt" gives "b.txt", and "a/b/" gives an empty name.
	return Slash == std::string::npos ? Path : FString(Path.ToStdString().substr(Slash + 1));
}

FString FPaths::GetPath(const FString& Path)
{
	const size_t Slash = LastSlash(Path);
	if (Slash == std::string::npos)
	{
		return FString();
	}
	// For "/a" the part before the slash is empty, so the root has to be returned explicitly.
	return Slash == 0 ? FString("/") : FString(Path.ToStdString().substr(0, Slash));
}

FString FPaths::GetExtension(const FString& Path, bool bIncludeDot)
{
	const std::string Filename = GetCleanFilename(Path).ToStdString();
	const size_t Dot = Filename.rfind('.');
	// A leading dot marks a hidden file, not an extension, so ".profile" has none.
	if (Dot == std::string::npos || Dot == 0)
	{
		return FString();
	}
	return FString(Filename.substr(bIncludeDot ? Dot : Dot + 1));
}

FString FPaths::ConvertRelativePathToFull(const FString& Path)
{
	std::error_code Error;
	const fs::path Full = fs::absolute(fs::path(Path.ToStdString()), Error);
	// Normalising works on the text alone, so "/a/b/../c" becomes "/a/c" even if b is a link.
	return FString((Error ? fs::path(Path.ToStdString()) : Full).lexically_normal().string());
}

FString FPaths::CombineTwo(const FString& Left, const FString& Right)
{
	if (Left.IsEmpty() || Right.IsEmpty())
	{
		// Returning the other side unchanged keeps an empty Left from turning "a" into "/a".
		return Left.IsEmpty() ? Right : Left;
	}
	const std::string& LeftText = Left.ToStdString();
	const std::string& RightText = Right.ToStdString();
	const size_t LeftEnd = LeftText.find_last_not_of('/');
	const size_t RightStart = RightText.find_first_not_of('/');
	// "a//" and "/b" join as "a/b"; a Left of slashes alone leaves an empty Head, so "/" and "a"
	// give "/a".
	const std::string Head = LeftEnd == std::string::npos ? std::string() : LeftText.substr(0, LeftEnd + 1);
	const std::string Tail = RightStart == std::string::npos ? std::string() : RightText.substr(RightStart);
	return FString(Head + "/" + Tail);
}
