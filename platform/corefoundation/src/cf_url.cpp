// File URLs: an absolute POSIX path (plain bytes, no escapes) and whether it names a folder.
#include <unistd.h>

#include <cstring>

#include "cf_url.h"

namespace
{

// Absolute, without repeated or trailing slashes ("/" stays "/").
std::string normalise(const std::string& in)
{
    // An empty or relative path gets the working directory put in front. If getcwd fails, cwd
    // stays empty, so "a" becomes "/a". The buffer that getcwd allocates when given null is
    // released with free.
    std::string path = in;
    if (path.empty() || path[0] != '/')
    {
        std::string cwd;
        if (char* c = getcwd(nullptr, 0))
        {
            cwd = c;
            free(c);
        }
        path = cwd + "/" + path;
    }
    std::string out;
    // Copies each character except a slash that follows a slash already copied. For example, with
    // cwd "/home/u" and input "a//b/", the path "/home/u/a//b/" becomes "/home/u/a/b/" and then
    // "/home/u/a/b". "." and ".." segments are kept as they are.
    for (char c : path)
        if (!(c == '/' && !out.empty() && out.back() == '/'))
            out += c;
    // The size check keeps the root: "///" collapses to "/" and is not emptied.
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

// Percent escapes for everything a file URL's path may not hold literally.
std::string escape(const std::string& path)
{
    // ASCII letters and digits, plus these marks, stay literal. Every other byte, including space
    // and each byte of a multi-byte UTF-8 character, becomes %XX.
    static const char* const kept = "/-._~!$&'()*+,;=:@";
    std::string out;
    for (char ch : path)
    {
        // Working on an unsigned value lets bytes above 0x7F give high digits 8 to F, and keeps
        // both shifts within 0 to 15. For example, 0xC3 gives "%C3" and a space gives "%20".
        unsigned char c = static_cast<unsigned char>(ch);
        // The `c &&` test is needed because strchr also matches the terminating NUL, so a zero
        // byte would otherwise count as kept.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            (c && std::strchr(kept, c)))
        {
            out += ch;
        }
        else
        {
            static const char* const hex = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

// The string initializer calls escapedPath(), which reads path and isDirectory. The header must
// therefore keep those two fields declared before string. The root is always treated as a folder.
__CFURL::__CFURL(const std::string& rawPath, bool directory)
    : CFObject(kTypeID),
      path(normalise(rawPath)),
      isDirectory(directory || path == "/"),
      string(tvxcf::makeString("file://" + escapedPath()))
{
}

__CFURL::~__CFURL()
{
    // The URL owns the one reference that makeString gave it for the string.
    CFRelease(string);
}

std::string __CFURL::escapedPath() const
{
    // For example, folder "/a b" gives "/a%20b/". The root gives "/" and not "//".
    std::string p = escape(path);
    if (isDirectory && p != "/")
        p += '/';
    return p;
}

bool __CFURL::equals(const CFObject& other) const
{
    // The cast is unchecked, so other must already be a URL. Equal URLs share path and flag, and
    // therefore the same string and the same hash.
    const __CFURL& o = static_cast<const __CFURL&>(other);
    return path == o.path && isDirectory == o.isDirectory;
}

CFHashCode __CFURL::hash() const
{
    return string->hash();
}

namespace tvxcf
{

CFURLRef makeURL(const std::string& path, bool isDirectory)
{
    // Without this check, an empty path would normalise to the working directory. Relative paths
    // are accepted and made absolute against the working directory at the moment of creation.
    if (path.empty() || path.find('\0') != std::string::npos)
        return nullptr;
    return new __CFURL(path, isDirectory);
}

} // namespace tvxcf

using tvxcf::as;

extern "C"
{
    CFTypeID CFURLGetTypeID(void)
    {
        return tvxcf::kURLType;
    }

    CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef, const UInt8* buffer,
                                                     CFIndex bufLen, Boolean isDirectory)
    {
        if (!buffer || bufLen <= 0)
        {
            tvxcf::report("CFURLCreateFromFileSystemRepresentation", "empty path");
            return nullptr;
        }
        // bufLen is taken as given, so a length that counts a terminating NUL makes makeURL return
        // null.
        std::string path(reinterpret_cast<const char*>(buffer), static_cast<size_t>(bufLen));
        return tvxcf::makeURL(path, isDirectory);
    }

    CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath,
                                           CFURLPathStyle pathStyle, Boolean isDirectory)
    {
        if (pathStyle != kCFURLPOSIXPathStyle)
        {
            tvxcf::report("CFURLCreateWithFileSystemPath", "only POSIX paths");
            return nullptr;
        }
        const __CFString* s = as<__CFString>(filePath, "CFURLCreateWithFileSystemPath");
        return s ? tvxcf::makeURL(s->utf8, isDirectory) : nullptr;
    }

    CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle pathStyle)
    {
        const __CFURL* u = as<__CFURL>(url, "CFURLCopyFileSystemPath");
        if (!u)
            return nullptr;
        if (pathStyle != kCFURLPOSIXPathStyle)
        {
            tvxcf::report("CFURLCopyFileSystemPath", "only POSIX paths");
            return nullptr;
        }
        // Gives the plain, unescaped path, with no trailing slash even for a folder.
        return tvxcf::makeString(u->path);
    }

    CFStringRef CFURLCopyPath(CFURLRef url)
    {
        const __CFURL* u = as<__CFURL>(url, "CFURLCopyPath");
        return u ? tvxcf::makeString(u->escapedPath()) : nullptr;
    }

    CFStringRef CFURLGetString(CFURLRef url)
    {
        const __CFURL* u = as<__CFURL>(url, "CFURLGetString");
        // No new reference: the string stays owned by the URL.
        return u ? u->string : nullptr;
    }

    Boolean CFURLHasDirectoryPath(CFURLRef url)
    {
        const __CFURL* u = as<__CFURL>(url, "CFURLHasDirectoryPath");
        return u && u->isDirectory;
    }

    Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean, UInt8* buffer,
                                             CFIndex maxBufLen)
    {
        const __CFURL* u = as<__CFURL>(url, "CFURLGetFileSystemRepresentation");
        if (!buffer || maxBufLen <= 0)
            return false;
        // A path needs its size plus one byte for the NUL; "/tmp" needs 5. On failure the buffer
        // holds an empty string.
        if (!u || static_cast<CFIndex>(u->path.size()) + 1 > maxBufLen)
        {
            buffer[0] = 0;
            return false;
        }
        std::memcpy(buffer, u->path.c_str(), u->path.size() + 1);
        return true;
    }

    CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef, CFURLRef url)
    {
        const __CFURL* u = as<__CFURL>(url, "CFURLCreateCopyDeletingLastPathComponent");
        if (!u)
            return nullptr;
        // path is absolute, so a slash is always found. "/a/b" gives "/a". Both "/a" and "/" give
        // slash 0 and so "/". The result is always a folder.
        size_t slash = u->path.rfind('/');
        return tvxcf::makeURL(slash == 0 ? "/" : u->path.substr(0, slash), true);
    }

    CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url,
                                                   CFStringRef pathComponent, Boolean isDirectory)
    {
        const __CFURL* u = as<__CFURL>(url, "CFURLCreateCopyAppendingPathComponent");
        const __CFString* c =
            as<__CFString>(pathComponent, "CFURLCreateCopyAppendingPathComponent");
        if (!u || !c)
            return nullptr;
        // The root gives "//x", which normalise collapses. A component containing slashes becomes
        // several segments, and an empty one gives back the same path.
        return tvxcf::makeURL(u->path + "/" + c->utf8, isDirectory);
    }

    CFStringRef CFURLCopyLastPathComponent(CFURLRef url)
    {
        const __CFURL* u = as<__CFURL>(url, "CFURLCopyLastPathComponent");
        if (!u)
            return nullptr;
        if (u->path == "/")
            return tvxcf::makeString("/");
        // For example, "/a/b" gives "b".
        return tvxcf::makeString(u->path.substr(u->path.rfind('/') + 1));
    }

} // extern "C"
