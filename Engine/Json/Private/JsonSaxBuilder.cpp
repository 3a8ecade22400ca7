/*
 * Turns the parser's stream of events into a tree of values, using an explicit stack of open
 * containers instead of recursion. A start event pushes a container; each scalar and each finished
 * container goes through AddValue, which puts it into the innermost open container or, when none
 * is open, makes it the root. A handler that returns false stops the parse.
 */
#include "JsonSaxBuilder.h"

bool FJsonSaxBuilder::null()
{
	return AddValue(MakeShared<FJsonValueNull>());
}

bool FJsonSaxBuilder::boolean(bool bValue)
{
	return AddValue(MakeShared<FJsonValueBoolean>(bValue));
}

bool FJsonSaxBuilder::number_integer(nlohmann::json::number_integer_t Value)
{
	// A double holds whole numbers exactly only up to 2^53, so larger ones may be rounded:
	// 9007199254740993 is stored as 9007199254740992.
	return AddValue(MakeShared<FJsonValueNumber>(static_cast<double>(Value)));
}

bool FJsonSaxBuilder::number_unsigned(nlohmann::json::number_unsigned_t Value)
{
	return AddValue(MakeShared<FJsonValueNumber>(static_cast<double>(Value)));
}

bool FJsonSaxBuilder::number_float(nlohmann::json::number_float_t Value, const nlohmann::json::string_t&)
{
	return AddValue(MakeShared<FJsonValueNumber>(Value));
}

bool FJsonSaxBuilder::string(nlohmann::json::string_t& Value)
{
	return AddValue(MakeShared<FJsonValueString>(FString(std::move(Value))));
}

bool FJsonSaxBuilder::binary(nlohmann::json::binary_t&)
{
	// Text JSON holds no binary values.
	return false;
}

bool FJsonSaxBuilder::start_object(std::size_t)
{
	return BeginContainer(MakeShared<FJsonObject>());
}

bool FJsonSaxBuilder::key(nlohmann::json::string_t& Value)
{
	// Kept per container, so the keys of a nested object cannot overwrite the name its parent is
	// waiting to use.
	Containers.back().PendingKey = FString(std::move(Value));
	return true;
}

bool FJsonSaxBuilder::end_object()
{
	// The object is moved out before the pop destroys its container, and the pop comes before
	// AddValue so that back() is then the parent.
	TSharedPtr<FJsonObject> Object = std::move(Containers.back().Object);
	Containers.pop_back();
	return AddValue(MakeShared<FJsonValueObject>(std::move(Object)));
}

bool FJsonSaxBuilder::start_array(std::size_t)
{
	// A null object marks the container as an array; AddValue tells the two kinds apart by it.
	return BeginContainer(TSharedPtr<FJsonObject>());
}

bool FJsonSaxBuilder::end_array()
{
	TArray<TSharedPtr<FJsonValue>> Elements = std::move(Containers.back().Elements);
	Containers.pop_back();
	return AddValue(MakeShared<FJsonValueArray>(std::move(Elements)));
}

bool FJsonSaxBuilder::parse_error(std::size_t Position, const std::string&, const nlohmann::json::exception& Exception)
{
	// The library's messages read "[json.exception.parse_error.101] parse error at line 1, column 2: ...; last read:
	// '...'" or "[json.exception.out_of_range.406] number overflow parsing '1e400'". The tag goes, and so does the
	// echo of the text read, which can hold anything (even a secret).
	std::string Message = Exception.what();
	if (const size_t Tag = Message.find("] "); Tag != std::string::npos)
	{
		Message.erase(0, Tag + 2);
	}
	if (const size_t Echo = Message.find("; last read:"); Echo != std::string::npos)
	{
		Message.erase(Echo);
	}
	// Messages without a line, such as number overflow, get the byte position instead.
	const bool bPlaced = Message.find(" at line ") != std::string::npos;
	Error =
	    bPlaced ? FString(Message) : FString::Printf("%s at byte %lld", Message.c_str(), static_cast<int64>(Position));
	return false;
}

bool FJsonSaxBuilder::BeginContainer(TSharedPtr<FJsonObject> Object)
{
	// Checked before the push: with a limit of 512, the 512th nested container still opens and the
	// 513th is refused.
	if (static_cast<int32>(Containers.size()) >= MaxDepth)
	{
		Error = FString::Printf("arrays and objects nest deeper than %d levels", MaxDepth);
		return false;
	}
	Containers.push_back(FOpenContainer{std::move(Object), {}, {}});
	return true;
}

bool FJsonSaxBuilder::AddValue(TSharedPtr<FJsonValue> Value)
{
	if (Containers.empty())
	{
		Root = std::move(Value);
		return true;
	}
	FOpenContainer& Container = Containers.back();
	if (Container.Object)
	{
		Container.Object->Values.Add(Container.PendingKey, std::move(Value));
	}
	else
	{
		Container.Elements.Add(std::move(Value));
	}
	return true;
}
