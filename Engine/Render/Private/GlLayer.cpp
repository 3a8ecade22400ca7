/*
 * Wraps OpenGL objects and draw state in small classes that talk to the driver directly. Programs
 * compile and link shaders, then set uniforms by name; textures and framebuffers allocate storage
 * and move pixels; vertex arrays fill buffers and record how attributes read them. Many calls
 * change GL's global bindings and leave them changed, so a caller binds its target before drawing
 * instead of relying on what was bound earlier. GL ignores the name 0 in its delete calls, which
 * lets objects that were never created be destroyed.
 */
#include "GlLayer.h"

#include "Logging.h"

#include <epoxy/gl.h>

DEFINE_LOG_CATEGORY_STATIC(LogRender)

namespace
{
struct FGlFormat
{
	GLint Internal;
	GLenum Layout;
	GLenum Type;
};

FGlFormat FormatOf(EGlTextureFormat Format)
{
	switch (Format)
	{
	case EGlTextureFormat::Srgb8Alpha8:
		return {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE};
	case EGlTextureFormat::Rgba8:
		return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
	case EGlTextureFormat::Rgba16F:
		return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
	case EGlTextureFormat::R8:
		return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
	}
	return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

GLenum LayoutOf(EGlPixelOrder Order)
{
	switch (Order)
	{
	case EGlPixelOrder::Rgba:
		return GL_RGBA;
	case EGlPixelOrder::Bgra:
		return GL_BGRA;
	case EGlPixelOrder::Red:
		return GL_RED;
	}
	return GL_RGBA;
}

GLuint CompileShader(const char* Name, GLenum Stage, const char* Source)
{
	const GLuint Shader = glCreateShader(Stage);
	glShaderSource(Shader, 1, &Source, nullptr);
	glCompileShader(Shader);
	GLint bCompiled = GL_FALSE;
	glGetShaderiv(Shader, GL_COMPILE_STATUS, &bCompiled);
	if (!bCompiled)
	{
		char Message[2048] = {};
		glGetShaderInfoLog(Shader, sizeof(Message), nullptr, Message);
		UE_LOG(LogRender, Error, "The %s shader of %s does not compile: %s",
		       Stage == GL_VERTEX_SHADER ? "vertex" : "fragment", Name, Message);
		glDeleteShader(Shader);
		return 0;
	}
	return Shader;
}

// Grows Buffer to hold Bytes (doubling, so that buffers updated every frame settle) and writes Data.
void Upload(GLenum Target, GLuint Buffer, const void* Data, int32 Bytes, int32& CapacityBytes, GLenum Usage)
{
	glBindBuffer(Target, Buffer);
	// Growing replaces the storage and drops its old contents, which loses nothing because Data is
	// written from byte 0 afterwards. With a capacity of 1000, 1200 bytes allocate max(1200, 2000)
	// = 2000, and a later 1500 fit without allocating.
	if (Bytes > CapacityBytes)
	{
		CapacityBytes = std::max(Bytes, CapacityBytes * 2);
		glBufferData(Target, CapacityBytes, nullptr, Usage);
	}
	if (Bytes > 0)
	{
		glBufferSubData(Target, 0, Bytes, Data);
	}
}
} // namespace

FGlProgram::~FGlProgram()
{
	glDeleteProgram(Name);
}

bool FGlProgram::Build(const char* ProgramName, const char* VertexSource, const char* FragmentSource)
{
	const GLuint Vertex = CompileShader(ProgramName, GL_VERTEX_SHADER, VertexSource);
	const GLuint Fragment = CompileShader(ProgramName, GL_FRAGMENT_SHADER, FragmentSource);
	// Both stages are compiled before the check, so a single run logs the errors of both. Deleting
	// a shader that is 0 does nothing, which leaves just the one that compiled to be freed.
	if (!Vertex || !Fragment)
	{
		glDeleteShader(Vertex);
		glDeleteShader(Fragment);
		return false;
	}
	Name = glCreateProgram();
	glAttachShader(Name, Vertex);
	glAttachShader(Name, Fragment);
	glLinkProgram(Name);
	glDeleteShader(Vertex);
	glDeleteShader(Fragment);
	GLint bLinked = GL_FALSE;
	glGetProgramiv(Name, GL_LINK_STATUS, &bLinked);
	if (!bLinked)
	{
		char Message[2048] = {};
		glGetProgramInfoLog(Name, sizeof(Message), nullptr, Message);
		UE_LOG(LogRender, Error, "The shaders of %s do not link: %s", ProgramName, Message);
		return false;
	}
	return true;
}

void FGlProgram::Use() const
{
	glUseProgram(Name);
}

int32 FGlProgram::Location(const char* Uniform)
{
	const auto Found = Locations.find(Uniform);
	if (Found != Locations.end())
	{
		return Found->second;
	}
	// A uniform the linker dropped or never saw gives -1, and that is cached too. The glUniform
	// calls ignore location -1, so setting such a uniform does nothing.
	const int32 Where = glGetUniformLocation(Name, Uniform);
	Locations.emplace(Uniform, Where);
	return Where;
}

// Like the other setters, this writes to the program in use, while the location comes from this
// one, so Use must come first.
void FGlProgram::SetInt(const char* Uniform, int32 Value)
{
	glUniform1i(Location(Uniform), Value);
}

void FGlProgram::SetFloat(const char* Uniform, float Value)
{
	glUniform1f(Location(Uniform), Value);
}

void FGlProgram::SetVec2(const char* Uniform, float X, float Y)
{
	glUniform2f(Location(Uniform), X, Y);
}

void FGlProgram::SetVec3(const char* Uniform, const float* Xyz)
{
	glUniform3fv(Location(Uniform), 1, Xyz);
}

void FGlProgram::SetVec4(const char* Uniform, const float* Xyzw)
{
	glUniform4fv(Location(Uniform), 1, Xyzw);
}

void FGlProgram::SetVec4Array(const char* Uniform, const float* Values, int32 Count)
{
	glUniform4fv(Location(Uniform), Count, Values);
}

void FGlProgram::SetMat4(const char* Uniform, const float* ColumnMajor)
{
	glUniformMatrix4fv(Location(Uniform), 1, GL_FALSE, ColumnMajor);
}

void FGlProgram::SetMat4Array(const char* Uniform, const float* ColumnMajor, int32 Count)
{
	glUniformMatrix4fv(Location(Uniform), Count, GL_FALSE, ColumnMajor);
}

FGlTexture::~FGlTexture()
{
	glDeleteTextures(1, &Name);
}

// Calling it again keeps the name and replaces the storage, so whatever refers to the texture by
// name stays valid.
void FGlTexture::Create(FIntPoint InSize, EGlTextureFormat InFormat)
{
	if (!Name)
	{
		glGenTextures(1, &Name);
	}
	Size = InSize;
	Format = InFormat;
	const FGlFormat Gl = FormatOf(Format);
	glBindTexture(GL_TEXTURE_2D, Name);
	glTexImage2D(GL_TEXTURE_2D, 0, Gl.Internal, Size.X, Size.Y, 0, Gl.Layout, Gl.Type, nullptr);
	// Only level 0 exists, and GL's default minifying filter expects mipmaps, without which the
	// texture would be incomplete and not sample properly.
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void FGlTexture::Update(FIntPoint Offset, FIntPoint Region, const void* Pixels, int32 RowLength, EGlPixelOrder Order)
{
	glBindTexture(GL_TEXTURE_2D, Name);
	// Rows may start at any byte: a one-byte-per-texel region 5 wide has 5-byte rows, which the
	// default alignment of 4 would read as 8 apart.
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glPixelStorei(GL_UNPACK_ROW_LENGTH, RowLength);
	glTexSubImage2D(GL_TEXTURE_2D, 0, Offset.X, Offset.Y, Region.X, Region.Y, LayoutOf(Order), GL_UNSIGNED_BYTE,
	                Pixels);
	glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void FGlTexture::Bind(int32 Unit) const
{
	glActiveTexture(GL_TEXTURE0 + Unit);
	glBindTexture(GL_TEXTURE_2D, Name);
}

FGlFramebuffer::~FGlFramebuffer()
{
	Release();
}

void FGlFramebuffer::Release()
{
	glDeleteFramebuffers(1, &Name);
	glDeleteRenderbuffers(1, &DepthName);
	// Zeroing matters for Create, which calls this and may then skip the depth buffer: a stale
	// DepthName would be deleted twice.
	Name = 0;
	DepthName = 0;
}

bool FGlFramebuffer::Create(FIntPoint Size, EGlTextureFormat ColorFormat, bool bWithDepth)
{
	Release();
	Color.Create(Size, ColorFormat);
	glGenFramebuffers(1, &Name);
	glBindFramebuffer(GL_FRAMEBUFFER, Name);
	glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Color.GetName(), 0);
	if (bWithDepth)
	{
		glGenRenderbuffers(1, &DepthName);
		glBindRenderbuffer(GL_RENDERBUFFER, DepthName);
		glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Size.X, Size.Y);
		glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, DepthName);
	}
	const GLenum Status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
	if (Status != GL_FRAMEBUFFER_COMPLETE)
	{
		UE_LOG(LogRender, Error, "The driver refuses a %dx%d framebuffer (status 0x%x)", Size.X, Size.Y, Status);
		return false;
	}
	return true;
}

void FGlFramebuffer::BindForDrawing() const
{
	glBindFramebuffer(GL_FRAMEBUFFER, Name);
	glViewport(0, 0, GetSize().X, GetSize().Y);
}

TArray<uint8> FGlFramebuffer::ReadPixels() const
{
	const FIntPoint Size = GetSize();
	TArray<uint8> Pixels;
	Pixels.SetNumZeroed(Size.X * Size.Y * 4);
	glBindFramebuffer(GL_READ_FRAMEBUFFER, Name);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, Size.X, Size.Y, GL_RGBA, GL_UNSIGNED_BYTE, Pixels.GetData());
	return Pixels;
}

void FGlFramebuffer::BlitToWindow(FIntPoint WindowSize) const
{
	const FIntPoint Size = GetSize();
	glBindFramebuffer(GL_READ_FRAMEBUFFER, Name);
	glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
	// Linear filtering is allowed because just colour is copied; GL rejects it for depth. Unequal
	// aspect ratios stretch the picture.
	glBlitFramebuffer(0, 0, Size.X, Size.Y, 0, 0, WindowSize.X, WindowSize.Y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

FGlVertexArray::FGlVertexArray()
{
	glGenVertexArrays(1, &VertexArray);
}

FGlVertexArray::~FGlVertexArray()
{
	glDeleteBuffers(1, &InstanceBuffer);
	// Shared geometry belongs to another array, but the instance buffer is this object's own even
	// then.
	if (bOwnsGeometry)
	{
		glDeleteBuffers(1, &VertexBuffer);
		glDeleteBuffers(1, &IndexBuffer);
	}
	glDeleteVertexArrays(1, &VertexArray);
}

// The vertex array and the source buffer must be bound beforehand: glVertexAttribPointer records
// the buffer bound to GL_ARRAY_BUFFER at that moment. This is how one vertex array can mix
// per-vertex and per-instance buffers.
void FGlVertexArray::Describe(const TArray<FGlAttribute>& Layout, int32 Stride, bool bPerInstance) const
{
	for (const FGlAttribute& Attribute : Layout)
	{
		const void* Offset = reinterpret_cast<const void*>(static_cast<intptr_t>(Attribute.OffsetBytes));
		glEnableVertexAttribArray(Attribute.Location);
		if (Attribute.Type == FGlAttribute::EType::Float)
		{
			glVertexAttribPointer(Attribute.Location, Attribute.Components, GL_FLOAT, GL_FALSE, Stride, Offset);
		}
		else
		{
			const GLboolean bNormalized = Attribute.Type == FGlAttribute::EType::UnsignedByteNormalized;
			glVertexAttribPointer(Attribute.Location, Attribute.Components, GL_UNSIGNED_BYTE, bNormalized, Stride,
			                      Offset);
		}
		glVertexAttribDivisor(Attribute.Location, bPerInstance ? 1 : 0);
	}
}

void FGlVertexArray::SetVertices(const void* Data, int32 Bytes, int32 Stride, const TArray<FGlAttribute>& Layout,
                                 bool bDynamic)
{
	glBindVertexArray(VertexArray);
	if (!VertexBuffer)
	{
		glGenBuffers(1, &VertexBuffer);
	}
	Upload(GL_ARRAY_BUFFER, VertexBuffer, Data, Bytes, VertexCapacityBytes, bDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
	Describe(Layout, Stride, false);
}

void FGlVertexArray::SetIndices(const uint32* Indices, int32 Count)
{
	// The element buffer binding is part of the vertex array, so this one must be bound before
	// Upload binds the indices, or another array would get them.
	glBindVertexArray(VertexArray);
	if (!IndexBuffer)
	{
		glGenBuffers(1, &IndexBuffer);
	}
	int32 Capacity = 0;
	Upload(GL_ELEMENT_ARRAY_BUFFER, IndexBuffer, Indices, Count * 4, Capacity, GL_STATIC_DRAW);
}

void FGlVertexArray::ShareGeometry(const FGlVertexArray& Shared, int32 Stride, const TArray<FGlAttribute>& Layout)
{
	bOwnsGeometry = false;
	// The buffer names are copied now, so Shared must already have its vertices and indices. Later
	// uploads to those buffers show here too, since Upload keeps the names.
	VertexBuffer = Shared.VertexBuffer;
	IndexBuffer = Shared.IndexBuffer;
	glBindVertexArray(VertexArray);
	glBindBuffer(GL_ARRAY_BUFFER, VertexBuffer);
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, IndexBuffer);
	Describe(Layout, Stride, false);
}

void FGlVertexArray::SetInstances(const void* Data, int32 Bytes, int32 Stride, const TArray<FGlAttribute>& Layout)
{
	glBindVertexArray(VertexArray);
	if (!InstanceBuffer)
	{
		glGenBuffers(1, &InstanceBuffer);
	}
	Upload(GL_ARRAY_BUFFER, InstanceBuffer, Data, Bytes, InstanceCapacityBytes, GL_DYNAMIC_DRAW);
	Describe(Layout, Stride, true);
}

void FGlVertexArray::DrawTriangles(int32 FirstIndex, int32 IndexCount, int32 Instances) const
{
	glBindVertexArray(VertexArray);
	// Indices are 4 bytes each, so FirstIndex 6 starts at byte 24. Widening first keeps the
	// product from overflowing 32 bits where pointers have 64.
	const void* Offset = reinterpret_cast<const void*>(static_cast<intptr_t>(FirstIndex) * 4);
	glDrawElementsInstanced(GL_TRIANGLES, IndexCount, GL_UNSIGNED_INT, Offset, Instances);
}

void FGlVertexArray::DrawArrays(int32 FirstVertex, int32 VertexCount) const
{
	glBindVertexArray(VertexArray);
	glDrawArrays(GL_TRIANGLES, FirstVertex, VertexCount);
}

void FGlState::Clear(float R, float G, float B, float A, bool bDepth)
{
	glClearColor(R, G, B, A);
	// glClear obeys the depth mask, so a pass that switched depth writes off would otherwise leave
	// the old depth in place. The mask stays on afterwards.
	glDepthMask(GL_TRUE);
	glClear(GL_COLOR_BUFFER_BIT | (bDepth ? GL_DEPTH_BUFFER_BIT : 0));
}

void FGlState::SetDepthTest(bool bTest, bool bWrite)
{
	bTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
	// Equal depth passes, so geometry drawn again at the same depth is not rejected. With the test
	// disabled GL writes no depth either, whatever bWrite says.
	glDepthFunc(GL_LEQUAL);
	glDepthMask(bWrite ? GL_TRUE : GL_FALSE);
}

void FGlState::SetCullBackFaces(bool bCull)
{
	bCull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
}

void FGlState::SetBlend(EBlend Blend)
{
	if (Blend == EBlend::Opaque)
	{
		glDisable(GL_BLEND);
		return;
	}
	glEnable(GL_BLEND);
	// Alpha has its own source factor of 1 so that an opaque target stays opaque: source 0.5 over
	// 1 gives 0.5 + 1 × 0.5 = 1, where the colour factors would give 0.75.
	glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void FGlState::SetSrgbWrites(bool bEnabled)
{
	bEnabled ? glEnable(GL_FRAMEBUFFER_SRGB) : glDisable(GL_FRAMEBUFFER_SRGB);
}

FString FGlState::Describe()
{
	const auto Text = [](GLenum Which)
	{
		const GLubyte* Value = glGetString(Which);
		return Value ? reinterpret_cast<const char*>(Value) : "?";
	};
	return FString::Printf("%s, OpenGL %s", Text(GL_RENDERER), Text(GL_VERSION));
}
