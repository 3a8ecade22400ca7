#pragma once

#include "CoreTypes.h"

// Names one binding added to a multicast delegate, so that it can be removed again. A default-made handle names
// nothing.
class FDelegateHandle
{
public:
	FDelegateHandle() = default;

	// A handle that differs from every other one made in this run.
	static FDelegateHandle GenerateNew();

	bool IsValid() const { return Id != 0; }
	void Reset() { Id = 0; }

	bool operator==(const FDelegateHandle& Other) const = default;

private:
	explicit FDelegateHandle(uint64 Id) : Id(Id) {}

	uint64 Id = 0;
};
