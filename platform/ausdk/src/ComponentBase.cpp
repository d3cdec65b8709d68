/*
 * Constructs and tears down component instances around a process-wide recursive lock. AP_Open
 * builds the object in the plug-in instance's storage and then calls PostConstructor. AP_Close
 * calls PreDestructor and destroys the object. Both free the instance record. ComponentInitLocker
 * holds the lock and saves sNewInstanceType, which each ComponentBase constructor copies into
 * mInstanceType; the locker restores the saved value when it unlocks.
 */
#include "ComponentBase.h"

#include <mutex>

namespace
{
// The mutex is a function-local static, so it exists on first use. It is recursive, so the same
// thread may take the init lock again while already holding it.
std::recursive_mutex& initMutex()
{
    static std::recursive_mutex m;
    return m;
}
} // namespace

ComponentBase::EInstanceType ComponentBase::sNewInstanceType =
    ComponentBase::kAudioComponentInstance;

ComponentInitLocker::ComponentInitLocker()
{
    initMutex().lock();
    mPreviousType = ComponentBase::sNewInstanceType;
}

ComponentInitLocker::~ComponentInitLocker()
{
    // The type is restored before unlocking, so the next holder never sees a value set under this
    // lock.
    ComponentBase::sNewInstanceType = mPreviousType;
    initMutex().unlock();
}

ComponentBase::ComponentBase(AudioComponentInstance inInstance)
    : mComponentInstance(inInstance),
      mInstanceType(sNewInstanceType)
{
}

ComponentBase::~ComponentBase() = default;

void ComponentBase::PostConstructor() {}
void ComponentBase::PreDestructor() {}
OSStatus ComponentBase::Version()
{
    return 0;
}

AudioComponentDescription ComponentBase::GetComponentDescription() const
{
    AudioComponentDescription desc{};
    // When the instance has no component, desc is returned all zero.
    if (AudioComponent comp = AudioComponentInstanceGetComponent(mComponentInstance))
        AudioComponentGetDescription(comp, &desc);
    return desc;
}

OSStatus ComponentBase::AP_Open(void* self, AudioComponentInstance compInstance)
{
    if (!self)
        return kAudio_ParamError;
    auto* acpi = AudioComponentPlugInInstance::FromSelf(self);
    bool constructed = false;
    OSStatus err = ComponentCatch(
        [&]() -> OSStatus
        {
            ComponentInitLocker lock;
            sNewInstanceType = kAudioComponentInstance;
            acpi->mObject =
                static_cast<ComponentBase*>(acpi->mConstruct(acpi->mInstanceStorage, compInstance));
            constructed = true;
            acpi->mObject->PostConstructor();
            return noErr;
        });
    // On failure the instance record is freed here. The destructor runs only if mConstruct had
    // returned, for example when PostConstructor then failed.
    if (err != noErr)
    {
        if (constructed)
            acpi->mDestruct(acpi->mInstanceStorage);
        std::free(acpi);
    }
    return err;
}

OSStatus ComponentBase::AP_Close(void* self)
{
    if (!self)
        return kAudio_ParamError;
    auto* acpi = AudioComponentPlugInInstance::FromSelf(self);
    OSStatus err = ComponentCatch(
        [&]() -> OSStatus
        {
            if (acpi->mObject)
            {
                acpi->mObject->PreDestructor();
                acpi->mDestruct(acpi->mInstanceStorage);
            }
            return noErr;
        });
    // The record is freed whatever err is, so self is invalid after every return except the null
    // check.
    std::free(acpi);
    return err;
}
