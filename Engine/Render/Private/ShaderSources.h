#pragma once

// The GLSL programs of the renderer (version 3.30 core), one vertex and one fragment stage each.
struct FShaderSources
{
	const char* Vertex;
	const char* Fragment;
};

// The 2-D batcher: FCanvas2D's vertices, shaded by their EShade.
extern const FShaderSources CanvasShaders;
// Meshes and instanced sets with the lights and the fog. Neither stage has a version line: they are built once per
// material kind and skinning, after "#version 330 core", "#define MATERIAL_KIND <ERenderMaterialKind>" and, for
// skinned meshes, "#define MAX_BONES <n>", so that each program runs only its own code.
extern const FShaderSources MeshShaders;
// The sky gradient behind everything, with the sun.
extern const FShaderSources SkyShaders;
// Exposure, tone mapping, saturation and vignette from the scene buffer into the frame.
extern const FShaderSources PostProcessShaders;
