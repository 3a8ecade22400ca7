/*
 * Loads and saves whole files through POSIX calls. Loading takes regular files only and, for text,
 * picks the encoding by the byte order mark; saving writes seven-bit text as it is and other text
 * as little-endian UTF-16 with a mark, which loading recognises. The plain save overwrites the
 * file in place. The atomic save writes a temporary file next to the target, flushes it and
 * renames it over the target, so that a reader finds either the old content or the new.
 */
#include "FileHelper.h"

#include "Logging.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

DEFINE_LOG_CATEGORY_STATIC(LogFileHelper)

namespace
{
namespace fs = std::filesystem;

// Closes a POSIX file descriptor when it goes out of scope unless closed (and checked) earlier.
class FFileDescriptor
{
public:
	explicit FFileDescriptor(int Descriptor) : Descriptor(Descriptor) {}
	// Not copyable: two owners would close the same number twice, and by then it might belong to
	// another file.
	FFileDescriptor(const FFileDescriptor&) = delete;
	FFileDescriptor& operator=(const FFileDescriptor&) = delete;
	~FFileDescriptor()
	{
		if (IsOpen())
		{
			::close(Descriptor);
		}
	}

	bool IsOpen() const { return Descriptor >= 0; }
	int Get() const { return Descriptor; }
	bool Close()
	{
		const int Result = ::close(Descriptor);
		// Cleared even when close fails, so that the destructor does not close it again. The
		// result matters because close can report a late write error.
		Descriptor = -1;
		return Result == 0;
	}

private:
	int Descriptor;
};

// Reads errno, so nothing that may change it should run between the failing call and this one.
void WarnWithErrno(const char* What, const FString& Path)
{
	UE_LOG(LogFileHelper, Warning, "%s '%s': %s", What, *Path, std::strerror(errno));
}

bool ReadAll(int Descriptor, std::string& Out)
{
	char Buffer[65536];
	for (;;)
	{
		const ssize_t Count = ::read(Descriptor, Buffer, sizeof(Buffer));
		// A signal interrupted the call before it read anything, so it is repeated.
		if (Count < 0 && errno == EINTR)
		{
			continue;
		}
		if (Count <= 0)
		{
			// Zero is the end of the file and a negative count an error; after an error Out may
			// hold part of the file.
			return Count == 0;
		}
		Out.append(Buffer, static_cast<size_t>(Count));
	}
}

// A missing file fails quietly; anything else that stops the read is worth a warning.
EFileReadError ReadFileBytes(const FString& Path, std::string& Out)
{
	// Without O_NONBLOCK, opening a named pipe that has no writer would hang here before the check
	// below could refuse it.
	FFileDescriptor File(::open(*Path, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
	if (!File.IsOpen())
	{
		if (errno == ENOENT || errno == ENOTDIR)
		{
			return EFileReadError::Missing;
		}
		WarnWithErrno("Cannot open", Path);
		return EFileReadError::Unreadable;
	}
	struct stat Status;
	// Asks the open descriptor, not the path, so the file tested is the file read. A directory can
	// be opened for reading and is turned away here.
	if (::fstat(File.Get(), &Status) != 0 || !S_ISREG(Status.st_mode))
	{
		UE_LOG(LogFileHelper, Warning, "Cannot read '%s': not a regular file", *Path);
		return EFileReadError::Unreadable;
	}
	if (!ReadAll(File.Get(), Out))
	{
		WarnWithErrno("Cannot read", Path);
		return EFileReadError::Unreadable;
	}
	return EFileReadError::None;
}

FString DecodeUtf16(std::string_view Bytes, bool bBigEndian)
{
	std::u16string Units;
	Units.reserve(Bytes.size() / 2);
	// An odd byte at the end is ignored.
	for (size_t Index = 0; Index + 1 < Bytes.size(); Index += 2)
	{
		const auto First = static_cast<unsigned char>(Bytes[Index]);
		const auto Second = static_cast<unsigned char>(Bytes[Index + 1]);
		Units.push_back(static_cast<char16_t>(bBigEndian ? (First << 8) | Second : (Second << 8) | First));
	}
	return FString::FromUtf16(Units);
}

FString DecodeText(std::string_view Bytes)
{
	if (Bytes.starts_with("\xFF\xFE"))
	{
		return DecodeUtf16(Bytes.substr(2), false);
	}
	if (Bytes.starts_with("\xFE\xFF"))
	{
		return DecodeUtf16(Bytes.substr(2), true);
	}
	// A UTF-8 mark is dropped; text without any mark is passed on as it is.
	if (Bytes.starts_with("\xEF\xBB\xBF"))
	{
		Bytes.remove_prefix(3);
	}
	return FString(Bytes);
}

bool IsSevenBit(const std::string& Text)
{
	for (const char Character : Text)
	{
		if (static_cast<unsigned char>(Character) >= 128)
		{
			return false;
		}
	}
	return true;
}

std::string EncodeForSave(const FString& Text)
{
	if (IsSevenBit(Text.ToStdString()))
	{
		return Text.ToStdString();
	}
	// The mark's order must match the low-byte-first loop below: U+00E9 is saved as FF FE E9 00.
	std::string Bytes("\xFF\xFE");
	for (const char16_t Unit : Text.ToUtf16())
	{
		Bytes.push_back(static_cast<char>(Unit & 0xFF));
		Bytes.push_back(static_cast<char>(Unit >> 8));
	}
	return Bytes;
}

bool WriteAll(int Descriptor, std::string_view Bytes)
{
	while (!Bytes.empty())
	{
		const ssize_t Count = ::write(Descriptor, Bytes.data(), Bytes.size());
		if (Count < 0 && errno == EINTR)
		{
			continue;
		}
		// A count of 0 is a failure too, or the loop might never end.
		if (Count <= 0)
		{
			return false;
		}
		// write may take only part of the bytes; the next round sends the rest.
		Bytes.remove_prefix(static_cast<size_t>(Count));
	}
	return true;
}

bool MakeParentFolders(const FString& Path)
{
	const fs::path Parent = fs::path(Path.ToStdString()).parent_path();
	std::error_code Error;
	// An empty parent means the current folder, which needs no making.
	if (Parent.empty() || fs::is_directory(Parent, Error))
	{
		return true;
	}
	fs::create_directories(Parent, Error);
	// The error decides, not the return value, which is also false when the folder already exists.
	if (Error)
	{
		UE_LOG(LogFileHelper, Warning, "Cannot create the folder of '%s': %s", *Path, Error.message().c_str());
		return false;
	}
	return true;
}

// A temporary file is named after its target with this suffix and six characters that make it unique, so it lies
// in the target's folder and file system.
constexpr std::string_view TemporarySuffix = ".tmp";
constexpr size_t TemporaryUniqueLength = 6;

// The exact length keeps longer and shorter names out: for "a.txt" only names of 5 + 4 + 6 = 15
// characters qualify, such as "a.txt.tmpAb12Cd".
bool IsTemporaryFileOf(const std::string& Name, const std::string& Target)
{
	return Name.size() == Target.size() + TemporarySuffix.size() + TemporaryUniqueLength && Name.starts_with(Target) &&
	       std::string_view(Name).substr(Target.size()).starts_with(TemporarySuffix);
}

// A write that was interrupted (the process killed between making its temporary file and renaming it) leaves that
// file behind. Each write removes those of its target first, so at most one is ever left per target.
void RemoveStaleTemporaryFiles(const FString& Path)
{
	const fs::path Target(Path.ToStdString());
	const fs::path Folder = Target.parent_path().empty() ? fs::path(".") : Target.parent_path();
	const std::string TargetName = Target.filename().string();
	std::error_code Error;
	// The error-code forms do not throw on file system errors; a folder that cannot be read just
	// ends the cleanup.
	for (fs::directory_iterator Entry(Folder, Error), End; !Error && Entry != End; Entry.increment(Error))
	{
		std::error_code StatusError;
		if (IsTemporaryFileOf(Entry->path().filename().string(), TargetName) &&
		    Entry->symlink_status(StatusError).type() == fs::file_type::regular)
		{
			fs::remove(Entry->path(), StatusError);
		}
	}
}

bool WriteTemporaryFile(const FString& Path, std::string_view Bytes, std::string& OutTemporaryPath)
{
	// mkostemp replaces the six X characters in place, so the string then holds the real name.
	OutTemporaryPath = Path.ToStdString() + std::string(TemporarySuffix) + std::string(TemporaryUniqueLength, 'X');
	FFileDescriptor File(::mkostemp(OutTemporaryPath.data(), O_CLOEXEC));
	if (!File.IsOpen())
	{
		WarnWithErrno("Cannot create a temporary file for", Path);
		// An empty path tells the caller that there is nothing to delete; after a failed write the
		// path stays, and the caller unlinks the file.
		OutTemporaryPath.clear();
		return false;
	}
	// The bytes must be on disk before the rename, or a crash could leave the target's name on
	// incomplete content.
	if (!WriteAll(File.Get(), Bytes) || ::fsync(File.Get()) != 0 || !File.Close())
	{
		WarnWithErrno("Cannot write", FString(OutTemporaryPath));
		return false;
	}
	return true;
}

// The rename is durable only once the folder's entry is on disk too.
void SyncFolderOf(const FString& Path)
{
	const fs::path Parent = fs::path(Path.ToStdString()).parent_path();
	const std::string Folder = Parent.empty() ? std::string(".") : Parent.string();
	FFileDescriptor Directory(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
	// Only a warning, as the rename has already taken place and the new content is visible.
	if (!Directory.IsOpen() || ::fsync(Directory.Get()) != 0)
	{
		WarnWithErrno("Cannot flush the folder of", Path);
	}
}
} // namespace

bool FFileHelper::LoadFileToString(FString& Out, const FString& Path, EFileReadError* OutError)
{
	std::string Bytes;
	const EFileReadError Error = ReadFileBytes(Path, Bytes);
	if (OutError)
	{
		*OutError = Error;
	}
	// On failure Out keeps what it held.
	if (Error != EFileReadError::None)
	{
		return false;
	}
	Out = DecodeText(Bytes);
	return true;
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Out, const FString& Path)
{
	std::string Bytes;
	if (ReadFileBytes(Path, Bytes) != EFileReadError::None)
	{
		return false;
	}
	Out = TArray<uint8>(std::vector<uint8>(Bytes.begin(), Bytes.end()));
	return true;
}

bool FFileHelper::SaveStringToFile(const FString& Text, const FString& Path)
{
	if (!MakeParentFolders(Path))
	{
		return false;
	}
	// O_TRUNC empties an existing file at once, so a write that fails later leaves it cut short.
	FFileDescriptor File(::open(*Path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
	if (!File.IsOpen() || !WriteAll(File.Get(), EncodeForSave(Text)) || !File.Close())
	{
		WarnWithErrno("Cannot write", Path);
		return false;
	}
	return true;
}

bool FFileHelper::SaveStringToFileAtomically(const FString& Text, const FString& Path)
{
	std::string TemporaryPath;
	if (!MakeParentFolders(Path))
	{
		return false;
	}
	// Every matching file counts as a leftover, even one that another save is still writing, so
	// saves of the same target must not overlap.
	RemoveStaleTemporaryFiles(Path);
	if (!WriteTemporaryFile(Path, EncodeForSave(Text), TemporaryPath))
	{
		if (!TemporaryPath.empty())
		{
			::unlink(TemporaryPath.c_str());
		}
		return false;
	}
	// rename replaces an existing target in one step; if it fails, the target is unchanged and the
	// temporary file is removed.
	if (::rename(TemporaryPath.c_str(), *Path) != 0)
	{
		WarnWithErrno("Cannot replace", Path);
		::unlink(TemporaryPath.c_str());
		return false;
	}
	SyncFolderOf(Path);
	return true;
}
