// Atomic loads and stores of plain fields: the console lives in shared memory as a plain struct,
// and a few of its fields are read by one thread while another writes them. The compilers'
// __atomic builtins act on the plain object in place (g++, clang and em++ all have them, while
// the browser toolchain's standard library has no atomic reference type), and the thread sanitizer
// sees them as the atomics they are.
#pragma once

#include <type_traits>

#include "services/layer_private.h"

namespace playden {

// The orders used here; the names of the standard's memory orders.
enum class FieldOrder : int { Relaxed = __ATOMIC_RELAXED, Acquire = __ATOMIC_ACQUIRE, Release = __ATOMIC_RELEASE };

template <typename T>
inline constexpr bool kAtomicField = std::is_trivially_copyable_v<T>&& __atomic_always_lock_free(sizeof(T), nullptr) &&
                                     alignof(T) >= sizeof(T);

template <typename T>
void atomicStore(T& field, T value, FieldOrder order) {
  static_assert(kAtomicField<T>, "a field stored atomically fits one lock-free access");
  __atomic_store(&field, &value, static_cast<int>(order));
}

template <typename T>
T atomicLoad(const T& field, FieldOrder order) {
  static_assert(kAtomicField<T>, "a field loaded atomically fits one lock-free access");
  T value{};
  __atomic_load(&field, &value, static_cast<int>(order));
  return value;
}

}  // namespace playden
