// Where bitmaps come from: a test's resource folder, or the Resources folder of the bundle
// that holds this code.

#include "vstgui/lib/cbitmap.h"
#include "vstgui/standin.h"

#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>

namespace VSTGUI
{

namespace
{

// Process-wide settings for resource lookup. A folder overrides everything. A bundle can be set
// from outside. The bundle found for this code lives only while the reference count is above zero.
struct ResourceState
{
    std::string directory;
    CFBundleRef explicitBundle = nullptr;
    CFBundleRef ownBundle = nullptr; // retained while refCount > 0
    int refCount = 0;
};

// A function-local static, so the state is built on first use and every caller in the process
// shares it.
ResourceState& resources()
{
    static ResourceState state;
    return state;
}

bool isFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The bundle folder of the shared library (or program) holding this function:
// <bundle>/Contents/MacOS/<file>.
CFBundleRef bundleOfThisCode()
{
    Dl_info info;
    // dladdr on this function's own address names the file of the loaded image that holds it.
    // Failure, or no file name, yields no bundle.
    if (dladdr(reinterpret_cast<void*>(&bundleOfThisCode), &info) == 0 || !info.dli_fname)
        return nullptr;
    std::string path = info.dli_fname;
    auto cut = [&path]()
    {
        auto slash = path.find_last_of('/');
        if (slash == std::string::npos)
            return false;
        path.erase(slash);
        return true;
    };
    // The first cut drops the file name, and what is left must end in "/Contents/MacOS". For
    // "/L/X.vst3/Contents/MacOS/X" the path becomes "/L/X.vst3/Contents/MacOS", which passes.
    if (!cut() || path.size() < 15 || path.compare(path.size() - 15, 15, "/Contents/MacOS") != 0)
        return nullptr;
    // Two more cuts strip "/MacOS" and "/Contents", leaving "/L/X.vst3" in the example.
    if (!cut() || !cut())
        return nullptr;
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(path.c_str()), static_cast<CFIndex>(path.size()),
        true);
    if (!url)
        return nullptr;
    // The bundle comes from a Create call, so the caller owns one reference to it.
    CFBundleRef bundle = CFBundleCreate(nullptr, url);
    CFRelease(url);
    return bundle;
}

} // namespace

void CreateVSTGUIBundleRef()
{
    auto& r = resources();
    // Post-increment: only the call that lifts the count from 0 to 1 looks up the bundle, and
    // later calls just count.
    if (r.refCount++ == 0)
        r.ownBundle = bundleOfThisCode();
}

void ReleaseVSTGUIBundleRef()
{
    auto& r = resources();
    // A release without a matching create is ignored, so the count never goes below zero.
    if (r.refCount == 0)
        return;
    if (--r.refCount == 0 && r.ownBundle)
    {
        CFRelease(r.ownBundle);
        r.ownBundle = nullptr;
    }
}

namespace StandIn
{

void setResourceDirectory(const std::string& folder)
{
    resources().directory = folder;
}
const std::string& getResourceDirectory()
{
    return resources().directory;
}
void setResourceBundle(CFBundleRef bundle)
{
    // The bundle is stored without being retained, and getResourceBundle prefers it to the code's
    // own bundle.
    resources().explicitBundle = bundle;
}

CFBundleRef getResourceBundle()
{
    auto& r = resources();
    return r.explicitBundle ? r.explicitBundle : r.ownBundle;
}

int getBundleRefCount()
{
    return resources().refCount;
}

bool isAcceptableResourceName(UTF8StringPtr name)
{
    // Rejects null, empty and absolute names, and names of 1024 bytes or more.
    if (!name || !*name || name[0] == '/')
        return false;
    size_t length = ::strnlen(name, 1024);
    if (length >= 1024)
        return false;
    // No ".." path component anywhere.
    const char* p = name;
    // Walks the name one slash-separated component at a time. "a/../b" and "../b" are refused,
    // while "a..b" and "a/.hidden" pass.
    while (*p)
    {
        const char* end = std::strchr(p, '/');
        size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (n == 2 && p[0] == '.' && p[1] == '.')
            return false;
        if (!end)
            break;
        p = end + 1;
    }
    return true;
}

std::string resolveResource(UTF8StringPtr name)
{
    if (!isAcceptableResourceName(name))
        return {};
    auto& r = resources();
    // A set folder is the only place looked in. A missing file there gives an empty string, with
    // no fallback to the bundle.
    if (!r.directory.empty())
    {
        std::string path = r.directory + "/" + name;
        return isFile(path) ? path : std::string();
    }
    CFBundleRef bundle = getResourceBundle();
    if (!bundle)
        return {};
    CFStringRef resourceName = CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8);
    if (!resourceName)
        return {};
    CFURLRef url = CFBundleCopyResourceURL(bundle, resourceName, nullptr, nullptr);
    CFRelease(resourceName);
    if (!url)
        return {};
    std::string result;
    char buffer[4096];
    // The path must fit in 4096 bytes and name a regular file, or the result stays empty. The URL
    // is released in both cases.
    if (CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(buffer),
                                         sizeof(buffer)) &&
        isFile(buffer))
        result = buffer;
    CFRelease(url);
    return result;
}

} // namespace StandIn
} // namespace VSTGUI
