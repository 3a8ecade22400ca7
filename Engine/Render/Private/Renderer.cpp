/*
 * Runs a frame from input to presentation and manages the textures, meshes and instance sets drawn
 * in it. BeginFrame clears an offscreen framebuffer, DrawScene renders the 3-D view into it,
 * FlushCanvas and DrawFade put the batched 2-D tiles on top, and EndFrame flushes what is left,
 * takes screenshots and presents. When bCanDraw is false the GL work is skipped and new resources
 * get default handles, so callers need no separate path. Handles of all three kinds are numbered
 * from one counter, LastHandleId.
 */
#include "Renderer.h"

#include "CanvasRenderer.h"
#include "GlLayer.h"
#include "Logging.h"
#include "RenderContext.h"
#include "SceneRenderer.h"
#include "ScreenshotWriter.h"
#include "ViewProjection.h"

#include <algorithm>

DEFINE_LOG_CATEGORY_STATIC(LogRender)

namespace
{
constexpr float MinScreenPercentage = 10.f;
constexpr float MaxScreenPercentage = 100.f;
// Textures larger than this on a side are refused: common drivers cannot hold them.
constexpr int32 MaxTextureSide = 8192;

template <typename T>
bool FitsPositions(const TArray<T>& Stream, int32 Positions)
{
	return Stream.IsEmpty() || Stream.Num() == Positions;
}

// Why the mesh cannot be drawn, or empty when it can.
FString MeshProblem(const FRenderMeshData& Mesh)
{
	const int32 Positions = Mesh.Positions.Num();
	if (!FitsPositions(Mesh.Normals, Positions) || !FitsPositions(Mesh.UV0, Positions) ||
	    !FitsPositions(Mesh.UV1, Positions) || !FitsPositions(Mesh.UV2, Positions) ||
	    !FitsPositions(Mesh.UV3, Positions) || !FitsPositions(Mesh.Colors, Positions) ||
	    !FitsPositions(Mesh.Influences, Positions))
	{
		return "a vertex stream is not as long as the positions";
	}
	if (Mesh.Indices.Num() % 3 != 0)
	{
		return "the index count is not a multiple of 3";
	}
	// With 4 vertices the highest index allowed is 3; a larger one would make the GPU read past
	// the vertex data.
	for (const uint32 Index : Mesh.Indices)
	{
		if (Index >= static_cast<uint32>(Positions))
		{
			return FString::Printf("index %u is past the %d vertices", Index, Positions);
		}
	}
	for (const FRenderMeshSection& Section : Mesh.Sections)
	{
		// The end is tested by subtraction because FirstIndex + NumIndices could overflow. Of 36
		// indices, a section of 12 may start at 24 at the latest. NumIndices is known to be
		// non-negative by then, so the difference cannot overflow either.
		if (Section.FirstIndex < 0 || Section.NumIndices < 0 || Section.NumIndices % 3 != 0 ||
		    Section.FirstIndex > Mesh.Indices.Num() - Section.NumIndices)
		{
			return FString::Printf("a section (%d indices from %d) does not lie on whole triangles of the indices",
			                       Section.NumIndices, Section.FirstIndex);
		}
	}
	return FString();
}
} // namespace

FRenderer::FRenderer(const FRenderOptions& Options) : ViewportSize(Options.Resolution), Canvas(Options.Resolution)
{
	Context = FRenderContext::Create(Options);
	if (Context)
	{
		Frame = MakeUnique<FGlFramebuffer>();
		Scene = MakeUnique<FSceneRenderer>();
		CanvasRenderer = MakeUnique<FCanvasRenderer>();
		// Each step runs only if the one before succeeded, and a single failure leaves bCanDraw
		// false.
		bCanDraw = Frame->Create(ViewportSize, EGlTextureFormat::Srgb8Alpha8, false) && Scene->Init() &&
		           CanvasRenderer->Init();
		ScreenshotWriter = MakeUnique<FScreenshotWriter>();
	}
	if (!bCanDraw)
	{
		UE_LOG(LogRender, Warning, "No OpenGL: the game runs without drawing, and screenshots fail");
		return;
	}
	UE_LOG(LogRender, Display, "Rendering %dx%d %s on %s", ViewportSize.X, ViewportSize.Y,
	       Context->HasWindow() ? "in a window" : "offscreen", *FGlState::Describe());
}

FRenderer::~FRenderer() = default;

bool FRenderer::HasWindow() const
{
	return Context && Context->HasWindow();
}

FRenderMeshHandle FRenderer::AddMesh(const FRenderMeshData& Mesh)
{
	if (!bCanDraw)
	{
		return FRenderMeshHandle();
	}
	const FString Problem = MeshProblem(Mesh);
	if (!Problem.IsEmpty())
	{
		UE_LOG(LogRender, Warning, "A mesh is not drawn: %s", *Problem);
		return FRenderMeshHandle();
	}
	const FRenderMeshHandle Handle{++LastHandleId};
	Scene->AddMesh(Handle.Id, Mesh);
	return Handle;
}

void FRenderer::RemoveMesh(FRenderMeshHandle Mesh)
{
	if (bCanDraw && Mesh.IsValid())
	{
		Scene->RemoveMesh(Mesh.Id);
	}
}

FRenderInstanceSetHandle FRenderer::AddInstanceSet(const FRenderInstanceSet& Set)
{
	if (!bCanDraw)
	{
		return FRenderInstanceSetHandle();
	}
	const FRenderInstanceSetHandle Handle{++LastHandleId};
	Scene->AddInstanceSet(Handle.Id, Set);
	return Handle;
}

void FRenderer::UpdateInstanceSet(FRenderInstanceSetHandle Handle, const FRenderInstanceSet& Set)
{
	if (bCanDraw && Handle.IsValid())
	{
		Scene->UpdateInstanceSet(Handle.Id, Set);
	}
}

void FRenderer::RemoveInstanceSet(FRenderInstanceSetHandle Handle)
{
	if (bCanDraw && Handle.IsValid())
	{
		Scene->RemoveInstanceSet(Handle.Id);
	}
}

FRenderTextureHandle FRenderer::CreateTexture(FIntPoint Size)
{
	if (!bCanDraw)
	{
		return FRenderTextureHandle();
	}
	if (Size.X < 1 || Size.Y < 1 || Size.X > MaxTextureSide || Size.Y > MaxTextureSide)
	{
		UE_LOG(LogRender, Warning, "A texture of %dx%d pixels cannot be made", Size.X, Size.Y);
		return FRenderTextureHandle();
	}
	auto Texture = MakeUnique<FGlTexture>();
	Texture->Create(Size, EGlTextureFormat::Srgb8Alpha8);
	// Fresh GL storage has undefined contents, so zeros are uploaded at once: a region not yet
	// updated samples as transparent black instead of leftover memory.
	TArray<uint8> Black;
	Black.SetNumZeroed(Size.X * Size.Y * 4);
	Texture->Update(FIntPoint(0, 0), Size, Black.GetData(), Size.X, EGlPixelOrder::Rgba);
	const FRenderTextureHandle Handle{++LastHandleId};
	Textures.Add(Handle.Id, std::move(Texture));
	return Handle;
}

void FRenderer::UpdateTextureRegion(FRenderTextureHandle Handle, FIntPoint Offset, FIntPoint Size, const uint8* Pixels,
                                    int32 RowPitchBytes, ERenderPixelOrder Order)
{
	TUniquePtr<FGlTexture>* Texture = Textures.Find(Handle.Id);
	if (!Texture || !Pixels || Size.X < 1 || Size.Y < 1)
	{
		return;
	}
	// The pitch is passed on in whole pixels, so it must divide by 4; 400 bytes become a row
	// length of 100. A row shorter than the region would overlap the next.
	if (RowPitchBytes < Size.X * 4 || RowPitchBytes % 4 != 0)
	{
		UE_LOG(LogRender, Warning, "A texture update with rows of %d bytes for %d pixels is refused", RowPitchBytes,
		       Size.X);
		return;
	}
	// Clip the region to the texture, moving the start of the source to match.
	const FIntPoint TextureSize = (*Texture)->GetSize();
	// Start and End bound the overlap in texture coordinates. On a texture 100 wide, 20 pixels at
	// X 90 give 90 to 100, so 10 are written.
	const FIntPoint Start(std::max(Offset.X, 0), std::max(Offset.Y, 0));
	const FIntPoint End(std::min(Offset.X + Size.X, TextureSize.X), std::min(Offset.Y + Size.Y, TextureSize.Y));
	if (End.X <= Start.X || End.Y <= Start.Y)
	{
		return;
	}
	// Skips the source rows and pixels that fall before the texture's origin. For Offset (-2, -1)
	// and a pitch of 400, that is 1 * 400 + 2 * 4 = 408 bytes.
	const uint8* First = Pixels + (Start.Y - Offset.Y) * RowPitchBytes + (Start.X - Offset.X) * 4;
	(*Texture)->Update(Start, End - Start, First, RowPitchBytes / 4,
	                   Order == ERenderPixelOrder::Bgra8 ? EGlPixelOrder::Bgra : EGlPixelOrder::Rgba);
}

FRenderTextureHandle FRenderer::LoadTexture(const FString& PngPath)
{
	FImageRgba8 Image;
	if (!bCanDraw || !FPngFile::Read(PngPath, Image))
	{
		return FRenderTextureHandle();
	}
	const FRenderTextureHandle Handle = CreateTexture(Image.Size);
	UpdateTextureRegion(Handle, FIntPoint(0, 0), Image.Size, Image.Pixels.GetData(), Image.Size.X * 4,
	                    ERenderPixelOrder::Rgba8);
	return Handle;
}

FIntPoint FRenderer::GetTextureSize(FRenderTextureHandle Handle) const
{
	const TUniquePtr<FGlTexture>* Texture = Textures.Find(Handle.Id);
	return Texture ? (*Texture)->GetSize() : FIntPoint();
}

void FRenderer::RemoveTexture(FRenderTextureHandle Handle)
{
	Textures.Remove(Handle.Id);
}

void FRenderer::SetScreenPercentage(float Percentage)
{
	ScreenPercentage = std::clamp(Percentage, MinScreenPercentage, MaxScreenPercentage);
}

// Needs no GL, so it works without drawing too. Coordinates are in the full viewport, whatever the
// screen percentage.
FProjectedPoint FRenderer::Project(const FVector& World) const
{
	return FViewProjection(CurrentView, ViewportSize).Project(World);
}

void FRenderer::Deproject(FVector2D Screen, FVector& OutOrigin, FVector& OutDirection) const
{
	FViewProjection(CurrentView, ViewportSize).Deproject(Screen, OutOrigin, OutDirection);
}

void FRenderer::BeginFrame()
{
	// Drops tiles batched since the last flush, so whatever belongs to this frame must be added
	// after this call.
	Canvas.Reset();
	if (!bCanDraw)
	{
		return;
	}
	Context->PollEvents(WindowEventHandler);
	Frame->BindForDrawing();
	FGlState::Clear(0.f, 0.f, 0.f, 1.f, false);
}

void FRenderer::DrawScene()
{
	if (!bCanDraw)
	{
		return;
	}
	const FViewProjection Camera(CurrentView, ViewportSize);
	FSceneFrameState State;
	// State borrows Camera and PointLights by address, so it must not be kept beyond this call;
	// Camera dies with it.
	State.Camera = &Camera;
	State.Sun = Sun;
	State.Sky = Sky;
	State.PointLights = &PointLights;
	State.PostProcess = PostProcess;
	State.ScreenPercentage = ScreenPercentage;
	Scene->Draw(State, *Frame);
}

void FRenderer::FlushCanvas()
{
	if (bCanDraw)
	{
		Frame->BindForDrawing();
		CanvasRenderer->Draw(Canvas, ViewportSize,
		                     [this](FRenderTextureHandle Handle) -> const FGlTexture*
		                     {
			                     // Handles are resolved at draw time, so a texture removed after
			                     // its tile was batched arrives as null.
			                     const TUniquePtr<FGlTexture>* Texture = Textures.Find(Handle.Id);
			                     return Texture ? Texture->get() : nullptr;
		                     });
	}
	// Done without GL as well, or tiles would pile up over the frame.
	Canvas.Reset();
}

void FRenderer::DrawFade()
{
	if (CurrentFade.Alpha > 0.f)
	{
		// The fade joins the same batch as tiles still waiting and is added last; the flush
		// happens even with no fade. An Alpha of 1.5 is drawn as 1.
		FLinearColor Color = CurrentFade.Color;
		Color.A = std::min(CurrentFade.Alpha, 1.f);
		Canvas.DrawTile(FVector2D(0.0, 0.0), FVector2D(ViewportSize.X, ViewportSize.Y), Color);
	}
	FlushCanvas();
}

void FRenderer::EndFrame()
{
	// Comes before the screenshots so that the last tiles are in the pictures.
	FlushCanvas();
	TakePendingScreenshots();
	if (bCanDraw)
	{
		Context->Present(*Frame);
	}
}

bool FRenderer::RequestScreenshot(const FString& Path)
{
	if (!bCanDraw)
	{
		UE_LOG(LogRender, Warning, "No screenshot %s: nothing is drawn without OpenGL", *Path);
		return false;
	}
	PendingScreenshots.Add(Path);
	return true;
}

void FRenderer::FlushScreenshots()
{
	if (ScreenshotWriter)
	{
		ScreenshotWriter->Flush();
	}
}

void FRenderer::TakePendingScreenshots()
{
	// The previous frame's pictures are on disk by the end of this one.
	FlushScreenshots();
	if (PendingScreenshots.IsEmpty())
	{
		return;
	}
	// The frame is read back once and shared by every request, since reading pixels makes the CPU
	// wait for the GPU.
	const TSharedRef<const FImageRgba8> Image = MakeShared<const FImageRgba8>(ReadFrame());
	for (const FString& Path : PendingScreenshots)
	{
		ScreenshotWriter->Add(Path, Image);
	}
	PendingScreenshots.Reset();
}

FImageRgba8 FRenderer::ReadFrame() const
{
	FImageRgba8 Image;
	if (!bCanDraw)
	{
		return Image;
	}
	const TArray<uint8> BottomUp = Frame->ReadPixels();
	Image.Size = ViewportSize;
	Image.Pixels.SetNumZeroed(BottomUp.Num());
	const int32 RowBytes = ViewportSize.X * 4;
	for (int32 Row = 0; Row < ViewportSize.Y; ++Row)
	{
		// GL gives the bottom row first, while the image starts at the top. At 720 rows, row 0
		// comes from source row 719 and row 719 from row 0.
		const uint8* Source = BottomUp.GetData() + (ViewportSize.Y - 1 - Row) * RowBytes;
		std::copy(Source, Source + RowBytes, Image.Pixels.GetData() + Row * RowBytes);
	}
	return Image;
}
