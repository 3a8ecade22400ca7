/*
 * Wraps std::vector in an array with int32 indexes, where INDEX_NONE marks a failed search.
 * Element access, insertion and removal check their ranges, while sizes passed to the reserving
 * and resizing methods are raised to 0 if negative. The searches build on IndexOfByPredicate and
 * the removals by value on RemoveAll. As with std::vector, growth may move the elements, so
 * pointers, references and iterators must not be kept across it.
 */
#pragma once

#include "CoreTypes.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

// A dynamic array with the engine's method names over std::vector. Indexes are int32.
template <typename T>
class TArray
{
public:
	using ElementType = T;

	TArray() = default;
	TArray(std::initializer_list<T> Items) : Items(Items) {}
	explicit TArray(std::vector<T> Items) : Items(std::move(Items)) {}

	int32 Num() const { return static_cast<int32>(Items.size()); }
	bool IsEmpty() const { return Items.empty(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }

	// Index must be in range; negative indexes do not count from the end.
	T& operator[](int32 Index)
	{
		check(IsValidIndex(Index));
		return Items[static_cast<size_t>(Index)];
	}
	const T& operator[](int32 Index) const
	{
		check(IsValidIndex(Index));
		return Items[static_cast<size_t>(Index)];
	}

	// 0 means the last element and 1 the one before it. On an empty array the index is -1, which
	// fails the check.
	T& Last(int32 IndexFromEnd = 0) { return (*this)[Num() - 1 - IndexFromEnd]; }
	const T& Last(int32 IndexFromEnd = 0) const { return (*this)[Num() - 1 - IndexFromEnd]; }
	T* GetData() { return Items.data(); }
	const T* GetData() const { return Items.data(); }

	// Appends and returns the index of the new element.
	int32 Add(const T& Item)
	{
		Items.push_back(Item);
		return Num() - 1;
	}
	int32 Add(T&& Item)
	{
		Items.push_back(std::move(Item));
		return Num() - 1;
	}
	// Constructs the element in place from the arguments, so no temporary T is needed.
	template <typename... ArgTypes>
	int32 Emplace(ArgTypes&&... Args)
	{
		Items.emplace_back(std::forward<ArgTypes>(Args)...);
		return Num() - 1;
	}
	// Appends unless an equal element is present; returns the index of the element either way.
	int32 AddUnique(const T& Item)
	{
		// A linear search, so filling a large array this way takes quadratic time.
		const int32 Existing = Find(Item);
		return Existing != INDEX_NONE ? Existing : Add(Item);
	}
	void Append(const TArray& Other) { Items.insert(Items.end(), Other.Items.begin(), Other.Items.end()); }
	void Insert(const T& Item, int32 Index)
	{
		// Index may equal Num(), which appends.
		check(Index >= 0 && Index <= Num());
		Items.insert(Items.begin() + Index, Item);
	}

	void RemoveAt(int32 Index, int32 Count = 1)
	{
		// A Count of 0 is allowed and removes nothing; later elements move down to close the gap.
		check(Index >= 0 && Count >= 0 && Index + Count <= Num());
		Items.erase(Items.begin() + Index, Items.begin() + Index + Count);
	}
	// Removes every element equal to Item, keeping the order of the rest; returns how many went.
	int32 Remove(const T& Item)
	{
		return RemoveAll([&Item](const T& Candidate) { return Candidate == Item; });
	}
	template <typename PredicateType>
	int32 RemoveAll(PredicateType Predicate)
	{
		// remove_if moves the kept elements forward in order and returns the new end; the tail
		// must then be erased to shrink the array.
		const auto NewEnd = std::remove_if(Items.begin(), Items.end(), Predicate);
		const int32 Removed = static_cast<int32>(Items.end() - NewEnd);
		Items.erase(NewEnd, Items.end());
		return Removed;
	}
	// Asks for the memory to be released, then reserves room for Slack elements. Reset keeps the
	// capacity, which suits an array that is refilled often.
	void Empty(int32 Slack = 0)
	{
		Items.clear();
		Items.shrink_to_fit();
		Reserve(Slack);
	}
	void Reset() { Items.clear(); }
	void Reserve(int32 Count) { Items.reserve(static_cast<size_t>(std::max(Count, 0))); }
	// Shrinking drops elements from the end; growing adds value-initialised ones, so new numbers
	// are 0.
	void SetNum(int32 Count) { Items.resize(static_cast<size_t>(std::max(Count, 0))); }
	void SetNumZeroed(int32 Count) { Items.resize(static_cast<size_t>(std::max(Count, 0)), T{}); }
	// Discards the old contents, leaving Count copies of Value.
	void Init(const T& Value, int32 Count) { Items.assign(static_cast<size_t>(std::max(Count, 0)), Value); }

	// Returns the first match and needs operator== on T.
	int32 Find(const T& Item) const
	{
		return IndexOfByPredicate([&Item](const T& Candidate) { return Candidate == Item; });
	}
	bool Contains(const T& Item) const { return Find(Item) != INDEX_NONE; }
	template <typename PredicateType>
	int32 IndexOfByPredicate(PredicateType Predicate) const
	{
		const auto Found = std::find_if(Items.begin(), Items.end(), Predicate);
		return Found == Items.end() ? INDEX_NONE : static_cast<int32>(Found - Items.begin());
	}
	template <typename PredicateType>
	bool ContainsByPredicate(PredicateType Predicate) const
	{
		return IndexOfByPredicate(Predicate) != INDEX_NONE;
	}
	// Returns a pointer into the array, or null when nothing matches.
	template <typename PredicateType>
	T* FindByPredicate(PredicateType Predicate)
	{
		const int32 Index = IndexOfByPredicate(Predicate);
		return Index == INDEX_NONE ? nullptr : &Items[static_cast<size_t>(Index)];
	}
	template <typename PredicateType>
	const T* FindByPredicate(PredicateType Predicate) const
	{
		const int32 Index = IndexOfByPredicate(Predicate);
		return Index == INDEX_NONE ? nullptr : &Items[static_cast<size_t>(Index)];
	}

	// Sorts with a "less than" predicate; the order of equal elements is not kept.
	template <typename PredicateType>
	void Sort(PredicateType Predicate)
	{
		std::sort(Items.begin(), Items.end(), Predicate);
	}
	// Needs operator< on T.
	void Sort() { std::sort(Items.begin(), Items.end()); }
	// Keeps equal elements in their existing order, unlike Sort.
	template <typename PredicateType>
	void StableSort(PredicateType Predicate)
	{
		std::stable_sort(Items.begin(), Items.end(), Predicate);
	}

	bool operator==(const TArray& Other) const { return Items == Other.Items; }

	// These make range-based for work; code that may add elements while looping should use
	// indexes, as growth can invalidate the iterators.
	auto begin() { return Items.begin(); }
	auto end() { return Items.end(); }
	auto begin() const { return Items.begin(); }
	auto end() const { return Items.end(); }

private:
	std::vector<T> Items;
};
