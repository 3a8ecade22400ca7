/*
 * Sends named analytics events as JSON POST requests, with a heartbeat every five minutes while
 * the game runs. Starting and sending both pass through one cached decision, so a run that is
 * switched off or lacks usable settings sends nothing. The first event settles the session and
 * install ids that each body carries. All of this state sits in Run, which has no lock. After a
 * stop, events are dropped until the state is reset.
 */
#include "YorlStats.h"

#include "CommandLine.h"
#include "ConfigCacheIni.h"
#include "FileHelper.h"
#include "Guid.h"
#include "HttpModule.h"
#include "HttpUrl.h"
#include "JsonSerializer.h"
#include "Logging.h"
#include "Parse.h"
#include "Paths.h"
#include "PlatformTime.h"
#include "Ticker.h"

DEFINE_LOG_CATEGORY_STATIC(LogYorlStats)

namespace
{
constexpr const char* SettingsSection = "/Script/VellicorHD.YorlStats";
constexpr float HeartbeatSeconds = 300.f;

// What one run settles about analytics; each value is made once and then kept.
struct FRunState
{
	bool bDecided = false;
	bool bEnabled = false;
	bool bStarted = false;
	bool bStopped = false;
	bool bSettled = false;
	double StartTime = 0.0;
	FString Endpoint;
	FString ProjectKey;
	FString GameSession;
	FString InstallId;
	TOptional<FTSTicker::FDelegateHandle> Heartbeat;
};

FRunState Run;

// The key travels in every body, so it goes out only over https, or in plain text to this machine itself. The
// address is judged by the host that libcurl will connect to, not by how its text begins.
bool IsAcceptableEndpoint(const FString& Endpoint)
{
	FHttpUrl Url;
	if (!FHttpUrl::Parse(Endpoint, Url))
	{
		return false;
	}
	return Url.GetScheme() == "https" || (Url.GetScheme() == "http" && Url.IsLoopback());
}

bool ReadSettings()
{
	GConfig->GetString(SettingsSection, "CaptureEndpoint", Run.Endpoint, GGameIni);
	GConfig->GetString(SettingsSection, "ProjectKey", Run.ProjectKey, GGameIni);
	Run.Endpoint = Run.Endpoint.TrimStartAndEnd();
	Run.ProjectKey = Run.ProjectKey.TrimStartAndEnd();
	if (Run.Endpoint.IsEmpty() || Run.ProjectKey.IsEmpty())
	{
		UE_LOG(LogYorlStats, Verbose, "Analytics off: no capture endpoint or project key is configured");
		return false;
	}
	if (!IsAcceptableEndpoint(Run.Endpoint))
	{
		UE_LOG(LogYorlStats, Warning, "Analytics off: the capture endpoint must be an https address");
		return false;
	}
	return true;
}

bool Enabled()
{
	if (!Run.bDecided)
	{
		const char* CommandLine = FCommandLine::Get();
		// "trailer=" is sought as plain text because it carries a value, while the other two are
		// bare switches. Any of the three skips reading the settings.
		const bool bSwitchedOff = FParse::Param(CommandLine, "selftest") || FString(CommandLine).Contains("trailer=") ||
		                          FParse::Param(CommandLine, "nostats");
		Run.bEnabled = !bSwitchedOff && ReadSettings();
		Run.bDecided = true;
	}
	return Run.bEnabled;
}

FString NewLowerGuid()
{
	return FGuid::NewGuid().ToString(EGuidFormats::DigitsWithHyphensLower);
}

FString SettleInstallId()
{
	const FString Path = FPaths::Combine(FPaths::ProjectSavedDir(), "yorl-install.txt");
	FString Text;
	// Fewer than 8 characters after trimming counts as no id, and a new one replaces the file. A
	// failed write is ignored: this run keeps its id, and the next makes another.
	if (FFileHelper::LoadFileToString(Text, Path) && Text.TrimStartAndEnd().Len() >= 8)
	{
		return Text.TrimStartAndEnd();
	}
	const FString InstallId = NewLowerGuid();
	FFileHelper::SaveStringToFileAtomically(InstallId, Path);
	return InstallId;
}

// At the first event: the game session id, the install id and the network.
void Settle()
{
	// Must run before MakeBody, which reads both ids. The flag also tells Stop whether there is a
	// network to shut down.
	if (!Run.bSettled)
	{
		Run.GameSession = NewLowerGuid();
		Run.InstallId = SettleInstallId();
		FHttpModule::Get().StartNetwork();
		Run.bSettled = true;
	}
}

FString MakeBody(const FString& Name, const TMap<FString, FString>& Properties)
{
	TSharedRef<FJsonObject> Fields = MakeShared<FJsonObject>();
	Fields->SetStringField("site", "vellicor-hd-game");
	Fields->SetStringField("brand", "pruvel");
	Fields->SetStringField("os", "Mac");
	Fields->SetStringField("version", "1.0.1");
	Fields->SetStringField("game_session", Run.GameSession);
	Fields->SetBoolField("$process_person_profile", false);
	// Added last, so a caller's property replaces a fixed field of the same name.
	for (const TPair<FString, FString>& Property : Properties)
	{
		Fields->SetStringField(Property.Key, Property.Value);
	}

	TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField("api_key", Run.ProjectKey);
	Body->SetStringField("event", Name);
	Body->SetStringField("distinct_id", Run.InstallId);
	Body->SetObjectField("properties", Fields);
	FString Text;
	FJsonSerializer::Serialize(Body.ToSharedPtr(), TJsonWriterFactory<TPrettyJsonPrintPolicy>::Create(&Text));
	return Text;
}

bool Beat(float)
{
	// Adding 0.5 before the cast rounds to the nearest minute: 290 seconds gives 4.83 + 0.5 =
	// 5.33, sent as "5".
	const double Minutes = (FPlatformTime::Seconds() - Run.StartTime) / 60.0 + 0.5;
	TMap<FString, FString> Properties;
	Properties.Add("minutes_played", FString::FromInt(static_cast<int64>(Minutes)));
	YorlStats::Event("game_heartbeat", Properties);
	// True keeps the ticker calling; false would end the heartbeat after one beat.
	return true;
}

void RemoveHeartbeat()
{
	if (Run.Heartbeat)
	{
		FTSTicker::GetCoreTicker().RemoveTicker(*Run.Heartbeat);
		Run.Heartbeat.Reset();
	}
}
} // namespace

void YorlStats::Start()
{
	if (Run.bStarted || !Enabled())
	{
		return;
	}
	// Set before the heartbeat is registered, since Beat measures the minutes played from it.
	Run.StartTime = FPlatformTime::Seconds();
	Run.bStarted = true;
	Event("game_launched");
	Run.Heartbeat = FTSTicker::GetCoreTicker().AddTicker("YorlStats heartbeat", HeartbeatSeconds, &Beat);
}

void YorlStats::Event(const FString& Name, const TMap<FString, FString>& Properties)
{
	if (Run.bStopped || !Enabled())
	{
		return;
	}
	Settle();
	TSharedRef<FHttpRequest> Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(Run.Endpoint);
	Request->SetVerb("POST");
	Request->SetHeader("Content-Type", "application/json");
	Request->SetContentAsString(MakeBody(Name, Properties));
	Request->ProcessRequest();
}

void YorlStats::Stop()
{
	// The heartbeat goes first and bStopped is set before the shutdown, so no later event can hand
	// the HTTP module a new request.
	RemoveHeartbeat();
	Run.bStopped = true;
	if (Run.bSettled)
	{
		FHttpModule::Get().Shutdown();
	}
}

void YorlStats::ResetForTesting()
{
	// The handle lives in Run, so the ticker must be removed before Run is overwritten; otherwise
	// the old heartbeat would keep firing with nothing left to remove it by.
	RemoveHeartbeat();
	Run = FRunState();
}
