/*
 * Renders small scenes offscreen and checks the pixels where known world points land. Most tests
 * set lights and a view, add a mesh and then an instance set that refers to it, render a frame and
 * use Project to find the pixel to probe. Expected colours are either computed through ToneMapped
 * or compared loosely, such as red against blue for a red box before the sky. The mesh handle has
 * to exist before the set that uses it, and lights, view and sets stay in the renderer from frame
 * to frame. Other tests cover the fade, refused meshes and the fall-back without a display.
 */
#include "../Core/LogCapture.h"
#include "RenderTestProbes.h"
#include "RenderTestScenes.h"
#include "Renderer.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace RenderTestProbes;
using namespace RenderTestScenes;

namespace
{
// At 96x64 the view's centre is (48, 32), and the default 90 degree horizontal view spreads 48
// pixels either side of it.
constexpr FIntPoint SceneSize{96, 64};
const FLinearColor BoxColor(0.5f, 0.2f, 0.1f);

FRenderMaterial LitMaterial(FLinearColor Color)
{
	FRenderMaterial Material;
	Material.BaseColorFactor = Color;
	return Material;
}

class RendererScene : public testing::Test
{
protected:
	RendererScene() : Renderer(FRenderOptions{SceneSize, true}) {}

	void SetUp() override { ASSERT_TRUE(Renderer.CanDraw()) << "no headless OpenGL here"; }

	// Renders one frame of the scene as it stands and reads it back.
	FImageRgba8 Render()
	{
		// The fade is drawn after the scene and before the frame ends. With no fade set by the
		// test, it is expected to leave the picture as it is.
		Renderer.BeginFrame();
		Renderer.DrawScene();
		Renderer.DrawFade();
		Renderer.EndFrame();
		return Renderer.ReadFrame();
	}

	// Adds one 100 cm cube mesh and one instance of it for each location. A CullEnd of 0 means the
	// instances are drawn at any distance.
	FRenderInstanceSetHandle AddBoxes(const TArray<FVector>& Locations, const FRenderMaterial& Material,
	                                  double CullEnd = 0.0)
	{
		FRenderInstanceSet Set;
		Set.Mesh = Renderer.AddMesh(MakeBox(FVector(50.0), Material));
		for (const FVector& Location : Locations)
		{
			Set.Transforms.Add(FTransform(Location));
		}
		Set.CullEndDistance = CullEnd;
		return Renderer.AddInstanceSet(Set);
	}

	// A camera on the X axis looking along +X.
	void LookAlongX(double Distance)
	{
		FRenderView View;
		// Distance is measured to the origin, so a box there shows its near face 50 cm closer: 300
		// gives 250.
		View.Location = FVector(-Distance, 0.0, 0.0);
		Renderer.SetView(View);
	}

	FRenderer Renderer;
};

// One combination of lights and material for a box at the origin, with the radiance its visible
// face should give.
struct FLightCase
{
	const char* Name;
	// The way the light travels, so (1, 0, 0) strikes the -X face head on. At (0.5, 0.866, 0) the
	// cosine with the face is 0.5, and so is the share of radiance expected.
	FVector SunDirection;
	float SunIntensity;
	// A side face is expected to get 0.6 of the sky's radiance.
	float SkyIntensity;
	float Glow;
	// Scales the lit colour, so ExpectedRadiance already includes it: 0.5 under a head-on sun
	// gives half the sun's radiance.
	float Albedo;
	// A white point light this far in front of the face (0: none), with its radius and intensity.
	float PointDistance;
	float PointRadius;
	float PointIntensity;
	// The light on the face the camera sees, as the documented radiances give it, times the base colour.
	float ExpectedRadiance;
};

class RendererLitBox : public RendererScene, public testing::WithParamInterface<FLightCase>
{
};

TEST_P(RendererLitBox, FaceColourIsBaseColourTimesTheLightsPlusGlow)
{
	const FLightCase& Case = GetParam();
	FRenderDirectionalLight Sun;
	Sun.Direction = Case.SunDirection;
	Sun.Intensity = Case.SunIntensity;
	Renderer.SetDirectionalLight(Sun);
	FRenderSkyLight Sky;
	Sky.Intensity = Case.SkyIntensity;
	Renderer.SetSkyLight(Sky);
	if (Case.PointDistance > 0.f)
	{
		// The face is at x = -50, so the light sits at -50 minus the distance: 100 cm away puts it
		// at x = -150, on the camera's side.
		Renderer.SetPointLights({FRenderPointLight{FVector(-50.0 - Case.PointDistance, 0.0, 0.0), FLinearColor::White,
		                                           Case.PointIntensity, Case.PointRadius}});
	}
	FRenderMaterial Material = LitMaterial(BoxColor);
	Material.Glow = Case.Glow;
	Material.Albedo = Case.Albedo;
	AddBoxes({FVector::ZeroVector}, Material);
	LookAlongX(300.0);

	const FImageRgba8 Frame = Render();

	// The centre pixel looks at the middle of the face. The product is linear light, so it goes
	// through the tone curve as well as the sRGB encoding, unlike canvas colours.
	EXPECT_TRUE(
	    ColorsNear(PixelAt(Frame, SceneSize.X / 2, SceneSize.Y / 2), ToneMapped(BoxColor * Case.ExpectedRadiance)))
	    << Case.Name;
}

// The falloff is (1 - (d / r)^2)^2, here (1 - 0.25)^2 = 0.5625. It reaches zero at the radius,
// which is why the light 250 cm away with a radius of 200 adds nothing.
constexpr float HalfFalloff = (1.f - 0.25f) * (1.f - 0.25f); // a point light at half its radius

// The camera sees the box's -X face, 250 cm away.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererLitBox,
    testing::Values(
        FLightCase{"sun straight on", {1, 0, 0}, 1.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, SunRadiancePerIntensity},
        FLightCase{"sun at 60 degrees",
                   {0.5, std::sqrt(0.75), 0},
                   1.f,
                   0.f,
                   0.f,
                   1.f,
                   0.f,
                   0.f,
                   0.f,
                   0.5f * SunRadiancePerIntensity},
        FLightCase{"sun behind, sky on a side face",
                   {-1, 0, 0},
                   1.f,
                   1.f,
                   0.f,
                   1.f,
                   0.f,
                   0.f,
                   0.f,
                   0.6f * SkyRadiancePerIntensity},
        FLightCase{"albedo darkens", {1, 0, 0}, 1.f, 0.f, 0.f, 0.5f, 0.f, 0.f, 0.f, 0.5f * SunRadiancePerIntensity},
        FLightCase{"glow adds without light", {1, 0, 0}, 0.f, 0.f, 1.5f, 1.f, 0.f, 0.f, 0.f, 1.5f},
        FLightCase{"point light at half its radius",
                   {1, 0, 0},
                   0.f,
                   0.f,
                   0.f,
                   1.f,
                   100.f,
                   200.f,
                   8000.f,
                   8000.f * PointRadiancePerIntensity* HalfFalloff},
        FLightCase{"point light out of reach", {1, 0, 0}, 0.f, 0.f, 0.f, 1.f, 250.f, 200.f, 8000.f, 0.f}),
    [](const testing::TestParamInfo<FLightCase>& Info) { return "Case" + std::to_string(Info.index); });

TEST_F(RendererScene, InstanceBeyondItsCullDistanceIsNotDrawnAndZeroNeverCulls)
{
	RenderTestScenes::SetDaylight(Renderer);
	LookAlongX(0.0);
	// Two boxes to the left and right of the view's centre line, at 600 and 1600 cm.
	const FVector Near(600.0, -150.0, 0.0);
	// The boxes project to about x = 36 and x = 60, so the near one cannot hide the far one.
	const FVector Far(1600.0, 400.0, 0.0);
	// The limit of 1000 cm falls between the two distances, so one set holds both a drawn and a
	// culled instance.
	const FRenderInstanceSetHandle Set = AddBoxes({Near, Far}, LitMaterial(FLinearColor(1.f, 0.f, 0.f)), 1000.0);
	const FImageRgba8 Culled = Render();
	const FColor SkyAtFar = PixelAt(Culled, Renderer.Project(Far).Screen);
	EXPECT_GT(PixelAt(Culled, Renderer.Project(Near).Screen).R, 100);
	EXPECT_GT(SkyAtFar.B, SkyAtFar.R) << "the far box is drawn";

	FRenderInstanceSet Uncapped;
	Uncapped.Mesh = Renderer.AddMesh(MakeBox(FVector(50.0), LitMaterial(FLinearColor(1.f, 0.f, 0.f))));
	Uncapped.Transforms = {FTransform(Near), FTransform(Far)};
	// The handle stays the same while the set's contents are replaced. Uncapped leaves
	// CullEndDistance at its default, so the far box must now appear where sky was seen.
	Renderer.UpdateInstanceSet(Set, Uncapped);
	const FColor BoxAtFar = PixelAt(Render(), Renderer.Project(Far).Screen);
	EXPECT_GT(BoxAtFar.R, BoxAtFar.B) << "a cull distance of 0 culls";
}

TEST_F(RendererScene, HiddenAndRemovedSetsAreNotDrawn)
{
	LookAlongX(300.0);
	FRenderInstanceSet Set;
	Set.Mesh = Renderer.AddMesh(MakeBox(FVector(50.0), LitMaterial(FLinearColor(1.f, 0.f, 0.f))));
	Set.Transforms = {FTransform(FVector::ZeroVector)};
	const FRenderInstanceSetHandle Handle = Renderer.AddInstanceSet(Set);
	const FColor Shown = PixelAt(Render(), SceneSize.X / 2, SceneSize.Y / 2);

	// Hiding goes through an update of the same handle, so the set keeps its place and could be
	// shown again.
	Set.bHidden = true;
	Renderer.UpdateInstanceSet(Handle, Set);
	const FColor Hidden = PixelAt(Render(), SceneSize.X / 2, SceneSize.Y / 2);

	Set.bHidden = false;
	Renderer.RemoveInstanceSet(Handle);
	// The set is visible again in the data passed here, so if the removed handle still worked, the
	// red box would return and the last check would catch it.
	Renderer.UpdateInstanceSet(Handle, Set);
	const FColor Centre = PixelAt(Render(), SceneSize.X / 2, SceneSize.Y / 2);
	EXPECT_GT(Shown.R, Shown.B);
	EXPECT_LT(Hidden.R, Hidden.B) << "a hidden set is drawn";
	EXPECT_LT(Centre.R, Centre.B) << "a stale handle brought the set back";
}

// Ties Project to what is really drawn, using a view that is moved, pitched and turned so that a
// swapped axis or sign would miss the box.
TEST_F(RendererScene, PixelUnderAProjectedPointShowsWhatIsThere)
{
	RenderTestScenes::SetDaylight(Renderer);
	FRenderView View;
	View.Location = FVector(-200.0, 50.0, 120.0);
	View.Rotation = FRotator(-10.0, 15.0, 0.0);
	View.FieldOfView = 70.f;
	Renderer.SetView(View);
	const FVector Target(400.0, 220.0, 40.0);
	AddBoxes({Target}, LitMaterial(FLinearColor(0.f, 1.f, 0.f)));

	const FProjectedPoint Projected = Renderer.Project(Target);
	const FColor Pixel = PixelAt(Render(), Projected.Screen);

	ASSERT_TRUE(Projected.bInFront);
	EXPECT_GT(Pixel.G, Pixel.R + 60);
	EXPECT_GT(Pixel.G, Pixel.B + 60);
	FVector Origin;
	FVector Direction;
	// The way back from screen to world: the ray through the projected pixel must point from the
	// camera to the target.
	Renderer.Deproject(Projected.Screen, Origin, Direction);
	EXPECT_TRUE(Direction.Equals((Target - View.Location).GetSafeNormal(), 1e-6));
	// A point 100 cm behind the camera still gets a result, and bInFront is what tells it apart.
	EXPECT_FALSE(Renderer.Project(View.Location - View.Rotation.Vector() * 100.0).bInFront);
}

TEST_F(RendererScene, ProjectionPutsRightAndUpWhereThePlayerSeesThem)
{
	LookAlongX(0.0);
	const FVector2D Centre(SceneSize.X / 2.0, SceneSize.Y / 2.0);
	EXPECT_TRUE(Renderer.Project(FVector(500.0, 0.0, 0.0)).Screen.Equals(Centre, 1e-6));
	EXPECT_GT(Renderer.Project(FVector(500.0, 100.0, 0.0)).Screen.X, Centre.X);
	// Screen Y grows downwards, so a point higher in the world has a smaller Y.
	EXPECT_LT(Renderer.Project(FVector(500.0, 0.0, 100.0)).Screen.Y, Centre.Y);
	// A 90 degree horizontal field of view puts a point at 45 degrees on the viewport's edge.
	EXPECT_NEAR(Renderer.Project(FVector(500.0, 500.0, 0.0)).Screen.X, SceneSize.X, 1e-6);
}

TEST_F(RendererScene, RoadShowsAsphaltWithALighterCentreDash)
{
	RenderTestScenes::SetDaylight(Renderer);
	const double HalfWidth = 200.0;
	FRenderInstanceSet Ground;
	// The grid covers -600 to 600 cm in both directions. Vertices at Y = 200 still count as road
	// and those at 250 as pavement, with the colours blended between them.
	Ground.Mesh =
	    Renderer.AddMesh(MakeGround(FVector(-600.0, -600.0, 0.0), 24, 24, 50.0,
	                                [HalfWidth](const FVector& P, FVector2D& UV1, FVector2D& UV2, FVector2D& UV3)
	                                { return RoadAlongX(P, UV1, UV2, UV3, HalfWidth); }));
	Ground.Transforms = {FTransform::Identity};
	Renderer.AddInstanceSet(Ground);
	FRenderView View;
	// Looking straight down from 250 cm, the view reaches 250 cm either side along Y and about 167
	// cm along X, so all the probes below fit in the frame.
	View.Location = FVector(0.0, 0.0, 250.0);
	View.Rotation = FRotator(-90.0, 0.0, 0.0);
	Renderer.SetView(View);

	const FImageRgba8 Frame = Render();
	// Dashes run from 0 to 1.5 m of every 3 m; the kerbs lie 2 m either side.
	const FColor Dash = PixelAt(Frame, Renderer.Project(FVector(75.0, 0.0, 0.0)).Screen);
	// X = -75 cm is 2.25 m into the repeating 3 m, past the dash's 1.5 m, while the dash probe at
	// 0.75 m is in the middle of one.
	const FColor Gap = PixelAt(Frame, Renderer.Project(FVector(-75.0, 0.0, 0.0)).Screen);
	// Halfway between the centre line and the kerb, clear of the dash and the edge line.
	const FColor Asphalt = PixelAt(Frame, Renderer.Project(FVector(75.0, 100.0, 0.0)).Screen);
	// At 235 cm the blend from the road vertex to the pavement vertex is 70 percent done, and the
	// point is still inside the view.
	const FColor Pavement = PixelAt(Frame, Renderer.Project(FVector(75.0, 235.0, 0.0)).Screen);

	EXPECT_GT(Luma(Dash), Luma(Asphalt) + 60);
	EXPECT_TRUE(ColorsNear(Gap, Asphalt, 6));
	EXPECT_LT(Luma(Asphalt), 90) << "the road is not dark";
	EXPECT_GT(Luma(Pavement), Luma(Asphalt) + 40);
	// The edge line runs 35 cm from the kerb.
	EXPECT_GT(Luma(PixelAt(Frame, Renderer.Project(FVector(75.0, 165.0, 0.0)).Screen)), Luma(Asphalt) + 60);
}

class RendererCrossing : public RendererScene, public testing::WithParamInterface<double>
{
};

// Runs with both directions, so stripes fixed to one axis would fail one of the cases.
TEST_P(RendererCrossing, StripesRunAcrossTheRoadTheCrossingDirectionGives)
{
	const double Direction = GetParam();
	RenderTestScenes::SetDaylight(Renderer);
	FRenderInstanceSet Ground;
	Ground.Mesh = Renderer.AddMesh(MakeGround(FVector(-400.0, -400.0, 0.0), 16, 16, 50.0,
	                                          [Direction](const FVector&, FVector2D&, FVector2D& UV2, FVector2D&)
	                                          {
		                                          // The whole ground becomes a crossing: every vertex
		                                          // has the road colour and the same UV2. UV1 keeps
		                                          // MakeGround's 99 m, which keeps the lane markings
		                                          // away.
		                                          UV2 = FVector2D(1.0, Direction);
		                                          return FColor(255, 0, 0, 0);
	                                          }));
	Ground.Transforms = {FTransform::Identity};
	Renderer.AddInstanceSet(Ground);
	FRenderView View;
	View.Location = FVector(0.0, 0.0, 250.0);
	View.Rotation = FRotator(-90.0, 0.0, 0.0);
	Renderer.SetView(View);

	const FImageRgba8 Frame = Render();
	// Stripes half a metre wide every metre, across the road: along Y for a road along X (direction 1).
	const FVector StripeStep = Direction > 0.5 ? FVector(0.0, 50.0, 0.0) : FVector(50.0, 0.0, 0.0);
	// Along the stripe step the gap probe lands at 20 - 20 = 0 cm and the stripe probe at 50 cm,
	// half a period apart. Along the other axis both stay at 20 cm, so stripes turned the wrong
	// way would give them equal brightness.
	const FVector Base(20.0, 20.0, 0.0);
	const FColor Gap = PixelAt(Frame, Renderer.Project(Base - StripeStep * 0.4).Screen);
	const FColor Stripe = PixelAt(Frame, Renderer.Project(Base - StripeStep * 0.4 + StripeStep).Screen);
	// Swapping X and Y of the step moves 100 cm along the stripe, while 20 + 30 = 50 cm keeps the
	// probe on the same stripe as before.
	const FColor AlongTheStripe = PixelAt(
	    Frame, Renderer.Project(Base + StripeStep * 0.6 + FVector(StripeStep.Y, StripeStep.X, 0.0) * 2.0).Screen);

	EXPECT_GT(Luma(Stripe), Luma(Gap) + 60);
	EXPECT_TRUE(ColorsNear(AlongTheStripe, Stripe, 6));
}

INSTANTIATE_TEST_SUITE_P(Directions, RendererCrossing, testing::Values(0.0, 1.0));

struct FFadeCase
{
	float Alpha;
	FLinearColor FadeColor;
};

class RendererFade : public RendererScene, public testing::WithParamInterface<FFadeCase>
{
};

// The order of the calls is what is tested: the full-size tile comes before DrawFade and is
// covered by it, the small corner tile comes after and keeps its own colour.
TEST_P(RendererFade, CoversTheHudByItsAlphaButNotTheScreensDrawnAfter)
{
	const FFadeCase& Case = GetParam();
	const FLinearColor Hud(0.2f, 0.6f, 1.f);
	const FLinearColor Screen(1.f, 0.5f, 0.f);
	Renderer.SetFade(FRenderFade{Case.FadeColor, Case.Alpha});

	Renderer.BeginFrame();
	Renderer.DrawScene();
	Renderer.GetCanvas().DrawTile(FVector2D(0, 0), FVector2D(SceneSize.X, SceneSize.Y), Hud);
	Renderer.DrawFade();
	Renderer.GetCanvas().DrawTile(FVector2D(0, 0), FVector2D(8, 8), Screen);
	Renderer.EndFrame();
	const FImageRgba8 Frame = Renderer.ReadFrame();

	// A linear blend, encoded afterwards. A quarter of white over the HUD colour gives (0.4, 0.7,
	// 1.0).
	const FLinearColor Expected = Hud * (1.f - Case.Alpha) + Case.FadeColor * Case.Alpha;
	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 40, 40), Encoded(Expected)));
	EXPECT_TRUE(ColorsNear(PixelAt(Frame, 2, 2), Encoded(Screen)));
}

INSTANTIATE_TEST_SUITE_P(Cases, RendererFade,
                         testing::Values(FFadeCase{0.f, FLinearColor::Black}, FFadeCase{0.5f, FLinearColor::Black},
                                         FFadeCase{0.25f, FLinearColor::White}, FFadeCase{1.f, FLinearColor::Black}));

TEST_F(RendererScene, MeshWithBadStreamsIsRefusedWithAWarning)
{
	FRenderMeshData Mesh = MakeBox(FVector(50.0));
	// Three indices are added so that the count still makes whole triangles, and the one fault is
	// an index far beyond the box's 24 vertices.
	Mesh.Indices.Add(9999);
	Mesh.Indices.Add(0);
	Mesh.Indices.Add(1);
	EXPECT_FALSE(Renderer.AddMesh(Mesh).IsValid());
	Mesh = MakeBox(FVector(50.0));
	// The section now claims 39 indices where the mesh has 36.
	Mesh.Sections[0].NumIndices += 3;
	EXPECT_FALSE(Renderer.AddMesh(Mesh).IsValid());
	Mesh = MakeBox(FVector(50.0));
	// An optional stream may be empty, as MakeBox leaves the colours, but 3 colours for 24
	// vertices is refused.
	Mesh.Colors.SetNum(3);
	EXPECT_FALSE(Renderer.AddMesh(Mesh).IsValid());
}
} // namespace

TEST(RendererContext, WithoutADisplayAWindowedRunRendersOffscreenAndSaysSo)
{
	// SDL's own "no display" driver, as on a machine without one.
	setenv("SDL_VIDEODRIVER", "offscreen", 1);
	// Has to exist before the renderer, since the message is written while the renderer is
	// constructed.
	FLogCapture Log;
	// The false asks for a window, which the chosen video driver cannot give.
	FRenderer Renderer(FRenderOptions{FIntPoint(16, 16), false});
	// The variable belongs to the whole process, so it is cleared as soon as the renderer is built
	// to keep it from later tests.
	unsetenv("SDL_VIDEODRIVER");

	EXPECT_FALSE(Renderer.HasWindow());
	EXPECT_TRUE(Renderer.CanDraw());
	EXPECT_TRUE(Log.AnyLineContains("No display")) << "the fall-back to offscreen went unreported";
}

namespace
{
// One split of weight between the two bones, with the sideways shift it should cause and a shift
// that a wrong blend would cause.
struct FSkinCase
{
	const char* Name;
	// The vertices' weights on bone 0 (left in place) and bone 1 (moved by the pose).
	float WeightMoved;
	// When false the set has no bone pose at all, and the mesh must stay as it was built.
	bool bPoseGiven;
	double ExpectedShiftY;
	// Where the box would stand if the pose were applied wrongly.
	double WrongShiftY;
};

class RendererSkinnedMesh : public RendererScene, public testing::WithParamInterface<FSkinCase>
{
};

TEST_P(RendererSkinnedMesh, VerticesFollowTheirBonesByWeight)
{
	const FSkinCase& Case = GetParam();
	RenderTestScenes::SetDaylight(Renderer);
	LookAlongX(600.0);
	FRenderMeshData Mesh = MakeBox(FVector(40.0), LitMaterial(FLinearColor(1.f, 0.f, 0.f)));
	FRenderBoneInfluence Influence;
	Influence.Bones[1] = 1;
	Influence.Weights[0] = 1.f - Case.WeightMoved;
	Influence.Weights[1] = Case.WeightMoved;
	// All vertices get the same influence, so the box moves as a whole without changing shape.
	// With half the weight on a bone moved by 300 cm, it lands at 150.
	Mesh.Influences.Init(Influence, Mesh.Positions.Num());
	FRenderInstanceSet Set;
	Set.Mesh = Renderer.AddMesh(Mesh);
	Set.Transforms = {FTransform(FVector::ZeroVector)};
	if (Case.bPoseGiven)
	{
		// Bone 0 stays put and bone 1 moves 300 cm along Y, which the camera sees as a move to the
		// right.
		Set.BonePose = {FTransform::Identity, FTransform(FVector(0.0, 300.0, 0.0))};
	}
	Renderer.AddInstanceSet(Set);

	const FImageRgba8 Frame = Render();
	// From 600 cm away, shifts of 0, 150 and 300 cm project to x = 48, 60 and 72. The box reaches
	// only about 3 pixels either side of its centre, so the two probes cannot both hit it.
	const FColor Expected = PixelAt(Frame, Renderer.Project(FVector(0.0, Case.ExpectedShiftY, 0.0)).Screen);
	const FColor Elsewhere = PixelAt(Frame, Renderer.Project(FVector(0.0, Case.WrongShiftY, 0.0)).Screen);

	EXPECT_GT(Expected.R, Expected.B + 60) << Case.Name;
	EXPECT_LT(Elsewhere.R, Elsewhere.B) << Case.Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RendererSkinnedMesh,
                         testing::Values(FSkinCase{"all on the moved bone", 1.f, true, 300.0, 0.0},
                                         FSkinCase{"half on each bone", 0.5f, true, 150.0, 300.0},
                                         FSkinCase{"no pose keeps the bind pose", 1.f, false, 0.0, 300.0}),
                         [](const testing::TestParamInfo<FSkinCase>& Info)
                         { return "Case" + std::to_string(Info.index); });
} // namespace
