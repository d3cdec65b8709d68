#pragma once
// Bundle registration shared by every driver instance of one bundle folder: the first opener
// registers the folder, the last one to close unregisters it, so no instance loses its bundle
// (or its library) while another of the same folder lives.
#include <CoreFoundation/CoreFoundation.h>

#include <string>

namespace tvxhost
{

// The registered bundle of the folder, or null with a one-line message in error.
CFBundleRef leaseBundle(const std::string& folder, std::string& error);
// Gives a lease back; the folder is unregistered with the last one.
void returnBundle(CFBundleRef bundle);

} // namespace tvxhost
