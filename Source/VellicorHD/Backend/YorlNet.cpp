#include "YorlNet.h"

#include "CommandLine.h"
#include "FileHelper.h"
#include "GameInstance.h"
#include "Guid.h"
#include "JsonSerializer.h"
#include "Logging.h"
#include "Parse.h"
#include "Paths.h"
#include "PlatformCredentials.h"
#include "Ticker.h"
#include "YorlStats.h"

YORL_CLASS(UYorlNet, UGameInstanceSubsystem, "/Script/VellicorHD", "YorlNet");

DEFINE_LOG_CATEGORY_STATIC(LogYorlNet)

namespace
{
// The guest password lives in the credential store under this service, with the guest name as the account.
constexpr const char* GuestService = "VellicorHD guest";
constexpr int32 MinPasswordLength = 8;

FString GuestFilePath()
{
	return FPaths::Combine(FPaths::ProjectSavedDir(), "yorl-guest.json");
}

TSharedPtr<FJsonObject> ReadGuestFile()
{
	FString Text;
	TSharedPtr<FJsonObject> File;
	if (FFileHelper::LoadFileToString(Text, GuestFilePath()))
	{
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), File);
	}
	return File;
}

bool WriteGuestFile(const FJsonObject& File)
{
	FString Text;
	AppendJsonText(File, false, Text);
	return FFileHelper::SaveStringToFileAtomically(Text, GuestFilePath());
}

// A password that an older version kept in the file moves to the credential store and leaves the file. Where no
// store takes it, it stays in the file so that the identity is not lost, and the file is rewritten all the same:
// the rewrite is readable by its owner only, whatever mode the old file had.
void MoveLegacyPassword(FJsonObject& File, const FString& Name, const FString& Password)
{
	if (FPlatformCredentials::Store(GuestService, Name, Password))
	{
		File.RemoveField("password");
	}
	else
	{
		UE_LOG(LogYorlNet, Warning,
		       "The guest password could not be moved to the credential store; it stays in the guest file, which only "
		       "its owner may read");
	}
	if (!WriteGuestFile(File))
	{
		UE_LOG(LogYorlNet, Warning, "The guest file could not be rewritten");
	}
}
} // namespace

void UYorlNet::Initialize(FSubsystemCollectionBase& Collection)
{
	(void)Collection;
	LoadGuestIdentity();
	YorlStats::Start();
	const char* CommandLine = FCommandLine::Get();
	if (FParse::Param(CommandLine, "online") || FParse::Param(CommandLine, "offline"))
	{
		StartOffline();
	}
}

void UYorlNet::Deinitialize()
{
	YorlStats::Stop();
}

void UYorlNet::LoadGuestIdentity()
{
	FString Name;
	FString Password;
	if (const TSharedPtr<FJsonObject> File = ReadGuestFile())
	{
		File->TryGetStringField("name", Name);
		FString LegacyPassword;
		if (!Name.IsEmpty() && File->TryGetStringField("password", LegacyPassword))
		{
			if (LegacyPassword.Len() >= MinPasswordLength)
			{
				MoveLegacyPassword(*File, Name, LegacyPassword);
				Password = LegacyPassword;
			}
		}
		else if (!Name.IsEmpty())
		{
			FPlatformCredentials::Load(GuestService, Name, Password);
		}
	}
	if (Name.IsEmpty() || Password.Len() < MinPasswordLength)
	{
		MakeGuestIdentity();
		return;
	}
	GuestName = Name;
}

void UYorlNet::MakeGuestIdentity()
{
	// The name is shown in the clear, so it comes from a GUID of its own and reveals nothing of the password.
	GuestName = "hd" + FGuid::NewGuid().ToString(EGuidFormats::DigitsLower).Left(8);
	const FString Password = FGuid::NewGuid().ToString(EGuidFormats::DigitsLower);
	if (!FPlatformCredentials::Store(GuestService, GuestName, Password))
	{
		UE_LOG(LogYorlNet, Warning, "The guest password could not be stored; it is kept for this run only");
	}
	FJsonObject File;
	File.SetStringField("name", GuestName);
	if (!WriteGuestFile(File))
	{
		UE_LOG(LogYorlNet, Warning, "The guest file could not be written; the identity lasts for this run only");
	}
}

void UYorlNet::StartOffline()
{
	if (!bStarted)
	{
		YorlStats::Event("story_started");
	}
	bOffline = true;
	bStarted = true;
	Token = "offline";
	OnReady.Broadcast();
}

void UYorlNet::StartOnline()
{
	StartOffline();
}

void UYorlNet::Api(const FString& Method, const FString& Path, TSharedPtr<FJsonObject> Body, FYorlReply OnReply)
{
	if (!bOffline)
	{
		if (OnReply)
		{
			OnReply(false, 0, nullptr);
		}
		return;
	}
	// Delivered at the ticker's next tick, in the order made; the handle is dropped, so it cannot be cancelled.
	FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateWeakLambda(
	    this,
	    [this, Method, Path, Body = std::move(Body), OnReply = std::move(OnReply)](float)
	    {
		    Deliver(Method, Path, Body, OnReply);
		    return false;
	    }));
}

void UYorlNet::Deliver(const FString& Method, const FString& Path, const TSharedPtr<FJsonObject>& Body,
                       const FYorlReply& OnReply)
{
	UGameInstance* GameInstance = GetGameInstance();
	UYorlRequestHandler* Handler = GameInstance ? GameInstance->GetSubsystem<UYorlRequestHandler>() : nullptr;
	if (!Handler)
	{
		return;
	}
	Handler->Handle(Method, Path, Body ? Body.ToSharedRef() : MakeShared<FJsonObject>(), OnReply);
}

void UYorlNet::SendAttack(int64 NpcId, const FString& Kind, int32 Damage)
{
	if (bOffline)
	{
		OnLocalAttack.ExecuteIfBound(NpcId, Kind, Damage);
	}
}

void UYorlNet::SendCrime(const FString& Kind, int32 Stars)
{
	if (bOffline)
	{
		OnLocalCrime.ExecuteIfBound(Kind, Stars);
	}
}

void UYorlNet::SendRespawned()
{
	if (bOffline)
	{
		bDown = false;
		Hp = MaxHp;
		Wanted = 0;
	}
}
