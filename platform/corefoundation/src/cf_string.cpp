// Strings: UTF-8 inside, lengths in UTF-16 code units as the platform counts them.
#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "cf_internal.h"

namespace
{

// Decodes one UTF-8 sequence at s[i]; returns the code point and advances i, or -1 for a
// malformed sequence (overlong forms, surrogates and values above U+10FFFF included).
long decodeUtf8(const std::string& s, size_t& i)
{
    // Precondition: i < s.size(), which every caller's loop guarantees.
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80)
    {
        ++i;
        return c;
    }
    int extra;
    long cp;
    long minimum;
    // The lead byte gives the number of continuation bytes and the smallest code point that length
    // may encode, which is how overlong forms are caught. A stray continuation byte or a lead of
    // 0xF8 or above returns -1.
    if ((c & 0xE0) == 0xC0)
    {
        extra = 1, cp = c & 0x1F, minimum = 0x80;
    }
    else if ((c & 0xF0) == 0xE0)
    {
        extra = 2, cp = c & 0x0F, minimum = 0x800;
    }
    else if ((c & 0xF8) == 0xF0)
    {
        extra = 3, cp = c & 0x07, minimum = 0x10000;
    }
    else
    {
        return -1;
    }
    // Every continuation byte must lie before the end. For example, a 3-byte lead in the
    // second-to-last position fails.
    if (i + extra >= s.size())
        return -1;
    for (int k = 1; k <= extra; ++k)
    {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80)
            return -1;
        cp = (cp << 6) | (d & 0x3F);
    }
    // Example: C0 80 decodes to 0, below the minimum 0x80, so it is rejected as overlong. ED A0 80
    // decodes to 0xD800 and is rejected as a surrogate.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return -1;
    // i is left unchanged on every failure, so a caller that skips bad bytes must advance it
    // itself.
    i += extra + 1;
    return cp;
}

// Precondition: cp is a code point no higher than 0x10FFFF; nothing here checks it.
void appendUtf8(std::string& out, long cp)
{
    if (cp < 0x80)
    {
        out += static_cast<char>(cp);
    }
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Every byte as the code point of the same value.
std::string latin1ToUtf8(const std::string& in)
{
    // Example: byte 0xE9 becomes C3 A9, the UTF-8 form of U+00E9.
    std::string out;
    for (char c : in)
        appendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

// Every string object holds valid UTF-8; a malformed byte would count as one unit.
CFIndex utf16Units(const std::string& s)
{
    CFIndex n = 0;
    for (size_t i = 0; i < s.size();)
    {
        long cp = decodeUtf8(s, i);
        if (cp < 0)
            ++i;
        // Code points above U+FFFF count as a surrogate pair. For example, "é" counts 1 and a
        // 4-byte sequence counts 2.
        n += cp >= 0x10000 ? 2 : 1;
    }
    return n;
}

bool isAscii(const std::string& s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool isValidUtf8(const std::string& s)
{
    for (size_t i = 0; i < s.size();)
        if (decodeUtf8(s, i) < 0)
            return false;
    return true;
}

// Encodes into out; false when a character has no code in that encoding (or the encoding is
// not supported).
bool encode(const __CFString& s, CFStringEncoding encoding, std::string& out)
{
    switch (encoding)
    {
    case kCFStringEncodingUTF8:
        out = s.utf8;
        return true;
    // These two accept only ASCII strings, whose UTF-8 bytes are already the encoded bytes.
    case kCFStringEncodingASCII:
    case kCFStringEncodingMacRoman:
        if (!s.ascii)
            return false;
        out = s.utf8;
        return true;
    case kCFStringEncodingISOLatin1:
    {
        out.clear();
        // Each code point up to U+00FF becomes one byte; any higher one fails the whole
        // conversion.
        for (size_t i = 0; i < s.utf8.size();)
        {
            long cp = decodeUtf8(s.utf8, i);
            if (cp < 0 || cp > 0xFF)
                return false;
            out += static_cast<char>(cp);
        }
        return true;
    }
    default:
        return false;
    }
}

// Writes text and its NUL into buffer when it fits; otherwise leaves "" when there is room.
Boolean copyOut(const std::string& text, char* buffer, CFIndex size)
{
    if (!buffer || size <= 0)
        return false;
    // Example: "abc" needs size 4. With size 3, the buffer gets "" and the result is false.
    if (static_cast<CFIndex>(text.size()) + 1 > size)
    {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

} // namespace

__CFString::__CFString(std::string text)
    : CFObject(kTypeID),
      utf8(std::move(text)),
      utf16Length(utf16Units(utf8)),
      ascii(isAscii(utf8))
{
}

bool __CFString::equals(const CFObject& other) const
{
    // Compares bytes, so strings are equal only with identical UTF-8; there is no Unicode
    // normalization.
    return utf8 == static_cast<const __CFString&>(other).utf8;
}

CFHashCode __CFString::hash() const
{
    // Hashing the same bytes that equals compares keeps equal strings at equal hashes.
    return std::hash<std::string>()(utf8);
}

namespace tvxcf
{

CFStringRef makeString(std::string utf8)
{
    // The check here means every string made this way holds valid UTF-8, which utf16Units and
    // encode depend on.
    if (!isValidUtf8(utf8))
        return nullptr;
    return new __CFString(std::move(utf8));
}

bool isUtf8(const std::string& text)
{
    return isValidUtf8(text);
}

const std::string& text(CFStringRef s)
{
    static const std::string empty;
    // A bad reference is reported under the name "string".
    const __CFString* str = as<__CFString>(s, "string");
    return str ? str->utf8 : empty;
}

bool hasText(CFStringRef s, const char* expected)
{
    // Unlike as, this checks the magic word and type directly, so a mismatch produces no report.
    if (!s)
        return false;
    const __CFString* str = static_cast<const __CFString*>(s);
    return str->magic == kLiveMagic && str->typeID == kStringType && str->utf8 == expected;
}

} // namespace tvxcf

using tvxcf::as;

extern "C"
{
    // Backs CFSTR: one immortal string per distinct text, kept for the life of the process. The
    // same text always returns the same object.
    CFStringRef __CFStringMakeConstantString(const char* cStr)
    {
        if (!cStr)
        {
            tvxcf::report("CFSTR", "null text");
            cStr = "";
        }
        // Never destroyed: constant strings outlive every static destructor that may use them.
        static std::mutex* mutex = new std::mutex;
        static auto* table = new std::unordered_map<std::string, __CFString*>;
        std::lock_guard<std::mutex> lock(*mutex);
        auto found = table->find(cStr);
        if (found != table->end())
            return found->second;
        std::string text(cStr);
        // Text that is not valid UTF-8 is read as Latin-1, so a constant string is always made.
        // The table key stays the original bytes.
        __CFString* s = new __CFString(isValidUtf8(text) ? text : latin1ToUtf8(text));
        s->immortal = true;
        table->emplace(std::move(text), s);
        return s;
    }

    CFTypeID CFStringGetTypeID(void)
    {
        return tvxcf::kStringType;
    }

    CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* cStr,
                                          CFStringEncoding encoding)
    {
        if (!cStr)
            return nullptr;
        std::string in(cStr);
        switch (encoding)
        {
        case kCFStringEncodingUTF8:
            return tvxcf::makeString(std::move(in)); // null for text that is not UTF-8
        case kCFStringEncodingMacRoman:
            // MacRoman is accepted only when it is plain ASCII, where it matches UTF-8 byte for
            // byte.
            if (!isAscii(in))
                return nullptr;
            return tvxcf::makeString(std::move(in));
        case kCFStringEncodingASCII:
        case kCFStringEncodingISOLatin1:
        {
            // Each byte becomes its own code point, so the result is valid UTF-8 and never null.
            return tvxcf::makeString(latin1ToUtf8(in));
        }
        default:
            return nullptr;
        }
    }

    CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef s)
    {
        const __CFString* str = as<__CFString>(s, "CFStringCreateCopy");
        // Always a new object (+1) with the same text, never the same reference.
        return str ? tvxcf::makeString(str->utf8) : nullptr;
    }

    CFIndex CFStringGetLength(CFStringRef s)
    {
        const __CFString* str = as<__CFString>(s, "CFStringGetLength");
        return str ? str->utf16Length : 0;
    }

    Boolean CFStringGetCString(CFStringRef s, char* buffer, CFIndex bufferSize,
                               CFStringEncoding encoding)
    {
        const __CFString* str = as<__CFString>(s, "CFStringGetCString");
        std::string out;
        if (!str || !encode(*str, encoding, out))
        {
            // On any failure, a usable buffer is left holding "".
            if (buffer && bufferSize > 0)
                buffer[0] = '\0';
            return false;
        }
        return copyOut(out, buffer, bufferSize);
    }

    const char* CFStringGetCStringPtr(CFStringRef s, CFStringEncoding encoding)
    {
        const __CFString* str = as<__CFString>(s, "CFStringGetCStringPtr");
        if (!str)
            return nullptr;
        if (encoding == kCFStringEncodingUTF8)
            return str->utf8.c_str();
        // A pointer is returned only when the stored UTF-8 bytes already are the encoded bytes.
        // Non-ASCII Latin-1 text is encoded differently, so it gets null.
        if ((encoding == kCFStringEncodingASCII || encoding == kCFStringEncodingMacRoman ||
             encoding == kCFStringEncodingISOLatin1) &&
            str->ascii)
            return str->utf8.c_str();
        return nullptr;
    }

    CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding)
    {
        // UTF-8 example: length 4 gives 12 bytes. Every other encoding is counted at one byte per
        // unit.
        if (length < 0)
            return 0;
        // A UTF-16 unit needs at most 3 UTF-8 bytes (a surrogate pair 4 for 2 units).
        return encoding == kCFStringEncodingUTF8 ? length * 3 : length;
    }

    Boolean CFStringGetFileSystemRepresentation(CFStringRef s, char* buffer, CFIndex maxBufLen)
    {
        const __CFString* str = as<__CFString>(s, "CFStringGetFileSystemRepresentation");
        if (!str)
        {
            if (buffer && maxBufLen > 0)
                buffer[0] = '\0';
            return false;
        }
        return copyOut(str->utf8, buffer, maxBufLen);
    }

    CFIndex CFStringGetMaximumSizeOfFileSystemRepresentation(CFStringRef s)
    {
        const __CFString* str =
            as<__CFString>(s, "CFStringGetMaximumSizeOfFileSystemRepresentation");
        // Up to 3 bytes per UTF-16 unit plus the NUL; for example, length 2 gives 7.
        return str ? str->utf16Length * 3 + 1 : 0;
    }

    CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFStringCompareFlags options)
    {
        const __CFString* x = as<__CFString>(a, "CFStringCompare");
        const __CFString* y = as<__CFString>(b, "CFStringCompare");
        // A bad reference sorts before a good one, and two bad ones compare equal.
        if (!x || !y)
            return x ? kCFCompareGreaterThan : (y ? kCFCompareLessThan : kCFCompareEqualTo);
        const std::string& p = x->utf8;
        const std::string& q = y->utf8;
        size_t n = std::min(p.size(), q.size());
        // Compares UTF-8 byte by byte, which orders by code point. Case folding covers only A to
        // Z.
        for (size_t i = 0; i < n; ++i)
        {
            unsigned char c = static_cast<unsigned char>(p[i]);
            unsigned char d = static_cast<unsigned char>(q[i]);
            if (options & kCFCompareCaseInsensitive)
            {
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<unsigned char>(c - 'A' + 'a');
                if (d >= 'A' && d <= 'Z')
                    d = static_cast<unsigned char>(d - 'A' + 'a');
            }
            if (c != d)
                return c < d ? kCFCompareLessThan : kCFCompareGreaterThan;
        }
        if (p.size() == q.size())
            return kCFCompareEqualTo;
        // With equal prefixes the shorter string sorts first, so "ab" comes before "abc".
        return p.size() < q.size() ? kCFCompareLessThan : kCFCompareGreaterThan;
    }

    CFArrayRef CFStringCreateArrayBySeparatingStrings(CFAllocatorRef, CFStringRef s,
                                                      CFStringRef separator)
    {
        const __CFString* str = as<__CFString>(s, "CFStringCreateArrayBySeparatingStrings");
        const __CFString* sep = as<__CFString>(separator, "CFStringCreateArrayBySeparatingStrings");
        if (!str || !sep)
            return nullptr;
        std::vector<CFStringRef> parts;
        const std::string& t = str->utf8;
        const std::string& d = sep->utf8;
        // With an empty separator, or none found, the array holds s itself, retained, not a copy.
        if (d.empty() || t.find(d) == std::string::npos)
        {
            parts.push_back(static_cast<CFStringRef>(CFRetain(s)));
        }
        else
        {
            size_t start = 0;
            for (;;)
            {
                size_t at = t.find(d, start);
                // Adjacent separators, or separators at either end, give empty parts. For example,
                // ",a," splits into "", "a" and "".
                parts.push_back(tvxcf::makeString(
                    t.substr(start, at == std::string::npos ? std::string::npos : at - start)));
                if (at == std::string::npos)
                    break;
                // Searching resumes past the whole separator, so overlapping matches are not
                // found: "aaa" split by "aa" gives "" and "a".
                start = at + d.size();
            }
        }
        CFArrayRef array =
            CFArrayCreate(nullptr, reinterpret_cast<const void**>(parts.data()),
                          static_cast<CFIndex>(parts.size()), &kCFTypeArrayCallBacks);
        // The array retains each element through kCFTypeArrayCallBacks, so the parts' own
        // references are dropped here.
        for (CFStringRef p : parts)
            CFRelease(p);
        return array;
    }

} // extern "C"
