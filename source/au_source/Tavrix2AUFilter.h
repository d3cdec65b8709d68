#pragma once

// Tavrix2AUFilter: the Audio Unit (version 2) effect component that also takes MIDI. It owns the
// effect object and its MIDI queue, publishes the effect's controls as Audio Unit parameters
// (identifier = list index; with m_bCustomVSTGUIEnabled every control plus the two joystick
// axes), answers channel configurations, value strings, factory presets, latency and tail, and
// drives the effect from the render loop.
//
// Threads: the MIDI handlers (producer) and the render loop (consumer) share the MIDI queue, a
// fixed-capacity single-producer single-consumer ring; Reset may empty it from another thread.
// Parameter values cross through the base classes' parameter store.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "AUMIDIEffectBase.h"
#include "TvxVSTEditor.h"
#include "midicodes.h"
#include "nonblocking.h"
#include "plugin.h"

// The binding's own editor properties: 64000 opens the editor in the host's view with an
// AU_EDITOR_INFO, 64001 closes it.
enum
{
    kTvxAUProperty_OpenEditor = 64000,
    kTvxAUProperty_CloseEditor = 64001
};

// The record of property 64000, exchanged with the view that hosts the editor.
struct AU_EDITOR_INFO
{
    void* parentView;    // in: the host's parent view
    float width;         // out: size of the opened window
    float height;        // out
    AudioUnit audioUnit; // in: the instance the editor reads and sets parameters on
};
static_assert(sizeof(void*) == 8, "AU_EDITOR_INFO is laid out for 64-bit pointers");
static_assert(sizeof(AU_EDITOR_INFO) == 24 && offsetof(AU_EDITOR_INFO, width) == 8 &&
                  offsetof(AU_EDITOR_INFO, height) == 12 &&
                  offsetof(AU_EDITOR_INFO, audioUnit) == 16,
              "AU_EDITOR_INFO is a 24-byte record");

// One queued MIDI message. Codes: kMidiNoteOn, kMidiNoteOff, kMidiPitchBend, kMidiCCModWheel
// (the modulation wheel), kMidiCCAllNotesOff, kMidiControlChange (other controllers), or the raw
// status when the plug-in takes all MIDI.
struct MIDI_EVENT
{
    uint32_t uMessage;
    uint32_t uChannel;
    uint32_t uData1;
    uint32_t uData2;
    uint32_t uSampleOffset;
    int32_t nPitchBendValue;
    float fPitchBendNormalized;
};

// The binding's MIDI queue: events in arrival order, each fired at the frame its offset names.
// One thread adds (the MIDI handlers), one thread fires (the render loop); neither allocates nor
// locks. When full the newest event is dropped.
class AUMIDIEventList : public IMidiEventList
{
public:
    static constexpr uint32_t kCapacity = 1024;

    explicit AUMIDIEventList(CPlugIn* pPlugIn);

    // Events waiting (any thread; a pending clear counts as done).
    uint32_t getEventCount() TVX_NONBLOCKING override;
    // Render side. Fires the head events whose offset is this frame, in order (to midiMessage
    // when the plug-in takes all MIDI, else they are only removed). False while an event for
    // another frame waits at the head; true once the queue is empty.
    bool fireMidiEvent(uint32_t uSampleOffset) TVX_NONBLOCKING override;
    virtual ~AUMIDIEventList();

    // Producer side. False when the queue is full (the event is dropped).
    bool addEvent(MIDI_EVENT event) TVX_NONBLOCKING;
    // Any thread: every event added so far is gone for the render side.
    void clearEvents() TVX_NONBLOCKING;

    // Render side, at the last frame of a render call of uFrameCount frames: also fires head
    // events whose offset no frame of the call reaches (a malformed offset would otherwise hold
    // the queue for ever).
    bool fireMidiEventsAtLastFrame(uint32_t uFrame, uint32_t uFrameCount) TVX_NONBLOCKING;
    // Render side, at the start of a render call: carries out a pending clear (so the producer
    // sees the room) and answers the number of events waiting.
    uint32_t beginRender() TVX_NONBLOCKING;
    // Render side: removes every event without delivering it.
    void discardEvents() TVX_NONBLOCKING;
    // Render side: a copy of the waiting event at this position (0 fires next); false past the
    // last one. Lets a caller see what is queued without delivering it.
    bool peekEvent(uint32_t uPosition, MIDI_EVENT& outEvent) TVX_NONBLOCKING;
    // Events dropped because the queue was full.
    uint32_t getDroppedCount() const { return m_uDropped.load(std::memory_order_relaxed); }

private:
    void applyClear() TVX_NONBLOCKING;
    void deliverHead() TVX_NONBLOCKING;

    CPlugIn* m_pPlugIn;
    MIDI_EVENT m_Events[kCapacity];
    alignas(64) std::atomic<uint32_t> m_uHead{0}; // next to fire; written by the render side
    alignas(64) std::atomic<uint32_t> m_uTail{0}; // next free; written by the producer
    std::atomic<uint32_t> m_uClearUpTo{0};        // events before this index are cleared
    std::atomic<uint32_t> m_uDropped{0};
};

class Tavrix2AUFilter : public AUMIDIEffectBase
{
public:
    explicit Tavrix2AUFilter(AudioUnit component);
    ~Tavrix2AUFilter() override;

    OSStatus Version() override;
    OSStatus Initialize() override;
    OSStatus Reset(AudioUnitScope inScope, AudioUnitElement inElement) override;
    OSStatus GetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                             AudioUnitElement inElement, UInt32& outDataSize,
                             Boolean& outWritable) override;
    OSStatus GetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                         AudioUnitElement inElement, void* outData) override;
    OSStatus SetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                         AudioUnitElement inElement, const void* inData,
                         UInt32 inDataSize) override;
    OSStatus SetParameter(AudioUnitParameterID inID, AudioUnitScope inScope,
                          AudioUnitElement inElement, AudioUnitParameterValue inValue,
                          UInt32 inBufferOffsetInFrames) override;
    OSStatus ProcessBufferLists(AudioUnitRenderActionFlags& ioActionFlags,
                                const AudioBufferList& inBuffer, AudioBufferList& outBuffer,
                                UInt32 inFramesToProcess) TVX_NONBLOCKING override;
    OSStatus Render(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                    UInt32 inNumberFrames) TVX_NONBLOCKING override;
    OSStatus GetParameterInfo(AudioUnitScope inScope, AudioUnitParameterID inParameterID,
                              AudioUnitParameterInfo& outParameterInfo) override;
    OSStatus RestoreState(CFPropertyListRef inData) override;
    OSStatus GetParameterValueStrings(AudioUnitScope inScope, AudioUnitParameterID inParameterID,
                                      CFArrayRef* outStrings) override;
    OSStatus GetPresets(CFArrayRef* outData) const override;
    OSStatus NewFactoryPresetSet(const AUPreset& inNewFactoryPreset) override;
    Float64 GetLatency() override;
    Float64 GetTailTime() override;
    bool SupportsTail() override;
    UInt32 SupportedNumChannels(const AUChannelInfo** outInfo) override;
    OSStatus HandleNoteOn(UInt8 inChannel, UInt8 inNoteNumber, UInt8 inVelocity,
                          UInt32 inStartFrame) TVX_NONBLOCKING override;
    OSStatus HandleNoteOff(UInt8 inChannel, UInt8 inNoteNumber, UInt8 inVelocity,
                           UInt32 inStartFrame) TVX_NONBLOCKING override;
    OSStatus HandlePitchWheel(UInt8 inChannel, UInt8 inPitch1, UInt8 inPitch2,
                              UInt32 inStartFrame) TVX_NONBLOCKING override;
    OSStatus HandleControlChange(UInt8 inChannel, UInt8 inController, UInt8 inValue,
                                 UInt32 inStartFrame) TVX_NONBLOCKING override;
    OSStatus HandleMidiEvent(UInt8 inStatus, UInt8 inChannel, UInt8 inData1, UInt8 inData2,
                             UInt32 inStartFrame) TVX_NONBLOCKING override;

    // Meter map: list index of the meter control of each slot, -1 when free.
    void setMeterMap();
    void clearMeterMap();
    // Stores the plug-in's current values into the published parameters.
    void initAUParameters();
    // The list indices of the controls the editor binds (types 100, 102, 103, 104, 106), in list
    // order, as a new array (delete[]); null when there is none.
    uint32_t* createControlMap();
    int getGUIControlCount();

    // Folder that holds the bundle with this identifier, as a new text (delete[]); null when
    // there is none. ASCII paths only.
    char* getMyComponentDirectory(const char* pBundleIdentifier);

    // The steps of ProcessBufferLists.
    void updateTVXParameters() TVX_NONBLOCKING;
    void updateHostInfo() TVX_NONBLOCKING;
    void updateAUParameters() TVX_NONBLOCKING;

    // ---- members, in declared order ----
    double m_dLatencySeconds;
    AUMIDIEventList* m_pMidiEventList;
    CPlugIn* m_pPlugIn;
    int32_t m_nCurrentPreset;
    float** m_pInputBuffers;
    float** m_pOutputBuffers;
    float** m_pSidechainBuffers;
    bool m_bSidechainEnabled;
    AudioBufferList* m_pSidechainBufferList;
    uint32_t m_uSidechainChannels;
    VSTGUI::CTvxVSTEditor m_GUIEditor;
    int32_t m_nMeterMap[kTvxMeterMapSize];

private:
    // Properties 31, 64000 and 64001.
    OSStatus getCocoaViewInfo(void* outData);
    OSStatus openEditor(const void* inData, UInt32 inDataSize);
    OSStatus closeEditor();

    // Number of controls published as parameters (without the joystick axes).
    uint32_t publishedControlCount() const { return m_uPublishedCount; }
    // Sample rate, latency and prepareForPlay (Initialize and Reset).
    void preparePlugIn();
    void queueEvent(uint32_t uMessage, uint32_t uChannel, uint32_t uData1, uint32_t uData2,
                    uint32_t uSampleOffset) TVX_NONBLOCKING;

    // Control records by list index (null where the list has none); the list does not change
    // after initialize, so the render loop reads this instead of walking the list.
    std::vector<CUICtrl*> m_Controls;
    // Counted once with m_Controls; the render loop reads it on every call.
    uint32_t m_uPublishedCount = 0;
    // Parameter names and unit names handed to hosts, which do not release them.
    std::vector<CFStringRef> m_ParameterNames;
    std::vector<CFStringRef> m_UnitNames;
};
