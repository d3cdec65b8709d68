#pragma once
#include <AudioUnit/AudioUnit.h>

#include <initializer_list>

namespace tvxat
{

// Calls the entry of an entry-route instance with the selector and its arguments.
OSStatus callEntry(ComponentInstanceRecord* r, SInt16 what, std::initializer_list<long> args);
bool isOpenUnit(AudioUnit unit);
// Drops every listener registration and pending delivery that names the unit.
void forgetUnit(AudioUnit unit);

} // namespace tvxat
