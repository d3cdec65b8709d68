/*
 * Wraps a std::string as the toolkit's UTF-8 text. Every entry that takes a raw pointer treats
 * null as the empty string, so null compares equal to "" and appends nothing. Lengths and
 * comparisons are in bytes, not characters.
 */
#pragma once

#include "vstguibase.h"

#include <string>
#include <utility>

namespace VSTGUI
{

class UTF8String
{
public:
    // Implicit, so raw pointers convert wherever a UTF8String is expected.
    UTF8String(UTF8StringPtr s = nullptr)
        : str(s ? s : "")
    {
    }
    UTF8String(const std::string& s)
        : str(s)
    {
    }
    UTF8String(std::string&& s)
        : str(std::move(s))
    {
    }

    const char* data() const { return str.c_str(); }
    // The pointer stays valid only until the string is next changed or destroyed.
    operator const char*() const { return str.c_str(); }
    const std::string& getString() const { return str; }
    // Counts bytes; a multi-byte UTF-8 character counts more than once.
    size_t length() const { return str.length(); }
    bool empty() const { return str.empty(); }

    // Null is compared as "", so an empty string equals nullptr.
    bool operator==(UTF8StringPtr s) const { return str == (s ? s : ""); }
    bool operator!=(UTF8StringPtr s) const { return !(*this == s); }
    bool operator==(const UTF8String& s) const { return str == s.str; }
    bool operator!=(const UTF8String& s) const { return str != s.str; }
    bool operator==(const std::string& s) const { return str == s; }
    bool operator!=(const std::string& s) const { return str != s; }

    UTF8String operator+(const UTF8String& s) const { return UTF8String(str + s.str); }
    UTF8String operator+(UTF8StringPtr s) const { return UTF8String(str + (s ? s : "")); }
    UTF8String& operator+=(const UTF8String& s)
    {
        str += s.str;
        return *this;
    }
    UTF8String& operator+=(UTF8StringPtr s)
    {
        str += (s ? s : "");
        return *this;
    }
    void assign(UTF8StringPtr s) { str = s ? s : ""; }
    void clear() { str.clear(); }

private:
    std::string str;
};

} // namespace VSTGUI
