// Arrays, dictionaries, numbers and data.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "cf_internal.h"

namespace
{

// Retain callback shared by the three exported callback sets below; the allocator argument is
// ignored and the value goes straight to CFRetain, whose result becomes the stored pointer.
const void* retainType(CFAllocatorRef, const void* value)
{
    return CFRetain(value);
}
void releaseType(CFAllocatorRef, const void* value)
{
    CFRelease(value);
}
// Equality callback used when containers compare elements or look up keys; it defers to CFEqual,
// so two distinct objects with equal contents count as the same value.
Boolean equalType(const void* a, const void* b)
{
    return CFEqual(a, b);
}
// Only the key callback set uses this hash; dictionary lookup here is a linear search through
// equal, so the hash is carried but not consulted by this file's code.
CFHashCode hashType(const void* value)
{
    return CFHash(value);
}

} // namespace

extern "C"
{
    // Callback sets that make a container retain what it stores, release it on removal or
    // destruction, and compare by content; passing null instead gives raw pointers compared by
    // identity.
    const CFArrayCallBacks kCFTypeArrayCallBacks = {0, retainType, releaseType, nullptr, equalType};
    const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {
        0, retainType, releaseType, nullptr, equalType, hashType};
    const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0, retainType, releaseType,
                                                                        nullptr, equalType};
}

/* ---- arrays ---------------------------------------------------------------------------- */

struct __CFArray : tvxcf::CFObject
{
    static constexpr CFTypeID kTypeID = tvxcf::kArrayType;
    // A null callback pointer becomes an all-null set, so elements are neither retained nor
    // released and compare by address; capacity 0 means no limit on appends.
    __CFArray(const CFArrayCallBacks* cb, bool bMutable, CFIndex maxCount)
        : CFObject(kTypeID),
          callbacks(cb ? *cb : CFArrayCallBacks{}),
          isMutable(bMutable),
          capacity(maxCount)
    {
    }
    // The array owns one callback retain per stored element, so destruction gives each one back
    // through the same callbacks.
    ~__CFArray() override
    {
        for (const void* v : values)
            release(v);
    }
    // Each insertion path stores the pointer this returns, not the caller's pointer, so a retain
    // callback that returns a different pointer is honoured.
    const void* retain(const void* v) const
    {
        return callbacks.retain ? callbacks.retain(nullptr, v) : v;
    }
    void release(const void* v) const
    {
        if (callbacks.release)
            callbacks.release(nullptr, v);
    }
    bool same(const void* a, const void* b) const
    {
        return callbacks.equal ? callbacks.equal(a, b) : a == b;
    }
    // The cast is unchecked, so other must already be an array; elements are compared pairwise in
    // order using this array's equal callback, so [a,b] and [b,a] differ.
    bool equals(const CFObject& other) const override
    {
        const __CFArray& o = static_cast<const __CFArray&>(other);
        if (o.values.size() != values.size())
            return false;
        for (size_t i = 0; i < values.size(); ++i)
            if (!same(values[i], o.values[i]))
                return false;
        return true;
    }
    // Hashing by count keeps equal arrays on equal hashes, since equal arrays always have equal
    // sizes; arrays of the same length all collide.
    CFHashCode hash() const override { return values.size(); }

    // Copied by value so later changes to the caller's callback struct have no effect on this
    // array.
    const CFArrayCallBacks callbacks;
    const bool isMutable;
    const CFIndex capacity;
    std::vector<const void*> values;
};

namespace
{

// Shared gate for every mutating array call: yields null, after reporting under the caller's
// function name, when the reference is not an array or the array was created immutable.
__CFArray* mutableArray(CFMutableArrayRef array, const char* function)
{
    __CFArray* a = tvxcf::as<__CFArray>(array, function);
    if (a && !a->isMutable)
    {
        tvxcf::report(function, "the array is immutable");
        return nullptr;
    }
    return a;
}

// The copy keeps the source's callbacks and retains each element again, so source and copy own
// their references independently and either can be destroyed first.
__CFArray* copyArray(const __CFArray& source, bool isMutable, CFIndex capacity)
{
    __CFArray* a = new __CFArray(&source.callbacks, isMutable, capacity);
    a->values.reserve(source.values.size());
    for (const void* v : source.values)
        a->values.push_back(a->retain(v));
    return a;
}

} // namespace

extern "C"
{
    CFTypeID CFArrayGetTypeID(void)
    {
        return tvxcf::kArrayType;
    }

    // A null values pointer is accepted only when numValues is 0; the result is immutable with no
    // capacity limit.
    CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex numValues,
                             const CFArrayCallBacks* callBacks)
    {
        if (numValues < 0 || (numValues > 0 && !values))
        {
            tvxcf::report("CFArrayCreate", "bad value list");
            return nullptr;
        }
        __CFArray* a = new __CFArray(callBacks, false, 0);
        a->values.reserve(static_cast<size_t>(numValues));
        for (CFIndex i = 0; i < numValues; ++i)
            a->values.push_back(a->retain(values[i]));
        return a;
    }

    CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex capacity,
                                           const CFArrayCallBacks* callBacks)
    {
        if (capacity < 0)
        {
            tvxcf::report("CFArrayCreateMutable", "negative capacity");
            return nullptr;
        }
        return new __CFArray(callBacks, true, capacity);
    }

    // The copy is always immutable, even when the source is mutable.
    CFArrayRef CFArrayCreateCopy(CFAllocatorRef, CFArrayRef array)
    {
        const __CFArray* a = tvxcf::as<__CFArray>(array, "CFArrayCreateCopy");
        return a ? copyArray(*a, false, 0) : nullptr;
    }

    CFMutableArrayRef CFArrayCreateMutableCopy(CFAllocatorRef, CFIndex capacity, CFArrayRef array)
    {
        const __CFArray* a = tvxcf::as<__CFArray>(array, "CFArrayCreateMutableCopy");
        if (!a)
            return nullptr;
        // Capacity 0 always passes (unbounded); otherwise it must hold the current elements, e.g.
        // copying 5 elements with capacity 3 is refused while capacity 5 succeeds but then blocks
        // further appends.
        if (capacity < 0 || (capacity > 0 && capacity < static_cast<CFIndex>(a->values.size())))
        {
            tvxcf::report("CFArrayCreateMutableCopy", "capacity below the count");
            return nullptr;
        }
        return copyArray(*a, true, capacity);
    }

    CFIndex CFArrayGetCount(CFArrayRef array)
    {
        const __CFArray* a = tvxcf::as<__CFArray>(array, "CFArrayGetCount");
        return a ? static_cast<CFIndex>(a->values.size()) : 0;
    }

    // An out-of-range index is reported and yields null, which cannot be told apart from a stored
    // null element.
    const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index)
    {
        const __CFArray* a = tvxcf::as<__CFArray>(array, "CFArrayGetValueAtIndex");
        if (!a)
            return nullptr;
        if (index < 0 || index >= static_cast<CFIndex>(a->values.size()))
        {
            tvxcf::report("CFArrayGetValueAtIndex", "index out of range");
            return nullptr;
        }
        return a->values[static_cast<size_t>(index)];
    }

    // With capacity 4 and 4 elements the append is reported and dropped, and the value is not
    // retained.
    void CFArrayAppendValue(CFMutableArrayRef array, const void* value)
    {
        __CFArray* a = mutableArray(array, "CFArrayAppendValue");
        if (!a)
            return;
        if (a->capacity > 0 && static_cast<CFIndex>(a->values.size()) >= a->capacity)
        {
            tvxcf::report("CFArrayAppendValue", "the array is at its capacity");
            return;
        }
        a->values.push_back(a->retain(value));
    }

    void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex index)
    {
        __CFArray* a = mutableArray(array, "CFArrayRemoveValueAtIndex");
        if (!a)
            return;
        if (index < 0 || index >= static_cast<CFIndex>(a->values.size()))
        {
            tvxcf::report("CFArrayRemoveValueAtIndex", "index out of range");
            return;
        }
        // The pointer is saved and erased from the vector before release runs, so a release
        // callback never sees the array still holding the element it is freeing.
        const void* v = a->values[static_cast<size_t>(index)];
        a->values.erase(a->values.begin() + index);
        a->release(v);
    }

    void CFArrayRemoveAllValues(CFMutableArrayRef array)
    {
        __CFArray* a = mutableArray(array, "CFArrayRemoveAllValues");
        if (!a)
            return;
        // Swapping the elements out first leaves the array empty before any release callback runs,
        // so releases that reach back into this array see a consistent state.
        std::vector<const void*> old;
        old.swap(a->values);
        for (const void* v : old)
            a->release(v);
    }

} // extern "C"

/* ---- dictionaries ---------------------------------------------------------------------- */

struct __CFDictionary : tvxcf::CFObject
{
    static constexpr CFTypeID kTypeID = tvxcf::kDictionaryType;
    // Key and value callbacks are copied separately; either null pointer gives all-null callbacks
    // for that side, with pointer identity as equality.
    __CFDictionary(const CFDictionaryKeyCallBacks* k, const CFDictionaryValueCallBacks* v,
                   CFIndex maxCount)
        : CFObject(kTypeID),
          keys(k ? *k : CFDictionaryKeyCallBacks{}),
          vals(v ? *v : CFDictionaryValueCallBacks{}),
          capacity(maxCount)
    {
    }
    ~__CFDictionary() override
    {
        for (auto& e : entries)
            releaseEntry(e);
    }
    // Releases one entry's key and value through their own callbacks; used both on destruction and
    // on single removal.
    void releaseEntry(const std::pair<const void*, const void*>& e) const
    {
        if (keys.release)
            keys.release(nullptr, e.first);
        if (vals.release)
            vals.release(nullptr, e.second);
    }
    // Small dictionaries (property lists): a linear search is enough.
    long find(const void* key) const
    {
        for (size_t i = 0; i < entries.size(); ++i)
            if (keys.equal ? keys.equal(entries[i].first, key) : entries[i].first == key)
                return static_cast<long>(i);
        return -1;
    }
    // Keys are found through o's key callbacks but values compared with this dictionary's value
    // callbacks; order of insertion does not matter, only matching key/value pairs and equal
    // counts.
    bool equals(const CFObject& other) const override
    {
        const __CFDictionary& o = static_cast<const __CFDictionary&>(other);
        if (o.entries.size() != entries.size())
            return false;
        for (auto& e : entries)
        {
            long j = o.find(e.first);
            if (j < 0)
                return false;
            const void* ov = o.entries[static_cast<size_t>(j)].second;
            if (!(vals.equal ? vals.equal(e.second, ov) : e.second == ov))
                return false;
        }
        return true;
    }
    // Hashing by entry count keeps equal dictionaries on equal hashes, since equal ones always
    // hold the same number of entries.
    CFHashCode hash() const override { return entries.size(); }

    const CFDictionaryKeyCallBacks keys;
    const CFDictionaryValueCallBacks vals;
    const CFIndex capacity;
    std::vector<std::pair<const void*, const void*>> entries;
};

extern "C"
{
    CFTypeID CFDictionaryGetTypeID(void)
    {
        return tvxcf::kDictionaryType;
    }

    CFMutableDictionaryRef
    CFDictionaryCreateMutable(CFAllocatorRef, CFIndex capacity,
                              const CFDictionaryKeyCallBacks* keyCallBacks,
                              const CFDictionaryValueCallBacks* valueCallBacks)
    {
        if (capacity < 0)
        {
            tvxcf::report("CFDictionaryCreateMutable", "negative capacity");
            return nullptr;
        }
        return new __CFDictionary(keyCallBacks, valueCallBacks, capacity);
    }

    CFIndex CFDictionaryGetCount(CFDictionaryRef dict)
    {
        const __CFDictionary* d = tvxcf::as<__CFDictionary>(dict, "CFDictionaryGetCount");
        return d ? static_cast<CFIndex>(d->entries.size()) : 0;
    }

    // Lookups on a non-dictionary report under the name CFDictionaryGetValue and return false;
    // value is written only when the key is found and may be null to test presence alone.
    Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dict, const void* key, const void** value)
    {
        const __CFDictionary* d = tvxcf::as<__CFDictionary>(dict, "CFDictionaryGetValue");
        long i = d ? d->find(key) : -1;
        if (i < 0)
            return false;
        if (value)
            *value = d->entries[static_cast<size_t>(i)].second;
        return true;
    }

    // A stored null value and a missing key both give null here; CFDictionaryGetValueIfPresent
    // separates the two.
    const void* CFDictionaryGetValue(CFDictionaryRef dict, const void* key)
    {
        const void* value = nullptr;
        return CFDictionaryGetValueIfPresent(dict, key, &value) ? value : nullptr;
    }

    Boolean CFDictionaryContainsKey(CFDictionaryRef dict, const void* key)
    {
        return CFDictionaryGetValueIfPresent(dict, key, nullptr);
    }

    void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key, const void* value)
    {
        __CFDictionary* d = tvxcf::as<__CFDictionary>(dict, "CFDictionarySetValue");
        if (!d)
            return;
        // The new value is retained before the old one is released, so setting a key to the value
        // it already holds never lets that value's last reference drop in between.
        const void* v = d->vals.retain ? d->vals.retain(nullptr, value) : value;
        long i = d->find(key);
        // Replacing an existing key keeps the key object first stored and never checks capacity,
        // so a full dictionary can still update its values.
        if (i >= 0)
        {
            auto& e = d->entries[static_cast<size_t>(i)];
            const void* old = e.second;
            e.second = v;
            if (d->vals.release)
                d->vals.release(nullptr, old);
            return;
        }
        // Capacity applies only to new keys; with capacity 2 and two entries a third key is
        // refused and the value retained above is given back.
        if (d->capacity > 0 && static_cast<CFIndex>(d->entries.size()) >= d->capacity)
        {
            tvxcf::report("CFDictionarySetValue", "the dictionary is at its capacity");
            if (d->vals.release)
                d->vals.release(nullptr, v);
            return;
        }
        // The key is retained only once the entry is certain to be added, so refused inserts leave
        // the key's count untouched.
        const void* k = d->keys.retain ? d->keys.retain(nullptr, key) : key;
        d->entries.emplace_back(k, v);
    }

    void CFDictionaryRemoveValue(CFMutableDictionaryRef dict, const void* key)
    {
        __CFDictionary* d = tvxcf::as<__CFDictionary>(dict, "CFDictionaryRemoveValue");
        long i = d ? d->find(key) : -1;
        if (i < 0)
            return;
        // The entry is copied and erased before its key and value are released, so release
        // callbacks run after the dictionary no longer lists it.
        auto e = d->entries[static_cast<size_t>(i)];
        d->entries.erase(d->entries.begin() + i);
        d->releaseEntry(e);
    }

} // extern "C"

/* ---- numbers --------------------------------------------------------------------------- */

struct __CFNumber : tvxcf::CFObject
{
    static constexpr CFTypeID kTypeID = tvxcf::kNumberType;
    explicit __CFNumber(bool bFloat)
        : CFObject(kTypeID),
          isFloat(bFloat)
    {
    }
    // The cast is unchecked, so other must be a number; if either side is a float both compare as
    // doubles, so 3 and 3.0 are equal, while two integers compare exactly as int64.
    bool equals(const CFObject& other) const override
    {
        const __CFNumber& o = static_cast<const __CFNumber&>(other);
        if (isFloat || o.isFloat)
            return (isFloat ? f : static_cast<double>(i)) ==
                   (o.isFloat ? o.f : static_cast<double>(o.i));
        return i == o.i;
    }
    // Truncating the float keeps 3.0 and integer 3 on the same hash, matching equals.
    CFHashCode hash() const override
    {
        return isFloat ? static_cast<CFHashCode>(f) : static_cast<CFHashCode>(i);
    }

    const bool isFloat;
    // Only one of i and f is meaningful, chosen by isFloat; the other stays 0.
    int64_t i = 0;
    double f = 0;
};

namespace
{

enum class Kind
{
    Int,
    Float,
    Bad
};
struct NumberType
{
    Kind kind;
    size_t size;
};

// Maps each supported type constant to a kind and byte width; long and CFIndex take the width of
// long on the platform, and any other constant gives Bad with size 0.
NumberType numberType(CFNumberType type)
{
    switch (type)
    {
    case kCFNumberSInt8Type:
    case kCFNumberCharType:
        return {Kind::Int, 1};
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
        return {Kind::Int, 2};
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
        return {Kind::Int, 4};
    case kCFNumberSInt64Type:
    case kCFNumberLongLongType:
        return {Kind::Int, 8};
    case kCFNumberLongType:
    case kCFNumberCFIndexType:
        return {Kind::Int, sizeof(long)};
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
        return {Kind::Float, 4};
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
        return {Kind::Float, 8};
    default:
        return {Kind::Bad, 0};
    }
}

// Writes v truncated to T, then reports whether it survived: 300 into int8_t stores the wrapped
// value 44 and returns false, while -5 stores -5 and returns true.
template <class T>
bool storeInt(int64_t v, void* out)
{
    T t = static_cast<T>(v);
    std::memcpy(out, &t, sizeof t);
    return static_cast<int64_t>(t) == v;
}

} // namespace

extern "C"
{
    CFTypeID CFNumberGetTypeID(void)
    {
        return tvxcf::kNumberType;
    }

    // Integers are widened with sign into int64 and 32-bit floats into double, so every number
    // keeps one of two representations regardless of the type it was created from.
    CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* valuePtr)
    {
        NumberType t = numberType(type);
        if (t.kind == Kind::Bad || !valuePtr)
        {
            tvxcf::report("CFNumberCreate", valuePtr ? "unknown number type" : "null value");
            return nullptr;
        }
        __CFNumber* n = new __CFNumber(t.kind == Kind::Float);
        if (t.kind == Kind::Float)
        {
            if (t.size == 4)
            {
                float v;
                std::memcpy(&v, valuePtr, 4);
                n->f = v;
            }
            else
            {
                std::memcpy(&n->f, valuePtr, 8);
            }
        }
        else if (t.size == 1)
        {
            int8_t v;
            std::memcpy(&v, valuePtr, 1);
            n->i = v;
        }
        else if (t.size == 2)
        {
            int16_t v;
            std::memcpy(&v, valuePtr, 2);
            n->i = v;
        }
        else if (t.size == 4)
        {
            int32_t v;
            std::memcpy(&v, valuePtr, 4);
            n->i = v;
        }
        else
        {
            // Reached for 8-byte integer types, including long and CFIndex where long is 8 bytes.
            std::memcpy(&n->i, valuePtr, 8);
        }
        return n;
    }

    // Returns false for a null number, unknown type or null valuePtr without writing; otherwise it
    // always writes a value and the result says whether it is exact.
    Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* valuePtr)
    {
        const __CFNumber* n = tvxcf::as<__CFNumber>(number, "CFNumberGetValue");
        NumberType t = numberType(type);
        if (!n || t.kind == Kind::Bad || !valuePtr)
            return false;
        if (t.kind == Kind::Float)
        {
            // 32-bit results are exact when NaN or when rounding back gives the same double: 0.5
            // succeeds, 0.1 writes the nearest float and returns false.
            double v = n->isFloat ? n->f : static_cast<double>(n->i);
            if (t.size == 4)
            {
                float f = static_cast<float>(v);
                std::memcpy(valuePtr, &f, 4);
                return std::isnan(v) || static_cast<double>(f) == v;
            }
            std::memcpy(valuePtr, &v, 8);
            // An integer is exact as a double only if it converts back to itself below 2^63:
            // 2^53+1 becomes 2^53 as a double and returns false, while 1000 succeeds.
            return n->isFloat || (v < 9.2233720368547758e18 && static_cast<int64_t>(v) == n->i);
        }
        int64_t v = n->i;
        bool exact = true;
        if (n->isFloat)
        {
            // Saturate out-of-range and NaN values instead of converting them undefinedly.
            double f = n->f;
            // NaN yields 0, values at or above 2^63 give INT64_MAX, those at or below -2^63 give
            // INT64_MIN (exact only at -2^63 itself), and others truncate, so 3.5 writes 3 and
            // reports false.
            if (std::isnan(f))
                v = 0, exact = false;
            else if (f >= 9.2233720368547758e18)
                v = std::numeric_limits<int64_t>::max(), exact = false;
            else if (f <= -9.2233720368547758e18)
                v = std::numeric_limits<int64_t>::min(), exact = f == -9.2233720368547758e18;
            else
                v = static_cast<int64_t>(f), exact = static_cast<double>(v) == f;
        }
        // The truncated value is stored even when it does not fit, so callers get wrapped bytes
        // plus a false result; e.g. float 200.0 into an 8-bit type writes -56.
        bool fits;
        switch (t.size)
        {
        case 1:
            fits = storeInt<int8_t>(v, valuePtr);
            break;
        case 2:
            fits = storeInt<int16_t>(v, valuePtr);
            break;
        case 4:
            fits = storeInt<int32_t>(v, valuePtr);
            break;
        default:
            fits = storeInt<int64_t>(v, valuePtr);
            break;
        }
        // Success needs both a whole-number source and a value that fits the requested width.
        return exact && fits;
    }

} // extern "C"

/* ---- data ------------------------------------------------------------------------------ */

struct __CFData : tvxcf::CFObject
{
    static constexpr CFTypeID kTypeID = tvxcf::kDataType;
    // capacity 0 means unbounded; immutable data is created with 0 and refuses every append.
    __CFData(bool bMutable, CFIndex maxLength)
        : CFObject(kTypeID),
          isMutable(bMutable),
          capacity(maxLength)
    {
    }
    // The cast is unchecked, so other must be data; equality compares lengths and every byte.
    bool equals(const CFObject& other) const override
    {
        return bytes == static_cast<const __CFData&>(other).bytes;
    }
    // Hashing by length keeps equal byte sequences on equal hashes; every buffer of the same
    // length shares one hash.
    CFHashCode hash() const override { return bytes.size(); }

    const bool isMutable;
    const CFIndex capacity;
    std::vector<UInt8> bytes;
};

extern "C"
{
    CFTypeID CFDataGetTypeID(void)
    {
        return tvxcf::kDataType;
    }

    // A null bytes pointer is allowed only with length 0, which yields an empty immutable buffer;
    // the bytes are copied, so the caller's buffer may be freed afterwards.
    CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length)
    {
        if (length < 0 || (length > 0 && !bytes))
        {
            tvxcf::report("CFDataCreate", "bad bytes");
            return nullptr;
        }
        __CFData* d = new __CFData(false, 0);
        d->bytes.assign(bytes, bytes + length);
        return d;
    }

    CFMutableDataRef CFDataCreateMutable(CFAllocatorRef, CFIndex capacity)
    {
        if (capacity < 0)
        {
            tvxcf::report("CFDataCreateMutable", "negative capacity");
            return nullptr;
        }
        return new __CFData(true, capacity);
    }

    void CFDataAppendBytes(CFMutableDataRef data, const UInt8* bytes, CFIndex length)
    {
        __CFData* d = tvxcf::as<__CFData>(data, "CFDataAppendBytes");
        if (!d)
            return;
        // One combined check refuses immutable data, a negative length, null bytes with a positive
        // length, or growth past a non-zero capacity, e.g. 8 bytes plus 3 with capacity 10.
        if (!d->isMutable || length < 0 || (length > 0 && !bytes) ||
            (d->capacity > 0 && static_cast<CFIndex>(d->bytes.size()) + length > d->capacity))
        {
            tvxcf::report("CFDataAppendBytes", "refused (immutable, bad bytes or over capacity)");
            return;
        }
        // Appending can reallocate the vector, so pointers earlier obtained from CFDataGetBytePtr
        // may stop being valid.
        d->bytes.insert(d->bytes.end(), bytes, bytes + length);
    }

    CFIndex CFDataGetLength(CFDataRef data)
    {
        const __CFData* d = tvxcf::as<__CFData>(data, "CFDataGetLength");
        return d ? static_cast<CFIndex>(d->bytes.size()) : 0;
    }

    // Points into the object's own storage; for empty data it may be null or any pointer, so
    // callers must check the length before reading.
    const UInt8* CFDataGetBytePtr(CFDataRef data)
    {
        const __CFData* d = tvxcf::as<__CFData>(data, "CFDataGetBytePtr");
        return d ? d->bytes.data() : nullptr;
    }

} // extern "C"
