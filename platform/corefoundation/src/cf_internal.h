#pragma once
// The object model behind the opaque CF types. Every object derives from CFObject (single
// inheritance, base first), so a CFTypeRef is the address of its CFObject.

#include <CoreFoundation/CoreFoundation.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace tvxcf
{

enum TypeID : CFTypeID
{
    kStringType = 1,
    kArrayType,
    kDictionaryType,
    kNumberType,
    kDataType,
    kURLType,
    kBundleType,
    kRunLoopType,
    kRunLoopTimerType,
};

// Marks live objects, so a stray pointer or a released object is reported, not used.
constexpr uint32_t kLiveMagic = 0xCF0B1EC7u;

struct CFObject
{
    explicit CFObject(CFTypeID id)
        : typeID(id)
    {
    }
    virtual ~CFObject() { magic = 0; }
    CFObject(const CFObject&) = delete;
    CFObject& operator=(const CFObject&) = delete;

    virtual bool equals(const CFObject& other) const { return this == &other; }
    virtual CFHashCode hash() const { return reinterpret_cast<CFHashCode>(this); }

    uint32_t magic = kLiveMagic;
    const CFTypeID typeID;
    std::atomic<long> refs{1};
    bool immortal = false;
};

// Reports misuse on stderr: "CoreFoundation: <function>: <what>".
void report(const char* function, const char* what);

// The object behind cf when it is a live CF object (any type when type is 0), else null
// with a report naming the function.
const CFObject* object(CFTypeRef cf, CFTypeID type, const char* function);

template <class T>
T* as(CFTypeRef cf, const char* function)
{
    return static_cast<T*>(const_cast<CFObject*>(object(cf, T::kTypeID, function)));
}

} // namespace tvxcf

struct __CFString : tvxcf::CFObject
{
    static constexpr CFTypeID kTypeID = tvxcf::kStringType;
    explicit __CFString(std::string text);
    bool equals(const CFObject& other) const override;
    CFHashCode hash() const override;

    const std::string utf8;
    const CFIndex utf16Length;
    const bool ascii;
};

namespace tvxcf
{
// A new string (+1), or null when the text is not valid UTF-8.
CFStringRef makeString(std::string utf8);
bool isUtf8(const std::string& text);
const std::string& text(CFStringRef s); // "" for a bad reference
// True when a string reference is a live string with exactly this text.
bool hasText(CFStringRef s, const char* expected);
} // namespace tvxcf
