#pragma once

#include "Color.h"
#include "HUD.h"
#include "SlateFontInfo.h"
#include "UnrealString.h"
#include "Vector2D.h"

class APawn;
class AYorlCharacter;
class AYorlPlayerController;
class AYorlSpots;
class AYorlWorldSync;
class UTexture2D;
class UYorlGame;
class UYorlNet;
struct FYorlCity;

// The player's overlay, painted on the canvas once a frame over the 3-D view. It only shows state: the minimap with
// its waypoint, the key hints, the interaction prompt, the text block of mission, job, team and feed lines, the
// down overlay, the title card, the team panel with the surge line, the speech bubbles, the objective marker, the
// hit marker, the weapon readout with its crosshair, the waypoint readout, the fishing meters, the till bar, the
// rampage panel, the incoming call, the health bar, the wanted stars, the damage flash, the shot tracers, the status
// line and the city list for flights. Its one write is to clear the controller's waypoint once the player reaches
// it. Everything it reads (the backend client, the game state, the world director, the activity spots, the pawn
// and its controller) is looked up each frame, and an element whose inputs are missing is left out of that frame.
// Positions are canvas pixels from the top-left corner; times are platform seconds, except the speech bubbles,
// which follow the world's clock of the puppets' speech.
class AYorlHUD : public AHUD
{
public:
	static constexpr int32 MiniSize = 176;

	void DrawHUD() override;
	void EndPlay(EEndPlayReason::Type Reason) override;

	// Once set (by the trailer capture) the HUD draws only the speech bubbles, in a larger font, and the wanted
	// stars, 12 px lower.
	static inline bool bCinema = false;

	// The minimap texture, MiniSize square, made on first use and kept for the HUD's life.
	UTexture2D* Mini = nullptr;
	// The minimap's pixels, row by row from the top (B, G, R, A bytes each).
	TArray<FColor> MiniPixels;
	// One colour per tile of the city GridMapId (empty at start), row by row, GridW by GridH.
	TArray<FColor> GridColors;
	FString GridMapId;
	int32 GridW = 0;
	int32 GridH = 0;
	// When the key-hint set now showing started (0: not yet), and whether it is the vehicle set.
	double HintStart = 0.0;
	bool bHintInCar = false;
	// The key hints' opacity, 0 to 1.
	float HintAlpha = 1.f;
	// When the down overlay started; 0 while the player is up.
	double DownStart = 0.0;

	// The HUD's font: the display face at Size points with bAnton, else the condensed face at Size x 1.18.
	static FSlateFontInfo HF(float Size, bool bAnton);
	// The extent of Text in Font in canvas pixels: the Slate font measure at scale 1 when a Slate application
	// runs; otherwise Font.Size high and Font.Size x 0.5 wide per character.
	static FVector2D Measure(const FString& Text, const FSlateFontInfo& Font);

private:
	// --- The frame, the hints and the text panels ---
	void UpdateHints(double Now);
	void DrawHintBackground();
	void DrawHintLines();
	void DrawPrompt();
	void DrawDown(double Now);
	void DrawTextBlock(double Now);
	void DrawCall(double Now);
	void DrawStatusLine();
	void DrawCityList();

	// --- The minimap ---
	void DrawMinimap();
	void BuildGrid(const FYorlCity& City);
	void PaintMiniPixels(FVector2D Player, FVector2D Forward, FVector2D Right);
	void DrawMiniMarks(const UYorlGame& Game, const AYorlWorldSync& Director, FVector2D Player, FVector2D Forward,
	                   FVector2D Right);

	// --- Meters and markers ---
	void DrawObjective();
	void DrawHitMarker(double Now);
	void DrawWeapon();
	void DrawWaypoint();
	void DrawFishing();
	void DrawTill();
	void DrawRampage();
	void DrawHealth(double Now);
	void DrawStars(const UYorlNet* Net, float Top);
	void DrawWorldTracers();

	// --- Title card, team panel and street talk ---
	void DrawCard();
	void DrawTeam();
	void DrawStreetTalk();
	void DrawRampageSpots(const AYorlSpots& Spots, const FVector& PawnLocation);

	// --- What the elements read ---
	UYorlNet* FindNet() const;
	UYorlGame* FindGame() const;
	AYorlWorldSync* FindDirector() const;
	AYorlSpots* FindSpots() const;
	APawn* FindPawn() const;
	// The pawn when it is the player character on foot, else null.
	AYorlCharacter* FindCharacter() const;
	AYorlPlayerController* FindController() const;
	// The camera's rotation, zero without a camera manager.
	FRotator CameraRotation() const;
	// The pawn's position in map units by the director's Sy.
	static FVector2D MapPosition(const APawn& Pawn, const AYorlWorldSync& Director);

	// --- Drawing ---
	void Tile(FVector2D Position, FVector2D Size, const FLinearColor& Color);
	void Line(FVector2D Start, FVector2D End, float Thickness, const FLinearColor& Color);
	void Triangle(FVector2D P0, FVector2D P1, FVector2D P2, const FLinearColor& Color);
	// Text with its top-left corner at Position; shadowed when ShadowColor is given.
	void Text(const FString& Line, const FSlateFontInfo& Font, FVector2D Position, const FLinearColor& Color,
	          const FLinearColor* ShadowColor = nullptr);
	// Text shadowed in opaque black.
	void ShadowedText(const FString& Line, const FSlateFontInfo& Font, FVector2D Position, const FLinearColor& Color);
	// A square of half-size Half centred on Centre.
	void Square(FVector2D Centre, float Half, const FLinearColor& Color);
	float Width() const;
	float Height() const;
};
