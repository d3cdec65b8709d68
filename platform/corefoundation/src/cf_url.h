#pragma once
#include <string>

#include "cf_internal.h"

struct __CFURL : tvxcf::CFObject
{
    static constexpr CFTypeID kTypeID = tvxcf::kURLType;
    __CFURL(const std::string& rawPath, bool directory);
    ~__CFURL() override;
    // The path with percent escapes, ending in "/" for a folder.
    std::string escapedPath() const;
    bool equals(const CFObject& other) const override;
    CFHashCode hash() const override;

    const std::string path; // absolute, plain bytes, no trailing slash (except "/")
    const bool isDirectory;
    const __CFString* const string; // "file://" + escapedPath()
};

namespace tvxcf
{
// Null for an empty path or one holding a NUL.
CFURLRef makeURL(const std::string& path, bool isDirectory);
} // namespace tvxcf
