#pragma once

#include "CoreMinimal.h"
#include "YorlRequestHandler.h"

class FJsonObject;
class UYorlGame;

// The offline backend: answers every backend request against one JSON save that it keeps in memory and writes to
// the project's Saved folder after every change, before the reply goes out. It owns the rules of the player's
// transactions and a stock exchange of twelve tickers whose prices move while the game runs. Lives as long as the
// game instance; reads the game state's cities and catalogues and never writes them.
class UYorlLocal : public UYorlRequestHandler
{
public:
	// The most recent fishing cast.
	struct FCast
	{
		// 32 upper-case hexadecimal digits; empty before the first cast.
		FString CastId;
		// Platform seconds at which the fish bites.
		double BiteAt = 0.0;
		int64 Take = 0;
		float Kg = 0.f;
		FString Fish;
		// The catch has been paid; a cast pays once.
		bool bLanded = false;
	};

	// The running mission; an empty record when none runs.
	struct FMissionRun
	{
		// 32 upper-case hexadecimal digits.
		FString Id;
		FString Kind;
		int64 Payout = 0;
		double StartedAt = 0.0;
	};

	// The whole save; "/profile" answers a copy of it.
	TSharedPtr<FJsonObject> SaveData;
	// Current price of each of the twelve tickers, in their fixed order; never saved.
	TMap<FString, double> Prices;
	// Platform seconds of the last price step.
	double LastPriceWalk = 0.0;
	FCast Cast;
	FMissionRun Run;

	// Loads (or makes) the save, then sets the start prices.
	virtual void Initialize(FSubsystemCollectionBase& Collection) override;

	// Reads the save file into SaveData; true when there is a save to work on. A missing file gives a new save
	// that is written at once; a file that does not hold a JSON object is first moved aside under a new name. A
	// file that is there but cannot be read (its permissions, a folder in its place), or an unusable one that
	// cannot be moved aside, is left untouched and blocks the save: SaveData is empty and nothing is written.
	bool Load();
	// Writes SaveData to the save file atomically; false (with a log line) when it could not be written.
	bool Save();

	// Answers one request through OnReply (which may be empty) before returning. The method is not used. Success
	// is (true, 200, reply) once any change is on disk; a refusal (false, 409, reply with an upper-case "error")
	// changes nothing; an unknown path gives (false, 404, "NOT_OFFLINE_YET"); a change that could not be written
	// is undone and answered (false, 500, "SAVE_FAILED"). While the save is blocked every request is answered
	// (false, 503, "SAVE_UNREADABLE"), except that "/profile" loads the file again and is answered once it can.
	virtual void Handle(const FString& Method, const FString& Path, const TSharedRef<FJsonObject>& Body,
	                    const FYorlReply& OnReply) override;

	// The common reply: "ok", "error" when ErrorCode is not empty, and the save's "cash".
	TSharedRef<FJsonObject> Reply(bool bOk, const FString& ErrorCode) const;
	// Adds a signed whole amount to the save's cash, which never goes below 0.
	void Credit(int64 Amount);

	// The save file in use for this game instance.
	const FString& GetSavePath() const { return SavePath; }

private:
	struct FRequest;
	struct FOutcome;
	struct FRoute;

	static const FRoute* FindRoute(const FString& Path);
	double Cash() const;
	bool MoveUnusableSaveAside();
	// Leaves the save file untouched until it can be loaded; false.
	bool BlockSave();
	void SetStartPrices();

	FOutcome Profile(const FRequest& Request);
	FOutcome SyncProfile(const FRequest& Request);
	FOutcome TradeProperty(const FRequest& Request);
	FOutcome BuyVehicle(const FRequest& Request);
	FOutcome TakeTill(const FRequest& Request);
	FOutcome PayWage(const FRequest& Request);
	FOutcome SellItems(const FRequest& Request);
	FOutcome StartMission(const FRequest& Request);
	FOutcome ClaimMission(const FRequest& Request);
	FOutcome AbandonMission(const FRequest& Request);
	FOutcome CastLine(const FRequest& Request);
	FOutcome LandFish(const FRequest& Request);
	FOutcome ListFinds(const FRequest& Request);
	FOutcome ClaimFind(const FRequest& Request);
	FOutcome Stock(const FRequest& Request);
	FOutcome StartRampage(const FRequest& Request);
	FOutcome FinishRampage(const FRequest& Request);
	FOutcome QuitRampage(const FRequest& Request);

	FString SavePath;
	// The text last written (or loaded), to undo a change that could not be written.
	FString SavedText;
	// The save file could not be read, or was unusable and could not be moved aside: nothing may be written over it.
	bool bSaveBlocked = false;
};
