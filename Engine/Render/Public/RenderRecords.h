#pragma once

// The plain records the world hands the renderer, and the handles it gets back. Records are copied in; the
// renderer never points into the caller's memory. World units are the engine's: centimetres, X forward,
// Y right, Z up. Colours are linear.

#include "Array.h"
#include "Color.h"
#include "CoreTypes.h"
#include "Rotator.h"
#include "Transform.h"
#include "Vector.h"
#include "Vector2D.h"

// A handle names one object the renderer holds; 0 is no object. Handles of freed objects are never reused, so
// a stale handle is simply ignored.
template <typename Tag>
struct TRenderHandle
{
	uint32 Id = 0;

	bool IsValid() const { return Id != 0; }
	bool operator==(const TRenderHandle&) const = default;
};
using FRenderMeshHandle = TRenderHandle<struct FRenderMeshTag>;
using FRenderInstanceSetHandle = TRenderHandle<struct FRenderInstanceSetTag>;
using FRenderTextureHandle = TRenderHandle<struct FRenderTextureTag>;

enum class ERenderMaterialKind : uint8
{
	// BaseColorFactor × Albedo, lit by the sun and the sky, plus Glow × BaseColorFactor as emission.
	Lit,
	// The city ground: road, pavement, grass and sand weights from vertex colour R, G, B, A; a dashed centre line
	// where |UV1.x| (metres from the centre line) is small, dashes along UV3.x (metres along the road); edge lines
	// by the kerbs from UV1.y (metres to the nearer kerb); zebra stripes where UV2.x (crossing weight) is high,
	// across the direction UV2.y gives (1: the road runs along X); UV0 is the position in metres.
	Terrain,
	// Open water: a deep colour with the sky reflected at grazing angles and the sun's glint.
	Water,
};

struct FRenderMaterial
{
	ERenderMaterialKind Kind = ERenderMaterialKind::Lit;
	FLinearColor BaseColorFactor = FLinearColor::White;
	float Glow = 0.f;
	float Albedo = 1.f;
};

// How one vertex of a skinned mesh follows the pose: up to four bones by index, with weights that add up to 1.
struct FRenderBoneInfluence
{
	uint8 Bones[4] = {0, 0, 0, 0};
	float Weights[4] = {1.f, 0.f, 0.f, 0.f};
};

// A skinned mesh follows at most this many bones; a pose with more is cut to this many.
inline constexpr int32 MaxRenderBones = 64;

// A run of triangles of one mesh drawn with one material.
struct FRenderMeshSection
{
	int32 FirstIndex = 0;
	int32 NumIndices = 0;
	FRenderMaterial Material;
};

// Triangles with their vertex streams. Positions are required; every other stream is either empty (zeros;
// colours white) or as long as Positions. Triangles wind counter-clockwise seen from their front (as the
// terrain's quads do); backs are not drawn. No sections means one section over all indices with the default material.
struct FRenderMeshData
{
	TArray<FVector> Positions;
	TArray<FVector> Normals;
	TArray<FVector2D> UV0;
	TArray<FVector2D> UV1;
	TArray<FVector2D> UV2;
	TArray<FVector2D> UV3;
	TArray<FColor> Colors;
	// Present (as long as Positions) for a skinned mesh, which its sets draw in their pose.
	TArray<FRenderBoneInfluence> Influences;
	TArray<uint32> Indices;
	TArray<FRenderMeshSection> Sections;
};

// One mesh drawn at many places in one instanced draw per section.
struct FRenderInstanceSet
{
	FRenderMeshHandle Mesh;
	TArray<FTransform> Transforms;
	// Per section, replacing the mesh's own material; sections past the end keep the mesh's.
	TArray<FRenderMaterial> Materials;
	// For a skinned mesh: each bone's transform from the mesh's bind pose to the current pose, in the mesh's
	// space, applied before the instance transforms; bones the pose lacks stay in the bind pose.
	TArray<FTransform> BonePose;
	// An instance whose origin lies farther than this from the view is not drawn; 0 draws at any distance.
	double CullEndDistance = 0.0;
	bool bHidden = false;
};

// How light intensities become the light that falls on a surface, in the linear colour the material's base
// colour is multiplied by. They are chosen so that the levels' daylight (a sun of about 1, a sky of about 1.6,
// an exposure bias of about 0.6) gives a readable city.
inline constexpr float SunRadiancePerIntensity = 0.9f;
// A sky light adds this much on faces turned up, 60 % of it on faces turned sideways, 20 % facing down.
inline constexpr float SkyRadiancePerIntensity = 0.25f;
// A point light adds this much at its centre, falling smoothly to 0 at its attenuation radius.
inline constexpr float PointRadiancePerIntensity = 1.f / 20000.f;

// Light arriving from one direction, as from the sun.
struct FRenderDirectionalLight
{
	// The direction the light travels (from the sun towards the ground).
	FVector Direction{0.4, 0.3, -0.87};
	FLinearColor Color = FLinearColor::White;
	float Intensity = 1.f;
};

// Light from the whole sky, as ambient light stronger from above.
struct FRenderSkyLight
{
	FLinearColor Color = FLinearColor::White;
	float Intensity = 1.f;
};

// A soft light added around a point, fading to nothing at its radius.
struct FRenderPointLight
{
	FVector Location;
	FLinearColor Color = FLinearColor::White;
	float Intensity = 5000.f;
	float AttenuationRadius = 1000.f;
};

// The picture a frame shows: the scene's linear colour times 2^ExposureBias, tone mapped by scaling it by
// f(m) / m, where m is its brightest channel and f the filmic curve f(m) = m (2.51 m + 0.03) / (m (2.43 m + 0.59)
// + 0.14) clamped to 1 (so glowing colours keep their hue), then saturation, then the vignette, then sRGB-encoded.
struct FRenderPostProcess
{
	// The picture is scaled by 2^ExposureBias before tone mapping.
	float ExposureBias = 0.f;
	// 0 grey, 1 unchanged, above 1 more vivid.
	float Saturation = 1.f;
	// How much the corners darken, 0 to 1.
	float VignetteIntensity = 0.f;
};

// Where the 3-D view is seen from. The camera looks along its rotation's X with Z up.
struct FRenderView
{
	FVector Location;
	FRotator Rotation;
	// Horizontal field of view in degrees.
	float FieldOfView = 90.f;
	// Width over height; 0 takes the viewport's.
	float AspectRatio = 0.f;
};

// A colour laid over the whole 3-D view and the HUD canvas; Alpha 0 shows nothing, 1 covers everything.
struct FRenderFade
{
	FLinearColor Color = FLinearColor::Black;
	float Alpha = 0.f;
};

// Where a world point lands on the viewport: pixels from the top-left corner, and whether it lies in front of
// the camera (a point behind it still gets the mirrored position).
struct FProjectedPoint
{
	FVector2D Screen;
	double Depth = 0.0; // distance along the view direction, in centimetres; negative behind the camera
	bool bInFront = false;
};
