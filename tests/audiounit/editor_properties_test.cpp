// The Audio Unit deliverable's editor properties as a host and its view use them: the Cocoa view
// property, opening with the 24-byte record (and refusing less), closing, reopening, a bundle
// without its view or its GUI description, an install folder with non-ASCII characters, an
// instance disposed with its window up, and memory over many open/close cycles. Then the binding
// over the probe effect: the plug-in's own GUI or the framework editor, the control map, and the
// plug-in's meter levels on the editor's LEDs.

#include <AudioToolbox/AudioToolbox.h>
#include <gtest/gtest.h>
#include <hostview/HostView.h>
#include <malloc.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include <vstgui/standin.h>

#include "Tavrix2AUFilter.h"
#include "bundle_variant.h"
#include "editor_bundle.h"
#include "binding_cases.h"
#include "probe_support.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TVX_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TVX_TEST_ASAN 1
#endif
#if defined(TVX_TEST_ASAN)
// From the sanitizer's allocator interface: the bytes the program holds now.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace
{

// Opens the unit's editor on the view with the 24-byte record, as a host does.
OSStatus openEditor(AudioUnit unit, hostview::HostView& view, AU_EDITOR_INFO& record)
{
    record = {view.nativeHandle(), -1.0f, -1.0f, unit};
    return AudioUnitSetProperty(unit, kTvxAUProperty_OpenEditor, kAudioUnitScope_Global, 0, &record,
                                sizeof(record));
}

OSStatus closeEditor(AudioUnit unit)
{
    const UInt32 unused = 0;
    return AudioUnitSetProperty(unit, kTvxAUProperty_CloseEditor, kAudioUnitScope_Global, 0,
                                &unused, sizeof(unused));
}

// The deliverable in a bundle folder, registered and loaded as a host does, with one instance.
class LoadedUnit
{
public:
    explicit LoadedUnit(const std::string& bundlePath)
    {
        int status = 0;
        bundle = TvxCFBundleRegister(bundlePath.c_str(), &status);
        if (!bundle || !CFBundleLoadExecutable(bundle))
            return;
        auto factory = reinterpret_cast<AudioComponentFactoryFunction>(
            CFBundleGetFunctionPointerForName(bundle, CFSTR("Tavrix2AUFilterFactory")));
        const AudioComponentDescription desc = {kAudioUnitType_MusicEffect, 0x4F72766C, 0x54767855,
                                                0, 0};
        comp = TvxAudioComponentRegister(&desc, CFSTR("Orvanel"), 0x10000, factory, nullptr);
        if (comp)
            TvxAudioComponentInstanceNewWithRoute(comp, kTvxRouteFactory, &unit);
    }
    ~LoadedUnit()
    {
        dispose();
        if (comp)
            TvxAudioComponentUnregister(comp);
        if (bundle)
            TvxCFBundleUnregister(bundle);
    }
    void dispose()
    {
        if (unit)
            AudioComponentInstanceDispose(unit);
        unit = nullptr;
    }

    OSStatus setEditor(AudioUnitPropertyID id, const void* data, UInt32 size,
                       AudioUnitScope scope = kAudioUnitScope_Global)
    {
        return AudioUnitSetProperty(unit, id, scope, 0, data, size);
    }
    OSStatus open(hostview::HostView& view, AU_EDITOR_INFO& record)
    {
        return openEditor(unit, view, record);
    }
    OSStatus close() { return closeEditor(unit); }

    CFBundleRef bundle = nullptr;
    AudioComponent comp = nullptr;
    AudioUnit unit = nullptr;
};

class EditorProperties : public ::testing::Test
{
protected:
    BundleVariant variant{TVX_AU_BUNDLE};
    hostview::HostView view{1, 1};
};

TEST_F(EditorProperties, PropertyInfoOfTheViewAndTheEditorProperties)
{
    LoadedUnit u(variant.path);
    ASSERT_NE(u.unit, nullptr);
    struct Row
    {
        AudioUnitPropertyID id;
        OSStatus result;
        UInt32 size;
    } rows[] = {{kAudioUnitProperty_CocoaUI, noErr, 16},
                {kTvxAUProperty_OpenEditor, noErr, 8},
                {kTvxAUProperty_CloseEditor, kAudioUnitErr_InvalidProperty, 0}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.id);
        UInt32 size = 0;
        Boolean writable = true;
        EXPECT_EQ(
            AudioUnitGetPropertyInfo(u.unit, r.id, kAudioUnitScope_Global, 0, &size, &writable),
            r.result);
        if (r.result == noErr)
        {
            EXPECT_EQ(size, r.size);
            EXPECT_FALSE(writable);
        }
    }
    // Setting anything else, or the editor's properties outside the global scope, is refused.
    const UInt32 data = 0;
    EXPECT_EQ(u.setEditor(64002, &data, sizeof(data)), kAudioUnitErr_InvalidProperty);
    EXPECT_EQ(u.setEditor(kTvxAUProperty_CloseEditor, &data, sizeof(data), kAudioUnitScope_Input),
              kAudioUnitErr_InvalidProperty);
}

TEST_F(EditorProperties, CocoaViewNamesTheViewBundleShippedInResources)
{
    LoadedUnit u(variant.path);
    AudioUnitCocoaViewInfo info{};
    UInt32 size = sizeof(info);
    ASSERT_EQ(AudioUnitGetProperty(u.unit, kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0,
                                   &info, &size),
              noErr);
    char path[4096] = {};
    ASSERT_TRUE(CFURLGetFileSystemRepresentation(info.mCocoaAUViewBundleLocation, true,
                                                 reinterpret_cast<UInt8*>(path), sizeof(path)));
    EXPECT_EQ(std::string(path), variant.resource("Orvanel_AU.bundle"));
    struct stat st;
    EXPECT_EQ(stat((std::string(path) + "/Contents/Info.plist").c_str(), &st), 0);
    char name[64] = {};
    ASSERT_TRUE(
        CFStringGetCString(info.mCocoaAUViewClass[0], name, sizeof(name), kCFStringEncodingUTF8));
    EXPECT_STREQ(name, "Orvanel416296_ViewFactory");
    CFRelease(info.mCocoaAUViewBundleLocation);
    CFRelease(info.mCocoaAUViewClass[0]);
}

TEST_F(EditorProperties, CocoaViewWithoutTheViewBundleIsFileNotFound)
{
    variant.remove("Orvanel_AU.bundle");
    LoadedUnit u(variant.path);
    AudioUnitCocoaViewInfo info{};
    UInt32 size = sizeof(info);
    EXPECT_EQ(AudioUnitGetProperty(u.unit, kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0,
                                   &info, &size),
              kAudio_FileNotFoundError);
    EXPECT_EQ(info.mCocoaAUViewBundleLocation, nullptr);
}

// Property 64000 with records of every size the glue lets through, and a record without a view.
TEST_F(EditorProperties, OpenRecordTable)
{
    struct Row
    {
        const char* name;
        bool nullData;
        UInt32 size;
        bool nullParent;
        OSStatus result;
        bool opens;
    } rows[] = {
        {"null data", true, 24, false, kAudio_ParamError, false},
        {"the advertised 8 bytes", false, 8, false, kAudio_ParamError, false},
        {"one byte short", false, 23, false, kAudio_ParamError, false},
        {"the full record", false, 24, false, noErr, true},
        {"a larger buffer", false, 32, false, noErr, true},
        {"no parent view", false, 24, true, noErr, false},
    };
    LoadedUnit u(variant.path);
    ASSERT_NE(u.unit, nullptr);
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        // Guard bytes after the record show any write past the size given.
        struct
        {
            AU_EDITOR_INFO record;
            unsigned char guard[16];
        } buffer;
        std::memset(buffer.guard, 0xA5, sizeof(buffer.guard));
        buffer.record = {r.nullParent ? nullptr : view.nativeHandle(), -1.0f, -1.0f, u.unit};
        EXPECT_EQ(u.setEditor(kTvxAUProperty_OpenEditor, r.nullData ? nullptr : &buffer, r.size),
                  r.result);
        EXPECT_EQ(view.client() != nullptr, r.opens);
        EXPECT_EQ(buffer.record.width, r.opens ? 960.0f : -1.0f);
        EXPECT_EQ(buffer.record.height, r.opens ? 680.0f : -1.0f);
        for (unsigned char g : buffer.guard)
            EXPECT_EQ(g, 0xA5);
        EXPECT_EQ(u.close(), noErr);
        EXPECT_EQ(view.client(), nullptr);
    }
}

TEST_F(EditorProperties, CloseTwiceReopenAndOpenWhileOpen)
{
    LoadedUnit u(variant.path);
    AU_EDITOR_INFO record{};
    ASSERT_EQ(u.open(view, record), noErr);
    ASSERT_NE(view.client(), nullptr);
    EXPECT_EQ(u.close(), noErr);
    EXPECT_EQ(view.client(), nullptr);
    EXPECT_EQ(u.close(), noErr);
    EXPECT_EQ(view.client(), nullptr);

    ASSERT_EQ(u.open(view, record), noErr);
    EXPECT_EQ(record.width, 960.0f);
    EXPECT_EQ(record.height, 680.0f);
    // A second open replaces the window: the first one leaves the other view.
    hostview::HostView other(1, 1);
    ASSERT_EQ(u.open(other, record), noErr);
    EXPECT_EQ(view.client(), nullptr);
    EXPECT_NE(other.client(), nullptr);
    EXPECT_EQ(record.width, 960.0f);
    EXPECT_EQ(u.close(), noErr);
    EXPECT_EQ(other.client(), nullptr);
}

TEST_F(EditorProperties, MissingDescriptionIsFileNotFoundAndOpensNothing)
{
    variant.remove("Tavrix.uidesc");
    LoadedUnit u(variant.path);
    AU_EDITOR_INFO record{};
    EXPECT_EQ(u.open(view, record), kAudio_FileNotFoundError);
    EXPECT_EQ(view.client(), nullptr);
    EXPECT_EQ(record.width, -1.0f);
    EXPECT_EQ(u.close(), noErr);
}

TEST_F(EditorProperties, DescriptionWithoutUsableSizeOpensNothing)
{
    const std::string text = variant.read("Tavrix.uidesc");
    const std::string from = "size=\"960, 680\"";
    ASSERT_NE(text.find(from), std::string::npos);
    for (const char* size : {"0, 0", "-300, -200", "100000, 100000"})
    {
        SCOPED_TRACE(size);
        std::string changed = text;
        changed.replace(changed.find(from), from.size(), std::string("size=\"") + size + "\"");
        variant.write("Tavrix.uidesc", changed);
        LoadedUnit u(variant.path);
        AU_EDITOR_INFO record{};
        EXPECT_EQ(u.open(view, record), noErr);
        EXPECT_EQ(view.client(), nullptr);
        EXPECT_EQ(record.width, -1.0f);
        EXPECT_EQ(record.height, -1.0f);
    }
}

TEST_F(EditorProperties, InstallFolderWithNonAsciiCharactersOpens)
{
    BundleVariant accented(TVX_AU_BUNDLE, "Plug-Ins \xC3\x9C"
                                          "ber \xC3\xA9"
                                          "t\xC3\xA9 \xE9\x9F\xB3");
    LoadedUnit u(accented.path);
    AU_EDITOR_INFO record{};
    ASSERT_EQ(u.open(view, record), noErr);
    EXPECT_NE(view.client(), nullptr);
    EXPECT_EQ(record.width, 960.0f);
    EXPECT_EQ(u.close(), noErr);
}

TEST_F(EditorProperties, DisposingWithTheWindowUpClosesTheEditorFirst)
{
    LoadedUnit u(variant.path);
    AU_EDITOR_INFO record{};
    ASSERT_EQ(u.open(view, record), noErr);
    TvxCFRunLoopAdvance(CFRunLoopGetCurrent(), 120);
    u.dispose();
    EXPECT_EQ(view.client(), nullptr);
    // No timer or listener of the gone editor may fire now.
    TvxCFRunLoopAdvance(CFRunLoopGetCurrent(), 500);
    view.update();
}

size_t allocatedBytes()
{
#if defined(TVX_TEST_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

TEST_F(EditorProperties, HundredOpenCloseCyclesStayFlat)
{
    LoadedUnit u(variant.path);
    AU_EDITOR_INFO record{};
    auto cycle = [&]
    {
        ASSERT_EQ(u.open(view, record), noErr);
        tickView(view);
        ASSERT_EQ(u.close(), noErr);
    };
    // Caches of the toolkit, fonts and bitmaps fill on the first cycles.
    for (int i = 0; i < 5; ++i)
        cycle();
    const size_t before = allocatedBytes();
    for (int i = 0; i < 100; ++i)
        cycle();
    const size_t after = allocatedBytes();
    RecordProperty("bytes_grown",
                   std::to_string(static_cast<long>(after) - static_cast<long>(before)));
    EXPECT_LT(after, before + 64 * 1024) << "grew by " << (after - before) << " bytes";
}

// ---- The binding over the probe effect, on a GUI description of the test's own ----

// The probe's controls by list index; two meters on Level and Peak.
std::string probeDescription()
{
    return std::string(R"(<vstgui-ui-description version="1">
      <control-tags>
        <control-tag name="Gain" tag="0"/> <control-tag name="Count" tag="1"/>
        <control-tag name="Mode" tag="2"/> <control-tag name="Level" tag="3"/>
        <control-tag name="Peak" tag="4"/>
      </control-tags>)") +
           ledmeter::window("Level", "Peak") + "</vstgui-ui-description>";
}

class ProbeEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(bundle.bundle, nullptr);
        bundle.write(probeDescription());
        ledmeter::writeImages(bundle);
        VSTGUI::StandIn::setResourceDirectory(bundle.resources());
    }
    void TearDown() override
    {
        unit.reset();
        VSTGUI::StandIn::setResourceDirectory("");
        ProbeEffect::next() = auprobe::setup();
    }

    // An instance over a probe of this setup, through the component entry.
    void make(const ProbeSetup& setup)
    {
        ProbeEffect::next() = setup;
        unit = std::make_unique<TestUnit>(probeComponent(), kTvxRouteEntry);
        ASSERT_EQ(unit->status, noErr);
    }
    Tavrix2AUFilter& filter() const
    {
        return *reinterpret_cast<Tavrix2AUFilter*>(GetComponentInstanceStorage(unit->unit));
    }
    OSStatus open(AU_EDITOR_INFO& record) { return openEditor(unit->unit, view, record); }
    OSStatus close() { return closeEditor(unit->unit); }

    DescriptionBundle bundle{"developer.audiounit.orvanel", "plugins", "Orvanel_AU.component",
                             "Orvanel_AU"};
    hostview::HostView view{1, 1};
    std::unique_ptr<TestUnit> unit;
};

// The plug-in's answers to messages 5 and 6 decide which window opens; whichever opened, 64001
// closes it: a refused own GUI leaves the framework editor, which the close must not leave open
// (message 7 is still sent, as message 5 says there is an own GUI).
TEST_F(ProbeEditor, OwnGUIAnswersDecideTheWindowAndTheCloseEndsIt)
{
    for (const OwnGUICase& c : ownGUICases())
    {
        SCOPED_TRACE(c.name);
        ProbeSetup setup = auprobe::setup();
        setup.ownGUI = c.ownGUI;
        make(setup);
        ProbeEffect& plugIn = *ProbeEffect::last();
        AU_EDITOR_INFO record{};
        ASSERT_EQ(open(record), noErr);
        EXPECT_EQ(filter().m_GUIEditor.isOpen(), c.editor);
        EXPECT_EQ(view.client() != nullptr, c.editor);
        EXPECT_EQ(record.width, c.editor ? 100.0f : ProbeSetup::kOwnGUIWidth);
        EXPECT_EQ(record.height, c.editor ? 120.0f : ProbeSetup::kOwnGUIHeight);
        EXPECT_EQ(plugIn.windowMessages(), c.opening);
        expectOpenOwnGUIRecord(plugIn, view.nativeHandle(), unit->unit, nullptr);

        plugIn.guiMessages.clear();
        EXPECT_EQ(close(), noErr);
        EXPECT_EQ(plugIn.windowMessages(), c.closing);
        EXPECT_FALSE(filter().m_GUIEditor.isOpen());
        EXPECT_EQ(view.client(), nullptr);
        unit.reset();
    }
}

// The control map handed to the editor: the list indices of the controls of types 100, 102, 103,
// 104 and 106, in list order.
TEST_F(ProbeEditor, ControlMapHoldsTheBoundTypesInListOrder)
{
    for (const ControlMapCase& c : controlMapCases())
    {
        SCOPED_TRACE(c.name);
        make(ProbeSetup::ofTypes(c.types));
        AU_EDITOR_INFO record{};
        ASSERT_EQ(open(record), noErr);
        ASSERT_TRUE(filter().m_GUIEditor.isOpen());
        expectControlMap(filter().m_GUIEditor, c.map);
        EXPECT_EQ(close(), noErr);
        unit.reset();
    }
}

// The plug-in's meter levels reach the LEDs: the render copies them into their parameters and the
// editor's timer reads those of the meter map it was handed, slot 0 (Level, ID 50) included.
TEST_F(ProbeEditor, PlugInMeterLevelsReachTheLEDs)
{
    make(auprobe::setup());
    ASSERT_EQ(unit->configure(48000.0, 2, 2), noErr);
    AU_EDITOR_INFO record{};
    ASSERT_EQ(open(record), noErr);
    ASSERT_TRUE(filter().m_GUIEditor.isOpen());
    view.setSize(100, 120);
    // The meters fall from the top of their scale to rest.
    tickView(view, 80);
    EXPECT_EQ(ledmeter::litLeds(view, 10, 10), 0);
    EXPECT_EQ(ledmeter::litLeds(view, 40, 10), 0);

    // Level takes the first input's magnitude, Peak 0.25.
    TestUnit::Channels input(2, std::vector<float>(64, 0.8f));
    TestUnit::Channels output;
    ASSERT_EQ(unit->render(input, output, 64), noErr);
    tickView(view, 5);
    EXPECT_EQ(ledmeter::litLeds(view, 10, 10), 8);
    EXPECT_EQ(ledmeter::litLeds(view, 40, 10), 2);
    EXPECT_EQ(close(), noErr);
}

} // namespace
