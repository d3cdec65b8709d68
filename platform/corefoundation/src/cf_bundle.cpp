// Bundles: folders registered by the host, found by the identifier in their Info.plist.
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

#include "cf_url.h"

namespace
{

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string decodeEntities(const std::string& s)
{
    static const std::pair<const char*, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < s.size();)
    {
        bool replaced = false;
        if (s[i] == '&')
        {
            for (auto& e : entities)
            {
                size_t n = std::char_traits<char>::length(e.first);
                if (s.compare(i, n, e.first) == 0)
                {
                    out += e.second;
                    i += n;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += s[i++];
    }
    return out;
}

using InfoEntries = std::vector<std::pair<std::string, std::string>>;

// Reads the <key>K</key><string>V</string> pairs of an XML property list, at any depth, the
// first of each key winning. Without any <key>, a plain text of "Key = Value" lines, or a
// single line holding just the identifier, is accepted.
InfoEntries parseInfo(const std::string& text)
{
    InfoEntries entries;
    auto add = [&](std::string key, std::string value)
    {
        for (auto& e : entries)
            if (e.first == key)
                return;
        entries.emplace_back(std::move(key), std::move(value));
    };
    if (text.find("<key>") != std::string::npos)
    {
        size_t at = 0;
        while ((at = text.find("<key>", at)) != std::string::npos)
        {
            size_t keyEnd = text.find("</key>", at);
            if (keyEnd == std::string::npos)
                break;
            std::string key = decodeEntities(trim(text.substr(at + 5, keyEnd - at - 5)));
            at = keyEnd + 6;
            size_t next = text.find_first_not_of(" \t\r\n", at);
            if (next == std::string::npos)
                break;
            if (text.compare(next, 9, "<string/>") == 0)
            {
                add(key, "");
            }
            else if (text.compare(next, 8, "<string>") == 0)
            {
                size_t end = text.find("</string>", next);
                if (end == std::string::npos)
                    break;
                add(key, decodeEntities(trim(text.substr(next + 8, end - next - 8))));
                at = end + 9;
            }
        }
        return entries;
    }
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> plain;
    while (std::getline(lines, line))
    {
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos)
        {
            plain.push_back(line);
            continue;
        }
        add(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
    }
    if (entries.empty() && plain.size() == 1)
        add("CFBundleIdentifier", plain[0]);
    return entries;
}

bool isFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string realPath(const std::string& path)
{
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

} // namespace

struct __CFBundle : tvxcf::CFObject
{
    static constexpr CFTypeID kTypeID = tvxcf::kBundleType;
    __CFBundle(std::string rootPath, const InfoEntries& entries)
        : CFObject(kTypeID),
          root(std::move(rootPath))
    {
        for (auto& e : entries)
            info.emplace_back(e.first, tvxcf::makeString(e.second));
        for (auto& e : info)
            if (e.first == "CFBundleIdentifier")
                identifier = e.second;
    }
    ~__CFBundle() override
    {
        for (auto& e : info)
            CFRelease(e.second);
        if (library)
            dlclose(library);
    }
    const std::string* value(const char* key) const
    {
        for (auto& e : info)
            if (e.first == key)
                return &e.second->utf8;
        return nullptr;
    }

    const std::string root; // real path, no trailing slash
    std::vector<std::pair<std::string, CFStringRef>> info;
    CFStringRef identifier = nullptr;
    std::mutex libraryMutex;
    void* library = nullptr;
};

namespace
{

// The registry holds one reference to each registered bundle. Never destroyed, so bundles
// stay reachable (and valid) during static destruction.
struct Registry
{
    std::mutex mutex;
    std::vector<__CFBundle*> bundles;
};
Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

bool holdsDots(const std::string& s)
{
    return s.find("..") != std::string::npos;
}

} // namespace

using tvxcf::as;

extern "C"
{
    CFTypeID CFBundleGetTypeID(void)
    {
        return tvxcf::kBundleType;
    }

    const char* TvxCFBundleStatusText(int status)
    {
        switch (status)
        {
        case kTvxCFBundleRegistered:
            return "registered";
        case kTvxCFBundleAlreadyRegistered:
            return "this folder is already registered";
        case kTvxCFBundleBadArgument:
            return "no bundle folder given";
        case kTvxCFBundleNoFolder:
            return "the bundle path is not a folder";
        case kTvxCFBundleNoInfoPlist:
            return "the bundle has no readable Contents/Info.plist";
        case kTvxCFBundleNoIdentifier:
            return "the bundle's Info.plist has no CFBundleIdentifier";
        case kTvxCFBundleDuplicateIdentifier:
            return "another bundle is registered with this identifier";
        default:
            return "unknown bundle status";
        }
    }

    CFBundleRef TvxCFBundleRegister(const char* bundleFolder, int* status)
    {
        int dummy;
        int& result = status ? *status : dummy;
        if (!bundleFolder || !*bundleFolder)
        {
            result = kTvxCFBundleBadArgument;
            return nullptr;
        }
        std::string root = realPath(bundleFolder);
        if (root.empty() || !isFolder(root))
        {
            result = kTvxCFBundleNoFolder;
            return nullptr;
        }
        std::ifstream file(root + "/Contents/Info.plist", std::ios::binary);
        std::stringstream content;
        if (!file || !(content << file.rdbuf()))
        {
            result = kTvxCFBundleNoInfoPlist;
            return nullptr;
        }
        InfoEntries entries = parseInfo(content.str());
        const std::string* id = nullptr;
        for (auto& e : entries)
            if (e.first == "CFBundleIdentifier")
                id = &e.second;
        if (!id || id->empty())
        {
            result = kTvxCFBundleNoIdentifier;
            return nullptr;
        }
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        for (__CFBundle* b : r.bundles)
        {
            if (b->root == root && tvxcf::text(b->identifier) == *id)
            {
                result = kTvxCFBundleAlreadyRegistered;
                return b;
            }
            if (tvxcf::text(b->identifier) == *id)
            {
                result = kTvxCFBundleDuplicateIdentifier;
                return nullptr;
            }
        }
        __CFBundle* bundle = new __CFBundle(root, entries);
        r.bundles.push_back(bundle);
        result = kTvxCFBundleRegistered;
        return bundle;
    }

    Boolean TvxCFBundleUnregister(CFBundleRef bundle)
    {
        Registry& r = registry();
        __CFBundle* found = nullptr;
        {
            std::lock_guard<std::mutex> lock(r.mutex);
            for (auto it = r.bundles.begin(); it != r.bundles.end(); ++it)
                if (*it == bundle)
                {
                    found = *it;
                    r.bundles.erase(it);
                    break;
                }
        }
        if (!found)
        {
            tvxcf::report("TvxCFBundleUnregister", "not a registered bundle");
            return false;
        }
        CFRelease(found);
        return true;
    }

    CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef bundleID)
    {
        const __CFString* id = as<__CFString>(bundleID, "CFBundleGetBundleWithIdentifier");
        if (!id)
            return nullptr;
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        for (__CFBundle* b : r.bundles)
            if (tvxcf::text(b->identifier) == id->utf8)
                return b;
        return nullptr;
    }

    CFBundleRef CFBundleCreate(CFAllocatorRef, CFURLRef bundleURL)
    {
        const __CFURL* u = as<__CFURL>(bundleURL, "CFBundleCreate");
        if (!u)
            return nullptr;
        int status = 0;
        CFBundleRef b = TvxCFBundleRegister(u->path.c_str(), &status);
        if (!b)
        {
            tvxcf::report("CFBundleCreate", TvxCFBundleStatusText(status));
            return nullptr;
        }
        return static_cast<CFBundleRef>(const_cast<void*>(CFRetain(b)));
    }

    CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle)
    {
        const __CFBundle* b = as<__CFBundle>(bundle, "CFBundleCopyBundleURL");
        return b ? tvxcf::makeURL(b->root, true) : nullptr;
    }

    CFStringRef CFBundleGetIdentifier(CFBundleRef bundle)
    {
        const __CFBundle* b = as<__CFBundle>(bundle, "CFBundleGetIdentifier");
        return b ? b->identifier : nullptr;
    }

    CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key)
    {
        const __CFBundle* b = as<__CFBundle>(bundle, "CFBundleGetValueForInfoDictionaryKey");
        const __CFString* k = as<__CFString>(key, "CFBundleGetValueForInfoDictionaryKey");
        if (!b || !k)
            return nullptr;
        for (auto& e : b->info)
            if (e.first == k->utf8)
                return e.second;
        return nullptr;
    }

    CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName,
                                     CFStringRef resourceType, CFStringRef subDirName)
    {
        static const char* const fn = "CFBundleCopyResourceURL";
        const __CFBundle* b = as<__CFBundle>(bundle, fn);
        const __CFString* n = as<__CFString>(resourceName, fn);
        if (!b || !n)
            return nullptr;
        std::string name = n->utf8;
        std::string type = resourceType ? tvxcf::text(resourceType) : "";
        std::string sub = subDirName ? tvxcf::text(subDirName) : "";
        if (name.empty() || name.find('/') != std::string::npos || holdsDots(name) ||
            type.find('/') != std::string::npos || holdsDots(type) ||
            (!sub.empty() && sub[0] == '/') || holdsDots(sub))
        {
            tvxcf::report(fn, "resource names may not hold '/' or '..'");
            return nullptr;
        }
        std::string resources = b->root + "/Contents/Resources";
        std::string path = resources + "/" + (sub.empty() ? "" : sub + "/") + name +
                           (type.empty() ? "" : "." + type);
        struct stat st;
        if (stat(path.c_str(), &st) != 0)
            return nullptr;
        // A link inside Resources may still point outside it.
        std::string real = realPath(path);
        std::string realResources = realPath(resources);
        if (real.empty() || realResources.empty() ||
            real.compare(0, realResources.size() + 1, realResources + "/") != 0)
        {
            tvxcf::report(fn, "the resource lies outside the bundle's Resources folder");
            return nullptr;
        }
        return tvxcf::makeURL(path, S_ISDIR(st.st_mode));
    }

    Boolean CFBundleLoadExecutable(CFBundleRef bundle)
    {
        __CFBundle* b = as<__CFBundle>(bundle, "CFBundleLoadExecutable");
        if (!b)
            return false;
        std::lock_guard<std::mutex> lock(b->libraryMutex);
        if (b->library)
            return true;
        const std::string* exe = b->value("CFBundleExecutable");
        if (!exe || exe->empty() || exe->find('/') != std::string::npos || holdsDots(*exe))
        {
            tvxcf::report("CFBundleLoadExecutable",
                          "Info.plist names no usable CFBundleExecutable");
            return false;
        }
        std::string base = b->root + "/Contents/MacOS/" + *exe;
        b->library = dlopen((base + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!b->library)
            b->library = dlopen(base.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!b->library)
        {
            const char* why = dlerror();
            tvxcf::report("CFBundleLoadExecutable", why ? why : "cannot load the executable");
        }
        return b->library != nullptr;
    }

    Boolean CFBundleIsExecutableLoaded(CFBundleRef bundle)
    {
        __CFBundle* b = as<__CFBundle>(bundle, "CFBundleIsExecutableLoaded");
        if (!b)
            return false;
        std::lock_guard<std::mutex> lock(b->libraryMutex);
        return b->library != nullptr;
    }

    void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef functionName)
    {
        const __CFString* name = as<__CFString>(functionName, "CFBundleGetFunctionPointerForName");
        if (!name || !CFBundleLoadExecutable(bundle))
            return nullptr;
        __CFBundle* b = static_cast<__CFBundle*>(bundle);
        std::lock_guard<std::mutex> lock(b->libraryMutex);
        return dlsym(b->library, name->utf8.c_str());
    }

} // extern "C"
