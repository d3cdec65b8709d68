// Reference counts, strings, arrays, property-list objects and file URLs.
#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "returns_within.h"

namespace
{

// Passes s straight to CFStringGetCStringPtr; any string with no direct UTF-8 pointer comes back
// as "<null>".
std::string str(CFStringRef s)
{
    const char* p = CFStringGetCStringPtr(s, kCFStringEncodingUTF8);
    return p ? p : "<null>";
}

// Takes ownership of a Create/Copy result.
template <class T>
struct Owned
{
    // explicit, so a raw reference is never adopted by accident. A null result from a refused
    // Create is allowed.
    explicit Owned(T r)
        : ref(r)
    {
    }
    // Releases only a non-null reference, so a failed Create needs no special handling.
    ~Owned()
    {
        if (ref)
            CFRelease(ref);
    }
    // Not copyable, so each adopted reference is released exactly once.
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    // Converts implicitly, so an Owned can be passed straight to CF calls. .ref is used where a
    // check needs the exact pointer type.
    operator T() const { return ref; }
    T ref;
};

TEST(CFObjects, RetainAndReleaseCountAndFreeOnce)
{
    CFStringRef s = CFStringCreateWithCString(nullptr, "x", kCFStringEncodingUTF8);
    ASSERT_NE(s, nullptr);
    // A fresh object starts at 1. A retain takes it to 2 and a release back to 1, and the last
    // release frees it.
    EXPECT_EQ(CFGetRetainCount(s), 1);
    EXPECT_EQ(CFRetain(s), s);
    EXPECT_EQ(CFGetRetainCount(s), 2);
    CFRelease(s);
    EXPECT_EQ(CFGetRetainCount(s), 1);
    CFRelease(s); // freed here; the leak checker fails the test otherwise
}

TEST(CFObjects, NullArgumentsAreReportedNotFatal)
{
    // Null arguments give neutral answers: no crash, a null retain result, and zero counts and
    // lengths.
    CFRelease(nullptr);
    EXPECT_EQ(CFRetain(nullptr), nullptr);
    EXPECT_EQ(CFGetRetainCount(nullptr), 0);
    EXPECT_EQ(CFStringGetLength(nullptr), 0);
    EXPECT_EQ(CFArrayGetCount(nullptr), 0);
    EXPECT_FALSE(CFEqual(nullptr, CFSTR("a")));
    // An object of another type is refused, not misread.
    Owned<CFArrayRef> array(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks));
    // An array read as a string is type-checked and answers length 0 instead of misreading its
    // memory.
    EXPECT_EQ(CFStringGetLength(reinterpret_cast<CFStringRef>(array.ref)), 0);
}

TEST(CFObjects, ConstantStringsAreSharedAndImmortal)
{
    // CFSTR with the same text as the named constant must yield that very object.
    CFStringRef a = CFSTR("kCFRunLoopDefaultMode");
    EXPECT_EQ(a, kCFRunLoopDefaultMode);
    EXPECT_EQ(CFSTR("orvanel"), CFSTR("orvanel"));
    // Extra releases and retains on a constant leave its count unchanged, so it is never freed.
    long before = CFGetRetainCount(a);
    CFRelease(a);
    CFRelease(a);
    CFRetain(a);
    EXPECT_EQ(CFGetRetainCount(a), before);
    EXPECT_EQ(str(a), "kCFRunLoopDefaultMode");
}

// utf16Length counts UTF-16 units, not bytes or characters. For example, the four-byte sequence
// below counts as 2.
struct CreateCase
{
    const char* bytes;
    CFStringEncoding encoding;
    const char* utf8; // nullptr: refused
    CFIndex utf16Length;
};

TEST(CFStrings, CreateWithCString)
{
    // "caf\xC3\xA9" is 5 bytes but 4 units. Read as ASCII, "caf\xE9" turns byte 0xE9 into one code
    // point, which is 2 UTF-8 bytes, so it yields the same text as the UTF-8 case.
    const CreateCase cases[] = {
        {"plain", kCFStringEncodingASCII, "plain", 5},
        {"", kCFStringEncodingUTF8, "", 0},
        {"caf\xC3\xA9", kCFStringEncodingUTF8, "caf\xC3\xA9", 4},
        {"\xF0\x9F\x8E\xB8", kCFStringEncodingUTF8, "\xF0\x9F\x8E\xB8",
         2},                                                   // outside the BMP: a pair
        {"caf\xE9", kCFStringEncodingASCII, "caf\xC3\xA9", 4}, // high bytes as code points
        {"caf\xE9", kCFStringEncodingUTF8, nullptr, 0},        // malformed UTF-8
        {"\xC0\xAF", kCFStringEncodingUTF8, nullptr, 0},       // overlong form
        {"\xED\xA0\x80", kCFStringEncodingUTF8, nullptr, 0},   // surrogate
        {"abc", 0x1234, nullptr, 0},                           // unknown encoding
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        // A refused case leaves a null Owned, which its destructor skips.
        Owned<CFStringRef> s(CFStringCreateWithCString(nullptr, c.bytes, c.encoding));
        if (!c.utf8)
        {
            EXPECT_EQ(s.ref, nullptr);
            continue;
        }
        ASSERT_NE(s.ref, nullptr);
        EXPECT_EQ(str(s), c.utf8);
        EXPECT_EQ(CFStringGetLength(s), c.utf16Length);
    }
    EXPECT_EQ(CFStringCreateWithCString(nullptr, nullptr, kCFStringEncodingUTF8), nullptr);
}

TEST(CFStrings, GetCStringFailsCleanlyWhenItCannot)
{
    Owned<CFStringRef> s(CFStringCreateWithCString(nullptr, "caf\xC3\xA9", kCFStringEncodingUTF8));
    char buffer[16];
    // The UTF-8 text is 5 bytes, so with the NUL it needs 6: a 6-byte buffer fits, and 5 fails and
    // leaves an empty string rather than a cut one.
    EXPECT_TRUE(CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8));
    EXPECT_STREQ(buffer, "caf\xC3\xA9");
    EXPECT_TRUE(CFStringGetCString(s, buffer, 6, kCFStringEncodingUTF8)); // exactly fits with NUL
    EXPECT_FALSE(CFStringGetCString(s, buffer, 5, kCFStringEncodingUTF8));
    EXPECT_STREQ(buffer, "");
    // é has no ASCII form, so this fails and leaves the buffer empty. Latin-1 holds é as the
    // single byte 0xE9.
    EXPECT_FALSE(CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingASCII));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingISOLatin1));
    EXPECT_STREQ(buffer, "caf\xE9");
    // Content that is not ASCII offers no direct ASCII pointer.
    EXPECT_EQ(CFStringGetCStringPtr(s, kCFStringEncodingASCII), nullptr);
}

// A buffer of "length + 1" is too small for a path with non-ASCII characters; the size from
// CFStringGetMaximumSizeOfFileSystemRepresentation always suffices.
TEST(CFStrings, FileSystemRepresentationNeedsTheMaximumSize)
{
    // The path is 14 UTF-16 units but 17 UTF-8 bytes (ü takes 2 and € takes 3), so length + 1 = 15
    // bytes cannot hold it plus its NUL, which need 18.
    Owned<CFStringRef> path(CFStringCreateWithCString(nullptr, "/tmp/M\xC3\xBCnchen/\xE2\x82\xAC",
                                                      kCFStringEncodingUTF8));
    CFIndex length = CFStringGetLength(path);
    std::vector<char> small(static_cast<size_t>(length + 1), 'x');
    EXPECT_FALSE(CFStringGetFileSystemRepresentation(path, small.data(), length + 1));
    EXPECT_EQ(small[0], '\0'); // never an unterminated buffer
    CFIndex size = CFStringGetMaximumSizeOfFileSystemRepresentation(path);
    std::vector<char> enough(static_cast<size_t>(size));
    ASSERT_TRUE(CFStringGetFileSystemRepresentation(path, enough.data(), size));
    EXPECT_STREQ(enough.data(), "/tmp/M\xC3\xBCnchen/\xE2\x82\xAC");
}

TEST(CFStrings, Compare)
{
    // Comparison follows character order by default, and a shorter prefix sorts first. 'A' (0x41)
    // precedes 'a' (0x61), so "ABC" is less than "abc" unless case is ignored.
    EXPECT_EQ(CFStringCompare(CFSTR("abc"), CFSTR("abc"), 0), kCFCompareEqualTo);
    EXPECT_EQ(CFStringCompare(CFSTR("abc"), CFSTR("abd"), 0), kCFCompareLessThan);
    EXPECT_EQ(CFStringCompare(CFSTR("abcd"), CFSTR("abc"), 0), kCFCompareGreaterThan);
    EXPECT_EQ(CFStringCompare(CFSTR("ABC"), CFSTR("abc"), 0), kCFCompareLessThan);
    EXPECT_EQ(CFStringCompare(CFSTR("ABC"), CFSTR("abc"), kCFCompareCaseInsensitive),
              kCFCompareEqualTo);
    Owned<CFStringRef> made(
        CFStringCreateWithCString(nullptr, "kCFRunLoopDefaultMode", kCFStringEncodingASCII));
    EXPECT_TRUE(CFEqual(made, kCFRunLoopDefaultMode)); // modes compare by content
}

TEST(CFStrings, SeparatingStrings)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> parts;
    };
    // n separators give n + 1 parts, and empty parts are kept. An empty string gives one empty
    // part, and "," gives two.
    const Case cases[] = {
        {"Off,Low,High", {"Off", "Low", "High"}},
        {"single", {"single"}},
        {"", {""}},
        {",", {"", ""}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        Owned<CFStringRef> s(CFStringCreateWithCString(nullptr, c.text, kCFStringEncodingUTF8));
        Owned<CFArrayRef> a(CFStringCreateArrayBySeparatingStrings(nullptr, s, CFSTR(",")));
        ASSERT_EQ(CFArrayGetCount(a), static_cast<CFIndex>(c.parts.size()));
        for (size_t i = 0; i < c.parts.size(); ++i)
            EXPECT_EQ(
                str(static_cast<CFStringRef>(CFArrayGetValueAtIndex(a, static_cast<CFIndex>(i)))),
                c.parts[i]);
        if (c.parts.size() == 1)
        {
            // Without a separator the array holds the string itself, retained.
            EXPECT_EQ(CFArrayGetValueAtIndex(a, 0), s.ref);
            // One reference belongs to s's Owned and one to the array.
            EXPECT_EQ(CFGetRetainCount(s), 2);
        }
    }
}

TEST(CFArrays, TypeCallbacksRetainTheirElements)
{
    Owned<CFStringRef> s(CFStringCreateWithCString(nullptr, "item", kCFStringEncodingUTF8));
    {
        Owned<CFMutableArrayRef> a(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        CFArrayAppendValue(a, s);
        CFArrayAppendValue(a, s);
        // Each append retains s, so two appends take it from 1 to 3.
        EXPECT_EQ(CFGetRetainCount(s), 3);
        {
            Owned<CFArrayRef> copy(CFArrayCreateCopy(nullptr, a));
            EXPECT_EQ(CFArrayGetCount(copy), 2);
            // The copy retains each of its two elements: 3 + 2 = 5.
            EXPECT_EQ(CFGetRetainCount(s), 5);
            // The copy is immutable.
            CFArrayAppendValue(const_cast<CFMutableArrayRef>(copy.ref), s);
            // The append to the immutable copy is refused, so the count stays 2.
            EXPECT_EQ(CFArrayGetCount(copy), 2);
        }
        CFArrayRemoveValueAtIndex(a, 0);
        // Destroying the copy released two (5 → 3), and removing one element releases one more (→
        // 2).
        EXPECT_EQ(CFGetRetainCount(s), 2);
        // Indexes out of range, on either side, give null instead of reading past the array.
        EXPECT_EQ(CFArrayGetValueAtIndex(a, 5), nullptr);
        EXPECT_EQ(CFArrayGetValueAtIndex(a, -1), nullptr);
    }
    // Destroying the array released its last element, leaving only s's own reference.
    EXPECT_EQ(CFGetRetainCount(s), 1);
}

TEST(CFArrays, NullCallbacksKeepRawPointersAndCapacityIsAMaximum)
{
    // Static, so the pointers outlive the arrays. Null callbacks mean nothing is retained or
    // released.
    static const int table[3] = {1, 2, 3};
    Owned<CFMutableArrayRef> a(CFArrayCreateMutable(nullptr, 2, nullptr));
    for (const int& v : table)
        CFArrayAppendValue(a, &v);
    ASSERT_EQ(CFArrayGetCount(a), 2); // the third append is refused
    Owned<CFArrayRef> copy(CFArrayCreateCopy(nullptr, a));
    // The copy keeps the same raw pointer, not a copy of the int.
    EXPECT_EQ(CFArrayGetValueAtIndex(copy, 1), &table[1]);
}

TEST(CFPropertyLists, DictionaryNumberAndData)
{
    const SInt32 type = 0x61756D66;
    Owned<CFNumberRef> n(CFNumberCreate(nullptr, kCFNumberSInt32Type, &type));
    const UInt8 bytes[] = {0, 0, 0, 1, 0x3F, 0x80, 0, 0};
    Owned<CFDataRef> d(CFDataCreate(nullptr, bytes, sizeof bytes));
    {
        Owned<CFMutableDictionaryRef> dict(CFDictionaryCreateMutable(
            nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        Owned<CFStringRef> key(CFStringCreateWithCString(nullptr, "type", kCFStringEncodingUTF8));
        CFDictionarySetValue(dict, key, n);
        CFDictionarySetValue(dict, CFSTR("data"), d);
        // The dictionary retains both the value and the created key once.
        EXPECT_EQ(CFGetRetainCount(n), 2);
        EXPECT_EQ(CFGetRetainCount(key), 2);
        // Keys match by content.
        EXPECT_EQ(CFDictionaryGetValue(dict, CFSTR("type")), n.ref);
        EXPECT_EQ(CFDictionaryGetValue(dict, CFSTR("name")), nullptr);
        CFDictionarySetValue(dict, CFSTR("type"), d); // replaces, releasing the old value
        EXPECT_EQ(CFGetRetainCount(n), 1);
        // The count stays 2: "type" now holds d, and "data" still holds d.
        EXPECT_EQ(CFDictionaryGetCount(dict), 2);
        CFDictionaryRemoveValue(dict, CFSTR("type"));
        // Removing the entry releases the created key, leaving only its Owned.
        EXPECT_EQ(CFGetRetainCount(key), 1);
    }
    // d sat in the dictionary once, under "data", after the removal above; destroying the
    // dictionary released it, back to 1.
    EXPECT_EQ(CFGetRetainCount(d), 1);
    SInt32 back = 0;
    EXPECT_TRUE(CFNumberGetValue(n, kCFNumberSInt32Type, &back));
    EXPECT_EQ(back, type);
    SInt8 narrow = 0;
    // The value needs more than 8 bits, so the narrowing read is refused.
    EXPECT_FALSE(CFNumberGetValue(n, kCFNumberSInt8Type, &narrow)); // does not fit
    Float64 wide = 0;
    EXPECT_TRUE(CFNumberGetValue(n, kCFNumberFloat64Type, &wide));
    // Float64 holds every SInt32 exactly; 0x61756D66 is 1635085670.
    EXPECT_EQ(wide, 1635085670.0);
    const Float64 nan = std::nan("");
    Owned<CFNumberRef> f(CFNumberCreate(nullptr, kCFNumberFloat64Type, &nan));
    // NaN has no integer value, so the read fails instead of converting.
    EXPECT_FALSE(CFNumberGetValue(f, kCFNumberSInt32Type, &back)); // no undefined conversion
    ASSERT_EQ(CFDataGetLength(d), 8);
    // The 8 bytes are copied unchanged; byte 4 keeps its value.
    EXPECT_EQ(CFDataGetBytePtr(d)[4], 0x3F);
}

TEST(CFURLs, FileSystemPathAndEscapedPath)
{
    const char* raw = "/tmp/My Plug-ins/Orvanel 100%.component/";
    Owned<CFURLRef> url(CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(raw), static_cast<CFIndex>(std::string(raw).size()),
        true));
    // The file system path keeps the space and % as they are and drops the trailing slash.
    Owned<CFStringRef> plain(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    EXPECT_EQ(str(plain), "/tmp/My Plug-ins/Orvanel 100%.component");
    Owned<CFStringRef> escaped(CFURLCopyPath(url));
    // The escaped forms keep the slash and write the space as %20 and % as %25.
    EXPECT_EQ(str(escaped), "/tmp/My%20Plug-ins/Orvanel%20100%25.component/");
    EXPECT_EQ(str(CFURLGetString(url)), "file:///tmp/My%20Plug-ins/Orvanel%20100%25.component/");

    Owned<CFURLRef> parent(CFURLCreateCopyDeletingLastPathComponent(nullptr, url));
    Owned<CFStringRef> parentPath(CFURLCopyFileSystemPath(parent, kCFURLPOSIXPathStyle));
    EXPECT_EQ(str(parentPath), "/tmp/My Plug-ins");
    EXPECT_TRUE(CFURLHasDirectoryPath(parent));
    // Each deletion removes one component: "/tmp/My Plug-ins" becomes "/tmp/", which becomes "/".
    Owned<CFURLRef> top(CFURLCreateCopyDeletingLastPathComponent(nullptr, parent));
    Owned<CFURLRef> root(CFURLCreateCopyDeletingLastPathComponent(nullptr, top));
    Owned<CFStringRef> rootPath(CFURLCopyFileSystemPath(root, kCFURLPOSIXPathStyle));
    EXPECT_EQ(str(rootPath), "/");
    Owned<CFStringRef> last(CFURLCopyLastPathComponent(url));
    EXPECT_EQ(str(last), "Orvanel 100%.component");

    UInt8 buffer[64];
    // The path is 39 bytes plus its NUL, which fits in 64. The 10-byte buffer fails and is left
    // empty.
    EXPECT_TRUE(CFURLGetFileSystemRepresentation(url, true, buffer, sizeof buffer));
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "/tmp/My Plug-ins/Orvanel 100%.component");
    EXPECT_FALSE(CFURLGetFileSystemRepresentation(url, true, buffer, 10));
    EXPECT_EQ(buffer[0], 0);
}

// A file name that is no UTF-8 (a Latin-1 copyright sign) makes no string: the conversion
// answers null instead of reading on; the URL itself, escaped, stays usable.
TEST(CFURLs, PathsThatAreNoUtf8GiveNoString)
{
    // A lone high byte, a lead byte cut off before its continuation, and an encoded surrogate:
    // none of them is valid UTF-8.
    for (const char* raw : {"/tmp/Orvanel \xA9 2024.component", "/tmp/a\xC3", "/tmp/\xED\xA0\x80"})
    {
        SCOPED_TRACE(raw);
        Owned<CFURLRef> url(
            CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(raw),
                                                    static_cast<CFIndex>(std::strlen(raw)), false));
        ASSERT_NE(url.ref, nullptr);
        // Guards against a conversion that never returns before the results are checked.
        ASSERT_TRUE(returnsWithin(5,
                                  [&]
                                  {
                                      CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
                                      CFURLCopyLastPathComponent(url);
                                  }));
        EXPECT_EQ(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle), nullptr);
        EXPECT_EQ(CFURLCopyLastPathComponent(url), nullptr);
        // The escaped URL string is still built and starts with the file scheme and /tmp/.
        EXPECT_EQ(str(CFURLGetString(url)).rfind("file:///tmp/", 0), 0u);
        UInt8 buffer[64];
        ASSERT_TRUE(CFURLGetFileSystemRepresentation(url, true, buffer, sizeof buffer));
        // The file system representation gives the raw bytes back unchanged.
        EXPECT_STREQ(reinterpret_cast<char*>(buffer), raw);
    }
}

TEST(CFURLs, RelativePathsBecomeAbsoluteAndBadPathsAreRefused)
{
    Owned<CFURLRef> rel(CFURLCreateWithFileSystemPath(nullptr, CFSTR("some/file.txt"),
                                                      kCFURLPOSIXPathStyle, false));
    Owned<CFStringRef> path(CFURLCopyFileSystemPath(rel, kCFURLPOSIXPathStyle));
    // A relative path comes back absolute, starting with "/" and still containing the relative
    // part.
    EXPECT_EQ(str(path).front(), '/');
    EXPECT_NE(str(path).find("/some/file.txt"), std::string::npos);
    EXPECT_EQ(CFURLCreateFromFileSystemRepresentation(nullptr, nullptr, 0, false), nullptr);
    const UInt8 withNul[] = {'/', 'a', 0, 'b'};
    // A NUL inside the given length is refused, as are null bytes.
    EXPECT_EQ(CFURLCreateFromFileSystemRepresentation(nullptr, withNul, 4, false), nullptr);
}

} // namespace
