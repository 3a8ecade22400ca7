#include "InputCoreTypes.h"

#include "Array.h"
#include "Map.h"

namespace
{
// The canonical names by index, with "None" at 0, and the index of every name (case-insensitive through FName).
struct FKeyTable
{
	TArray<FString> Names;
	TMap<FName, int32> IndexByName;

	FKeyTable()
	{
		Names.Add("None");
#define YORL_ADD_KEY(Name) Add(#Name);
		YORL_EKEYS_LIST(YORL_ADD_KEY)
#undef YORL_ADD_KEY
	}

	void Add(const char* Name)
	{
		IndexByName.Add(FName(Name), Names.Add(Name));
	}

	int32 Find(const FName& Name) const
	{
		const int32* Found = IndexByName.Find(Name);
		return Found ? *Found : 0;
	}
};

const FKeyTable& KeyTable()
{
	static const FKeyTable Table;
	return Table;
}
} // namespace

FKey::FKey(const char* Name) : FKey(FName(Name)) {}

FKey::FKey(const FName& Name) : Index(Name.IsNone() ? 0 : KeyTable().Find(Name)) {}

bool FKey::IsMouseButton() const
{
	return *this == EKeys::LeftMouseButton || *this == EKeys::RightMouseButton;
}

FString FKey::ToString() const
{
	return KeyTable().Names[Index];
}
