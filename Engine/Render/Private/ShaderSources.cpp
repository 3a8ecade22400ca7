/*
 * Holds the GLSL text of the renderer's programs as vertex and fragment pairs. Uniforms are set by
 * name and attributes by location from the C++ side, so renaming or renumbering one here has to be
 * matched there. The sky and the post-process share a vertex stage that needs no vertex buffer:
 * indices 0, 1 and 2 give the corners (0, 0), (2, 0) and (0, 2), which become (-1, -1), (3, -1)
 * and (-1, 3) in clip space, a triangle whose visible part is exactly the viewport.
 */
#include "ShaderSources.h"

namespace
{
// A triangle that covers the whole viewport, from the vertex index alone.
const char* const FullScreenVertex = R"(#version 330 core
out vec2 ScreenUV;
void main()
{
	vec2 Corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
	ScreenUV = Corner;
	gl_Position = vec4(Corner * 2.0 - 1.0, 1.0, 1.0);
}
)";
} // namespace

// Positions are in pixels with Y down from the top left: in a 1280x720 viewport (0, 0) maps to
// (-1, 1) and (640, 360) to the centre. Shade picks the fragment's formula: 0 multiplies texture
// and colour, 1 ignores the texture's alpha, 2 takes its red channel as coverage, and other values
// draw a rounded box. Box holds half size, corner radius and outline width. Coverage fades over
// one pixel, 0.5 right on the edge; with an outline of 2, a point 1 pixel inside is all outline
// and one 2.5 pixels inside is all fill.
const FShaderSources CanvasShaders = {R"(#version 330 core
layout(location = 0) in vec2 Position;
layout(location = 1) in vec2 UV;
layout(location = 2) in vec4 Color;
layout(location = 3) in vec2 Local;
layout(location = 4) in vec4 Box;
layout(location = 5) in vec4 OutlineColor;
layout(location = 6) in float Shade;
uniform vec2 ViewportSize;
out vec2 vUV;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vBox;
flat out vec4 vOutlineColor;
flat out int vShade;
void main()
{
	vUV = UV;
	vColor = Color;
	vLocal = Local;
	vBox = Box;
	vOutlineColor = OutlineColor;
	vShade = int(Shade + 0.5);
	gl_Position = vec4(Position.x / ViewportSize.x * 2.0 - 1.0, 1.0 - Position.y / ViewportSize.y * 2.0, 0.0, 1.0);
}
)",
                                      R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vBox;
flat in vec4 vOutlineColor;
flat in int vShade;
uniform sampler2D Texture;
out vec4 FragColor;

// Signed distance in pixels from the edge of a box of half size HalfSize with corner radius Radius.
float RoundedBoxDistance(vec2 Point, vec2 HalfSize, float Radius)
{
	vec2 Q = abs(Point) - (HalfSize - Radius);
	return length(max(Q, 0.0)) + min(max(Q.x, Q.y), 0.0) - Radius;
}

void main()
{
	vec4 Texel = texture(Texture, vUV);
	if (vShade == 0)
	{
		FragColor = Texel * vColor;
	}
	else if (vShade == 1)
	{
		FragColor = vec4(Texel.rgb * vColor.rgb, vColor.a);
	}
	else if (vShade == 2)
	{
		FragColor = vec4(vColor.rgb, vColor.a * Texel.r);
	}
	else
	{
		float Distance = RoundedBoxDistance(vLocal, vBox.xy, vBox.z);
		float Inside = clamp(0.5 - Distance, 0.0, 1.0);
		float InsideOutline = clamp(0.5 - Distance - vBox.w, 0.0, 1.0);
		vec4 Color = vBox.w > 0.0 ? mix(vOutlineColor, vColor, InsideOutline) : vColor;
		FragColor = vec4(Color.rgb, Color.a * Inside);
	}
}
)"};

// These two carry no version line, as FSceneRenderer::Init puts it in front together with
// MATERIAL_KIND and, for skinned meshes, MAX_BONES. Skinning blends up to four bone matrices in
// mesh space, then the instance matrix places the result. Terrain cubes its vertex colour weights
// before normalising: 0.8 and 0.2 become 0.512 and 0.008, so the stronger ground gets about 98
// percent. A point light at half its radius gives (1 - 0.25) squared, 0.5625 of its colour. Glow
// is added on top of the lighting, so it shows in the dark, and fog is mixed in last.
const FShaderSources MeshShaders = {R"(
layout(location = 0) in vec3 Position;
layout(location = 1) in vec3 Normal;
layout(location = 2) in vec2 UV0;
layout(location = 3) in vec2 UV1;
layout(location = 4) in vec2 UV2;
layout(location = 5) in vec2 UV3;
layout(location = 6) in vec4 Color;
layout(location = 7) in vec4 Model0;
layout(location = 8) in vec4 Model1;
layout(location = 9) in vec4 Model2;
layout(location = 10) in vec4 Model3;
uniform mat4 ViewProjection;
#ifdef MAX_BONES
layout(location = 11) in vec4 BoneIndices;
layout(location = 12) in vec4 BoneWeights;
uniform mat4 Bones[MAX_BONES];
#endif
out vec3 WorldPosition;
out vec3 WorldNormal;
out vec2 vUV0;
out vec2 vUV1;
out vec2 vUV2;
out vec2 vUV3;
out vec4 vColor;
void main()
{
	mat4 Model = mat4(Model0, Model1, Model2, Model3);
#ifdef MAX_BONES
	ivec4 Bone = clamp(ivec4(BoneIndices + 0.5), 0, MAX_BONES - 1);
	mat4 Skin = Bones[Bone.x] * BoneWeights.x + Bones[Bone.y] * BoneWeights.y + Bones[Bone.z] * BoneWeights.z +
	            Bones[Bone.w] * BoneWeights.w;
	Model = Model * Skin;
#endif
	vec4 World = Model * vec4(Position, 1.0);
	// The inverse transpose of a rotation times a scale: each axis divided by its squared scale.
	vec3 ScaleSquared = vec3(dot(Model[0].xyz, Model[0].xyz), dot(Model[1].xyz, Model[1].xyz),
	                         dot(Model[2].xyz, Model[2].xyz));
	WorldNormal = mat3(Model) * (Normal / max(ScaleSquared, vec3(1e-12)));
	WorldPosition = World.xyz;
	vUV0 = UV0;
	vUV1 = UV1;
	vUV2 = UV2;
	vUV3 = UV3;
	vColor = Color;
	gl_Position = ViewProjection * World;
}
)",
                                    R"(
const int MaxPointLights = 16;
in vec3 WorldPosition;
in vec3 WorldNormal;
in vec2 vUV0;
in vec2 vUV1;
in vec2 vUV2;
in vec2 vUV3;
in vec4 vColor;
uniform vec3 BaseColor;
uniform float Glow;
uniform vec3 CameraPosition;
uniform vec3 TowardsSun;
uniform vec3 SunColor;
uniform vec3 SkyColor;
uniform vec3 SkyHorizon;
uniform vec3 SkyZenith;
uniform vec3 FogColor;
uniform float FogDensity;
uniform int PointLightCount;
uniform vec4 PointLightSpheres[MaxPointLights];
uniform vec4 PointLightColors[MaxPointLights];
out vec4 FragColor;

const vec3 RoadColor = vec3(0.045, 0.046, 0.05);
const vec3 PavementColor = vec3(0.34, 0.33, 0.31);
const vec3 GrassColor = vec3(0.09, 0.2, 0.05);
const vec3 SandColor = vec3(0.55, 0.45, 0.28);
const vec3 MarkColor = vec3(0.8, 0.8, 0.75);
const vec3 CentreLineColor = vec3(0.85, 0.62, 0.08);
const float CentreLineHalfWidth = 0.08; // metres
const float DashPeriod = 3.0;           // metres along the road
const float EdgeLineFromKerb = 0.35;    // metres
const float EdgeLineHalfWidth = 0.06;   // metres
const float ZebraPeriod = 1.0;          // metres across the road
const float MaxKerbDistance = 6.0;      // metres; lane values beyond this mean "no lane here"

// 1 inside a band of half width HalfWidth around 0, smoothed over Pixel, the size of one pixel in those units.
float Band(float Distance, float HalfWidth, float Pixel)
{
	Pixel = max(Pixel, 1e-4);
	return 1.0 - smoothstep(HalfWidth - Pixel, HalfWidth + Pixel, abs(Distance));
}

vec3 TerrainColor()
{
	// Sharpened, so that the border between two kinds of ground is narrower than the quad it crosses.
	vec4 Weights = vColor * vColor * vColor;
	vec3 Ground = (RoadColor * Weights.r + PavementColor * Weights.g + GrassColor * Weights.b + SandColor * Weights.a) /
	              max(dot(Weights, vec4(1.0)), 1e-3);
	float Road = smoothstep(0.4, 0.6, vColor.r);
	// Lane values change by a metre per metre across a road; where they change much faster the pixel lies between
	// a lane vertex and one without lane values (99), and no mark belongs there.
	float MetresPerPixel = fwidth(vUV0.x) + fwidth(vUV0.y);
	float OnLane = step(vUV1.y, MaxKerbDistance) * step(fwidth(vUV1.y), 2.0 * MetresPerPixel);
	float OnCentre = step(abs(vUV1.x), MaxKerbDistance) * step(fwidth(vUV1.x), 2.0 * MetresPerPixel);
	float Dashes = step(fract(vUV3.x / DashPeriod), 0.5);
	float Centre = Band(vUV1.x, CentreLineHalfWidth, fwidth(vUV1.x)) * Dashes * OnCentre * OnLane;
	float Edge = Band(vUV1.y - EdgeLineFromKerb, EdgeLineHalfWidth, fwidth(vUV1.y)) * OnLane;
	Ground = mix(Ground, CentreLineColor, Centre * Road);
	Ground = mix(Ground, MarkColor, Edge * Road);
	float Across = vUV2.y > 0.5 ? vUV0.y : vUV0.x;
	float Stripe = Band(fract(Across / ZebraPeriod) - 0.5, 0.25, fwidth(Across / ZebraPeriod));
	Ground = mix(Ground, MarkColor, Stripe * step(0.5, vUV2.x) * Road);
	return Ground;
}

vec3 PointLighting()
{
	vec3 Sum = vec3(0.0);
	for (int Index = 0; Index < PointLightCount; ++Index)
	{
		vec3 Offset = PointLightSpheres[Index].xyz - WorldPosition;
		float Falloff = clamp(1.0 - dot(Offset, Offset) / (PointLightSpheres[Index].w * PointLightSpheres[Index].w),
		                      0.0, 1.0);
		Sum += PointLightColors[Index].rgb * Falloff * Falloff;
	}
	return Sum;
}

vec3 Lit(vec3 Albedo, vec3 Normal)
{
	float Sun = max(dot(Normal, TowardsSun), 0.0);
	float SkyShare = 0.6 + 0.4 * Normal.z;
	return Albedo * (SunColor * Sun + SkyColor * SkyShare + PointLighting());
}

vec3 WaterColor(vec3 Normal, vec3 ToEye)
{
	vec3 Deep = vec3(0.01, 0.06, 0.1);
	float Fresnel = pow(1.0 - max(dot(Normal, ToEye), 0.0), 5.0) * 0.9 + 0.06;
	vec3 Reflected = reflect(-ToEye, Normal);
	vec3 Sky = mix(SkyHorizon, SkyZenith, clamp(Reflected.z, 0.0, 1.0));
	float Glint = pow(max(dot(Reflected, TowardsSun), 0.0), 200.0) * 4.0;
	return mix(Lit(Deep, Normal), Sky, Fresnel) + SunColor * Glint;
}

void main()
{
	vec3 Normal = normalize(WorldNormal);
	vec3 ToEye = CameraPosition - WorldPosition;
	float Distance = length(ToEye);
	ToEye /= max(Distance, 1e-3);
	vec3 Color;
#if MATERIAL_KIND == 1
	Color = Lit(TerrainColor(), Normal);
#elif MATERIAL_KIND == 2
	Color = WaterColor(Normal, ToEye);
#else
	Color = Lit(BaseColor, Normal) + BaseColor * Glow;
#endif
	float Fog = 1.0 - exp(-Distance * FogDensity);
	FragColor = vec4(mix(Color, FogColor, Fog), 1.0);
}
)"};

// Each pixel's point on the far plane is taken back to the world, divided by w, and its direction
// from the camera picks the colour. The square root makes the blend leave the horizon quickly: a
// height of 0.25 is already halfway to the zenith. Directions below the horizon keep the horizon
// colour, the same one the meshes' fog fades to, so distant ground merges with the sky. The sun is
// at full strength within about 0.8 degrees of its direction and gone by 1.6; its factor of 20
// relies on a target that stores values above 1.
const FShaderSources SkyShaders = {FullScreenVertex, R"(#version 330 core
in vec2 ScreenUV;
uniform mat4 InverseViewProjection;
uniform vec3 CameraPosition;
uniform vec3 SkyHorizon;
uniform vec3 SkyZenith;
uniform vec3 TowardsSun;
uniform vec3 SunColor;
out vec4 FragColor;
void main()
{
	vec4 Far = InverseViewProjection * vec4(ScreenUV * 2.0 - 1.0, 1.0, 1.0);
	vec3 Direction = normalize(Far.xyz / Far.w - CameraPosition);
	float Height = clamp(Direction.z, 0.0, 1.0);
	vec3 Color = mix(SkyHorizon, SkyZenith, sqrt(Height));
	Color += SunColor * smoothstep(0.9996, 0.9999, dot(Direction, TowardsSun)) * 20.0;
	FragColor = vec4(Color, 1.0);
}
)"};

// Exposure comes before the tone curve, since the curve squeezes any brightness into 0 to 1. Red
// light of (4, 1, 0) has a peak of 4, which the curve takes to about 0.97, so the result is about
// (0.97, 0.24, 0) and the 4 to 1 ratio survives. Saturation 0 gives grey and 1 leaves the colour
// alone; above 1 a channel can fall below 0, hence the max. The vignette starts at a squared
// distance of 0.4 from the centre and is complete by 1.4; the corners lie at 2, so a strength of
// 0.5 halves them.
const FShaderSources PostProcessShaders = {FullScreenVertex, R"(#version 330 core
in vec2 ScreenUV;
uniform sampler2D SceneColor;
uniform float Exposure;
uniform float Saturation;
uniform float Vignette;
out vec4 FragColor;

// A filmic curve fitted to the common cinema tone map: 0 stays 0, mid grey lifts a little, highlights roll off.
float Filmic(float X)
{
	return clamp((X * (2.51 * X + 0.03)) / (X * (2.43 * X + 0.59) + 0.14), 0.0, 1.0);
}

// The curve applied to the brightest channel, the others scaled with it, so that strongly glowing colours keep
// their hue (a red lamp stays red) instead of washing out to white.
vec3 ToneMap(vec3 X)
{
	float Peak = max(max(X.r, X.g), X.b);
	return Peak > 1e-6 ? X * (Filmic(Peak) / Peak) : vec3(0.0);
}

void main()
{
	vec3 Color = ToneMap(texture(SceneColor, ScreenUV).rgb * Exposure);
	float Luma = dot(Color, vec3(0.2126, 0.7152, 0.0722));
	Color = max(mix(vec3(Luma), Color, Saturation), 0.0);
	vec2 FromCentre = ScreenUV * 2.0 - 1.0;
	Color *= 1.0 - Vignette * smoothstep(0.4, 1.4, dot(FromCentre, FromCentre));
	FragColor = vec4(Color, 1.0);
}
)"};
