#pragma once

#include <cstddef>
#include <cstdint>

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;

constexpr int32 INDEX_NONE = -1;

// Asserts a programmer error. Bad data and bad input are handled by the caller, never asserted.
void YorlCheckFailed(const char* Expression, const char* File, int Line);

#define check(Expression) ((Expression) ? (void)0 : YorlCheckFailed(#Expression, __FILE__, __LINE__))
#define ensure(Expression) (Expression)
