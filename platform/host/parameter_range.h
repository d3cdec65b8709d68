#pragma once
// The host's own check of a value it is asked to set, the same for every format: a value
// outside the parameter's published range, or between the items of an enumerated one, is
// refused rather than left to the binding.
#include <string>

#include "plugin_driver.h"

namespace tvxhost
{

// False, with a line naming the range, when idOrName is a parameter of the driver (matched by
// host identifier, then name, then name in any case) and value lies outside its range; for an
// enumerated parameter, with a line naming the items around it, when it lies between two items.
// An unknown parameter passes: the driver's own call reports it.
bool checkParameterRange(PluginDriver& driver, const std::string& idOrName, double value,
                         std::string& error);

} // namespace tvxhost
