#pragma once

#include <concepts>
#include <limits>

// Integer arithmetic that stops at the ends of the type's range instead of wrapping: wallet counts,
// cached totals and score sums use it, so a huge reward or a long run never turns a count negative.
namespace Fenra::Saturating {

template <std::signed_integral T>
constexpr T Add(T a, T b) {
  T sum{};
  if (__builtin_add_overflow(a, b, &sum)) {
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  }
  return sum;
}

template <std::signed_integral T>
constexpr T Multiply(T a, T b) {
  T product{};
  if (__builtin_mul_overflow(a, b, &product)) {
    return (a > 0) == (b > 0) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  }
  return product;
}

}  // namespace Fenra::Saturating
