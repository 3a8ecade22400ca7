#pragma once

#include "Array.h"
#include "Pair.h"
#include "TypeHash.h"

#include <unordered_map>
#include <vector>

// A hashed map that iterates in insertion order. Keys compare with their operator== (case-insensitive for
// FString). Adding an existing key replaces its value in place; removing keeps the order of the rest.
// Pointers returned by Find stay valid until the next add or remove.
template <typename KeyType, typename ValueType>
class TMap
{
public:
	using ElementType = TPair<KeyType, ValueType>;

	int32 Num() const { return static_cast<int32>(Pairs.size()); }
	bool IsEmpty() const { return Pairs.empty(); }

	ValueType& Add(const KeyType& Key, ValueType Value = ValueType())
	{
		if (ValueType* Existing = Find(Key))
		{
			*Existing = std::move(Value);
			return *Existing;
		}
		Index.emplace(Key, static_cast<int32>(Pairs.size()));
		Pairs.push_back(ElementType{Key, std::move(Value)});
		return Pairs.back().Value;
	}
	ValueType& Emplace(const KeyType& Key, ValueType Value = ValueType()) { return Add(Key, std::move(Value)); }

	ValueType& FindOrAdd(const KeyType& Key)
	{
		if (ValueType* Existing = Find(Key))
		{
			return *Existing;
		}
		return Add(Key);
	}

	ValueType* Find(const KeyType& Key)
	{
		const auto Found = Index.find(Key);
		return Found == Index.end() ? nullptr : &Pairs[static_cast<size_t>(Found->second)].Value;
	}
	const ValueType* Find(const KeyType& Key) const
	{
		const auto Found = Index.find(Key);
		return Found == Index.end() ? nullptr : &Pairs[static_cast<size_t>(Found->second)].Value;
	}
	// The value for Key, or a default-made value when there is none.
	ValueType FindRef(const KeyType& Key) const
	{
		const ValueType* Found = Find(Key);
		return Found ? *Found : ValueType();
	}
	ValueType& FindChecked(const KeyType& Key)
	{
		ValueType* Found = Find(Key);
		check(Found);
		return *Found;
	}
	const ValueType& FindChecked(const KeyType& Key) const
	{
		const ValueType* Found = Find(Key);
		check(Found);
		return *Found;
	}
	ValueType& operator[](const KeyType& Key) { return FindChecked(Key); }
	const ValueType& operator[](const KeyType& Key) const { return FindChecked(Key); }
	bool Contains(const KeyType& Key) const { return Index.find(Key) != Index.end(); }

	// Removes Key, keeping the order of the others; returns the number removed (0 or 1).
	int32 Remove(const KeyType& Key)
	{
		const auto Found = Index.find(Key);
		if (Found == Index.end())
		{
			return 0;
		}
		const int32 Removed = Found->second;
		Index.erase(Found);
		Pairs.erase(Pairs.begin() + Removed);
		for (auto& Entry : Index)
		{
			if (Entry.second > Removed)
			{
				--Entry.second;
			}
		}
		return 1;
	}
	void Empty()
	{
		Pairs.clear();
		Index.clear();
	}
	void Reset() { Empty(); }

	int32 GetKeys(TArray<KeyType>& OutKeys) const
	{
		OutKeys.Reset();
		for (const ElementType& Pair : Pairs)
		{
			OutKeys.Add(Pair.Key);
		}
		return OutKeys.Num();
	}

	auto begin() { return Pairs.begin(); }
	auto end() { return Pairs.end(); }
	auto begin() const { return Pairs.begin(); }
	auto end() const { return Pairs.end(); }

private:
	std::vector<ElementType> Pairs;
	std::unordered_map<KeyType, int32, FTypeHasher> Index;
};
