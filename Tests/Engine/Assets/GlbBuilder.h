/*
 * Gathers glTF JSON and binary data side by side and joins them into one GLB string. The adding
 * methods return the index of the new item for use in later items, so accessors come before the
 * mesh that names them, and the mesh before its node. Json is public, so a test can alter a value
 * before calling Bytes, which works on a copy and leaves the builder usable.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Writes glTF binary files for tests: accessors over one buffer, and whatever JSON the test adds.
class FGlbBuilder
{
public:
	nlohmann::json Json = {{"asset", {{"version", "2.0"}}}};

	// An accessor of float elements ("SCALAR", "VEC2", "VEC3", "VEC4"); returns its index.
	int AddFloats(const std::vector<float>& Values, const char* Type)
	{
		// The count is in elements, not floats: 9 values as VEC3 make 3.
		return AddAccessor(Values.data(), Values.size() * sizeof(float), 5126, Type, Values.size() / Components(Type));
	}
	int AddIndices(const std::vector<uint16_t>& Values)
	{
		return AddAccessor(Values.data(), Values.size() * sizeof(uint16_t), 5123, "SCALAR", Values.size());
	}
	// Four joint indices per vertex.
	int AddJoints(const std::vector<uint8_t>& Values)
	{
		return AddAccessor(Values.data(), Values.size(), 5121, "VEC4", Values.size() / 4);
	}
	int Add(const char* Array, nlohmann::json Item)
	{
		// The first push turns a missing key into an array, so callers need not create it.
		Json[Array].push_back(std::move(Item));
		return static_cast<int>(Json[Array].size()) - 1;
	}

	std::string Bytes() const
	{
		nlohmann::json Document = Json;
		// Written only now, because the length is known once all data has been added.
		Document["buffers"] = nlohmann::json::array({{{"byteLength", Bin.size()}}});
		std::string Text = Document.dump();
		// Chunks must end on a multiple of four, so 45 characters become 48. Spaces keep the JSON
		// valid.
		Text.resize((Text.size() + 3) & ~size_t(3), ' ');
		std::string Out = "glTF";
		Put(Out, 2);
		Put(Out, static_cast<uint32_t>(12 + 8 + Text.size() + 8 + Bin.size()));
		Put(Out, static_cast<uint32_t>(Text.size()));
		Out += "JSON" + Text;
		Put(Out, static_cast<uint32_t>(Bin.size()));
		// The explicit length keeps the zero byte that ends the chunk type, which a plain literal
		// would lose.
		Out += std::string("BIN\0", 4) + Bin;
		return Out;
	}

private:
	static size_t Components(const std::string& Type)
	{
		return Type == "SCALAR" ? 1 : Type == "VEC2" ? 2 : Type == "VEC3" ? 3 : 4;
	}
	// Copies the machine's own byte order, which is the one GLB needs only on little-endian
	// machines.
	static void Put(std::string& Out, uint32_t Value) { Out.append(reinterpret_cast<const char*>(&Value), 4); }

	int AddAccessor(const void* Data, size_t Size, int ComponentType, const char* Type, size_t Count)
	{
		const size_t Offset = Bin.size();
		Bin.append(static_cast<const char*>(Data), Size);
		// Pads so that the next accessor starts aligned: three 16-bit indices take 6 bytes and the
		// buffer grows to 8. The view keeps the unpadded size.
		Bin.resize((Bin.size() + 3) & ~size_t(3), '\0');
		const int View = Add("bufferViews", {{"buffer", 0}, {"byteOffset", Offset}, {"byteLength", Size}});
		return Add("accessors",
		           {{"bufferView", View}, {"componentType", ComponentType}, {"type", Type}, {"count", Count}});
	}

	std::string Bin;
};
