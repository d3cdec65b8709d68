#pragma once

// A folder of its own for the files a test or benchmark writes: made new under the system's
// temporary folder and removed, with everything in it, when the holder goes. Its name starts
// with the prefix given, which may hold spaces to try paths with them. A folder that cannot be
// made throws, which fails the test that asked for it.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <stdexcept>
#include <vector>

class TempFolder
{
public:
    explicit TempFolder(const std::string& prefix = "tvx-test-")
        : path(make(prefix))
    {
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The path of a file or folder in it.
    std::string file(const std::string& name) const { return path + "/" + name; }
    // Writes the text into a file in it; the file's path.
    std::string write(const std::string& name, const std::string& text) const
    {
        const std::string written = file(name);
        std::ofstream(written, std::ios::binary | std::ios::trunc) << text;
        return written;
    }

    // The names in it (not in its sub-folders).
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            found.push_back(entry.path().filename().string());
        return found;
    }

    const std::string path;

private:
    static std::string make(const std::string& prefix)
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make " + pattern + ": " + std::strerror(errno));
        return pattern;
    }
};
