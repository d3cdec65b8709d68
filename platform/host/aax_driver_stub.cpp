// Stands in for the AAX driver until it exists (the build uses aax_driver.cpp when present).
#include "plugin_driver.h"

namespace tvxhost
{

std::unique_ptr<PluginDriver> openAaxBundle(const std::string& bundlePath, std::string& error)
{
    error = "AAX deliverables are not supported by this host yet: " + bundlePath;
    return nullptr;
}

} // namespace tvxhost
