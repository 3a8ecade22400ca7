/*
 * Checks that secrets are stored, replaced, loaded and deleted under a pair of service and
 * account. The fixture tests force the memory store, while the others let the environment decide
 * between that store and a Secret Service on the session bus. That choice holds for the whole
 * process, so the fixture lifts it again after each test. The helpers swap environment variables
 * and imitate a bus that hangs, which lets the fallback be tested on a machine with or without a
 * real one.
 */
#include "PlatformCredentials.h"

#include "LogCapture.h"
#include "TemporaryFolder.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
constexpr const char* Service = "VellicorHD.Guest";

class FMemoryCredentialsTest : public testing::Test
{
protected:
	// Keeps these tests away from the user's real credentials and makes them independent of a
	// running bus.
	void SetUp() override { FPlatformCredentials::UseMemoryStoreOnly(true); }
	void TearDown() override { FPlatformCredentials::UseMemoryStoreOnly(false); }

	FLogCapture Log;
};

// Sets or clears an environment variable for one scope.
class FScopedEnvironment
{
public:
	// Only the pointer to the name is kept, so the name must outlive this object; the callers pass
	// literals.
	FScopedEnvironment(const char* Name, const char* Value) : Name(Name)
	{
		// The old value is copied before the change, since setenv may invalidate the pointer
		// getenv returned.
		if (const char* Old = std::getenv(Name))
		{
			Previous = Old;
		}
		// Null removes the variable, which is not the same as setting it to an empty string.
		Value ? ::setenv(Name, Value, 1) : ::unsetenv(Name);
	}
	~FScopedEnvironment() { Previous ? ::setenv(Name, Previous->c_str(), 1) : ::unsetenv(Name); }

private:
	const char* Name;
	// Without a value when the variable was not set before, so the destructor unsets it instead of
	// leaving it empty.
	std::optional<std::string> Previous;
};

// A socket that takes connections into its backlog and never says a word: a stalled bus.
class FSilentSocket
{
public:
	explicit FSilentSocket(const std::string& Path) : Descriptor(::socket(AF_UNIX, SOCK_STREAM, 0))
	{
		sockaddr_un Address{};
		Address.sun_family = AF_UNIX;
		// Address starts zeroed and the last byte is never written, so the path stays terminated.
		// The field is short, 108 bytes on Linux, so the socket's folder needs a short path.
		std::strncpy(Address.sun_path, Path.c_str(), sizeof(Address.sun_path) - 1);
		EXPECT_EQ(::bind(Descriptor, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);
		// Listening is enough for a client's connect to succeed, after which it waits for a reply.
		// Nothing accepts, so connections stay queued and the backlog must hold those of both
		// cases that use this socket.
		EXPECT_EQ(::listen(Descriptor, 8), 0);
	}
	~FSilentSocket() { ::close(Descriptor); }

private:
	int Descriptor;
};
} // namespace

TEST_F(FMemoryCredentialsTest, StoresReplacesLoadsAndDeletes)
{
	FString Secret = "untouched";
	EXPECT_FALSE(FPlatformCredentials::UsesSecretService());
	EXPECT_FALSE(FPlatformCredentials::Load(Service, "hd0a1b2c3d", Secret));
	EXPECT_TRUE(Secret.Equals("untouched"));

	EXPECT_TRUE(FPlatformCredentials::Store(Service, "hd0a1b2c3d", "first-password"));
	EXPECT_TRUE(FPlatformCredentials::Store(Service, "hd0a1b2c3d", "0a46fc85654be9ab03e7805a8788162e"));
	// The same account under another service is a separate entry, which must survive the deletion
	// of the first.
	EXPECT_TRUE(FPlatformCredentials::Store("Other.Service", "hd0a1b2c3d", "other"));
	ASSERT_TRUE(FPlatformCredentials::Load(Service, "hd0a1b2c3d", Secret));
	EXPECT_TRUE(Secret.Equals("0a46fc85654be9ab03e7805a8788162e"));

	EXPECT_TRUE(FPlatformCredentials::Delete(Service, "hd0a1b2c3d"));
	EXPECT_FALSE(FPlatformCredentials::Load(Service, "hd0a1b2c3d", Secret));
	// Deleting an entry that is already gone still succeeds.
	EXPECT_TRUE(FPlatformCredentials::Delete(Service, "hd0a1b2c3d"));
	ASSERT_TRUE(FPlatformCredentials::Load("Other.Service", "hd0a1b2c3d", Secret));
	EXPECT_TRUE(Secret.Equals("other"));
	EXPECT_TRUE(FPlatformCredentials::Delete("Other.Service", "hd0a1b2c3d"));
}

TEST_F(FMemoryCredentialsTest, ServiceAndAccountMatchExactly)
{
	ASSERT_TRUE(FPlatformCredentials::Store(Service, "hdABCDEF01", "secret"));
	FString Secret;
	EXPECT_FALSE(FPlatformCredentials::Load(Service, "hdabcdef01", Secret));
	EXPECT_FALSE(FPlatformCredentials::Load("vellicorhd.guest", "hdABCDEF01", Secret));
	EXPECT_TRUE(FPlatformCredentials::Delete(Service, "hdABCDEF01"));
}

TEST_F(FMemoryCredentialsTest, NamelessCredentialsAreRefusedAndNoSecretIsEverLogged)
{
	const char* Secret = "s3cr3t-never-in-the-log";
	FString Loaded = "untouched";
	EXPECT_FALSE(FPlatformCredentials::Store("", "hd0a1b2c3d", Secret));
	EXPECT_FALSE(FPlatformCredentials::Store(Service, "", Secret));
	EXPECT_FALSE(FPlatformCredentials::Load(Service, "", Loaded));
	EXPECT_FALSE(FPlatformCredentials::Delete("", ""));
	EXPECT_TRUE(Loaded.Equals("untouched"));
	// The four refused calls above leave four lines in total. The count is taken before the
	// successful calls, so it does not depend on what those log.
	EXPECT_EQ(Log.Lines.Num(), 4);

	EXPECT_TRUE(FPlatformCredentials::Store(Service, "hd0a1b2c3d", Secret));
	EXPECT_TRUE(FPlatformCredentials::Load(Service, "hd0a1b2c3d", Loaded));
	EXPECT_TRUE(FPlatformCredentials::Delete(Service, "hd0a1b2c3d"));
	EXPECT_FALSE(Log.AnyLineContains(Secret));
}

TEST(FPlatformCredentialsTest, WithoutAnAnsweringBusTheMemoryStoreIsUsedAtOnce)
{
	FTemporaryFolder Folder;
	const std::string NoBusFolder = Folder.Path() + "/runtime";
	const std::string SilentFolder = Folder.Path() + "/silent";
	std::filesystem::create_directories(NoBusFolder);
	std::filesystem::create_directories(SilentFolder);
	// Lives through all the cases, so the socket is there whenever one of them looks for it.
	const FSilentSocket SilentBus(SilentFolder + "/bus");
	struct FCase
	{
		const char* Name;
		// Without a value the variable is unset, which leaves the bus in the runtime folder to be
		// tried.
		std::optional<std::string> BusAddress;
		std::string RuntimeFolder;
	};
	// The first four cases use a runtime folder without a bus, so the machine's real one cannot
	// answer in their place. The last has no address and finds the silent socket as "bus" in its
	// runtime folder.
	const FCase Cases[] = {
	    {"no bus configured", std::nullopt, NoBusFolder},
	    {"a bus that is not there", "unix:path=" + Folder.Path() + "/none", NoBusFolder},
	    {"a bus that would have to be started", std::string("autolaunch:"), NoBusFolder},
	    {"a bus that never answers", "unix:path=" + SilentFolder + "/bus", NoBusFolder},
	    {"a runtime folder's bus that never answers", std::nullopt, SilentFolder},
	};
	FLogCapture Log;
	for (const FCase& Case : Cases)
	{
		// Both variables are scoped to one pass, so each case starts from the original
		// environment.
		const FScopedEnvironment Address("DBUS_SESSION_BUS_ADDRESS",
		                                 Case.BusAddress ? Case.BusAddress->c_str() : nullptr);
		const FScopedEnvironment RuntimeDir("XDG_RUNTIME_DIR", Case.RuntimeFolder.c_str());
		// Comes after the variables are set, so the choice of store is made under this case's
		// environment.
		FPlatformCredentials::UseMemoryStoreOnly(false);

		const auto Start = std::chrono::steady_clock::now();
		EXPECT_FALSE(FPlatformCredentials::UsesSecretService()) << Case.Name;
		// Only a guard against hanging: the look-up gives up after about a second.
		EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(10)) << Case.Name;

		FString Secret;
		EXPECT_TRUE(FPlatformCredentials::Store(Service, "hdmemory01", "in-memory")) << Case.Name;
		EXPECT_TRUE(FPlatformCredentials::Load(Service, "hdmemory01", Secret)) << Case.Name;
		EXPECT_TRUE(Secret.Equals("in-memory")) << Case.Name;
		EXPECT_TRUE(FPlatformCredentials::Delete(Service, "hdmemory01")) << Case.Name;
	}
	// The last case's variables are restored by now, so later tests begin with the real
	// environment.
	FPlatformCredentials::UseMemoryStoreOnly(false);
}

TEST(FPlatformCredentialsTest, SecretServiceKeepsTheSecretWhenOneAnswers)
{
	FPlatformCredentials::UseMemoryStoreOnly(false);
	if (!FPlatformCredentials::UsesSecretService())
	{
		GTEST_SKIP() << "no Secret Service answers on this machine";
	}
	// The real service is shared with other processes, so the process id keeps two simultaneous
	// runs off each other's entry.
	const FString Account = FString::Printf("hdtest%lld", static_cast<long long>(::getpid()));
	FString Secret = "untouched";
	FLogCapture Log;

	ASSERT_TRUE(FPlatformCredentials::Store(Service, Account, "first"));
	ASSERT_TRUE(FPlatformCredentials::Store(Service, Account, "0a46fc85654be9ab03e7805a8788162e"));
	ASSERT_TRUE(FPlatformCredentials::Load(Service, Account, Secret));
	EXPECT_TRUE(Secret.Equals("0a46fc85654be9ab03e7805a8788162e"));

	EXPECT_TRUE(FPlatformCredentials::Delete(Service, Account));
	// Reset because the earlier load filled it; the failed load below must leave it alone.
	Secret = "untouched";
	EXPECT_FALSE(FPlatformCredentials::Load(Service, Account, Secret));
	EXPECT_TRUE(Secret.Equals("untouched"));
	EXPECT_TRUE(FPlatformCredentials::Delete(Service, Account));
	EXPECT_FALSE(Log.AnyLineContains("0a46fc85654be9ab03e7805a8788162e"));
}
