// Drives an Audio Unit deliverable as an Audio Unit host does: registers the bundle (so the
// component finds its resources by identifier), loads its library, registers the component with
// AudioToolbox, opens an instance and talks to it only through the Audio Unit calls.
#include <AudioToolbox/AudioToolbox.h>
#include <AudioToolbox/AudioUnitUtilities.h>
#include <CoreFoundation/CoreFoundation.h>
#include <hostview/HostView.h>
#include <sys/stat.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <strings.h>
#include <vector>

#include "au_driver.h"
#include "bundle_lease.h"
#include "editor_window.h"
#include "number_text.h"

namespace tvxhost
{
namespace
{

// The description this host registers the component under (the component keeps none).
const AudioComponentDescription kDescription = {kAudioUnitType_MusicEffect, 0x4F72766C /* 'Orvl' */,
                                                0x54767855 /* 'TvxU' */, 0, 0};

// Converts a CFString to a UTF-8 std::string; a null string or a failed conversion gives an empty
// string rather than an error.
std::string toStdString(CFStringRef s)
{
    if (!s)
        return {};
    // The buffer takes the worst-case UTF-8 byte count plus one byte for the terminating NUL that
    // CFStringGetCString writes.
    const CFIndex size =
        CFStringGetMaximumSizeForEncoding(CFStringGetLength(s), kCFStringEncodingUTF8) + 1;
    // If the reported maximum is negative, the sum is zero or below, and the buffer still gets one
    // byte so data() points at real storage.
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 1));
    if (!CFStringGetCString(s, buffer.data(), size, kCFStringEncodingUTF8))
        return {};
    // Building from data() stops at the first NUL, which drops the unused tail of the worst-case
    // buffer.
    return buffer.data();
}

// Builds the error text for a failed call, e.g. statusText("rendering", -50) gives "rendering
// failed (-50)".
std::string statusText(const char* what, OSStatus err)
{
    return std::string(what) + " failed (" + std::to_string(err) + ")";
}

// The component's editor properties and the record that crosses with the first, as the view
// the component names in its Cocoa view property knows them.
constexpr AudioUnitPropertyID kOpenEditorProperty = 64000;
// The close property carries no data the component reads; only the open property carries an
// EditorRecord.
constexpr AudioUnitPropertyID kCloseEditorProperty = 64001;
// The view fills in width and height during the open call; the host reads them back from this same
// record.
struct EditorRecord
{
    void* parentView;
    Float32 width;
    Float32 height;
    AudioUnit audioUnit;
};
// Pins the layout both sides agree on: pointer at 0, two floats at 8 and 12, the unit at 16. A
// change in padding or pointer size fails the build instead of handing the view shifted fields.
static_assert(sizeof(EditorRecord) == 24 && offsetof(EditorRecord, width) == 8 &&
                  offsetof(EditorRecord, height) == 12 && offsetof(EditorRecord, audioUnit) == 16,
              "the editor record is 24 bytes");

// Wraps one opened Audio Unit instance behind the PluginDriver interface. It caches the parameter
// list for lookups and meters, and feeds caller buffers to the unit through a render callback. A
// lazily created event listener turns editor gestures into queued text events.
class AudioUnitDriver : public PluginDriver
{
public:
    // Takes over the unit instance and the component registration; ownsBundle decides whether the
    // destructor gives the bundle lease back.
    AudioUnitDriver(CFBundleRef bundle, bool ownsBundle, AudioComponent comp, AudioUnit unit)
        : mBundle(bundle),
          mOwnsBundle(ownsBundle),
          mComponent(comp),
          mUnit(unit)
    {
    }

    // Teardown runs in reverse order of setup: the listener goes first so no callback reaches a
    // half-destroyed driver, then the unit and its registration, and the bundle last, after
    // everything loaded from its library.
    ~AudioUnitDriver() override
    {
        // The editor, if still open, is the component's to close when it goes.
        if (mHostListener)
            AUListenerDispose(mHostListener);
        AudioUnitUninitialize(mUnit);
        AudioComponentInstanceDispose(mUnit);
        TvxAudioComponentUnregister(mComponent);
        if (mOwnsBundle)
            returnBundle(mBundle);
    }

    std::string formatName() const override { return "Audio Unit"; }

    // Uses a two-step query: first the byte size, then the table. Entries pass through unchanged,
    // including the negative wildcard counts the Audio Unit convention allows. A failure or an
    // empty table gives an empty list.
    std::vector<std::pair<int, int>> channelConfigurations() const override
    {
        std::vector<std::pair<int, int>> result;
        UInt32 size = 0;
        if (AudioUnitGetPropertyInfo(mUnit, kAudioUnitProperty_SupportedNumChannels,
                                     kAudioUnitScope_Global, 0, &size, nullptr) != noErr)
            return result;
        // The byte size divided by the entry size gives the entry count; e.g. 16 bytes of 4-byte
        // entries gives 4.
        std::vector<AUChannelInfo> table(size / sizeof(AUChannelInfo));
        if (table.empty() ||
            AudioUnitGetProperty(mUnit, kAudioUnitProperty_SupportedNumChannels,
                                 kAudioUnitScope_Global, 0, table.data(), &size) != noErr)
            return result;
        for (const AUChannelInfo& c : table)
            result.emplace_back(c.inChannels, c.outChannels);
        return result;
    }

    // Re-reads every parameter from the unit, rebuilding the meter list and the cache that
    // findParameter, meters and ensureHostListener use.
    std::vector<ParameterInfo> parameters() override
    {
        std::vector<ParameterInfo> result;
        mMeterIds.clear();
        UInt32 size = 0;
        // With a null data pointer, this call only reports the list's size in bytes; zero means
        // the unit has no parameters.
        if (AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0,
                                 nullptr, &size) != noErr ||
            size == 0)
            return result;
        // e.g. 12 bytes of 4-byte IDs gives 3 IDs.
        std::vector<AudioUnitParameterID> ids(size / sizeof(AudioUnitParameterID));
        if (AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0,
                                 ids.data(), &size) != noErr)
            return result;
        for (AudioUnitParameterID id : ids)
        {
            AudioUnitParameterInfo info{};
            UInt32 infoSize = sizeof(info);
            // A parameter whose info cannot be read is skipped, so the result can be shorter than
            // the ID list.
            if (AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterInfo,
                                     kAudioUnitScope_Global, id, &info, &infoSize) != noErr)
                continue;
            ParameterInfo p;
            // The numeric ID is kept as decimal text; each later use turns it back with
            // std::stoul.
            p.id = std::to_string(id);
            // The CF name is used when the flag says it is present; otherwise the fixed-size C
            // name in the info struct is used.
            p.name = (info.flags & kAudioUnitParameterFlag_HasCFNameString)
                         ? toStdString(info.cfNameString)
                         : std::string(info.name);
            // Released only when the flag says this caller owns the string.
            if (info.flags & kAudioUnitParameterFlag_CFNameRelease)
                CFRelease(info.cfNameString);
            // A unit name is read only for custom units; other units leave p.unit at its default.
            if (info.unit == kAudioUnitParameterUnit_CustomUnit)
                p.unit = toStdString(info.unitName);
            p.minValue = info.minValue;
            p.maxValue = info.maxValue;
            p.defaultValue = info.defaultValue;
            AudioUnitParameterValue v = 0;
            // The status is ignored, so a failed read leaves the value at 0.
            AudioUnitGetParameter(mUnit, id, kAudioUnitScope_Global, 0, &v);
            p.value = v;
            // For an indexed parameter, the i-th string stands for the value min + i; e.g. min 1
            // with three strings gives items 1, 2 and 3.
            if (info.unit == kAudioUnitParameterUnit_Indexed)
            {
                CFArrayRef strings = nullptr;
                UInt32 stringsSize = sizeof(strings);
                if (AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterValueStrings,
                                         kAudioUnitScope_Global, id, &strings,
                                         &stringsSize) == noErr &&
                    strings)
                {
                    for (CFIndex i = 0; i < CFArrayGetCount(strings); ++i)
                    {
                        p.valueStrings.push_back(toStdString(
                            static_cast<CFStringRef>(CFArrayGetValueAtIndex(strings, i))));
                        p.itemValues.push_back(info.minValue + static_cast<double>(i));
                    }
                    // The value-strings property hands back an array this caller must release once
                    // the strings are copied.
                    CFRelease(strings);
                }
            }
            // Meters are the parameters without a range (the binding writes them after each render).
            if (info.minValue == info.maxValue && info.unit != kAudioUnitParameterUnit_Indexed)
                mMeterIds.emplace_back(id, p.name);
            result.push_back(std::move(p));
        }
        // Marks the cache as filled so lazy callers stop re-reading; a direct call to parameters()
        // still refreshes both the cache and the meter list.
        mParametersRead = true;
        mParameters = result;
        return result;
    }

    // Reads the factory preset array, whose entries are AUPreset records. Names are copied out
    // before the array is released.
    std::vector<PresetInfo> presets() override
    {
        std::vector<PresetInfo> result;
        CFArrayRef array = nullptr;
        UInt32 size = sizeof(array);
        if (AudioUnitGetProperty(mUnit, kAudioUnitProperty_FactoryPresets, kAudioUnitScope_Global,
                                 0, &array, &size) != noErr ||
            !array)
            return result;
        for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
        {
            const auto* preset = static_cast<const AUPreset*>(CFArrayGetValueAtIndex(array, i));
            // Null entries are skipped rather than ending the list.
            if (preset)
                result.push_back({preset->presetNumber, toStdString(preset->presetName)});
        }
        CFRelease(array);
        return result;
    }

    // Re-reads the factory list on each call so only listed numbers reach the unit. e.g. with
    // presets 0, 1 and 2, a request for 5 fails with "no factory preset 5" and the unit is
    // untouched.
    bool selectPreset(int number, std::string& error) override
    {
        for (const PresetInfo& p : presets())
        {
            if (p.number != number)
                continue;
            // Only the number selects the preset; the name field is given an empty constant
            // string.
            AUPreset preset{number, CFSTR("")};
            OSStatus err = AudioUnitSetProperty(mUnit, kAudioUnitProperty_PresentPreset,
                                                kAudioUnitScope_Global, 0, &preset, sizeof(preset));
            if (err != noErr)
            {
                error = statusText(("preset " + std::to_string(number)).c_str(), err);
                return false;
            }
            return true;
        }
        error = "no factory preset " + std::to_string(number);
        return false;
    }

    // The lookup runs first, so an unknown name is reported before a bad value. The value goes to
    // the unit as a float without clamping to the parameter's range.
    bool setParameter(const std::string& idOrName, double value, std::string& error) override
    {
        const ParameterInfo* found = findParameter(idOrName, error);
        if (!found)
            return false;
        if (!std::isfinite(value))
        {
            error = "value for '" + idOrName + "' is not a finite number";
            return false;
        }
        OSStatus err = AudioUnitSetParameter(
            mUnit, static_cast<AudioUnitParameterID>(std::stoul(found->id)), kAudioUnitScope_Global,
            0, static_cast<AudioUnitParameterValue>(value), 0);
        if (err != noErr)
        {
            error = statusText(("setting '" + idOrName + "'").c_str(), err);
            return false;
        }
        return true;
    }

    // The unit reports an error when it does not support the bypass property, and that becomes the
    // message below.
    bool setBypass(bool on, std::string& error) override
    {
        const UInt32 v = on ? 1 : 0;
        OSStatus err = AudioUnitSetProperty(mUnit, kAudioUnitProperty_BypassEffect,
                                            kAudioUnitScope_Global, 0, &v, sizeof(v));
        if (err != noErr)
        {
            error = "this Audio Unit does not take bypass (" + std::to_string(err) + ")";
            return false;
        }
        return true;
    }

    // Must succeed before render. It can be called again to change settings, because it
    // uninitializes the unit before setting anything.
    bool prepare(double sampleRate, int maxFrames, int inChannels, int outChannels,
                 std::string& error) override
    {
        // The negated comparison also rejects NaN. Zero inputs are allowed, but at least one
        // output is required.
        if (!(sampleRate > 0) || !std::isfinite(sampleRate) || maxFrames <= 0 || inChannels < 0 ||
            outChannels <= 0)
        {
            error = "bad render settings";
            return false;
        }
        // The block size and stream formats are set while the unit is uninitialized;
        // initialization follows once they are in place.
        AudioUnitUninitialize(mUnit);
        const UInt32 frames = static_cast<UInt32>(maxFrames);
        OSStatus err = AudioUnitSetProperty(mUnit, kAudioUnitProperty_MaximumFramesPerSlice,
                                            kAudioUnitScope_Global, 0, &frames, sizeof(frames));
        if (err != noErr)
        {
            error = statusText("setting the block size", err);
            return false;
        }
        for (auto [scope, channels] :
             {std::pair<AudioUnitScope, int>{kAudioUnitScope_Input, inChannels},
              std::pair<AudioUnitScope, int>{kAudioUnitScope_Output, outChannels}})
        {
            AudioStreamBasicDescription f;
            // 32-bit float, native endian, non-interleaved: one buffer per channel, which matches
            // the per-channel pointer arrays render receives.
            FillOutASBDForLPCM(f, sampleRate, static_cast<UInt32>(channels), 32, 32, true, false,
                               true);
            err = AudioUnitSetProperty(mUnit, kAudioUnitProperty_StreamFormat, scope, 0, &f,
                                       sizeof(f));
            if (err != noErr)
            {
                error = statusText(scope == kAudioUnitScope_Input ? "setting the input format"
                                                                  : "setting the output format",
                                   err);
                return false;
            }
        }
        // Input bus 0 pulls its audio from provideInput instead of an upstream unit; the status of
        // this call is not checked.
        AURenderCallbackStruct cb{&AudioUnitDriver::provideInput, this};
        AudioUnitSetProperty(mUnit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0,
                             &cb, sizeof(cb));
        err = AudioUnitInitialize(mUnit);
        // This status is reported as a missing channel configuration, naming the requested counts,
        // e.g. "1 in, 2 out".
        if (err == kAudioUnitErr_FormatNotSupported)
        {
            error = "the plug-in has no channel configuration " + std::to_string(inChannels) +
                    " in, " + std::to_string(outChannels) + " out";
            return false;
        }
        if (err != noErr)
        {
            error = statusText("initializing", err);
            return false;
        }
        mInChannels = inChannels;
        mOutChannels = outChannels;
        // Holds a variable-length AudioBufferList: the header up to mBuffers plus one AudioBuffer
        // per output, e.g. the header plus two buffers for stereo. A non-empty buffer also marks
        // the driver as prepared.
        mBufferList.assign(offsetof(AudioBufferList, mBuffers) + sizeof(AudioBuffer) * outChannels,
                           0);
        // Rendering restarts at sample 0, with only the sample time marked valid.
        mTimeStamp = AudioTimeStamp{};
        mTimeStamp.mFlags = kAudioTimeStampSampleTimeValid;
        return true;
    }

    // Points the unit's output list at the caller's buffers and renders in place; the caller's
    // input is read back through provideInput while AudioUnitRender runs.
    bool render(const float* const* in, float* const* out, int frames, std::string& error) override
    {
        if (mBufferList.empty())
        {
            error = "render before prepare";
            return false;
        }
        // Kept only for provideInput, which the unit calls from inside AudioUnitRender.
        mInput = in;
        auto* list = reinterpret_cast<AudioBufferList*>(mBufferList.data());
        list->mNumberBuffers = static_cast<UInt32>(mOutChannels);
        for (int c = 0; c < mOutChannels; ++c)
            list->mBuffers[c] = AudioBuffer{1, static_cast<UInt32>(frames) * 4u, out[c]};
        AudioUnitRenderActionFlags flags = 0;
        OSStatus err =
            AudioUnitRender(mUnit, &flags, &mTimeStamp, 0, static_cast<UInt32>(frames), list);
        // The time advances even when rendering fails, so the next block keeps its place on the
        // timeline.
        mTimeStamp.mSampleTime += frames;
        if (err != noErr)
        {
            error = statusText("rendering", err);
            return false;
        }
        return true;
    }

    // Pairs each meter's name with its current value; the meter list comes from parameters(),
    // which is read here on first use.
    std::vector<std::pair<std::string, double>> meters() override
    {
        if (!mParametersRead)
            parameters();
        std::vector<std::pair<std::string, double>> result;
        for (const auto& [id, name] : mMeterIds)
        {
            AudioUnitParameterValue v = 0;
            AudioUnitGetParameter(mUnit, id, kAudioUnitScope_Global, 0, &v);
            result.emplace_back(name, v);
        }
        return result;
    }

    bool openEditor(hostview::HostView& view, int& width, int& height, std::string& error) override
    {
        // As a host does: the component names its view in the Cocoa view property; that view
        // then opens the editor inside itself.
        AudioUnitCocoaViewInfo cocoa{};
        // The view info holds a URL and a class-name string, both of which the caller must
        // release.
        UInt32 size = sizeof(cocoa);
        OSStatus err = AudioUnitGetProperty(mUnit, kAudioUnitProperty_CocoaUI,
                                            kAudioUnitScope_Global, 0, &cocoa, &size);
        if (err != noErr)
        {
            error = statusText("asking for the plug-in's view", err);
            return false;
        }
        // The check runs before the URL is released below, since it still reads it.
        const bool haveView = viewBundleExists(cocoa.mCocoaAUViewBundleLocation);
        if (cocoa.mCocoaAUViewBundleLocation)
            CFRelease(cocoa.mCocoaAUViewBundleLocation);
        if (cocoa.mCocoaAUViewClass[0])
            CFRelease(cocoa.mCocoaAUViewClass[0]);
        if (!haveView)
        {
            error = "the plug-in's view bundle cannot be found";
            return false;
        }
        // The listener exists before the editor opens, so the editor's first gestures are already
        // heard.
        if (!ensureHostListener(error))
            return false;
        // Width and height start at zero; the component writes the editor's size into this record.
        EditorRecord record{view.nativeHandle(), 0.0f, 0.0f, mUnit};
        err = AudioUnitSetProperty(mUnit, kOpenEditorProperty, kAudioUnitScope_Global, 0, &record,
                                   sizeof(record));
        if (err != noErr)
        {
            error = noEditorMessage(mBundle, err);
            return false;
        }
        // Set before the size checks, so the closeEditor calls below actually send the close
        // property.
        mEditorOpen = true;
        // A zero size in both directions means the component opened no editor.
        if (record.width == 0.0f && record.height == 0.0f)
        {
            closeEditor();
            error = noEditorMessage(mBundle);
            return false;
        }
        // When the size is refused, the editor is closed again and the check's error is kept.
        if (!showableEditorSize(record.width, record.height, error))
        {
            closeEditor();
            return false;
        }
        // The size is truncated, e.g. 640.7 becomes 640.
        width = static_cast<int>(record.width);
        height = static_cast<int>(record.height);
        view.setSize(width, height);
        return true;
    }

    // Does nothing unless an editor is open. The close call's status is ignored, and the flag is
    // cleared either way.
    void closeEditor() override
    {
        if (!mEditorOpen)
            return;
        // The component does not read the data, but the property glue refuses none.
        const UInt32 unused = 0;
        AudioUnitSetProperty(mUnit, kCloseEditorProperty, kAudioUnitScope_Global, 0, &unused,
                             sizeof(unused));
        mEditorOpen = false;
    }

    bool editorOpen() const override { return mEditorOpen; }

    // This format needs no idle work from the host.
    void hostIdle() override {}

    // Acts as the editor-facing host would, setting a parameter through the listener API. This
    // needs the listener, which is created on first use.
    bool hostSetParameter(const std::string& idOrName, double plain, std::string& error) override
    {
        const ParameterInfo* found = findParameter(idOrName, error);
        if (!found)
            return false;
        if (!std::isfinite(plain))
        {
            error = "value for '" + idOrName + "' is not a finite number";
            return false;
        }
        if (!ensureHostListener(error))
            return false;
        const AudioUnitParameter parameter{mUnit,
                                           static_cast<AudioUnitParameterID>(std::stoul(found->id)),
                                           kAudioUnitScope_Global, 0};
        // Sent as this host's listener, so the host does not hear its own change back.
        const OSStatus err = AUParameterSet(mHostListener, nullptr, &parameter,
                                            static_cast<AudioUnitParameterValue>(plain), 0);
        if (err != noErr)
        {
            error = statusText(("setting '" + idOrName + "'").c_str(), err);
            return false;
        }
        return true;
    }

    // Reads the live value from the unit, not the value cached by parameters().
    bool parameterValue(const std::string& idOrName, std::string& name, double& plain,
                        std::string& error) override
    {
        const ParameterInfo* found = findParameter(idOrName, error);
        if (!found)
            return false;
        AudioUnitParameterValue v = 0;
        const OSStatus err =
            AudioUnitGetParameter(mUnit, static_cast<AudioUnitParameterID>(std::stoul(found->id)),
                                  kAudioUnitScope_Global, 0, &v);
        if (err != noErr)
        {
            error = statusText(("reading '" + idOrName + "'").c_str(), err);
            return false;
        }
        name = found->name;
        plain = v;
        return true;
    }

    // The swap hands over the queued events in arrival order and leaves the queue empty.
    std::vector<std::string> takeEditorEvents() override
    {
        std::vector<std::string> events;
        events.swap(mEditorEvents);
        return events;
    }

    size_t heldEditorEvents() const override { return mEditorEvents.size(); }

    // The class-info property returns a property list the caller owns; ClassInfo takes that
    // ownership and releases the list when the state goes.
    std::shared_ptr<PluginState> saveState(std::string& error) override
    {
        CFPropertyListRef plist = nullptr;
        UInt32 size = sizeof(plist);
        const OSStatus err = AudioUnitGetProperty(mUnit, kAudioUnitProperty_ClassInfo,
                                                  kAudioUnitScope_Global, 0, &plist, &size);
        if (err != noErr || !plist)
        {
            error = statusText("saving the state", err);
            return nullptr;
        }
        return std::make_shared<ClassInfo>(plist);
    }

    // The cast rejects states saved by other driver types; the property's value is the address of
    // the plist reference.
    bool restoreState(const PluginState& state, std::string& error) override
    {
        const auto* info = dynamic_cast<const ClassInfo*>(&state);
        if (!info)
        {
            error = "not an Audio Unit state";
            return false;
        }
        const OSStatus err =
            AudioUnitSetProperty(mUnit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0,
                                 &info->plist, sizeof(info->plist));
        if (err != noErr)
        {
            error = statusText("restoring the state", err);
            return false;
        }
        return true;
    }

    // Resets the unit's global scope, which clears whatever per-instance state the unit keeps
    // across blocks; the parameter values are set separately.
    bool reset(std::string& error) override
    {
        const OSStatus err = AudioUnitReset(mUnit, kAudioUnitScope_Global, 0);
        if (err != noErr)
        {
            error = statusText("resetting", err);
            return false;
        }
        return true;
    }

private:
    // Matches in three passes of falling priority: exact ID, then exact name, then
    // case-insensitive name. In the two name passes, the first match wins. e.g. for a parameter
    // "Gain" with ID "3", both "3" and "gain" find it. The pointer stays valid until the next
    // parameters() call.
    const ParameterInfo* findParameter(const std::string& idOrName, std::string& error)
    {
        if (!mParametersRead)
            parameters();
        const ParameterInfo* found = nullptr;
        for (const ParameterInfo& p : mParameters)
            if (p.id == idOrName)
                found = &p;
        for (const ParameterInfo& p : mParameters)
            if (!found && p.name == idOrName)
                found = &p;
        for (const ParameterInfo& p : mParameters)
            if (!found && strcasecmp(p.name.c_str(), idOrName.c_str()) == 0)
                found = &p;
        if (!found)
            error = "unknown parameter '" + idOrName + "'";
        return found;
    }

    // True only when the URL converts to a path within 4096 bytes and that path is an existing
    // directory.
    static bool viewBundleExists(CFURLRef url)
    {
        if (!url)
            return false;
        char path[4096];
        struct stat st;
        return CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path),
                                                sizeof(path)) &&
               stat(path, &st) == 0 && S_ISDIR(st.st_mode);
    }

    // The host's listener hears every gesture and value the plug-in's editor sends; interval 0
    // calls back at once, so the events keep their order with the host's own commands.
    bool ensureHostListener(std::string& error)
    {
        // Created once and reused by openEditor and hostSetParameter.
        if (mHostListener)
            return true;
        // The parameter list must be present to register events for each parameter.
        if (!mParametersRead)
            parameters();
        OSStatus err =
            AUEventListenerCreate(&AudioUnitDriver::editorEvent, this, CFRunLoopGetCurrent(),
                                  kCFRunLoopDefaultMode, 0.0f, 0.0f, &mHostListener);
        if (err != noErr)
        {
            mHostListener = nullptr;
            error = statusText("listening to the plug-in", err);
            return false;
        }
        // Registers all three event types for every parameter, e.g. 10 parameters give 30
        // registrations.
        for (AudioUnitEventType type :
             {kAudioUnitEvent_BeginParameterChangeGesture,
              kAudioUnitEvent_EndParameterChangeGesture, kAudioUnitEvent_ParameterValueChange})
        {
            for (const ParameterInfo& p : mParameters)
            {
                AudioUnitEvent event{};
                event.mEventType = type;
                event.mArgument.mParameter = {mUnit,
                                              static_cast<AudioUnitParameterID>(std::stoul(p.id)),
                                              kAudioUnitScope_Global, 0};
                AUEventListenerAddEventType(mHostListener, this, &event);
                // This ID-to-name map is what editorEvent uses to print names instead of numbers.
                mParameterNames[static_cast<AudioUnitParameterID>(std::stoul(p.id))] = p.name;
            }
        }
        return true;
    }

    // Runs on the run loop the listener was created on. Each event is queued as text such as
    // "begin Gain", "end Gain", or "set Gain " followed by formatNumber's text for the value. An
    // unknown ID prints as its number, and other event types are ignored.
    static void editorEvent(void* refCon, void*, const AudioUnitEvent* event, UInt64,
                            AudioUnitParameterValue value)
    {
        auto* self = static_cast<AudioUnitDriver*>(refCon);
        if (!event)
            return;
        const AudioUnitParameterID id = event->mArgument.mParameter.mParameterID;
        const auto named = self->mParameterNames.find(id);
        const std::string name =
            named != self->mParameterNames.end() ? named->second : std::to_string(id);
        switch (event->mEventType)
        {
        case kAudioUnitEvent_BeginParameterChangeGesture:
            self->mEditorEvents.push_back("begin " + name);
            break;
        case kAudioUnitEvent_EndParameterChangeGesture:
            self->mEditorEvents.push_back("end " + name);
            break;
        case kAudioUnitEvent_ParameterValueChange:
            self->mEditorEvents.push_back("set " + name + " " + formatNumber(value));
            break;
        default:
            break;
        }
    }
    // The unit's class info property list, owned.
    struct ClassInfo : PluginState
    {
        // Adopts the reference without retaining it; the destructor's release balances the one the
        // property call handed over.
        explicit ClassInfo(CFPropertyListRef p)
            : plist(p)
        {
        }
        ~ClassInfo() override { CFRelease(plist); }
        CFPropertyListRef plist;
    };

    // Fills each buffer the unit asks for: caller input for channels below the prepared input
    // count, silence for the rest. e.g. a unit asking for 2 buffers after preparing with 1 input
    // gets buffer 1 zeroed. Buffers without data are skipped.
    static OSStatus provideInput(void* refCon, AudioUnitRenderActionFlags*, const AudioTimeStamp*,
                                 UInt32, UInt32 frames, AudioBufferList* ioData)
    {
        auto* self = static_cast<AudioUnitDriver*>(refCon);
        for (UInt32 c = 0; c < ioData->mNumberBuffers; ++c)
        {
            if (!ioData->mBuffers[c].mData)
                continue;
            if (self->mInput && static_cast<int>(c) < self->mInChannels && self->mInput[c])
                std::memcpy(ioData->mBuffers[c].mData, self->mInput[c], frames * sizeof(float));
            else
                std::memset(ioData->mBuffers[c].mData, 0, frames * sizeof(float));
        }
        return noErr;
    }

    CFBundleRef mBundle;
    bool mOwnsBundle;
    AudioComponent mComponent;
    AudioUnit mUnit;
    // Set by the first parameters() call; the lazy paths check it before relying on mParameters.
    bool mParametersRead = false;
    std::vector<ParameterInfo> mParameters;
    // The parameter IDs and names read back by meters().
    std::vector<std::pair<AudioUnitParameterID, std::string>> mMeterIds;
    int mInChannels = 0, mOutChannels = 0;
    // The caller's input pointers, meaningful only during a render call.
    const float* const* mInput = nullptr;
    // Raw storage for the AudioBufferList that prepare sizes; it stays empty until then.
    std::vector<unsigned char> mBufferList;
    // The running sample time passed to each render and advanced by its frame count.
    AudioTimeStamp mTimeStamp{};
    bool mEditorOpen = false;
    // Null until ensureHostListener succeeds; the destructor disposes it.
    AUEventListenerRef mHostListener = nullptr;
    // Filled when the listener registers its events, and read by editorEvent.
    std::map<AudioUnitParameterID, std::string> mParameterNames;
    // Editor events waiting for takeEditorEvents.
    std::vector<std::string> mEditorEvents;
};

} // namespace

// The steps run in this order: lease the bundle, load its library, find an entry point, register
// the component, open an instance. Each failure undoes what came before, and success hands all of
// it to the driver.
std::unique_ptr<PluginDriver> openAudioUnitBundle(const std::string& bundlePath,
                                                  AudioUnitRoute route, std::string& error)
{
    CFBundleRef bundle = leaseBundle(bundlePath, error);
    if (!bundle)
        return nullptr;
    // A lease, so the driver returns it on close.
    const bool ownsBundle = true; // a lease, given back when the driver closes
    // Returns the lease on any failure; it does not undo the component registration, which is
    // unregistered separately at its own failure point.
    auto fail = [&](const std::string& message) -> std::unique_ptr<PluginDriver>
    {
        error = message;
        returnBundle(bundle);
        return nullptr;
    };
    // A non-null explanation means the library did not load.
    if (const char* why = TvxCFBundleLoadExecutableOrExplain(bundle))
        return fail("cannot load the library of " + bundlePath + ": " + why);
    // Both exported symbols are looked up; either may be absent, and one is enough.
    auto factory = reinterpret_cast<AudioComponentFactoryFunction>(
        CFBundleGetFunctionPointerForName(bundle, CFSTR("Tavrix2AUFilterFactory")));
    auto entry = reinterpret_cast<ComponentRoutine>(
        CFBundleGetFunctionPointerForName(bundle, CFSTR("Tavrix2AUFilterEntry")));
    if (!factory && !entry)
        return fail(bundlePath + " exports no Audio Unit entry point");
    // The component is registered under this host's own description, since the component keeps
    // none.
    AudioComponent comp =
        TvxAudioComponentRegister(&kDescription, CFSTR("Orvanel"), 0x10000, factory, entry);
    if (!comp)
        return fail("cannot register the component of " + bundlePath);
    AudioUnit unit = nullptr;
    // The factory route is used only when requested and the factory exists; otherwise the entry
    // route is used. e.g. kFactory with only an entry exported opens through the entry.
    const OSStatus err = TvxAudioComponentInstanceNewWithRoute(
        comp, route == AudioUnitRoute::kFactory && factory ? kTvxRouteFactory : kTvxRouteEntry,
        &unit);
    if (err != noErr)
    {
        // Unregistered here because the fail lambda only returns the lease.
        TvxAudioComponentUnregister(comp);
        return fail(statusText("opening the Audio Unit", err));
    }
    return std::make_unique<AudioUnitDriver>(bundle, ownsBundle, comp, unit);
}

// The plain form always opens through the factory route, falling back to the entry route when no
// factory is exported.
std::unique_ptr<PluginDriver> openAudioUnitBundle(const std::string& bundlePath, std::string& error)
{
    return openAudioUnitBundle(bundlePath, AudioUnitRoute::kFactory, error);
}

} // namespace tvxhost
