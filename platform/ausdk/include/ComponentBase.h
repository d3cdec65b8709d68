#pragma once
// The base of every component object, the two ways in (factory with a method lookup, and the
// component entry), and the mapping of exceptions to result codes at those entries.
#include <AudioUnit/AudioUnit.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#include "CAXException.h"

class ComponentBase
{
public:
    enum EInstanceType
    {
        kAudioComponentInstance,
        kComponentMgrInstance
    };

    explicit ComponentBase(AudioComponentInstance inInstance);
    virtual ~ComponentBase();
    ComponentBase(const ComponentBase&) = delete;
    ComponentBase& operator=(const ComponentBase&) = delete;

    virtual void PostConstructor();
    virtual void PreDestructor();
    virtual OSStatus Version();

    AudioComponentInstance GetComponentInstance() const { return mComponentInstance; }
    AudioComponentDescription GetComponentDescription() const;
    bool IsPluginObject() const { return mInstanceType == kAudioComponentInstance; }
    bool IsCMgrObject() const { return mInstanceType == kComponentMgrInstance; }

    // Factory-route open and close (the plug-in interface's Open and Close).
    static OSStatus AP_Open(void* self, AudioComponentInstance compInstance);
    static OSStatus AP_Close(void* self);

    // Kind of the instance being constructed; set under ComponentInitLocker.
    static EInstanceType sNewInstanceType;

protected:
    AudioComponentInstance mComponentInstance;
    EInstanceType mInstanceType;
};

// Held while a component object is constructed (one at a time in the process); restores the
// instance kind when it goes.
class ComponentInitLocker
{
public:
    ComponentInitLocker();
    ~ComponentInitLocker();
    ComponentInitLocker(const ComponentInitLocker&) = delete;
    ComponentInitLocker& operator=(const ComponentInitLocker&) = delete;

private:
    ComponentBase::EInstanceType mPreviousType;
};

// Runs f and turns what it throws into a result code: CAXException its code, an allocation
// failure -108, a thrown OSStatus or OSErr its value, anything else -1.
template <class F>
OSStatus ComponentCatch(F&& f) noexcept
{
    try
    {
        return f();
    }
    catch (const CAXException& e)
    {
        return e.mError;
    }
    catch (const std::bad_alloc&)
    {
        return kAudio_MemFullError;
    }
    catch (OSStatus e)
    {
        return e;
    }
    catch (OSErr e)
    {
        return e;
    }
    catch (...)
    {
        return -1;
    }
}

// One block per factory-route instance: the interface the host calls with the block as self,
// then the object itself.
struct AudioComponentPlugInInstance
{
    AudioComponentPlugInInterface mPlugInInterface;
    void* (*mConstruct)(void* memory, AudioComponentInstance ci); // returns the ComponentBase
    void (*mDestruct)(void* memory);
    ComponentBase* mObject; // set once constructed
    void* mPad;
    alignas(16) unsigned char mInstanceStorage[16];

    static AudioComponentPlugInInstance* FromSelf(void* self)
    {
        return static_cast<AudioComponentPlugInInstance*>(self);
    }
};

template <class Lookup, class Implementor>
class APFactory
{
public:
    static void* Construct(void* memory, AudioComponentInstance compInstance)
    {
        return static_cast<ComponentBase*>(new (memory) Implementor(compInstance));
    }
    static void Destruct(void* memory) { static_cast<Implementor*>(memory)->~Implementor(); }

    static AudioComponentPlugInInterface* Factory(const AudioComponentDescription*)
    {
        const size_t size =
            offsetof(AudioComponentPlugInInstance, mInstanceStorage) + sizeof(Implementor);
        void* block = std::calloc(1, size < sizeof(AudioComponentPlugInInstance)
                                         ? sizeof(AudioComponentPlugInInstance)
                                         : size);
        if (!block)
            return nullptr;
        auto* acpi = static_cast<AudioComponentPlugInInstance*>(block);
        acpi->mPlugInInterface.Open = ComponentBase::AP_Open;
        acpi->mPlugInInterface.Close = ComponentBase::AP_Close;
        acpi->mPlugInInterface.Lookup = Lookup::Lookup;
        acpi->mPlugInInterface.reserved = nullptr;
        acpi->mConstruct = Construct;
        acpi->mDestruct = Destruct;
        acpi->mObject = nullptr;
        acpi->mPad = nullptr;
        return &acpi->mPlugInInterface;
    }
};

// The component entry: open (-1) constructs the object, stores it as the instance's storage
// and calls PostConstructor; every other selector goes to Class::ComponentEntryDispatch.
template <class Class>
class ComponentEntryPoint
{
public:
    static OSStatus Dispatch(ComponentParameters* params, Class* obj)
    {
        if (!params)
            return kAudio_ParamError;
        return ComponentCatch(
            [&]() -> OSStatus
            {
                if (params->what == kComponentOpenSelect)
                {
                    ComponentInitLocker lock;
                    ComponentBase::sNewInstanceType = ComponentBase::kComponentMgrInstance;
                    auto inst = reinterpret_cast<AudioComponentInstance>(params->params[0]);
                    std::unique_ptr<Class> This(new Class(inst));
                    This->PostConstructor();
                    SetComponentInstanceStorage(inst, reinterpret_cast<Handle>(This.release()));
                    return noErr;
                }
                return Class::ComponentEntryDispatch(params, obj);
            });
    }
};
