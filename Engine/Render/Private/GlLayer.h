#pragma once

// The only place that talks to OpenGL. Everything else in Render draws through these few objects: programs,
// textures, framebuffers, vertex arrays and the draw state. Each object owns its GL name and frees it in its
// destructor, so it must be destroyed while the context that made it is current (the renderer keeps the context
// alive longer than everything it drew with). Nothing here checks GL errors on the hot path; programs report
// compile and link errors, framebuffers their completeness.

#include "Array.h"
#include "CoreTypes.h"
#include "IntPoint.h"
#include "UnrealString.h"

#include <algorithm>
#include <string>
#include <unordered_map>

// Formats of texture storage and of the pixels handed to it.
enum class EGlTextureFormat : uint8
{
	Srgb8Alpha8, // colour pictures and the final frame: sampled and blended in linear space
	Rgba8,       // data that is not colour
	Rgba16F,     // the scene before its post-process
	R8,          // glyph coverage
};
enum class EGlPixelOrder : uint8
{
	Rgba,
	Bgra,
	Red,
};

class FGlProgram
{
public:
	FGlProgram() = default;
	FGlProgram(const FGlProgram&) = delete;
	FGlProgram& operator=(const FGlProgram&) = delete;
	~FGlProgram();

	// Compiles and links; on failure logs the driver's message under Name and returns false.
	bool Build(const char* Name, const char* VertexSource, const char* FragmentSource);
	void Use() const;

	void SetInt(const char* Uniform, int32 Value);
	void SetFloat(const char* Uniform, float Value);
	void SetVec2(const char* Uniform, float X, float Y);
	void SetVec3(const char* Uniform, const float* Xyz);
	void SetVec4(const char* Uniform, const float* Xyzw);
	void SetVec4Array(const char* Uniform, const float* Values, int32 Count);
	void SetMat4(const char* Uniform, const float* ColumnMajor);
	void SetMat4Array(const char* Uniform, const float* ColumnMajor, int32 Count);

private:
	int32 Location(const char* Uniform);

	uint32 Name = 0;
	std::unordered_map<std::string, int32> Locations;
};

class FGlTexture
{
public:
	FGlTexture() = default;
	FGlTexture(const FGlTexture&) = delete;
	FGlTexture& operator=(const FGlTexture&) = delete;
	~FGlTexture();

	// Storage of Size texels, contents undefined; bilinear filtering, edges clamped.
	void Create(FIntPoint Size, EGlTextureFormat Format);
	// Writes Size texels at Offset from Pixels, rows RowLength texels apart (tightly packed bytes per texel).
	void Update(FIntPoint Offset, FIntPoint Size, const void* Pixels, int32 RowLength, EGlPixelOrder Order);
	void Bind(int32 Unit) const;
	FIntPoint GetSize() const { return Size; }
	uint32 GetName() const { return Name; }

private:
	uint32 Name = 0;
	FIntPoint Size;
	EGlTextureFormat Format = EGlTextureFormat::Rgba8;
};

// A colour texture with an optional depth buffer to draw into.
class FGlFramebuffer
{
public:
	FGlFramebuffer() = default;
	FGlFramebuffer(const FGlFramebuffer&) = delete;
	FGlFramebuffer& operator=(const FGlFramebuffer&) = delete;
	~FGlFramebuffer();

	// False (and logged) when the driver refuses the combination.
	bool Create(FIntPoint Size, EGlTextureFormat ColorFormat, bool bWithDepth);
	// Binds for drawing and sets the viewport to the whole framebuffer.
	void BindForDrawing() const;
	const FGlTexture& GetColor() const { return Color; }
	FIntPoint GetSize() const { return Color.GetSize(); }
	// RGBA8 bytes of the colour buffer, bottom row first, as stored (sRGB-encoded for an sRGB buffer).
	TArray<uint8> ReadPixels() const;
	// Copies the colour buffer, scaled, into the window's own framebuffer of WindowSize pixels.
	void BlitToWindow(FIntPoint WindowSize) const;

private:
	void Release();

	uint32 Name = 0;
	uint32 DepthName = 0;
	FGlTexture Color;
};

// How one vertex attribute is read from its buffer.
struct FGlAttribute
{
	enum class EType : uint8
	{
		Float,
		UnsignedByte,           // 0 to 255 as floats
		UnsignedByteNormalized, // 0 to 1
	};
	int32 Location = 0;
	int32 Components = 0;
	EType Type = EType::Float;
	int32 OffsetBytes = 0;
};

// A vertex buffer, a 32-bit index buffer and, optionally, a per-instance buffer, with their attribute layout.
class FGlVertexArray
{
public:
	FGlVertexArray();
	FGlVertexArray(const FGlVertexArray&) = delete;
	FGlVertexArray& operator=(const FGlVertexArray&) = delete;
	~FGlVertexArray();

	// Uploads vertices (Stride bytes each) and indices; data changes often when bDynamic.
	void SetVertices(const void* Data, int32 Bytes, int32 Stride, const TArray<FGlAttribute>& Layout, bool bDynamic);
	void SetIndices(const uint32* Indices, int32 Count);
	// Reads the vertices and indices of Shared (which must outlive this array) instead of owning any.
	void ShareGeometry(const FGlVertexArray& Shared, int32 Stride, const TArray<FGlAttribute>& Layout);
	// Per-instance data, each attribute advancing once per instance.
	void SetInstances(const void* Data, int32 Bytes, int32 Stride, const TArray<FGlAttribute>& Layout);

	void DrawTriangles(int32 FirstIndex, int32 IndexCount, int32 Instances) const;
	// Draws VertexCount vertices without indices (2-D batches, full-screen passes).
	void DrawArrays(int32 FirstVertex, int32 VertexCount) const;

private:
	void Describe(const TArray<FGlAttribute>& Layout, int32 Stride, bool bPerInstance) const;

	uint32 VertexArray = 0;
	uint32 VertexBuffer = 0;
	uint32 IndexBuffer = 0;
	uint32 InstanceBuffer = 0;
	bool bOwnsGeometry = true;
	int32 VertexCapacityBytes = 0;
	int32 InstanceCapacityBytes = 0;
};

// Draw state shared by every pass.
class FGlState
{
public:
	enum class EBlend : uint8
	{
		Opaque,
		Alpha, // straight alpha: source × a + destination × (1 − a)
	};
	static void Clear(float R, float G, float B, float A, bool bDepth);
	static void SetDepthTest(bool bTest, bool bWrite);
	static void SetCullBackFaces(bool bCull);
	static void SetBlend(EBlend Blend);
	// Colours written to sRGB framebuffers are encoded from linear, and blended in linear.
	static void SetSrgbWrites(bool bEnabled);
	static FString Describe();
};
