#pragma once

// Holder of a CoreFoundation object its owner created (a Copy or Create call): released when the
// holder goes, whatever step after it fails.

#include <CoreFoundation/CoreFoundation.h>

// Typed by what the call returns, so the holder hands it on without casts.
template <typename T>
struct CFOwned
{
    explicit CFOwned(T r)
        : ref(r)
    {
    }
    CFOwned(const CFOwned&) = delete;
    CFOwned& operator=(const CFOwned&) = delete;
    ~CFOwned()
    {
        if (ref)
            CFRelease(ref);
    }

    T ref;
};
