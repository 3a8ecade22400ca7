/*
 * Gives out process-wide unique handles from an atomic counter, starting at 1.
 */
#include "DelegateHandle.h"

#include <atomic>

FDelegateHandle FDelegateHandle::GenerateNew()
{
	static std::atomic<uint64> LastId{0};
	return FDelegateHandle(++LastId);
}
