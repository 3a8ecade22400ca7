#pragma once

#include "JsonObject.h"

#include <nlohmann/json.hpp>

#include <vector>

// Builds FJsonValues from the events of nlohmann-json's SAX parser, which reads without recursion. Refuses to
// nest deeper than MaxDepth and keeps the message of the first fault.
class FJsonSaxBuilder
{
public:
	explicit FJsonSaxBuilder(int32 InMaxDepth) : MaxDepth(InMaxDepth) {}

	// The root value, once it has been read; meaningful only when the parse succeeded.
	const TSharedPtr<FJsonValue>& GetRoot() const { return Root; }
	const FString& GetError() const { return Error; }

	// The SAX interface.
	bool null();
	bool boolean(bool bValue);
	bool number_integer(nlohmann::json::number_integer_t Value);
	bool number_unsigned(nlohmann::json::number_unsigned_t Value);
	bool number_float(nlohmann::json::number_float_t Value, const nlohmann::json::string_t& Text);
	bool string(nlohmann::json::string_t& Value);
	bool binary(nlohmann::json::binary_t& Value);
	bool start_object(std::size_t ElementCount);
	bool key(nlohmann::json::string_t& Value);
	bool end_object();
	bool start_array(std::size_t ElementCount);
	bool end_array();
	bool parse_error(std::size_t Position, const std::string& LastToken, const nlohmann::json::exception& Exception);

private:
	// An array or object being filled.
	struct FOpenContainer
	{
		// Null while an array is being filled.
		TSharedPtr<FJsonObject> Object;
		TArray<TSharedPtr<FJsonValue>> Elements;
		// The name of the field whose value comes next.
		FString PendingKey;
	};

	bool BeginContainer(TSharedPtr<FJsonObject> Object);
	bool AddValue(TSharedPtr<FJsonValue> Value);

	int32 MaxDepth;
	std::vector<FOpenContainer> Containers;
	TSharedPtr<FJsonValue> Root;
	FString Error;
};
