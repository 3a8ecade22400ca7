/*
 * Puts engine-style accessors on std::optional; GetValue throws std::bad_optional_access when
 * nothing is set, while Get returns its default instead.
 */
#pragma once

#include <optional>
#include <utility>

template <typename T>
class TOptional : public std::optional<T>
{
public:
	using std::optional<T>::optional;

	bool IsSet() const { return this->has_value(); }
	const T& GetValue() const { return this->value(); }
	T& GetValue() { return this->value(); }
	T Get(const T& Default) const { return this->value_or(Default); }
	void Reset() { this->reset(); }
};
