/*
 * Backs FName with one process-wide table: making a name interns its text and keeps the index, and
 * ToString reads the spelling back. A mutex covers both directions, so several threads may do this
 * at once.
 */
#include "NameTypes.h"

#include "Map.h"

#include <deque>
#include <mutex>

namespace
{
// The spellings of every name made so far; names are never removed, so indexes stay valid for the run.
class FNameTable
{
public:
	static FNameTable& Get()
	{
		static FNameTable Table;
		return Table;
	}

	int32 Intern(const FString& Text)
	{
		// Index 0 is the "None" entry pushed by the constructor, so a name made from empty text
		// prints as "None".
		if (Text.IsEmpty() || Text == "None")
		{
			return 0;
		}
		const std::lock_guard<std::mutex> Lock(Mutex);
		if (const int32* Existing = IndexOf.Find(Text))
		{
			return *Existing;
		}
		Spellings.push_back(Text);
		const int32 Index = static_cast<int32>(Spellings.size()) - 1;
		IndexOf.Add(Text, Index);
		return Index;
	}

	FString Spelling(int32 Index)
	{
		const std::lock_guard<std::mutex> Lock(Mutex);
		return Spellings[static_cast<size_t>(Index)];
	}

private:
	FNameTable() { Spellings.push_back("None"); }

	std::mutex Mutex;
	std::deque<FString> Spellings;
	TMap<FString, int32> IndexOf;
};
} // namespace

FName::FName(const char* Text) : Index(FNameTable::Get().Intern(FString(Text))) {}

FName::FName(const FString& Text) : Index(FNameTable::Get().Intern(Text)) {}

FString FName::ToString() const
{
	return FNameTable::Get().Spelling(Index);
}
