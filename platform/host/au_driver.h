#pragma once
// The Audio Unit driver beyond the common interface: opening through a chosen route (the
// component's factory or its component entry), for tests.
#include <memory>
#include <string>

#include "plugin_driver.h"

namespace tvxhost
{

enum class AudioUnitRoute
{
    kFactory,
    kEntry
};

std::unique_ptr<PluginDriver> openAudioUnitBundle(const std::string& bundlePath,
                                                  AudioUnitRoute route, std::string& error);

} // namespace tvxhost
