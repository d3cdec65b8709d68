#pragma once

// Holder of a CoreFoundation object its owner created (a Copy or Create call): released when the
// holder goes, whatever step after it fails.

#include <CoreFoundation/CoreFoundation.h>

struct CFOwned
{
    explicit CFOwned(CFTypeRef r)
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

    CFTypeRef ref;
};
