#pragma once

// A copy of a built deliverable bundle in a temporary folder, for tests that need its
// resources changed: the library is hard-linked, not copied (the loader sees the same object, and
// the bundle loader takes no executable that a symbolic link places outside the bundle), the
// Info.plist and Resources are copied and can then be edited. Removed with the object.

#include <filesystem>
#include <fstream>
#include <string>

#include "temp_folder.h"

class BundleVariant
{
public:
    // folderName: the parent folder's name inside the temporary folder (any text the file
    // system takes, so that install paths with other characters can be tried).
    explicit BundleVariant(const std::string& builtBundle,
                           const std::string& folderName = "plugins")
    {
        namespace fs = std::filesystem;
        const fs::path from(builtBundle);
        path = (fs::path(folder.path) / folderName / from.filename()).string();
        const fs::path contents = fs::path(path) / "Contents";
        fs::create_directories(contents / "MacOS");
        fs::copy_file(from / "Contents" / "Info.plist", contents / "Info.plist");
        for (const auto& entry : fs::directory_iterator(from / "Contents" / "MacOS"))
        {
            const fs::path to = contents / "MacOS" / entry.path().filename();
            std::error_code linked;
            fs::create_hard_link(entry.path(), to, linked);
            if (linked) // another file system
                fs::copy_file(entry.path(), to);
        }
        fs::copy(from / "Contents" / "Resources", contents / "Resources",
                 fs::copy_options::recursive);
    }

    std::string resource(const std::string& name) const
    {
        return path + "/Contents/Resources/" + name;
    }
    void remove(const std::string& name) { std::filesystem::remove_all(resource(name)); }
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(resource(name), std::ios::trunc) << text;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream f(resource(name));
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

    const TempFolder folder{"tvx-au-variant-"};
    std::string path; // the variant bundle's folder
};
