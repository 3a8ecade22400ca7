/*
 * Aliases std::function, so an empty TFunction tests false and throws when called.
 */
#pragma once

#include <functional>

template <typename Signature>
using TFunction = std::function<Signature>;
