/*
 * A key and a value, equal only when both members are; MakeTuple takes its arguments by value and
 * moves them in.
 */
#pragma once

#include <utility>

template <typename KeyType, typename ValueType>
struct TPair
{
	KeyType Key;
	ValueType Value;

	bool operator==(const TPair& Other) const { return Key == Other.Key && Value == Other.Value; }
};

template <typename KeyType, typename ValueType>
TPair<KeyType, ValueType> MakeTuple(KeyType Key, ValueType Value)
{
	return TPair<KeyType, ValueType>{std::move(Key), std::move(Value)};
}
