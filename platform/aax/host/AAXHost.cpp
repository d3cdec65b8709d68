/*
 * Provides the host side of an AAX plug-in package: recording descriptors that the package's
 * describe entry point fills, and instances built from what was recorded. A Collection makes
 * EffectDescriptors, which make ComponentDescriptors and PropertyMaps, and each maker owns what it
 * made. Module finds a bundle's three entry points, calls startup at once and calls shutdown when
 * destroyed. Instance::create turns one recorded component into a data model plus a render
 * context; the caller then sets stem formats and audio, and renderInstances delivers posted
 * packets, zeroes meter taps and calls the shared callback. Values posted from other threads are
 * published with release stores and read back with acquire loads.
 */
#include "AAXHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "AAX_IParameter.h"
#include "CoreFoundation/CoreFoundation.h"

namespace aaxhost
{

// ---- HostServices ---------------------------------------------------------------------------

AAX_Result HostServices::HandleAssertFailure(const char* inFile, int32_t inLine, const char* inNote,
                                             int32_t inFlags)
{
    // fetch_add gives each caller its own index, even when several threads assert at once, so no
    // two reports share a slot; reports past kCapacity are only counted.
    const size_t index = mCount.fetch_add(1, std::memory_order_acq_rel);
    if (index < kCapacity)
    {
        // The texts are the package's literals: they live as long as the package is loaded.
        Slot& slot = mSlots[index];
        // Only the pointers are kept, not copies of the strings, so recording an assertion
        // allocates nothing.
        slot.file = inFile;
        slot.line = inLine;
        slot.text = inNote;
        slot.flags = inFlags;
        // The release store pairs with the acquire load in reports(), so a reader that sees ready
        // also sees the four fields written above.
        slot.ready.store(true, std::memory_order_release);
    }
    return AAX_SUCCESS;
}

std::vector<AssertReport> HostServices::reports() const
{
    std::vector<AssertReport> result;
    // count() can exceed kCapacity; for example, 300 reports give n = 256, and the remaining 44
    // are counted but not stored.
    const size_t n = std::min(count(), kCapacity);
    for (size_t i = 0; i < n; ++i)
    {
        const Slot& slot = mSlots[i];
        // A slot whose index was reserved but whose fields are still being written is skipped, so
        // a concurrent reader never sees half a report.
        if (!slot.ready.load(std::memory_order_acquire))
            continue;
        // Null file or note pointers become empty strings, so AssertReport never holds a null.
        result.push_back(
            {slot.file ? slot.file : "", slot.line, slot.text ? slot.text : "", slot.flags});
    }
    return result;
}

size_t HostServices::countOf(const std::string& text) const
{
    size_t n = 0;
    // The report list is rebuilt on every call, so the count reflects reports made up to this
    // moment.
    for (const AssertReport& report : reports())
        if (report.text == text)
            ++n;
    return n;
}

void HostServices::clear()
{
    // Flags are cleared before the count is reset, so a reader that still uses the old count finds
    // no ready slots rather than stale ones.
    for (Slot& slot : mSlots)
        slot.ready.store(false, std::memory_order_relaxed);
    mCount.store(0, std::memory_order_release);
}

// ---- Description records --------------------------------------------------------------------

AAX_Result PropertyMap::AddProperty(AAX_EProperty inProperty, AAX_CPropertyValue inValue)
{
    // A second AddProperty for the same property replaces the first value.
    values[inProperty] = inValue;
    return AAX_SUCCESS;
}

AAX_CBoolean PropertyMap::GetProperty(AAX_EProperty inProperty, AAX_CPropertyValue* outValue) const
{
    const auto found = values.find(inProperty);
    // Returns 0 without touching outValue when the property was never added.
    if (found == values.end())
        return 0;
    // With a null outValue the call still returns 1, so it works as a plain existence test.
    if (outValue != nullptr)
        *outValue = found->second;
    return 1;
}

const FieldDecl* ComponentRecord::findField(FieldDecl::Kind kind) const
{
    // Returns the first field of that kind in declaration order.
    for (const FieldDecl& field : fields)
        if (field.kind == kind)
            return &field;
    return nullptr;
}

AAX_Result ComponentDescriptor::Clear()
{
    // The record is always emptied, even when clearResult injects a failure; maps made earlier
    // stay owned by the descriptor.
    record = ComponentRecord();
    return clearResult;
}

AAX_IPropertyMap* ComponentDescriptor::NewPropertyMap()
{
    if (failNewPropertyMap)
        return nullptr;
    // The maps are held by unique_ptr, so a returned pointer stays valid as the vector grows, for
    // as long as this descriptor lives.
    mMaps.push_back(std::make_unique<PropertyMap>());
    return mMaps.back().get();
}

AAX_Result ComponentDescriptor::AddProcessProc_Native(AAX_CProcessProc inProcessProc,
                                                      AAX_IPropertyMap* inProperties,
                                                      AAX_CInstanceInitProc inInstanceInitProc,
                                                      AAX_CBackgroundProc inBackgroundProc,
                                                      AAX_CSelector* outProcID)
{
    if (inProcessProc == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // The properties are copied at this call, so properties added to the map afterwards do not
    // reach the record.
    ProcessProcRecord proc;
    proc.proc = inProcessProc;
    // A null map, or one not made here, leaves the properties empty, because dynamic_cast yields
    // null for both.
    if (const auto* map = dynamic_cast<const PropertyMap*>(inProperties))
        proc.properties = map->values;
    proc.initProc = inInstanceInitProc;
    proc.backgroundProc = inBackgroundProc;
    record.processProcs.push_back(proc);
    if (outProcID != nullptr)
        *outProcID = (AAX_CSelector)record.processProcs.size();
    return AAX_SUCCESS;
}

namespace
{
FieldDecl makeField(FieldDecl::Kind kind, AAX_CFieldIndex field)
{
    FieldDecl decl;
    decl.kind = kind;
    decl.field = field;
    return decl;
}
bool fieldOk(AAX_CFieldIndex field)
{
    // Accepts 0 to 15, the indices a render context here can hold; the same bound limits
    // Controller::PostPacket.
    return field >= 0 && field < Controller::kMaxFields;
}
} // namespace

AAX_Result ComponentDescriptor::AddAudioIn(AAX_CFieldIndex inFieldIndex)
{
    if (!fieldOk(inFieldIndex))
        return AAX_ERROR_INVALID_FIELD_INDEX;
    // Duplicate indices are not rejected; Instance::create gives each field its slot in
    // declaration order, so a later declaration of the same index wins.
    record.fields.push_back(makeField(FieldDecl::AudioIn, inFieldIndex));
    return AAX_SUCCESS;
}

AAX_Result ComponentDescriptor::AddAudioOut(AAX_CFieldIndex inFieldIndex)
{
    if (!fieldOk(inFieldIndex))
        return AAX_ERROR_INVALID_FIELD_INDEX;
    record.fields.push_back(makeField(FieldDecl::AudioOut, inFieldIndex));
    return AAX_SUCCESS;
}

AAX_Result ComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex inFieldIndex)
{
    if (!fieldOk(inFieldIndex))
        return AAX_ERROR_INVALID_FIELD_INDEX;
    record.fields.push_back(makeField(FieldDecl::BufferLength, inFieldIndex));
    return AAX_SUCCESS;
}

AAX_Result ComponentDescriptor::AddMIDINode(AAX_CFieldIndex inFieldIndex,
                                            AAX_EMIDINodeType inNodeType, const char inNodeName[],
                                            uint32_t inChannelMask)
{
    if (!fieldOk(inFieldIndex))
        return AAX_ERROR_INVALID_FIELD_INDEX;
    FieldDecl decl = makeField(FieldDecl::MIDINode, inFieldIndex);
    decl.nodeType = inNodeType;
    // A null name is stored as an empty string.
    decl.name = inNodeName ? inNodeName : "";
    decl.channelMask = inChannelMask;
    record.fields.push_back(decl);
    return AAX_SUCCESS;
}

AAX_Result ComponentDescriptor::AddPrivateData(AAX_CFieldIndex inFieldIndex, int32_t inDataSize,
                                               uint32_t inOptions)
{
    if (!fieldOk(inFieldIndex))
        return AAX_ERROR_INVALID_FIELD_INDEX;
    // Zero and negative sizes are refused, so every private block declared here has at least one
    // byte.
    if (inDataSize <= 0)
        return AAX_ERROR_INVALID_ARGUMENT;
    FieldDecl decl = makeField(FieldDecl::PrivateData, inFieldIndex);
    decl.dataSize = inDataSize;
    decl.options = inOptions;
    record.fields.push_back(decl);
    return AAX_SUCCESS;
}

AAX_Result ComponentDescriptor::AddDataInPort(AAX_CFieldIndex inFieldIndex, uint32_t inPacketSize,
                                              AAX_EDataInPortType inPortType)
{
    if (!fieldOk(inFieldIndex))
        return AAX_ERROR_INVALID_FIELD_INDEX;
    // A packet must fit in one 64-bit word, from 1 to 8 bytes, matching what PostPacket accepts.
    if (inPacketSize == 0 || inPacketSize > 8)
        return AAX_ERROR_INVALID_ARGUMENT;
    FieldDecl decl = makeField(FieldDecl::DataInPort, inFieldIndex);
    decl.packetSize = inPacketSize;
    decl.portType = inPortType;
    record.fields.push_back(decl);
    return AAX_SUCCESS;
}

AAX_Result ComponentDescriptor::AddMeters(AAX_CFieldIndex inFieldIndex,
                                          const AAX_CTypeID* inMeterIDs, uint32_t inMeterCount)
{
    if (!fieldOk(inFieldIndex))
        return AAX_ERROR_INVALID_FIELD_INDEX;
    // A null list is accepted only with a count of zero, which records a meter field with no taps.
    if (inMeterIDs == nullptr && inMeterCount > 0)
        return AAX_ERROR_NULL_OBJECT;
    FieldDecl decl = makeField(FieldDecl::Meters, inFieldIndex);
    decl.meterIDs.assign(inMeterIDs, inMeterIDs + inMeterCount);
    record.fields.push_back(decl);
    return AAX_SUCCESS;
}

AAX_IComponentDescriptor* EffectDescriptor::NewComponentDescriptor()
{
    if (failNewComponentDescriptor)
        return nullptr;
    mComponentDescriptors.push_back(std::make_unique<ComponentDescriptor>());
    // The injected failures are copied into each new component descriptor when it is made, so
    // changing them later affects only descriptors made afterwards.
    mComponentDescriptors.back()->failNewPropertyMap = failComponentPropertyMaps;
    mComponentDescriptors.back()->clearResult = clearComponentResult;
    return mComponentDescriptors.back().get();
}

AAX_Result EffectDescriptor::AddComponent(AAX_IComponentDescriptor* inComponentDescriptor)
{
    // Only component descriptors made by this host can be added; any other object, or null, is
    // refused before the injected result is checked.
    const auto* component = dynamic_cast<const ComponentDescriptor*>(inComponentDescriptor);
    if (component == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (addComponentResult != AAX_SUCCESS)
        return addComponentResult;
    // The record is copied, so anything declared on the component descriptor after this call is
    // not seen by the effect.
    components.push_back(component->record);
    return AAX_SUCCESS;
}

AAX_Result EffectDescriptor::AddName(const char* inPlugInName)
{
    if (inPlugInName == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    names.push_back(inPlugInName);
    return AAX_SUCCESS;
}

AAX_Result EffectDescriptor::AddCategory(uint32_t inCategory)
{
    categories.push_back(inCategory);
    return AAX_SUCCESS;
}

AAX_Result EffectDescriptor::AddProcPtr(void* inProcPtr, uint32_t inProcID)
{
    if (inProcPtr == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (addProcPtrResult != AAX_SUCCESS)
        return addProcPtrResult;
    // A proc pointer with an ID already registered replaces the earlier one.
    procPtrs[inProcID] = inProcPtr;
    return AAX_SUCCESS;
}

AAX_IPropertyMap* EffectDescriptor::NewPropertyMap()
{
    if (failNewPropertyMap)
        return nullptr;
    mMaps.push_back(std::make_unique<PropertyMap>());
    return mMaps.back().get();
}

AAX_Result EffectDescriptor::AddMeterDescription(AAX_CTypeID inMeterID, const char* inMeterName,
                                                 AAX_IPropertyMap* inProperties)
{
    MeterRecord meter;
    meter.id = inMeterID;
    // A null meter name is stored as an empty string.
    meter.name = inMeterName ? inMeterName : "";
    if (const auto* map = dynamic_cast<const PropertyMap*>(inProperties))
    {
        // hasProperties tells a meter described with an empty map apart from one described with no
        // map.
        meter.hasProperties = true;
        meter.properties = map->values;
    }
    meters.push_back(meter);
    return AAX_SUCCESS;
}

AAX_IEffectDescriptor* Collection::NewDescriptor()
{
    if (failNewDescriptor)
        return nullptr;
    auto descriptor = std::make_unique<EffectDescriptor>();
    // Each descriptor takes the collection's injection settings as they stand now; these settings
    // pass on down to the component descriptors it makes.
    descriptor->failNewComponentDescriptor = failNewComponentDescriptor;
    descriptor->failNewPropertyMap = failEffectPropertyMaps;
    descriptor->failComponentPropertyMaps = failComponentPropertyMaps;
    descriptor->clearComponentResult = clearComponentResult;
    descriptor->addComponentResult = addComponentResult;
    descriptor->addProcPtrResult = addProcPtrResult;
    mDescriptors.push_back(std::move(descriptor));
    return mDescriptors.back().get();
}

AAX_Result Collection::AddEffect(const char* inEffectID, AAX_IEffectDescriptor* inEffectDescriptor)
{
    auto* descriptor = dynamic_cast<EffectDescriptor*>(inEffectDescriptor);
    if (inEffectID == nullptr || descriptor == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // Only the pointer is stored, so the descriptor must outlive the collection's use of it;
    // duplicate IDs are kept, and findEffect returns the first.
    effects.emplace_back(inEffectID, descriptor);
    return AAX_SUCCESS;
}

AAX_Result Collection::SetManufacturerName(const char* inPackageName)
{
    if (inPackageName == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    manufacturerName = inPackageName;
    return AAX_SUCCESS;
}

AAX_Result Collection::AddPackageName(const char* inPackageName)
{
    if (inPackageName == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    packageNames.push_back(inPackageName);
    return AAX_SUCCESS;
}

AAX_Result Collection::SetPackageVersion(uint32_t inVersion)
{
    packageVersion = inVersion;
    return AAX_SUCCESS;
}

const EffectDescriptor* Collection::findEffect(const std::string& effectID) const
{
    for (const auto& effect : effects)
        if (effect.first == effectID)
            return effect.second;
    return nullptr;
}

// ---- Controller, transport, MIDI ------------------------------------------------------------

AAX_Result Controller::GetSampleRate(AAX_CSampleRate* outSampleRate) const
{
    if (outSampleRate == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // When the instance was created without a sample rate, the query fails and the out-value is
    // left unchanged.
    if (!hasSampleRate)
        return AAX_ERROR_UNIMPLEMENTED;
    *outSampleRate = sampleRate;
    return AAX_SUCCESS;
}

AAX_Result Controller::SetSignalLatency(int32_t inNumSamples)
{
    // Every call is recorded in order, so repeated latency changes can all be inspected.
    latencies.push_back(inNumSamples);
    return AAX_SUCCESS;
}

AAX_Result Controller::GetInputStemFormat(AAX_EStemFormat* outStemFormat) const
{
    if (outStemFormat == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // The flag is atomic so that the query can be made to fail from another thread while the
    // plug-in renders.
    if (stemFormatQueriesFail.load(std::memory_order_relaxed))
        return AAX_ERROR_UNIMPLEMENTED;
    *outStemFormat = (AAX_EStemFormat)inputStemFormat.load(std::memory_order_relaxed);
    return AAX_SUCCESS;
}

AAX_Result Controller::GetOutputStemFormat(AAX_EStemFormat* outStemFormat) const
{
    if (outStemFormat == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (stemFormatQueriesFail.load(std::memory_order_relaxed))
        return AAX_ERROR_UNIMPLEMENTED;
    *outStemFormat = (AAX_EStemFormat)outputStemFormat.load(std::memory_order_relaxed);
    return AAX_SUCCESS;
}

AAX_Result Controller::PostPacket(AAX_CFieldIndex inFieldIndex, const void* inPayload,
                                  uint32_t inPayloadSize)
{
    if (inPayload == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (inFieldIndex < 0 || inFieldIndex >= kMaxFields)
        return AAX_ERROR_INVALID_FIELD_INDEX;
    // The payload must fit the 64-bit pending word, so anything over 8 bytes is refused rather
    // than truncated.
    if (inPayloadSize == 0 || inPayloadSize > 8)
        return AAX_ERROR_INCORRECT_SIZE;
    uint64_t value = 0;
    // The payload fills the start of a zeroed word with no sign extension: on a little-endian
    // machine a 4-byte payload of 0xFFFFFFFF reads as 4294967295, not -1.
    std::memcpy(&value, inPayload, inPayloadSize);
    posts.push_back({inFieldIndex, inPayloadSize, (int64_t)value});
    // Only the latest value per field is kept; the value is stored before the flag, and the flag's
    // release store pairs with the acquire load in deliverPostedPackets.
    pending[(size_t)inFieldIndex].store(value, std::memory_order_relaxed);
    hasPending[(size_t)inFieldIndex].store(true, std::memory_order_release);
    return AAX_SUCCESS;
}

AAX_Result Transport::GetCurrentTempo(double* outTempo) const
{
    // Each query fails when its bit is set in failMask and leaves its out-values untouched; the
    // out-pointers are not checked for null.
    if (failMask & kTempo)
        return AAX_ERROR_UNIMPLEMENTED;
    *outTempo = tempo;
    return AAX_SUCCESS;
}

AAX_Result Transport::GetCurrentMeter(int32_t* outNumerator, int32_t* outDenominator) const
{
    if (failMask & kMeter)
        return AAX_ERROR_UNIMPLEMENTED;
    *outNumerator = meterNumerator;
    *outDenominator = meterDenominator;
    return AAX_SUCCESS;
}

AAX_Result Transport::IsTransportPlaying(bool* outIsPlaying) const
{
    if (failMask & kPlaying)
        return AAX_ERROR_UNIMPLEMENTED;
    *outIsPlaying = playing;
    return AAX_SUCCESS;
}

AAX_Result Transport::GetCurrentNativeSampleLocation(int64_t* outSampleLocation) const
{
    if (failMask & kLocation)
        return AAX_ERROR_UNIMPLEMENTED;
    *outSampleLocation = sampleLocation;
    return AAX_SUCCESS;
}

AAX_Result Transport::GetCurrentTickPosition(int64_t* outTickPosition) const
{
    if (failMask & kTick)
        return AAX_ERROR_UNIMPLEMENTED;
    *outTickPosition = tickPosition;
    return AAX_SUCCESS;
}

AAX_Result Transport::GetCurrentLoopPosition(bool* outLooping, int64_t* outLoopStartTick,
                                             int64_t* outLoopEndTick) const
{
    if (failMask & kLoop)
        return AAX_ERROR_UNIMPLEMENTED;
    *outLooping = looping;
    *outLoopStartTick = loopStart;
    *outLoopEndTick = loopEnd;
    return AAX_SUCCESS;
}

AAX_Result Transport::GetTimelineSelectionStartPosition(int64_t* outSampleLocation) const
{
    if (failMask & kSelection)
        return AAX_ERROR_UNIMPLEMENTED;
    *outSampleLocation = selectionStart;
    return AAX_SUCCESS;
}

void MidiNode::setPackets(const std::vector<AAX_CMidiPacket>& packets)
{
    mPackets = packets;
    // The stream points into the node's own copy, so the caller's vector may go away; an empty
    // list gives a null buffer with size zero.
    mStream.mBufferSize = (uint32_t)mPackets.size();
    mStream.mBuffer = mPackets.empty() ? nullptr : mPackets.data();
}

// ---- Automation -----------------------------------------------------------------------------

void AutomationSink::registerParameters(const std::vector<std::string>& identifiers)
{
    // Identifiers beyond kMaxParameters are dropped: with 300 identifiers, only the first 256 can
    // receive requests.
    mIdentifiers.assign(identifiers.begin(),
                        identifiers.begin() + std::min(identifiers.size(), kMaxParameters));
    // The atomics live in arrays sized once per registration, because atomics cannot be moved when
    // a container grows; replacing the arrays means nothing may post during this call.
    mValues.reset(new std::atomic<double>[mIdentifiers.size()]);
    mPending.reset(new std::atomic<bool>[mIdentifiers.size()]);
    mCounts.reset(new std::atomic<uint64_t>[mIdentifiers.size()]);
    for (size_t i = 0; i < mIdentifiers.size(); ++i)
    {
        mValues[i].store(0.0);
        mPending[i].store(false);
        mCounts[i].store(0);
    }
}

int AutomationSink::find(AAX_CParamID identifier) const
{
    // A null identifier, or any identifier before registration, matches nothing and yields -1.
    if (identifier == nullptr)
        return -1;
    for (size_t i = 0; i < mIdentifiers.size(); ++i)
        if (std::strcmp(mIdentifiers[i].c_str(), identifier) == 0)
            return (int)i;
    return -1;
}

AAX_Result AutomationSink::PostSetValueRequest(AAX_CParamID inParameterID, double inNormalizedValue)
{
    const int i = find(inParameterID);
    if (i < 0)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    // The value is stored before the flag, so that a takePending that sees the flag also reads
    // this value; two requests of 0.2 and then 0.7 before a take yield one entry of 0.7 and a
    // count of 2.
    mValues[(size_t)i].store(inNormalizedValue, std::memory_order_relaxed);
    mPending[(size_t)i].store(true, std::memory_order_release);
    mCounts[(size_t)i].fetch_add(1, std::memory_order_relaxed);
    return AAX_SUCCESS;
}

AAX_Result AutomationSink::PostTouchRequest(AAX_CParamID inParameterID)
{
    if (find(inParameterID) < 0)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    // Touch and release requests are checked against the registered identifiers, then appended to
    // plain vectors, so they are recorded only on the main thread.
    touches.push_back(inParameterID);
    return AAX_SUCCESS;
}

AAX_Result AutomationSink::PostReleaseRequest(AAX_CParamID inParameterID)
{
    if (find(inParameterID) < 0)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    releases.push_back(inParameterID);
    return AAX_SUCCESS;
}

std::vector<std::pair<std::string, double>> AutomationSink::takePending()
{
    std::vector<std::pair<std::string, double>> result;
    for (size_t i = 0; i < mIdentifiers.size(); ++i)
        if (mPending[i].exchange(false, std::memory_order_acquire))
            result.emplace_back(mIdentifiers[i], mValues[i].load(std::memory_order_relaxed));
    return result;
}

uint64_t AutomationSink::requestCount(const std::string& identifier) const
{
    const int i = find(identifier.c_str());
    // Unknown identifiers report zero rather than failing.
    return i < 0 ? 0 : mCounts[(size_t)i].load(std::memory_order_relaxed);
}

AAX_Result ViewContainer::GetModifiers(uint32_t* outModifiers)
{
    if (outModifiers == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *outModifiers = modifiers;
    return AAX_SUCCESS;
}

AAX_Result ViewContainer::HandleParameterMouseDown(AAX_CParamID inParamID, uint32_t inModifiers)
{
    // A null parameter identifier is recorded as an empty string, and every hand-off gets the same
    // configured answer.
    mouseCalls.push_back({false, inParamID ? inParamID : "", inModifiers});
    return mouseAnswer;
}

AAX_Result ViewContainer::HandleParameterMouseDrag(AAX_CParamID inParamID, uint32_t inModifiers)
{
    mouseCalls.push_back({true, inParamID ? inParamID : "", inModifiers});
    return mouseAnswer;
}

// ---- Module -----------------------------------------------------------------------------------

std::unique_ptr<Module> Module::load(const std::string& bundlePath, std::string& error)
{
    // Registered first, as a host does: the bundle reader checks the metadata, the package then
    // finds its own resources, and its code is loaded by the same rules as every bundle's.
    int status = 0;
    // A null bundle means the folder could not be registered at all, and the status gives the
    // reason.
    CFBundleRef bundle = TvxCFBundleRegister(bundlePath.c_str(), &status);
    if (bundle == nullptr)
    {
        error = "cannot open bundle " + bundlePath + ": " + TvxCFBundleStatusText(status);
        return nullptr;
    }
    auto refuse = [&](const std::string& message) -> std::unique_ptr<Module>
    {
        // The bundle is unregistered only when this call registered it; any other status leaves it
        // registered.
        if (status == kTvxCFBundleRegistered)
            TvxCFBundleUnregister(bundle);
        error = message;
        return nullptr;
    };
    // Once loaded, a package's code stays mapped, as in a host that never unloads a plug-in: its
    // process-lifetime statics stay valid, and a package loaded again starts from the same code.
    if (const char* why = TvxCFBundleLoadExecutableOrExplain(bundle))
        return refuse("cannot load the library of " + bundlePath + ": " + why);
    // All three entry points are required before any of them is called, so a package without
    // shutdown is never started.
    auto startup = reinterpret_cast<AAX_StartupProc>(
        CFBundleGetFunctionPointerForName(bundle, CFSTR(AAX_STARTUP_NAME)));
    auto describe = reinterpret_cast<AAX_DescribeProc>(
        CFBundleGetFunctionPointerForName(bundle, CFSTR(AAX_DESCRIBE_NAME)));
    auto shutdown = reinterpret_cast<AAX_ShutdownProc>(
        CFBundleGetFunctionPointerForName(bundle, CFSTR(AAX_SHUTDOWN_NAME)));
    if (startup == nullptr || describe == nullptr || shutdown == nullptr)
        return refuse("not an AAX package (entry points missing): " + bundlePath);
    std::unique_ptr<Module> module = fromEntryPoints(startup, describe, shutdown);
    // CFStringGetCStringPtr may return null even for a valid string, in which case the identifier
    // is left empty.
    const char* identifier =
        CFStringGetCStringPtr(CFBundleGetIdentifier(bundle), kCFStringEncodingUTF8);
    module->mBundleIdentifier = identifier ? identifier : "";
    // mBundle is kept only for a bundle this call registered, so the destructor unregisters
    // exactly what was registered here.
    if (status == kTvxCFBundleRegistered)
        module->mBundle = bundle;
    return module;
}

std::unique_ptr<Module> Module::fromEntryPoints(AAX_StartupProc startup, AAX_DescribeProc describe,
                                                AAX_ShutdownProc shutdown)
{
    std::unique_ptr<Module> module(new Module());
    module->mStartup = startup;
    module->mDescribe = describe;
    module->mShutdown = shutdown;
    // Startup runs at once with the module's own HostServices, which lives as long as the module,
    // so assertions the package reports during its whole life land there.
    module->mStartup(&module->mHostServices);
    return module;
}

Module::~Module()
{
    // Shutdown runs before the bundle is unregistered, while the package's code is still
    // reachable.
    if (mShutdown != nullptr)
        mShutdown();
    if (mBundle != nullptr)
        TvxCFBundleUnregister(static_cast<CFBundleRef>(mBundle));
}

// ---- Instance ---------------------------------------------------------------------------------

std::unique_ptr<Instance> Instance::create(const EffectDescriptor& effect, size_t componentIndex,
                                           const InstanceOptions& options, std::string& error)
{
    // The checks run in this order, so a bad component index is reported before a missing data
    // model or a missing render callback.
    if (componentIndex >= effect.components.size())
    {
        error = "no component " + std::to_string(componentIndex);
        return nullptr;
    }
    const auto createProc = effect.procPtrs.find(kAAX_ProcPtrID_Create_EffectParameters);
    if (createProc == effect.procPtrs.end())
    {
        error = "the effect registers no data model";
        return nullptr;
    }
    const ComponentRecord& component = effect.components[componentIndex];
    if (component.processProcs.empty())
    {
        error = "the component has no render callback";
        return nullptr;
    }

    std::unique_ptr<Instance> instance(new Instance());
    instance->mComponent = component;
    // Only the first registered render callback is used; later ones stay in the record unused.
    const ProcessProcRecord& proc = component.processProcs.front();
    instance->mProcessProc = proc.proc;
    const auto in = proc.properties.find(AAX_eProperty_InputStemFormat);
    const auto out = proc.properties.find(AAX_eProperty_OutputStemFormat);
    // A stem format that the callback's properties leave unset defaults to stereo on that side.
    instance->setStemFormats(in != proc.properties.end() ? in->second : AAX_eStemFormat_Stereo,
                             out != proc.properties.end() ? out->second : AAX_eStemFormat_Stereo);
    instance->mController.hasSampleRate = options.hasSampleRate;
    instance->mController.sampleRate = options.sampleRate;
    // The plain MIDI node and the transport node share this one Transport, so both see the same
    // playback state.
    instance->mTransportNode.setTransport(&instance->mTransport);
    instance->mMidi.setTransport(&instance->mTransport);

    // The render context: one pointer-sized field per declared field index.
    AAX_CFieldIndex lastField = -1;
    for (const FieldDecl& field : component.fields)
        lastField = std::max(lastField, field.field);
    // The context has one slot per index up to the highest one declared: fields 0, 2 and 5 give 6
    // slots, and 1, 3 and 4 stay null; a component without fields gets none.
    instance->mFields.assign((size_t)(lastField + 1), nullptr);

    const auto createGUI = effect.procPtrs.find(kAAX_ProcPtrID_Create_EffectGUI);
    if (createGUI != effect.procPtrs.end())
        instance->mCreateGUI = reinterpret_cast<AAX_CCreateEffectGUIProc>(createGUI->second);
    auto create = reinterpret_cast<AAX_CCreateEffectParametersProc>(createProc->second);
    // The data model is created, initialised and its parameters registered before the fields are
    // filled, because private-data fields need the model for ResetFieldData.
    instance->mDataModel = create();
    if (instance->mDataModel == nullptr)
    {
        error = "the data model could not be created";
        return nullptr;
    }
    // A failing Initialize does not stop creation; the result is kept for initializeResult().
    instance->mInitializeResult =
        instance->mDataModel->Initialize(&instance->mController, &instance->mAutomation);
    instance->mAutomation.registerParameters(instance->parameterIDs());

    for (const FieldDecl& field : component.fields)
    {
        void*& slot = instance->mFields[(size_t)field.field];
        switch (field.kind)
        {
        case FieldDecl::AudioIn:
            // Audio slots stay null until setAudio points them at the channel arrays.
            slot = nullptr;
            break;
        case FieldDecl::AudioOut:
            slot = nullptr;
            break;
        case FieldDecl::BufferLength:
            slot = &instance->mFrames;
            break;
        case FieldDecl::MIDINode:
            // A transport node gets the node that carries no MIDI packets, and every other node
            // type gets the shared MIDI node.
            slot = field.nodeType == AAX_eMIDINodeType_Transport
                       ? static_cast<AAX_IMIDINode*>(&instance->mTransportNode)
                       : static_cast<AAX_IMIDINode*>(&instance->mMidi);
            break;
        case FieldDecl::PrivateData:
        {
            std::vector<uint64_t>& block = instance->mPrivateBlocks[field.field];
            // The block is rounded up to whole 64-bit words, so it is 8-byte aligned: a 13-byte
            // field gets (13 + 7) / 8 = 2 words, while the recorded size stays 13.
            block.assign(((size_t)field.dataSize + 7) / 8, 0);
            instance->mPrivateSizes[field.field] = (uint32_t)field.dataSize;
            slot = block.data();
            instance->mDataModel->ResetFieldData(field.field, block.data(),
                                                 (uint32_t)field.dataSize);
            break;
        }
        case FieldDecl::DataInPort:
            slot = &instance->mDataInPort;
            break;
        case FieldDecl::Meters:
            // The taps are sized before their pointers are taken, and they are not resized
            // afterwards, so the pointer array stays valid.
            instance->mMeterTaps.assign(field.meterIDs.size(), 0.0f);
            instance->mMeterTapPointers.clear();
            for (float& tap : instance->mMeterTaps)
                instance->mMeterTapPointers.push_back(&tap);
            slot = instance->mMeterTapPointers.data();
            break;
        }
    }
    return instance;
}

Instance::~Instance()
{
    // The view container is detached first, and the GUI is deleted before the data model it was
    // initialised with.
    if (mGUI != nullptr)
        mGUI->SetViewContainer(nullptr);
    delete mGUI;
    delete mDataModel;
}

AAX_IEffectGUI* Instance::gui()
{
    // The GUI is made on first use; if the proc returns null, the next call tries again, and the
    // result of Initialize is not checked.
    if (mGUI == nullptr && mCreateGUI != nullptr)
    {
        mGUI = mCreateGUI();
        if (mGUI != nullptr)
            mGUI->Initialize(&mController, mDataModel);
    }
    return mGUI;
}

std::vector<std::string> Instance::parameterIDs() const
{
    std::vector<std::string> ids;
    int32_t count = 0;
    // If the count query fails, count stays 0 and the list is empty; indices whose ID lookup fails
    // are skipped, so the list can be shorter than the count.
    mDataModel->GetNumberOfParameters(&count);
    for (int32_t i = 0; i < count; ++i)
    {
        AAX_CString id;
        if (mDataModel->GetParameterIDFromIndex(i, &id) == AAX_SUCCESS)
            ids.push_back(id);
    }
    return ids;
}

AAX_Result Instance::setNormalized(const std::string& identifier, double value)
{
    const AAX_Result result = mDataModel->UpdateParameterNormalizedValue(
        identifier.c_str(), value, AAX_eUpdateSource_Parameter);
    // Coefficients are regenerated only when the value was accepted.
    if (result != AAX_SUCCESS)
        return result;
    return mDataModel->GenerateCoefficients();
}

bool Instance::normalizedFromPlain(const std::string& identifier, double plain, double* normalized)
{
    AAX_IParameter* parameter = nullptr;
    if (mDataModel->GetParameter(identifier.c_str(), &parameter) != AAX_SUCCESS ||
        parameter == nullptr)
        return false;
    // The float, bool and int32 conversions are tried in that order, and the first that reports
    // success gives the result.
    if (parameter->GetNormalizedValueFromFloat((float)plain, normalized))
        return true;
    if (parameter->GetNormalizedValueFromBool(plain != 0.0, normalized))
        return true;
    // The plain value is clamped to the int32 range, then rounded half up: 2.5 gives 3, and -2.5
    // gives floor(-2.0) = -2.
    const double rounded = plain < -2147483648.0  ? -2147483648.0
                           : plain > 2147483647.0 ? 2147483647.0
                                                  : plain;
    return parameter->GetNormalizedValueFromInt32((int32_t)std::floor(rounded + 0.5), normalized);
}

void Instance::applyPendingRequests()
{
    for (const auto& request : mAutomation.takePending())
    {
        // Failures are ignored, and the GUI is told only if it has already been created, since
        // pending requests do not create it.
        setNormalized(request.first, request.second);
        if (mGUI != nullptr)
            mGUI->ParameterUpdated(request.first.c_str());
    }
}

void Instance::setStemFormats(int32_t inputStemFormat, int32_t outputStemFormat)
{
    mController.inputStemFormat.store(inputStemFormat);
    mController.outputStemFormat.store(outputStemFormat);
    // A new stem format can reallocate the channel arrays, so setAudio must run again afterwards
    // to refresh the audio slots in the context.
    mInputs.assign(AAX_STEM_FORMAT_CHANNEL_COUNT(inputStemFormat), nullptr);
    mOutputs.assign(AAX_STEM_FORMAT_CHANNEL_COUNT(outputStemFormat), nullptr);
}

int Instance::inputChannels() const
{
    return (int)mInputs.size();
}
int Instance::outputChannels() const
{
    return (int)mOutputs.size();
}

void Instance::setAudio(const float* const* inputs, float* const* outputs, int32_t frames)
{
    for (size_t c = 0; c < mInputs.size(); ++c)
        mInputs[c] = inputs ? inputs[c] : nullptr;
    for (size_t c = 0; c < mOutputs.size(); ++c)
        mOutputs[c] = outputs ? outputs[c] : nullptr;
    mFrames = frames;
    for (const FieldDecl& field : mComponent.fields)
    {
        if (field.kind == FieldDecl::AudioIn)
            mFields[(size_t)field.field] = mInputs.data();
        if (field.kind == FieldDecl::AudioOut)
            mFields[(size_t)field.field] = mOutputs.data();
    }
}

void Instance::resetMeterTaps()
{
    // Zeroing before every render means a tap shows only what the latest call wrote.
    for (float& tap : mMeterTaps)
        tap = 0.0f;
}

void Instance::deliverPostedPackets()
{
    for (const FieldDecl& field : mComponent.fields)
    {
        if (field.kind != FieldDecl::DataInPort)
            continue;
        const size_t f = (size_t)field.field;
        // The flag is not cleared, so the latest value is copied again at every render until a new
        // one is posted; all data-in ports share mDataInPort, so the last port in declaration
        // order with a pending value sets it.
        if (!mController.hasPending[f].load(std::memory_order_acquire))
            continue;
        const uint64_t value = mController.pending[f].load(std::memory_order_relaxed);
        // All 8 bytes are copied whatever the packet size, so the word's unused high bytes stay
        // zero.
        std::memcpy(&mDataInPort, &value, sizeof(value));
    }
}

void Instance::setDataInPortValue(int64_t value)
{
    // The value goes to the first declared data-in port's pending slot, exactly as PostPacket
    // would, and is delivered at the next render; a component without a port ignores it.
    const FieldDecl* port = mComponent.findField(FieldDecl::DataInPort);
    if (port == nullptr)
        return;
    mController.pending[(size_t)port->field].store((uint64_t)value, std::memory_order_relaxed);
    mController.hasPending[(size_t)port->field].store(true, std::memory_order_release);
}

int64_t Instance::dataInPortValue() const
{
    return mDataInPort;
}

void* Instance::privateData(AAX_CFieldIndex field)
{
    const auto found = mPrivateBlocks.find(field);
    // Returns the start of the word-rounded block; privateDataSize gives the declared byte count.
    return found == mPrivateBlocks.end() ? nullptr : found->second.data();
}

uint32_t Instance::privateDataSize(AAX_CFieldIndex field) const
{
    const auto found = mPrivateSizes.find(field);
    return found == mPrivateSizes.end() ? 0 : found->second;
}

bool renderInstances(Instance* const* instances, size_t count)
{
    static const size_t kMaxInstances = 64;
    if (count == 0 || count > kMaxInstances || instances == nullptr)
        return false;
    // The contexts live on the stack, which is why the count is capped, so rendering allocates
    // nothing.
    void* contexts[kMaxInstances];
    const AAX_CProcessProc proc = instances[0]->processProc();
    for (size_t i = 0; i < count; ++i)
    {
        // Instances before a mismatch have already had their packets delivered and their taps
        // zeroed when false is returned.
        if (instances[i]->processProc() != proc)
            return false;
        instances[i]->deliverPostedPackets();
        instances[i]->resetMeterTaps();
        contexts[i] = instances[i]->context();
    }
    // The callback receives the range of context pointers, begin and end, and renders every
    // instance in one call.
    proc(contexts, contexts + count);
    return true;
}

} // namespace aaxhost
