#pragma once

#include "Array.h"
#include "TypeHash.h"

#include <unordered_map>
#include <vector>

// A hashed set that iterates in insertion order; removing keeps the order of the rest.
// Elements compare with their operator== (case-insensitive for FString).
template <typename ElementType>
class TSet
{
public:
	int32 Num() const { return static_cast<int32>(Elements.size()); }
	bool IsEmpty() const { return Elements.empty(); }

	// Adds Element unless an equal one is present (which is then kept as it is).
	void Add(const ElementType& Element)
	{
		if (!Contains(Element))
		{
			Index.emplace(Element, static_cast<int32>(Elements.size()));
			Elements.push_back(Element);
		}
	}
	bool Contains(const ElementType& Element) const { return Index.find(Element) != Index.end(); }
	const ElementType* Find(const ElementType& Element) const
	{
		const auto Found = Index.find(Element);
		return Found == Index.end() ? nullptr : &Elements[static_cast<size_t>(Found->second)];
	}
	int32 Remove(const ElementType& Element)
	{
		const auto Found = Index.find(Element);
		if (Found == Index.end())
		{
			return 0;
		}
		const int32 Removed = Found->second;
		Index.erase(Found);
		Elements.erase(Elements.begin() + Removed);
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
		Elements.clear();
		Index.clear();
	}
	void Reset() { Empty(); }
	TArray<ElementType> Array() const { return TArray<ElementType>(Elements); }

	auto begin() const { return Elements.begin(); }
	auto end() const { return Elements.end(); }

private:
	std::vector<ElementType> Elements;
	std::unordered_map<ElementType, int32, FTypeHasher> Index;
};
