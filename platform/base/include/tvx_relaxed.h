#pragma once

// Values crossing threads without a lock (bound variables, joystick axes, meters) are single
// aligned scalars, read and written whole with relaxed ordering.

#include <type_traits>

#include "nonblocking.h"

template <class T>
inline T tvxLoadRelaxed(const T* p) TVX_NONBLOCKING
{
    static_assert(std::is_trivially_copyable<T>::value && sizeof(T) <= 8, "scalar only");
    T v;
    __atomic_load(p, &v, __ATOMIC_RELAXED);
    return v;
}

template <class T>
inline void tvxStoreRelaxed(T* p, T v) TVX_NONBLOCKING
{
    static_assert(std::is_trivially_copyable<T>::value && sizeof(T) <= 8, "scalar only");
    __atomic_store(p, &v, __ATOMIC_RELAXED);
}
