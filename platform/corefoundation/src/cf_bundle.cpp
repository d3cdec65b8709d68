// Bundles: folders registered by the host, found by the identifier in their Info.plist.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <sstream>
#include <utility>

#include "cf_url.h"

namespace
{

// Strips spaces, tabs, CR and LF at both ends. Input that is all blank gives an empty string.
std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Replaces only the five named XML entities; numeric and unknown references stay as written. The
// pass is single, so "&amp;lt;" becomes "&lt;", not "<".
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
    // Keeps the first value of a key and drops later duplicates. A key nested earlier in the text
    // therefore shadows a top-level key that comes after it.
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
            // at + 5 skips "<key>" and keyEnd + 6 skips "</key>". Surrounding blanks and entities
            // in the key are then removed and decoded.
            std::string key = decodeEntities(trim(text.substr(at + 5, keyEnd - at - 5)));
            at = keyEnd + 6;
            size_t next = text.find_first_not_of(" \t\r\n", at);
            if (next == std::string::npos)
                break;
            // A value that is not a string (an array, a dict, <true/>) adds nothing. The scan goes
            // on from after </key>, so keys nested inside such a value are still read.
            if (text.compare(next, 9, "<string/>") == 0)
            {
                add(key, "");
            }
            else if (text.compare(next, 8, "<string>") == 0)
            {
                size_t end = text.find("</string>", next);
                // An unterminated <string> ends the scan but keeps the entries already read.
                if (end == std::string::npos)
                    break;
                add(key, decodeEntities(trim(text.substr(next + 8, end - next - 8))));
                at = end + 9;
            }
        }
        return entries;
    }
    // In plain form, blank lines and lines starting with # are skipped. The value is everything
    // after the first '=', so "a = b = c" gives key "a" and value "b = c".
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
    // A line without '=' counts as the identifier only when it is the sole such line and no Key =
    // Value line was seen.
    if (entries.empty() && plain.size() == 1)
        add("CFBundleIdentifier", plain[0]);
    return entries;
}

bool isFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Resolves links and "." and ".." components. An empty result means the path does not exist or
// cannot be resolved.
std::string realPath(const std::string& path)
{
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

// Bundle metadata is small: a FIFO, a device or a huge file is not an Info.plist.
constexpr off_t kMaxInfoSize = 1 << 20;

// Fails for a path that cannot be opened, a non-regular file, or a file over 1 MB. text is cleared
// only once the file has opened.
bool readInfoFile(const std::string& path, std::string& text)
{
    // Non-blocking, so that opening a FIFO returns at once; fstat then refuses it.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxInfoSize;
    text.clear();
    char chunk[4096];
    while (ok)
    {
        const ssize_t n = read(fd, chunk, sizeof(chunk));
        if (n == 0)
            break;
        // The size is checked again per chunk because st_size is only the size at fstat time, and
        // the file may grow while it is read.
        ok = n > 0 && text.size() + static_cast<size_t>(n) <= static_cast<size_t>(kMaxInfoSize);
        if (ok)
            text.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    return ok;
}

// The property lists this reader takes: XML or plain text, in UTF-8.
bool isReadableInfo(const std::string& text)
{
    // Binary property lists start with "bplist" and are refused. Anything else must be valid UTF-8
    // text.
    return text.compare(0, 6, "bplist") != 0 && tvxcf::isUtf8(text);
}

// True when the path lies inside the folder (both real paths).
bool isInside(const std::string& realFile, const std::string& realFolder)
{
    // Compares against the folder plus "/". So "/a/Resources2/x" is not inside "/a/Resources", and
    // the folder is not inside itself.
    return !realFile.empty() && !realFolder.empty() &&
           realFile.compare(0, realFolder.size() + 1, realFolder + "/") == 0;
}

} // namespace

// A registered bundle holds its real root path and its Info entries as owned strings. The
// identifier is borrowed from those entries. The executable is loaded lazily under libraryMutex,
// and the reason for the last failed load is kept.
struct __CFBundle : tvxcf::CFObject
{
    static constexpr CFTypeID kTypeID = tvxcf::kBundleType;
    __CFBundle(std::string rootPath, const InfoEntries& entries)
        : CFObject(kTypeID),
          root(std::move(rootPath))
    {
        // Each value becomes a string owned by info and released in the destructor. parseInfo
        // keeps one entry per key, so at most one CFBundleIdentifier matches.
        for (auto& e : entries)
            info.emplace_back(e.first, tvxcf::makeString(e.second));
        for (auto& e : info)
            if (e.first == "CFBundleIdentifier")
                identifier = e.second;
    }
    // The library was opened with RTLD_NODELETE, so after dlclose its code stays mapped.
    ~__CFBundle() override
    {
        for (auto& e : info)
            CFRelease(e.second);
        if (library)
            dlclose(library);
    }
    // Returns the entry's UTF-8 text, borrowed from the bundle, or null when the key is absent.
    const std::string* value(const char* key) const
    {
        for (auto& e : info)
            if (e.first == key)
                return &e.second->utf8;
        return nullptr;
    }

    const std::string root; // real path, no trailing slash
    std::vector<std::pair<std::string, CFStringRef>> info;
    // Borrowed from info, not retained separately. Registration refuses folders without a
    // non-empty identifier.
    CFStringRef identifier = nullptr;
    std::mutex libraryMutex;
    // Set under libraryMutex by a successful load and never cleared while the bundle lives.
    void* library = nullptr;
    // Handed out by pointer, so the text stays valid only until the next load attempt overwrites
    // it.
    std::string loadError; // why the last load failed
};

namespace
{

// The registry holds one reference to each registered bundle. Never destroyed, so bundles
// stay reachable (and valid) during static destruction.
struct Registry
{
    std::mutex mutex;
    // Each entry holds the reference made by new in TvxCFBundleRegister. Lookups scan the entries
    // linearly.
    std::vector<__CFBundle*> bundles;
};
Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

// A "." or ".." path component (a name such as "a..b.png" is fine).
bool holdsDots(const std::string& s)
{
    // Splits on every '/'. A trailing slash yields an empty last part. For example "a/../b" holds
    // "..", "a..b" does not, and "" gives a single empty part and false.
    size_t start = 0;
    while (start <= s.size())
    {
        size_t end = s.find('/', start);
        if (end == std::string::npos)
            end = s.size();
        const std::string part = s.substr(start, end - start);
        if (part == "." || part == "..")
            return true;
        start = end + 1;
    }
    return false;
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
            return "the bundle has no readable Contents/Info.plist (a regular file of at most 1 "
                   "MB)";
        case kTvxCFBundleNoIdentifier:
            return "the bundle's Info.plist has no CFBundleIdentifier";
        case kTvxCFBundleDuplicateIdentifier:
            return "another bundle is registered with this identifier";
        case kTvxCFBundleUnreadableInfoPlist:
            return "the bundle's Contents/Info.plist cannot be read (a binary property list, or "
                   "text that is not UTF-8)";
        default:
            return "unknown bundle status";
        }
    }

    CFBundleRef TvxCFBundleRegister(const char* bundleFolder, int* status)
    {
        int dummy;
        // Without a status pointer, results go to a local variable and are dropped.
        int& result = status ? *status : dummy;
        if (!bundleFolder || !*bundleFolder)
        {
            result = kTvxCFBundleBadArgument;
            return nullptr;
        }
        // Bundles are keyed on the real path, so a link or a trailing slash naming the same folder
        // counts as that folder.
        std::string root = realPath(bundleFolder);
        if (root.empty() || !isFolder(root))
        {
            result = kTvxCFBundleNoFolder;
            return nullptr;
        }
        std::string content;
        // The checks run in this order: argument, folder, readable Info.plist, UTF-8, identifier,
        // then registry conflicts. The first failure decides the status.
        if (!readInfoFile(root + "/Contents/Info.plist", content))
        {
            result = kTvxCFBundleNoInfoPlist;
            return nullptr;
        }
        if (!isReadableInfo(content))
        {
            result = kTvxCFBundleUnreadableInfoPlist;
            return nullptr;
        }
        InfoEntries entries = parseInfo(content);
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
        // The files are read before the lock is taken. The conflict check and the insertion happen
        // under one lock, so two threads cannot both register the same identifier.
        std::lock_guard<std::mutex> lock(r.mutex);
        for (__CFBundle* b : r.bundles)
        {
            // The same folder with the same identifier returns the existing bundle without a new
            // reference. Any other bundle holding the identifier causes a refusal.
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
        // The reference from construction belongs to the registry; TvxCFBundleUnregister releases
        // it.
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
            // Only the removal runs under the lock. The release comes after, so a destructor that
            // closes the library or releases strings never runs with the registry locked.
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
        // Matches byte for byte on UTF-8 text and returns the first match without a retain.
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
        // Goes through registration, so an already registered folder yields the existing bundle.
        // That bundle gains one reference, which the caller releases while the registry keeps its
        // own. The allocator is ignored.
        CFBundleRef b = TvxCFBundleRegister(u->path.c_str(), &status);
        if (!b)
        {
            tvxcf::report("CFBundleCreate", TvxCFBundleStatusText(status));
            return nullptr;
        }
        // CFRetain returns a const pointer; the cast gives back the bundle type.
        return static_cast<CFBundleRef>(const_cast<void*>(CFRetain(b)));
    }

    CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle)
    {
        const __CFBundle* b = as<__CFBundle>(bundle, "CFBundleCopyBundleURL");
        // The new URL is marked as a folder and built from the real root, not from the path first
        // given.
        return b ? tvxcf::makeURL(b->root, true) : nullptr;
    }

    CFStringRef CFBundleGetIdentifier(CFBundleRef bundle)
    {
        const __CFBundle* b = as<__CFBundle>(bundle, "CFBundleGetIdentifier");
        return b ? b->identifier : nullptr;
    }

    // Every value is a string, since parseInfo reads only <string> values. Keys whose values were
    // arrays or dictionaries are absent.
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
        // A null type or sub-folder means none. Unlike the name, neither is type-checked.
        std::string type = resourceType ? tvxcf::text(resourceType) : "";
        std::string sub = subDirName ? tvxcf::text(subDirName) : "";
        // sub may hold '/' to name nested folders, but it may not lead with '/' or hold "." or
        // "..". For example name "icon", type "png" and sub "img/64" give
        // <root>/Contents/Resources/img/64/icon.png.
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
        // A missing resource gives null without a report.
        if (stat(path.c_str(), &st) != 0)
            return nullptr;
        // A link inside Resources may still point outside it, and so may a linked Resources or
        // Contents folder: the real file must lie in the real root's own Resources folder.
        if (!isInside(realPath(path), resources))
        {
            tvxcf::report(fn, "the resource lies outside the bundle's Resources folder");
            return nullptr;
        }
        // The folder flag comes from stat, which follows links.
        return tvxcf::makeURL(path, S_ISDIR(st.st_mode));
    }

    const char* TvxCFBundleLoadExecutableOrExplain(CFBundleRef bundle)
    {
        __CFBundle* b = as<__CFBundle>(bundle, "CFBundleLoadExecutable");
        if (!b)
            return "not a bundle";
        // The lock is held for the whole attempt, so concurrent loads of one bundle call dlopen at
        // most once. An already loaded bundle returns null at once, without checking the file
        // again.
        std::lock_guard<std::mutex> lock(b->libraryMutex);
        if (b->library)
            return nullptr;
        // The executable name is read on each attempt, from the entries parsed at registration.
        const std::string* exe = b->value("CFBundleExecutable");
        if (!exe || exe->empty())
        {
            b->loadError = "Info.plist names no executable (CFBundleExecutable)";
            return b->loadError.c_str();
        }
        if (exe->find('/') != std::string::npos || holdsDots(*exe))
        {
            b->loadError = "Info.plist names an executable outside Contents/MacOS: " + *exe;
            return b->loadError.c_str();
        }
        // <name>.so, else <name> as written; the error is the one of the file that exists.
        const std::string macOS = b->root + "/Contents/MacOS";
        // For example, CFBundleExecutable "Synth" tries Contents/MacOS/Synth.so first, then
        // Contents/MacOS/Synth.
        std::string path = macOS + "/" + *exe + ".so";
        struct stat st;
        if (stat(path.c_str(), &st) != 0)
            path = macOS + "/" + *exe;
        // st now describes whichever path exists. It is used below for the regular-file check.
        if (stat(path.c_str(), &st) != 0)
        {
            b->loadError = "the executable " + *exe + " is missing from Contents/MacOS";
            return b->loadError.c_str();
        }
        // A link inside the bundle may still point outside it, and so may a linked MacOS or
        // Contents folder: the real file must lie in the real root's own Contents/MacOS.
        if (!isInside(realPath(path), macOS))
        {
            b->loadError = "the executable " + *exe + " lies outside the bundle";
            return b->loadError.c_str();
        }
        // A FIFO would block the load, a device or a folder is no library.
        if (!S_ISREG(st.st_mode))
        {
            b->loadError = "the executable " + *exe + " is not a regular file";
            return b->loadError.c_str();
        }
        // Never unloaded: instances of a bundle registered again (or twice) keep their code,
        // and the libraries it pulls in are set up once per process.
        b->library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!b->library)
        {
            // dlerror may return null; the message then names the path.
            const char* why = dlerror();
            b->loadError = why ? why : "cannot load " + path;
            return b->loadError.c_str();
        }
        return nullptr;
    }

    Boolean CFBundleLoadExecutable(CFBundleRef bundle)
    {
        // Failures are reported once here with the reason, which is also kept in the bundle.
        const char* why = TvxCFBundleLoadExecutableOrExplain(bundle);
        if (why)
            tvxcf::report("CFBundleLoadExecutable", why);
        return why == nullptr;
    }

    Boolean CFBundleIsExecutableLoaded(CFBundleRef bundle)
    {
        __CFBundle* b = as<__CFBundle>(bundle, "CFBundleIsExecutableLoaded");
        if (!b)
            return false;
        std::lock_guard<std::mutex> lock(b->libraryMutex);
        // Read under the lock so that it agrees with a load running on another thread.
        return b->library != nullptr;
    }

    void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef functionName)
    {
        const __CFString* name = as<__CFString>(functionName, "CFBundleGetFunctionPointerForName");
        // Loads on demand. Asking for a symbol in an unloaded bundle first loads it, and a failure
        // is reported and gives null.
        if (!name || !CFBundleLoadExecutable(bundle))
            return nullptr;
        // The load above has already checked that bundle is a bundle.
        __CFBundle* b = static_cast<__CFBundle*>(bundle);
        std::lock_guard<std::mutex> lock(b->libraryMutex);
        // Returns null when the library has no such symbol.
        return dlsym(b->library, name->utf8.c_str());
    }

} // extern "C"
