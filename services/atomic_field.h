// Atomic loads and stores of plain fields: the console lives in shared memory as a plain struct,
// and a few of its fields are read by one thread while another writes them. The compilers'
// __atomic builtins act on the plain object in place (g++, clang and em++ all have them, while
// the browser toolchain's standard library has no atomic reference type), and the thread sanitizer
// sees them as the atomics they are. They are inlined even in an unoptimised build, since every
// pixel drawn is one.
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
[[gnu::always_inline]] inline void atomicStore(T& field, T value, FieldOrder order) {
  static_assert(kAtomicField<T>, "a field stored atomically fits one lock-free access");
  // Each order spelt out: an unoptimised build would take an order held in a variable as the
  // strongest, and a relaxed store of a pixel would become a locked exchange.
  switch (order) {
    case FieldOrder::Relaxed: __atomic_store(&field, &value, __ATOMIC_RELAXED); return;
    case FieldOrder::Release: __atomic_store(&field, &value, __ATOMIC_RELEASE); return;
    case FieldOrder::Acquire: break;  // not an order of a store
  }
  __atomic_store(&field, &value, __ATOMIC_SEQ_CST);
}

template <typename T>
[[gnu::always_inline]] inline T atomicLoad(const T& field, FieldOrder order) {
  static_assert(kAtomicField<T>, "a field loaded atomically fits one lock-free access");
  T value{};
  switch (order) {
    case FieldOrder::Relaxed: __atomic_load(&field, &value, __ATOMIC_RELAXED); return value;
    case FieldOrder::Acquire: __atomic_load(&field, &value, __ATOMIC_ACQUIRE); return value;
    case FieldOrder::Release: break;  // not an order of a load
  }
  __atomic_load(&field, &value, __ATOMIC_SEQ_CST);
  return value;
}

}  // namespace playden
