#pragma once

// A simple parameter store in place of a host's Audio Unit: a registered component of the
// stand-in AudioToolbox whose instance holds a number of global parameters (a plug-in's control
// count + 2), answers get and set, and whose announced changes reach the event listeners.

#include <AudioToolbox/AudioToolbox.h>

class ParameterStore
{
public:
    explicit ParameterStore(int nParameters);
    ~ParameterStore();
    ParameterStore(const ParameterStore&) = delete;
    ParameterStore& operator=(const ParameterStore&) = delete;

    AudioUnit unit() const { return m_Unit; }
    int parameterCount() const { return m_nParameters; }

    // Stores a value; nobody hears of it.
    OSStatus set(AudioUnitParameterID id, float value);
    // Stores a value and announces it to every listener (as a host does for its own changes).
    OSStatus setAnnounced(AudioUnitParameterID id, float value);
    // The stored value; NaN for a parameter that does not exist.
    float get(AudioUnitParameterID id) const;

private:
    AudioComponent m_Component = nullptr;
    AudioUnit m_Unit = nullptr;
    int m_nParameters;
};
