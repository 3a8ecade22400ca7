/*
 * Carries out file and folder operations through the std::filesystem overloads that take an
 * error_code, so a failed operation comes back as false or -1 instead of a thrown filesystem
 * error. The calls that change the disk end in Report, which logs a warning and turns the error
 * into the bool result. Both deletions examine the path itself without following a symbolic link.
 */
#include "FileManager.h"

#include "Logging.h"

#include <filesystem>
#include <system_error>

DEFINE_LOG_CATEGORY_STATIC(LogFileManager)

namespace
{
namespace fs = std::filesystem;

fs::path ToPath(const FString& Path)
{
	return fs::path(Path.ToStdString());
}

bool Report(const std::error_code& Error, const char* What, const FString& Path)
{
	if (Error)
	{
		UE_LOG(LogFileManager, Warning, "Cannot %s '%s': %s", What, *Path, Error.message().c_str());
	}
	return !Error;
}

// Normalising first catches a root written another way: "/tmp/.." becomes "/" and matches.
bool IsRootOrEmpty(const FString& Path)
{
	const fs::path Normal = ToPath(Path).lexically_normal();
	return Normal.empty() || Normal == Normal.root_path();
}
} // namespace

IFileManager& IFileManager::Get()
{
	static IFileManager Manager;
	return Manager;
}

bool IFileManager::Delete(const FString& Path)
{
	std::error_code Error;
	// A link to a folder counts as a link here, so the link itself is removed rather than refused
	// as a folder.
	const fs::file_status Status = fs::symlink_status(ToPath(Path), Error);
	if (!fs::exists(Status) || fs::is_directory(Status))
	{
		return false;
	}
	fs::remove(ToPath(Path), Error);
	return Report(Error, "delete", Path);
}

bool IFileManager::Move(const FString& To, const FString& From)
{
	std::error_code Error;
	const fs::path Parent = ToPath(To).parent_path();
	if (!Parent.empty())
	{
		fs::create_directories(Parent, Error);
	}
	// Skipping the rename after a failed folder creation keeps that first error for the report.
	if (!Error)
	{
		fs::rename(ToPath(From), ToPath(To), Error);
	}
	return Report(Error, "move to", To);
}

bool IFileManager::MakeDirectory(const FString& Path, bool bTree)
{
	std::error_code Error;
	if (bTree)
	{
		fs::create_directories(ToPath(Path), Error);
	}
	else
	{
		fs::create_directory(ToPath(Path), Error);
	}
	// Creating a folder that already exists raises no error, so it counts as success.
	return Report(Error, "create", Path) && fs::is_directory(ToPath(Path), Error);
}

bool IFileManager::DeleteDirectory(const FString& Path, bool bRequireExists, bool bTree)
{
	if (IsRootOrEmpty(Path))
	{
		UE_LOG(LogFileManager, Warning, "Refusing to delete the folder '%s'", *Path);
		return false;
	}
	std::error_code Error;
	const fs::file_status Status = fs::symlink_status(ToPath(Path), Error);
	if (!fs::exists(Status))
	{
		return !bRequireExists;
	}
	if (!fs::is_directory(Status))
	{
		return false;
	}
	if (bTree)
	{
		fs::remove_all(ToPath(Path), Error);
	}
	else
	{
		// Without bTree a folder that still has entries makes remove fail, which is reported.
		fs::remove(ToPath(Path), Error);
	}
	return Report(Error, "delete", Path);
}

int64 IFileManager::FileSize(const FString& Path)
{
	std::error_code Error;
	const uintmax_t Size = fs::file_size(ToPath(Path), Error);
	// Zero is the valid size of an empty file, so failure needs -1.
	return Error ? -1 : static_cast<int64>(Size);
}
