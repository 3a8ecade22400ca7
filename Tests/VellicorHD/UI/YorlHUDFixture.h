#pragma once

#include "../City/YorlCityWorldTest.h"
#include "../City/YorlTileArt.h"
#include "Backend/YorlNet.h"
#include "Canvas.h"
#include "CanvasItem.h"
#include "Controller/YorlPlayerController.h"
#include "ObjectMacros.h"
#include "Pawns/YorlCharacter.h"
#include "PlayerCameraManager.h"
#include "RenderTextureCache.h"
#include "Renderer.h"
#include "UI/YorlHUD.h"
#include "World/YorlSpots.h"
#include "World/YorlWorldSync.h"

#include <cmath>
#include <ostream>

// One item the HUD drew, copied off its canvas.
struct FDrawnItem
{
	enum class EKind
	{
		Tile,
		Line,
		Triangle,
		Text,
	};
	EKind Kind = EKind::Tile;
	FVector2D Position;
	// Tiles: the size. Lines: the end. Triangles: the second and third corners in B and C.
	FVector2D Size;
	FVector2D B;
	FVector2D C;
	FLinearColor Color;
	UTexture2D* Texture = nullptr;
	float Thickness = 0.f;
	FString Text;
	FSlateFontInfo Font;
	bool bShadow = false;
	FLinearColor ShadowColor;
};

// A canvas that keeps a copy of every item drawn on it, and draws it too (registered in YorlHUDTest.cpp).
class UYorlRecordingCanvas : public UCanvas
{
public:
	void DrawItem(const FCanvasItem& Item) override
	{
		FDrawnItem Drawn;
		Drawn.Position = Item.Position;
		Drawn.Color = Item.Color;
		if (const auto* Tile = dynamic_cast<const FCanvasTileItem*>(&Item))
		{
			Drawn.Size = Tile->Size;
			Drawn.Texture = Tile->Texture;
		}
		else if (const auto* Line = dynamic_cast<const FCanvasLineItem*>(&Item))
		{
			Drawn.Kind = FDrawnItem::EKind::Line;
			Drawn.Size = Line->EndPos;
			Drawn.Thickness = Line->LineThickness;
		}
		else if (const auto* Triangle = dynamic_cast<const FCanvasTriangleItem*>(&Item))
		{
			Drawn.Kind = FDrawnItem::EKind::Triangle;
			Drawn.B = Triangle->P1;
			Drawn.C = Triangle->P2;
		}
		else if (const auto* Text = dynamic_cast<const FCanvasTextItem*>(&Item))
		{
			Drawn.Kind = FDrawnItem::EKind::Text;
			Drawn.Text = Text->Text.ToString();
			Drawn.Font = Text->Font;
			Drawn.bShadow = Text->bShadow;
			Drawn.ShadowColor = Text->ShadowColor;
		}
		Items.Add(Drawn);
		UCanvas::DrawItem(Item);
	}

	TArray<FDrawnItem> Items;
};

inline std::ostream& operator<<(std::ostream& Stream, const FLinearColor& Color)
{
	return Stream << "(" << Color.R << ", " << Color.G << ", " << Color.B << ", " << Color.A << ")";
}

inline std::ostream& operator<<(std::ostream& Stream, const FColor& Color)
{
	return Stream << "(" << int(Color.R) << ", " << int(Color.G) << ", " << int(Color.B) << ", " << int(Color.A)
	              << ")";
}

inline bool Near(const FLinearColor& A, const FLinearColor& B, float Tolerance = 1e-3f)
{
	return std::abs(A.R - B.R) < Tolerance && std::abs(A.G - B.G) < Tolerance && std::abs(A.B - B.B) < Tolerance &&
	       std::abs(A.A - B.A) < Tolerance;
}

// A playing level of a small city ("hudtown", its director's map id written in capitals) with the player's
// controller, its HUD and a player character at the middle of the city, looking along +X, on the virtual clock at
// 1000 s; the HUD draws on a 1280 x 720 recording canvas with the text measured by the fallback measure (no Slate
// application runs).
class FYorlHUDTest : public FYorlCityWorldTest
{
protected:
	static constexpr double W = 1280.0;
	static constexpr double H = 720.0;

	void SetUp() override
	{
		FYorlCityWorldTest::SetUp();
		UseCity(YorlTileArt::MakeCity("hudtown", {
		                                             "........",
		                                             "........",
		                                             "........",
		                                             "####=###",
		                                             "ssssssss",
		                                             "~~~~~~~~",
		                                         }));
		Net = Instance->GetSubsystem<UYorlNet>();
		Director = World->SpawnActorDeferred<AYorlWorldSync>(StaticClass<AYorlWorldSync>(), FTransform::Identity);
		Director->MapId = "HUDTOWN";
		Director->FinishSpawning(FTransform::Identity);
		Controller = World->SpawnActor<AYorlPlayerController>(StaticClass<AYorlPlayerController>());
		Controller->ClientSetHUD(StaticClass<AYorlHUD>());
		HUD = Cast<AYorlHUD>(Controller->GetHUD());
		Player = World->SpawnActor<AYorlCharacter>(StaticClass<AYorlCharacter>(), MapToWorld(FVector2D(128, 96)),
		                                           FRotator::ZeroRotator);
		Controller->Possess(Player);
		Canvas = NewObject<UYorlRecordingCanvas>();
	}
	void TearDown() override
	{
		AYorlHUD::bCinema = false;
		Canvas->MarkAsGarbage();
		FYorlCityWorldTest::TearDown();
	}

	// The world point (cm) at a map position, at the height of a standing character.
	FVector MapToWorld(FVector2D Map, double Z = 100.0) const
	{
		return FVector(Map.X * 6.25, Map.Y * 6.25 * Director->Sy, Z);
	}

	// Turns the player (and so the camera) to Yaw degrees.
	// Turns the player and the view (the camera arm follows the control rotation).
	void Face(double Yaw)
	{
		Player->SetActorRotation(FRotator(0.0, Yaw, 0.0));
		Controller->SetControlRotation(FRotator(0.0, Yaw, 0.0));
	}

	// One frame of the HUD, seen through the camera manager's point of view; returns what it drew.
	const TArray<FDrawnItem>& Draw()
	{
		Controller->PlayerCameraManager->UpdateCamera(0.f);
		const APlayerCameraManager& Camera = *Controller->PlayerCameraManager;
		Renderer.SetView({Camera.GetCameraLocation(), Camera.GetCameraRotation(), Camera.GetFOVAngle()});
		Canvas->Items.Reset();
		Canvas->Begin(Renderer, Textures);
		HUD->Canvas = Canvas;
		HUD->DrawHUD();
		HUD->Canvas = nullptr;
		Canvas->End();
		Renderer.GetCanvas().Reset();
		return Canvas->Items;
	}

	// The texts drawn, in drawing order.
	static TArray<FString> Texts(const TArray<FDrawnItem>& Items)
	{
		TArray<FString> Found;
		for (const FDrawnItem& Item : Items)
		{
			if (Item.Kind == FDrawnItem::EKind::Text)
			{
				Found.Add(Item.Text);
			}
		}
		return Found;
	}
	// The one text item showing Text; fails the test when there is not exactly one.
	static FDrawnItem TextItem(const TArray<FDrawnItem>& Items, const FString& Text)
	{
		TArray<FDrawnItem> Found;
		for (const FDrawnItem& Item : Items)
		{
			if (Item.Kind == FDrawnItem::EKind::Text && Item.Text.Equals(Text, ESearchCase::CaseSensitive))
			{
				Found.Add(Item);
			}
		}
		EXPECT_EQ(Found.Num(), 1) << "text \"" << *Text << "\"";
		return Found.IsEmpty() ? FDrawnItem() : Found[0];
	}
	static bool HasText(const TArray<FDrawnItem>& Items, const FString& Text)
	{
		return Texts(Items).ContainsByPredicate([&Text](const FString& Drawn)
		                                        { return Drawn.Equals(Text, ESearchCase::CaseSensitive); });
	}
	// The tiles of exactly this position and size.
	static TArray<FDrawnItem> TilesAt(const TArray<FDrawnItem>& Items, FVector2D Position, FVector2D Size)
	{
		TArray<FDrawnItem> Found;
		for (const FDrawnItem& Item : Items)
		{
			if (Item.Kind == FDrawnItem::EKind::Tile && (Item.Position - Position).Size() < 1e-3 &&
			    (Item.Size - Size).Size() < 1e-3)
			{
				Found.Add(Item);
			}
		}
		return Found;
	}
	// The fallback measure's width of Text in the condensed face at Size points.
	static double BarlowWidth(const FString& Text, float Size)
	{
		return AYorlHUD::Measure(Text, AYorlHUD::HF(Size, false)).X;
	}

	FRenderer Renderer{FRenderOptions{FIntPoint(static_cast<int32>(W), static_cast<int32>(H)), true}};
	FRenderTextureCache Textures{Renderer};
	UYorlNet* Net = nullptr;
	AYorlWorldSync* Director = nullptr;
	AYorlPlayerController* Controller = nullptr;
	AYorlHUD* HUD = nullptr;
	AYorlCharacter* Player = nullptr;
	UYorlRecordingCanvas* Canvas = nullptr;
};
