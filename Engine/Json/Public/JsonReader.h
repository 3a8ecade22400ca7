#pragma once

#include "CoreMinimal.h"

#include <type_traits>

// Holds the UTF-8 text a JSON document is read from (see FJsonSerializer::Deserialize).
template <typename CharType = char>
class TJsonReader
{
	static_assert(std::is_same_v<CharType, char>, "JSON text is read as UTF-8");

public:
	explicit TJsonReader(FString InText) : Text(std::move(InText)) {}

	const FString& GetText() const { return Text; }

private:
	FString Text;
};

template <typename CharType = char>
class TJsonReaderFactory
{
public:
	static TSharedRef<TJsonReader<CharType>> Create(const FString& Text)
	{
		return MakeShared<TJsonReader<CharType>>(Text);
	}
};
