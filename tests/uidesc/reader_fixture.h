#pragma once

// Shared by the reader tests: loading a description from a text, and showing a returned text
// (null shown as "<null>", so a table can expect either).

#include <gtest/gtest.h>

#include <string>

#include "ZQXMLParser.h"

namespace uidesc_test
{

inline std::string show(const char* p)
{
    return p ? std::string(p) : std::string("<null>");
}

inline bool loadText(CZQXMLParser& reader, const std::string& xml)
{
    return reader.loadXMLResource(xml.data(), xml.size());
}

} // namespace uidesc_test
