#pragma once
// The host side of the AAX stand-in: records what a package describes, creates instances of its
// components, hands parameter changes to them as a host would and calls the render callback for
// one or several instances at once. Rendering may run on a thread of its own: everything the
// render callback reaches here (controller, transport, MIDI node, automation and assertion
// sinks) answers without locking or allocating.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AAX.h"
#include "AAX_Callbacks.h"
#include "AAX_Enums.h"
#include "AAX_Exports.h"
#include "AAX_IAutomationDelegate.h"
#include "AAX_ICollection.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_IController.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"
#include "AAX_IHostServices.h"
#include "AAX_IMIDINode.h"
#include "AAX_IPropertyMap.h"
#include "AAX_ITransport.h"
#include "AAX_IViewContainer.h"

namespace aaxhost
{

// ---- Assertion reports ----------------------------------------------------------------------

struct AssertReport
{
    std::string file;
    int32_t line = 0;
    std::string text;
    int32_t flags = 0;
};

class HostServices : public AAX_IHostServices
{
public:
    static constexpr size_t kCapacity = 256;
    AAX_Result HandleAssertFailure(const char* inFile, int32_t inLine, const char* inNote,
                                   int32_t inFlags) override;
    // Reports so far (the first kCapacity are kept; count() counts all).
    std::vector<AssertReport> reports() const;
    size_t count() const { return mCount.load(std::memory_order_acquire); }
    // Number of reports with exactly this text.
    size_t countOf(const std::string& text) const;
    void clear();

private:
    struct Slot
    {
        const char* file;
        int32_t line;
        const char* text;
        int32_t flags;
        std::atomic<bool> ready{false};
    };
    std::array<Slot, kCapacity> mSlots{};
    std::atomic<size_t> mCount{0};
};

// ---- Description --------------------------------------------------------------------------

using Properties = std::map<uint32_t, AAX_CPropertyValue>;

class PropertyMap : public AAX_IPropertyMap
{
public:
    AAX_Result AddProperty(AAX_EProperty inProperty, AAX_CPropertyValue inValue) override;
    AAX_CBoolean GetProperty(AAX_EProperty inProperty, AAX_CPropertyValue* outValue) const override;
    Properties values;
};

struct FieldDecl
{
    enum Kind
    {
        AudioIn,
        AudioOut,
        BufferLength,
        MIDINode,
        PrivateData,
        DataInPort,
        Meters
    };
    Kind kind = AudioIn;
    AAX_CFieldIndex field = 0;
    uint32_t nodeType = 0; // MIDI node
    std::string name;      // MIDI node
    uint32_t channelMask = 0;
    int32_t dataSize = 0; // private data
    uint32_t options = 0;
    uint32_t packetSize = 0; // data-in port
    uint32_t portType = 0;
    std::vector<AAX_CTypeID> meterIDs;
};

struct ProcessProcRecord
{
    AAX_CProcessProc proc = nullptr;
    Properties properties;
    AAX_CInstanceInitProc initProc = nullptr;
    AAX_CBackgroundProc backgroundProc = nullptr;
};

struct ComponentRecord
{
    std::vector<FieldDecl> fields;
    std::vector<ProcessProcRecord> processProcs;
    const FieldDecl* findField(FieldDecl::Kind kind) const;
};

class ComponentDescriptor : public AAX_IComponentDescriptor
{
public:
    AAX_Result Clear() override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result AddProcessProc_Native(AAX_CProcessProc inProcessProc, AAX_IPropertyMap* inProperties,
                                     AAX_CInstanceInitProc inInstanceInitProc,
                                     AAX_CBackgroundProc inBackgroundProc,
                                     AAX_CSelector* outProcID) override;
    AAX_Result AddAudioIn(AAX_CFieldIndex inFieldIndex) override;
    AAX_Result AddAudioOut(AAX_CFieldIndex inFieldIndex) override;
    AAX_Result AddAudioBufferLength(AAX_CFieldIndex inFieldIndex) override;
    AAX_Result AddMIDINode(AAX_CFieldIndex inFieldIndex, AAX_EMIDINodeType inNodeType,
                           const char inNodeName[], uint32_t inChannelMask) override;
    AAX_Result AddPrivateData(AAX_CFieldIndex inFieldIndex, int32_t inDataSize,
                              uint32_t inOptions) override;
    AAX_Result AddDataInPort(AAX_CFieldIndex inFieldIndex, uint32_t inPacketSize,
                             AAX_EDataInPortType inPortType) override;
    AAX_Result AddMeters(AAX_CFieldIndex inFieldIndex, const AAX_CTypeID* inMeterIDs,
                         uint32_t inMeterCount) override;

    ComponentRecord record;
    // Failure injection.
    bool failNewPropertyMap = false;
    AAX_Result clearResult = AAX_SUCCESS; // Clear still empties the record
    // Every map made, in order (also those no callback was registered with).
    const std::vector<std::unique_ptr<PropertyMap>>& propertyMaps() const { return mMaps; }

private:
    std::vector<std::unique_ptr<PropertyMap>> mMaps;
};

struct MeterRecord
{
    AAX_CTypeID id = 0;
    std::string name;
    bool hasProperties = false;
    Properties properties;
};

class EffectDescriptor : public AAX_IEffectDescriptor
{
public:
    AAX_IComponentDescriptor* NewComponentDescriptor() override;
    AAX_Result AddComponent(AAX_IComponentDescriptor* inComponentDescriptor) override;
    AAX_Result AddName(const char* inPlugInName) override;
    AAX_Result AddCategory(uint32_t inCategory) override;
    AAX_Result AddProcPtr(void* inProcPtr, uint32_t inProcID) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result AddMeterDescription(AAX_CTypeID inMeterID, const char* inMeterName,
                                   AAX_IPropertyMap* inProperties) override;

    std::vector<std::string> names;
    std::vector<uint32_t> categories;
    std::vector<ComponentRecord> components;
    std::map<uint32_t, void*> procPtrs;
    std::vector<MeterRecord> meters;

    // Failure injection.
    bool failNewComponentDescriptor = false;
    bool failNewPropertyMap = false;
    bool failComponentPropertyMaps = false;
    AAX_Result clearComponentResult = AAX_SUCCESS;
    AAX_Result addComponentResult = AAX_SUCCESS;
    AAX_Result addProcPtrResult = AAX_SUCCESS;

private:
    std::vector<std::unique_ptr<ComponentDescriptor>> mComponentDescriptors;
    std::vector<std::unique_ptr<PropertyMap>> mMaps;
};

class Collection : public AAX_ICollection
{
public:
    AAX_IEffectDescriptor* NewDescriptor() override;
    AAX_Result AddEffect(const char* inEffectID,
                         AAX_IEffectDescriptor* inEffectDescriptor) override;
    AAX_Result SetManufacturerName(const char* inPackageName) override;
    AAX_Result AddPackageName(const char* inPackageName) override;
    AAX_Result SetPackageVersion(uint32_t inVersion) override;

    const EffectDescriptor* findEffect(const std::string& effectID) const;

    std::string manufacturerName;
    std::vector<std::string> packageNames;
    uint32_t packageVersion = 0;
    std::vector<std::pair<std::string, EffectDescriptor*>> effects;
    size_t descriptorsMade() const { return mDescriptors.size(); }

    // Failure injection: applies to descriptors made afterwards.
    bool failNewDescriptor = false;
    bool failNewComponentDescriptor = false;
    bool failEffectPropertyMaps = false;
    bool failComponentPropertyMaps = false;
    AAX_Result clearComponentResult = AAX_SUCCESS;
    AAX_Result addComponentResult = AAX_SUCCESS;
    AAX_Result addProcPtrResult = AAX_SUCCESS;

private:
    std::vector<std::unique_ptr<EffectDescriptor>> mDescriptors;
};

// ---- Per-instance host services -----------------------------------------------------------

class Controller : public AAX_IController
{
public:
    static constexpr int kMaxFields = 16;
    AAX_Result GetSampleRate(AAX_CSampleRate* outSampleRate) const override;
    AAX_Result SetSignalLatency(int32_t inNumSamples) override;
    AAX_Result GetInputStemFormat(AAX_EStemFormat* outStemFormat) const override;
    AAX_Result GetOutputStemFormat(AAX_EStemFormat* outStemFormat) const override;
    // Payloads of up to 8 bytes; the latest reaches the field before the next render call.
    AAX_Result PostPacket(AAX_CFieldIndex inFieldIndex, const void* inPayload,
                          uint32_t inPayloadSize) override;

    bool hasSampleRate = true;
    AAX_CSampleRate sampleRate = 48000.0f;
    std::atomic<int32_t> inputStemFormat{AAX_eStemFormat_Stereo};
    std::atomic<int32_t> outputStemFormat{AAX_eStemFormat_Stereo};
    std::atomic<bool> stemFormatQueriesFail{false};
    std::vector<int32_t> latencies; // every SetSignalLatency
    struct Post
    {
        AAX_CFieldIndex field;
        uint32_t size;
        int64_t value; // the payload read as a signed 64-bit number (8-byte payloads)
    };
    std::vector<Post> posts;
    // Latest payload per field, delivered at render time.
    std::array<std::atomic<uint64_t>, kMaxFields> pending{};
    std::array<std::atomic<bool>, kMaxFields> hasPending{};
};

class Transport : public AAX_ITransport
{
public:
    AAX_Result GetCurrentTempo(double* outTempo) const override;
    AAX_Result GetCurrentMeter(int32_t* outNumerator, int32_t* outDenominator) const override;
    AAX_Result IsTransportPlaying(bool* outIsPlaying) const override;
    AAX_Result GetCurrentNativeSampleLocation(int64_t* outSampleLocation) const override;
    AAX_Result GetCurrentTickPosition(int64_t* outTickPosition) const override;
    AAX_Result GetCurrentLoopPosition(bool* outLooping, int64_t* outLoopStartTick,
                                      int64_t* outLoopEndTick) const override;
    AAX_Result GetTimelineSelectionStartPosition(int64_t* outSampleLocation) const override;

    double tempo = 120.0;
    int32_t meterNumerator = 4, meterDenominator = 4;
    bool playing = false;
    int64_t sampleLocation = 0;
    int64_t tickPosition = 0;
    bool looping = false;
    int64_t loopStart = 0, loopEnd = 0;
    int64_t selectionStart = 0;
    // Queries that fail (leave their out-values alone), by name: "tempo", "meter", "playing",
    // "location", "tick", "loop", "selection".
    uint32_t failMask = 0;
    enum : uint32_t
    {
        kTempo = 1,
        kMeter = 2,
        kPlaying = 4,
        kLocation = 8,
        kTick = 16,
        kLoop = 32,
        kSelection = 64
    };
};

class MidiNode : public AAX_IMIDINode
{
public:
    AAX_CMidiStream* GetNodeBuffer() override { return &mStream; }
    AAX_Result PostMIDIPacket(AAX_CMidiPacket*) override { return AAX_ERROR_UNIMPLEMENTED; }
    AAX_ITransport* GetTransport() override { return mTransport; }
    // Main thread, between render calls.
    void setPackets(const std::vector<AAX_CMidiPacket>& packets);
    void setTransport(AAX_ITransport* transport) { mTransport = transport; }

private:
    std::vector<AAX_CMidiPacket> mPackets;
    AAX_CMidiStream mStream{0, nullptr};
    AAX_ITransport* mTransport = nullptr;
};

// Set requests from the plug-in (any thread) wait here, one latest value per parameter, until
// the host applies them on its main thread.
class AutomationSink : public AAX_IAutomationDelegate
{
public:
    static constexpr size_t kMaxParameters = 256;
    AAX_Result PostSetValueRequest(AAX_CParamID inParameterID, double inNormalizedValue) override;
    AAX_Result PostTouchRequest(AAX_CParamID inParameterID) override;
    AAX_Result PostReleaseRequest(AAX_CParamID inParameterID) override;

    // Main thread, before rendering: the identifiers the sink knows.
    void registerParameters(const std::vector<std::string>& identifiers);
    // Takes the waiting requests (identifier, latest value), oldest registration order.
    std::vector<std::pair<std::string, double>> takePending();
    // Set requests received for an identifier since registration (all, not only the latest).
    uint64_t requestCount(const std::string& identifier) const;
    std::vector<std::string> touches, releases; // main thread only

private:
    int find(AAX_CParamID identifier) const;
    std::vector<std::string> mIdentifiers;
    std::unique_ptr<std::atomic<double>[]> mValues;
    std::unique_ptr<std::atomic<bool>[]> mPending;
    std::unique_ptr<std::atomic<uint64_t>[]> mCounts;
};

// The host's view for a plug-in's GUI: a parent view, the modifier keys held, and the host's
// answer to mouse hand-offs, which it records.
class ViewContainer : public AAX_IViewContainer
{
public:
    int32_t GetType() override { return type; }
    void* GetPtr() override { return view; }
    AAX_Result GetModifiers(uint32_t* outModifiers) override;
    AAX_Result HandleParameterMouseDown(AAX_CParamID inParamID, uint32_t inModifiers) override;
    AAX_Result HandleParameterMouseDrag(AAX_CParamID inParamID, uint32_t inModifiers) override;

    int32_t type = AAX_eViewContainer_Type_NSView;
    void* view = nullptr;
    uint32_t modifiers = 0;
    AAX_Result mouseAnswer = AAX_ERROR_UNIMPLEMENTED; // the plug-in handles the mouse
    struct MouseCall
    {
        bool drag;
        std::string identifier;
        uint32_t modifiers;
    };
    std::vector<MouseCall> mouseCalls;
};

// ---- Packages and instances -----------------------------------------------------------------

// A plug-in package: either loaded from a bundle folder or linked into this program.
class Module
{
public:
    // Registers the bundle folder with CoreFoundation and loads the executable its Info.plist
    // names through it (<bundle>/Contents/MacOS/<executable>.so, else <executable>: a regular
    // file inside the bundle).
    static std::unique_ptr<Module> load(const std::string& bundlePath, std::string& error);
    static std::unique_ptr<Module>
    fromEntryPoints(AAX_StartupProc startup, AAX_DescribeProc describe, AAX_ShutdownProc shutdown);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    AAX_Result describe(Collection& collection) { return mDescribe(&collection); }
    HostServices& hostServices() { return mHostServices; }
    const std::string& bundleIdentifier() const { return mBundleIdentifier; }

private:
    Module() = default;
    void* mBundle = nullptr; // registered by this module
    AAX_StartupProc mStartup = nullptr;
    AAX_DescribeProc mDescribe = nullptr;
    AAX_ShutdownProc mShutdown = nullptr;
    HostServices mHostServices;
    std::string mBundleIdentifier;
};

struct InstanceOptions
{
    bool hasSampleRate = true;
    float sampleRate = 48000.0f;
};

// One instance of a described component: the data model, its host services and its render
// context, whose fields are laid out as the component declared them.
class Instance
{
public:
    static std::unique_ptr<Instance> create(const EffectDescriptor& effect, size_t componentIndex,
                                            const InstanceOptions& options, std::string& error);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    AAX_IEffectParameters* dataModel() { return mDataModel; }
    Controller& controller() { return mController; }
    Transport& transport() { return mTransport; }
    MidiNode& midi() { return mMidi; }
    AutomationSink& automation() { return mAutomation; }
    AAX_CProcessProc processProc() const { return mProcessProc; }
    const ComponentRecord& component() const { return mComponent; }
    AAX_Result initializeResult() const { return mInitializeResult; }

    std::vector<std::string> parameterIDs() const;
    // As automation would: store the value, then GenerateCoefficients.
    AAX_Result setNormalized(const std::string& identifier, double value);
    // Plain value → normalized through the parameter's taper. False for an unknown identifier.
    bool normalizedFromPlain(const std::string& identifier, double plain, double* normalized);
    // Applies the plug-in's waiting set requests, and reports each to the GUI object.
    void applyPendingRequests();
    // The instance's GUI object (proc pointer 1), made and initialised on first use; null when the
    // effect registers none. Owned by the instance; destroyed before the data model.
    AAX_IEffectGUI* gui();

    // Channel counts follow the stem formats; set them before rendering.
    void setStemFormats(int32_t inputStemFormat, int32_t outputStemFormat);
    int inputChannels() const;
    int outputChannels() const;
    // Render-thread: puts this call's audio into the context (channel counts of the stem formats).
    void setAudio(const float* const* inputs, float* const* outputs, int32_t frames);
    // Zeroes the meter taps (done by renderInstances before each call).
    void resetMeterTaps();
    float meterTap(size_t index) const
    {
        return index < mMeterTaps.size() ? mMeterTaps[index] : 0.0f;
    }
    // The render context: an array of pointer-sized fields.
    void* context() { return mFields.data(); }
    // Delivers posted packets into their fields (done by renderInstances before each call).
    void deliverPostedPackets();
    // As if the plug-in had posted this value to its data-in port: the next call sees it.
    void setDataInPortValue(int64_t value);
    int64_t dataInPortValue() const;
    // Private-data block of field index (null when not declared).
    void* privateData(AAX_CFieldIndex field);
    uint32_t privateDataSize(AAX_CFieldIndex field) const;

private:
    Instance() = default;
    AAX_IEffectParameters* mDataModel = nullptr;
    AAX_IEffectGUI* mGUI = nullptr;
    AAX_CCreateEffectGUIProc mCreateGUI = nullptr;
    Controller mController;
    Transport mTransport;
    MidiNode mMidi;
    MidiNode mTransportNode;
    AutomationSink mAutomation;
    ComponentRecord mComponent;
    AAX_CProcessProc mProcessProc = nullptr;
    AAX_Result mInitializeResult = AAX_SUCCESS;
    std::vector<void*> mFields;
    std::map<AAX_CFieldIndex, std::vector<uint64_t>> mPrivateBlocks;
    std::map<AAX_CFieldIndex, uint32_t> mPrivateSizes;
    std::vector<const float*> mInputs;
    std::vector<float*> mOutputs;
    int32_t mFrames = 0;
    std::vector<float> mMeterTaps;
    std::vector<float*> mMeterTapPointers;
    int64_t mDataInPort = 0;
};

// Calls the render callback once for all given instances (at most 64, all with the same
// callback): delivers posted packets and resets the meter taps first. Allocates nothing. False
// when the instances have no common callback.
bool renderInstances(Instance* const* instances, size_t count);

} // namespace aaxhost
