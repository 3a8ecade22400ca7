// The one place tinygltf and its stb image code are compiled (with the options the module's CMakeLists.txt sets
// for every source that includes it).
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
// tinygltf's writers use file streams even when it does no file access of its own.
#include <fstream>
#include <tiny_gltf.h>
