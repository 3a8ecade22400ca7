#include "SecretServiceCredentials.h"

#include "Logging.h"

#include <cstdlib>
#include <gio/gio.h>
#include <libsecret/secret.h>
#include <string>
#include <string_view>
#include <sys/stat.h>

DEFINE_LOG_CATEGORY_STATIC(LogCredentials)

namespace
{
// Looking for the service happens once at start-up, so it gets a short deadline; a store or a lookup may wait
// a little longer on a busy desktop.
constexpr guint ProbeTimeoutMs = 1000;
constexpr guint CallTimeoutMs = 5000;
// After a cancel, a well-behaved call finishes at once; one that does not is abandoned.
constexpr guint CancelGraceMs = 500;

constexpr const char* SecretServiceName = "org.freedesktop.secrets";

// Runs one asynchronous GIO call on a private main context, so that the wait can end at a deadline. Start the
// call with GetCancellable() and OnReady/this while the object lives, then call Wait() once.
class FBoundedCall
{
public:
	explicit FBoundedCall(guint TimeoutMs)
	    : Context(g_main_context_new()), Cancellable(g_cancellable_new()), TimeoutMs(TimeoutMs)
	{
		g_main_context_push_thread_default(Context);
	}
	FBoundedCall(const FBoundedCall&) = delete;
	FBoundedCall& operator=(const FBoundedCall&) = delete;
	// An abandoned call can never call back: its completion is queued on this context, which nobody runs again.
	~FBoundedCall()
	{
		g_main_context_pop_thread_default(Context);
		if (Result)
		{
			g_object_unref(Result);
		}
		g_object_unref(Cancellable);
		g_main_context_unref(Context);
	}

	GCancellable* GetCancellable() const { return Cancellable; }

	static void OnReady(GObject*, GAsyncResult* Result, gpointer Self)
	{
		static_cast<FBoundedCall*>(Self)->Result = G_ASYNC_RESULT(g_object_ref(Result));
	}

	// The call's result, or null when it did not finish before the deadline (it is then cancelled).
	GAsyncResult* Wait()
	{
		RunUntilReadyOr(TimeoutMs);
		if (!Result)
		{
			g_cancellable_cancel(Cancellable);
			RunUntilReadyOr(CancelGraceMs);
		}
		return Result;
	}

private:
	void RunUntilReadyOr(guint Milliseconds)
	{
		bool bTimedOut = false;
		GSource* Timer = g_timeout_source_new(Milliseconds);
		g_source_set_callback(
		    Timer,
		    [](gpointer Flag) -> gboolean
		    {
			    *static_cast<bool*>(Flag) = true;
			    return G_SOURCE_REMOVE;
		    },
		    &bTimedOut, nullptr);
		g_source_attach(Timer, Context);
		while (!Result && !bTimedOut)
		{
			g_main_context_iteration(Context, TRUE);
		}
		g_source_destroy(Timer);
		g_source_unref(Timer);
	}

	GMainContext* Context;
	GCancellable* Cancellable;
	guint TimeoutMs;
	GAsyncResult* Result = nullptr;
};

FString TakeErrorMessage(GError*& Error)
{
	const FString Message = Error ? FString(Error->message) : FString("no answer in time");
	g_clear_error(&Error);
	return Message;
}

// The configured session bus, or "" when there is none. An "autolaunch:" address is refused: following it
// would start a bus of our own.
std::string SessionBusAddress()
{
	const char* Configured = std::getenv("DBUS_SESSION_BUS_ADDRESS");
	if (Configured && *Configured)
	{
		return std::string_view(Configured).find("autolaunch:") == std::string_view::npos ? Configured : "";
	}
	const char* RuntimeDir = std::getenv("XDG_RUNTIME_DIR");
	if (!RuntimeDir || !*RuntimeDir)
	{
		return "";
	}
	const std::string Socket = std::string(RuntimeDir) + "/bus";
	struct stat Status;
	if (::stat(Socket.c_str(), &Status) != 0 || !S_ISSOCK(Status.st_mode))
	{
		return "";
	}
	gchar* Escaped = g_dbus_address_escape_value(Socket.c_str());
	const std::string Address = std::string("unix:path=") + Escaped;
	g_free(Escaped);
	return Address;
}

// A private connection for the look-up, so that a stalled bus cannot hold the process's shared one.
GDBusConnection* ConnectToBus(const std::string& Address)
{
	FBoundedCall Call(ProbeTimeoutMs);
	const auto Flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
	                                                     G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
	g_dbus_connection_new_for_address(Address.c_str(), Flags, nullptr, Call.GetCancellable(), FBoundedCall::OnReady,
	                                  &Call);
	GAsyncResult* Result = Call.Wait();
	GError* Error = nullptr;
	GDBusConnection* Bus = Result ? g_dbus_connection_new_for_address_finish(Result, &Error) : nullptr;
	if (!Bus)
	{
		UE_LOG(LogCredentials, Log, "The session bus does not answer: %s", *TakeErrorMessage(Error));
	}
	return Bus;
}

// Calls a method of the bus itself; null when it fails or does not answer in time.
GVariant* CallBus(GDBusConnection* Bus, const char* Method, GVariant* Parameters, const char* ReplyType)
{
	FBoundedCall Call(ProbeTimeoutMs);
	g_dbus_connection_call(Bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", Method,
	                       Parameters, G_VARIANT_TYPE(ReplyType), G_DBUS_CALL_FLAGS_NONE,
	                       static_cast<gint>(ProbeTimeoutMs), Call.GetCancellable(), FBoundedCall::OnReady, &Call);
	GAsyncResult* Result = Call.Wait();
	return Result ? g_dbus_connection_call_finish(Bus, Result, nullptr) : nullptr;
}

bool IsServiceRunning(GDBusConnection* Bus)
{
	GVariant* Reply = CallBus(Bus, "NameHasOwner", g_variant_new("(s)", SecretServiceName), "(b)");
	gboolean bOwned = FALSE;
	if (Reply)
	{
		g_variant_get(Reply, "(b)", &bOwned);
		g_variant_unref(Reply);
	}
	return bOwned;
}

bool CanServiceStart(GDBusConnection* Bus)
{
	GVariant* Reply = CallBus(Bus, "ListActivatableNames", nullptr, "(as)");
	bool bFound = false;
	if (Reply)
	{
		GVariantIter* Names = nullptr;
		g_variant_get(Reply, "(as)", &Names);
		const gchar* Name = nullptr;
		while (!bFound && g_variant_iter_next(Names, "&s", &Name))
		{
			bFound = std::string_view(Name) == SecretServiceName;
		}
		g_variant_iter_free(Names);
		g_variant_unref(Reply);
	}
	return bFound;
}

// libsecret talks over the process's shared session-bus connection, which by default ends the whole process
// when the bus goes away. Holding that connection for the run with this turned off keeps the game alive when
// the desktop session ends under it.
bool HoldSharedBus()
{
	static GDBusConnection* SharedBus = nullptr;
	if (!SharedBus)
	{
		FBoundedCall Call(ProbeTimeoutMs);
		g_bus_get(G_BUS_TYPE_SESSION, Call.GetCancellable(), FBoundedCall::OnReady, &Call);
		GAsyncResult* Result = Call.Wait();
		SharedBus = Result ? g_bus_get_finish(Result, nullptr) : nullptr;
		if (SharedBus)
		{
			g_dbus_connection_set_exit_on_close(SharedBus, FALSE);
		}
	}
	return SharedBus != nullptr;
}

const SecretSchema* CredentialSchema()
{
	static const SecretSchema Schema = []
	{
		SecretSchema Result{};
		Result.name = "org.vellicorhd.Credential";
		Result.flags = SECRET_SCHEMA_NONE;
		Result.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
		Result.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
		return Result;
	}();
	return &Schema;
}

// Names the credential by its service and account only: the secret itself never reaches the log.
void ReportFailure(const char* What, const FString& Service, const FString& Account, GError*& Error)
{
	UE_LOG(LogCredentials, Warning, "The Secret Service could not %s the credential '%s' of '%s': %s", What, *Service,
	       *Account, *TakeErrorMessage(Error));
}
} // namespace

bool FSecretServiceCredentials::IsReachable()
{
	const std::string Address = SessionBusAddress();
	if (Address.empty())
	{
		return false;
	}
	GDBusConnection* Bus = ConnectToBus(Address);
	if (!Bus)
	{
		return false;
	}
	const bool bServiceFound = IsServiceRunning(Bus) || CanServiceStart(Bus);
	g_object_unref(Bus);
	return bServiceFound && HoldSharedBus();
}

bool FSecretServiceCredentials::Store(const FString& Service, const FString& Account, const FString& Secret)
{
	const FString Label = Service + ": " + Account;
	FBoundedCall Call(CallTimeoutMs);
	secret_password_store(CredentialSchema(), SECRET_COLLECTION_DEFAULT, *Label, *Secret, Call.GetCancellable(),
	                      FBoundedCall::OnReady, &Call, "service", *Service, "account", *Account, nullptr);
	GAsyncResult* Result = Call.Wait();
	GError* Error = nullptr;
	if (Result && secret_password_store_finish(Result, &Error))
	{
		return true;
	}
	ReportFailure("store", Service, Account, Error);
	return false;
}

bool FSecretServiceCredentials::Load(const FString& Service, const FString& Account, FString& OutSecret)
{
	FBoundedCall Call(CallTimeoutMs);
	secret_password_lookup(CredentialSchema(), Call.GetCancellable(), FBoundedCall::OnReady, &Call, "service", *Service,
	                       "account", *Account, nullptr);
	GAsyncResult* Result = Call.Wait();
	GError* Error = nullptr;
	gchar* Secret = Result ? secret_password_lookup_finish(Result, &Error) : nullptr;
	if (Secret)
	{
		OutSecret = FString(Secret);
		secret_password_free(Secret);
		return true;
	}
	if (!Result || Error)
	{
		ReportFailure("read", Service, Account, Error);
	}
	return false;
}

bool FSecretServiceCredentials::Delete(const FString& Service, const FString& Account)
{
	FBoundedCall Call(CallTimeoutMs);
	secret_password_clear(CredentialSchema(), Call.GetCancellable(), FBoundedCall::OnReady, &Call, "service", *Service,
	                      "account", *Account, nullptr);
	GAsyncResult* Result = Call.Wait();
	GError* Error = nullptr;
	if (Result)
	{
		secret_password_clear_finish(Result, &Error);
		if (!Error)
		{
			return true;
		}
	}
	ReportFailure("delete", Service, Account, Error);
	return false;
}
