/*
 * Registers a private Audio Unit component for each ParameterStore and opens one instance of it,
 * whose get and set calls land in a vector of floats. The factory receives only the component
 * description, so the constructor first files the wanted count in a map under a fresh subtype, and
 * the factory sizes the vector from that entry. The instance is taken down in reverse order: the
 * unit is disposed before its component is unregistered.
 */
#include "parameter_store.h"

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace
{

// One open instance; the interface comes first, so the interface pointer is the instance.
struct StoreInstance
{
    AudioComponentPlugInInterface iface;
    std::vector<AudioUnitParameterValue> values;
};

// Parameter counts by component subtype, set before the instance is made.
std::map<OSType, int>& countsBySubType()
{
    static std::map<OSType, int> counts;
    return counts;
}

// Nothing to set up here, because the factory has already sized the values.
OSStatus storeOpen(void*, AudioComponentInstance)
{
    return noErr;
}

// Frees the whole StoreInstance that storeFactory allocated; self is its leading interface.
OSStatus storeClose(void* self)
{
    delete static_cast<StoreInstance*>(self);
    return noErr;
}

OSStatus storeGetParameter(void* self, AudioUnitParameterID id, AudioUnitScope scope,
                           AudioUnitElement element, AudioUnitParameterValue* outValue)
{
    auto* s = static_cast<StoreInstance*>(self);
    // Only global scope, element 0, is held; any other scope or element fails before the id is
    // looked at.
    if (scope != kAudioUnitScope_Global || element != 0)
        return kAudioUnitErr_InvalidScope;
    // The id is unsigned, so this one test bounds it: with 3 parameters, ids 0 to 2 pass and id 3
    // fails.
    if (!outValue || id >= s->values.size())
        return kAudioUnitErr_InvalidParameter;
    *outValue = s->values[id];
    return noErr;
}

OSStatus storeSetParameter(void* self, AudioUnitParameterID id, AudioUnitScope scope,
                           AudioUnitElement element, AudioUnitParameterValue value, UInt32)
{
    auto* s = static_cast<StoreInstance*>(self);
    if (scope != kAudioUnitScope_Global || element != 0)
        return kAudioUnitErr_InvalidScope;
    if (id >= s->values.size())
        return kAudioUnitErr_InvalidParameter;
    s->values[id] = value;
    return noErr;
}

// Only get and set are answered; every other selector yields null.
AudioComponentMethod storeLookup(SInt16 selector)
{
    switch (selector)
    {
    case kAudioUnitGetParameterSelect:
        return reinterpret_cast<AudioComponentMethod>(&storeGetParameter);
    case kAudioUnitSetParameterSelect:
        return reinterpret_cast<AudioComponentMethod>(&storeSetParameter);
    default:
        return nullptr;
    }
}

AudioComponentPlugInInterface* storeFactory(const AudioComponentDescription* desc)
{
    auto* s = new StoreInstance;
    s->iface.Open = &storeOpen;
    s->iface.Close = &storeClose;
    s->iface.Lookup = &storeLookup;
    s->iface.reserved = nullptr;
    // operator[] inserts 0 for a subtype with no entry, so such an instance holds no parameters
    // and every id is refused.
    s->values.assign(static_cast<size_t>(countsBySubType()[desc->componentSubType]), 0.0f);
    return &s->iface;
}

OSType nextSubType()
{
    // Each call returns a new subtype, so two live stores never share a map entry; the first call
    // gives next + 1.
    static OSType next = 0x50530000; // 'PS\0\0'
    return ++next;
}

} // namespace

ParameterStore::ParameterStore(int nParameters)
    : m_nParameters(nParameters)
{
    AudioComponentDescription desc{};
    desc.componentType = kAudioUnitType_Effect;
    desc.componentSubType = nextSubType();
    desc.componentManufacturer = 0x54455354; // 'TEST'
    // Filed before the instance is made, since the factory reads it while
    // AudioComponentInstanceNew runs.
    countsBySubType()[desc.componentSubType] = nParameters;
    m_Component =
        TvxAudioComponentRegister(&desc, CFSTR("Parameter store"), 1, &storeFactory, nullptr);
    if (m_Component)
        AudioComponentInstanceNew(m_Component, &m_Unit);
}

ParameterStore::~ParameterStore()
{
    // The unit goes before the component it was made from.
    if (m_Unit)
        AudioComponentInstanceDispose(m_Unit);
    if (m_Component)
        TvxAudioComponentUnregister(m_Component);
}

OSStatus ParameterStore::set(AudioUnitParameterID id, float value)
{
    return AudioUnitSetParameter(m_Unit, id, kAudioUnitScope_Global, 0, value, 0);
}

OSStatus ParameterStore::setAnnounced(AudioUnitParameterID id, float value)
{
    const AudioUnitParameter parameter{m_Unit, id, kAudioUnitScope_Global, 0};
    // With no sending listener given, no listener is left out of the notification.
    return AUParameterSet(nullptr, nullptr, &parameter, value, 0);
}

float ParameterStore::get(AudioUnitParameterID id) const
{
    AudioUnitParameterValue value = 0.0f;
    // Any failing status, whether a wrong scope or an id out of range, becomes NaN, so the 0 start
    // value is never returned for a failure.
    if (AudioUnitGetParameter(m_Unit, id, kAudioUnitScope_Global, 0, &value) != noErr)
        return std::numeric_limits<float>::quiet_NaN();
    return value;
}
