// Reference counting and the functions every object answers.
#include <cstdio>

#include "cf_internal.h"

namespace tvxcf
{

void report(const char* function, const char* what)
{
    std::fprintf(stderr, "CoreFoundation: %s: %s\n", function, what);
}

// Checks run in order: null, then the magic word (cleared by ~CFObject, so a deleted object
// usually fails here), then the type. Each failure is reported under the caller's function name
// and yields null.
const CFObject* object(CFTypeRef cf, CFTypeID type, const char* function)
{
    if (!cf)
    {
        report(function, "null object");
        return nullptr;
    }
    const CFObject* o = static_cast<const CFObject*>(cf);
    if (o->magic != kLiveMagic)
    {
        report(function, "not a live CoreFoundation object");
        return nullptr;
    }
    if (type != 0 && o->typeID != type)
    {
        report(function, "object of the wrong type");
        return nullptr;
    }
    return o;
}

} // namespace tvxcf

using tvxcf::CFObject;

extern "C"
{
    CFTypeRef CFRetain(CFTypeRef cf)
    {
        const CFObject* o = tvxcf::object(cf, 0, "CFRetain");
        if (!o)
            return nullptr;
        // Immortal objects, such as constant strings, keep their count fixed, so retain and
        // release do nothing to them.
        if (!o->immortal)
            const_cast<CFObject*>(o)->refs.fetch_add(1, std::memory_order_relaxed);
        return cf;
    }

    void CFRelease(CFTypeRef cf)
    {
        const CFObject* o = tvxcf::object(cf, 0, "CFRelease");
        if (!o || o->immortal)
            return;
        CFObject* m = const_cast<CFObject*>(o);
        long before = m->refs.fetch_sub(1, std::memory_order_acq_rel);
        // fetch_sub returns the count from before the decrement, so 1 means this call dropped the
        // last reference.
        if (before == 1)
        {
            delete m;
        }
        else if (before < 1)
        {
            // A count that was already 0 or less is put back and reported, and the object is not
            // deleted a second time.
            m->refs.fetch_add(1, std::memory_order_relaxed);
            tvxcf::report("CFRelease", "released more often than retained");
        }
    }

    CFIndex CFGetRetainCount(CFTypeRef cf)
    {
        const CFObject* o = tvxcf::object(cf, 0, "CFGetRetainCount");
        if (!o)
            return 0;
        // An immortal object reports a fixed large count instead of its stored refs.
        if (o->immortal)
            return 0x7FFFFFFF;
        return o->refs.load(std::memory_order_relaxed);
    }

    CFTypeID CFGetTypeID(CFTypeRef cf)
    {
        const CFObject* o = tvxcf::object(cf, 0, "CFGetTypeID");
        return o ? o->typeID : 0;
    }

    Boolean CFEqual(CFTypeRef a, CFTypeRef b)
    {
        const CFObject* x = tvxcf::object(a, 0, "CFEqual");
        const CFObject* y = tvxcf::object(b, 0, "CFEqual");
        if (!x || !y)
            return false;
        // Identity settles it first. Otherwise equals is reached only when the type IDs match, so
        // an override may cast other to its own type.
        if (x == y)
            return true;
        return x->typeID == y->typeID && x->equals(*y);
    }

    CFHashCode CFHash(CFTypeRef cf)
    {
        const CFObject* o = tvxcf::object(cf, 0, "CFHash");
        return o ? o->hash() : 0;
    }

} // extern "C"
