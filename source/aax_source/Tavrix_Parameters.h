#pragma once
// The AAX data model of one plug-in instance: turns the plug-in's controls into AAX parameters,
// hands parameter changes to the render thread in numbered snapshots, and renders.
#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AAX_CAtomicQueue.h"
#include "AAX_CEffectParameters.h"
#include "AAX_IParameter.h"
#include "nonblocking.h"
#include "plugin_factory.h"
#include "pluginconstants.h"

class AAX_IMIDINode;
class CPlugIn;
class Tavrix_Parameters;

// Private data of a render context (field 0).
struct tavrixPrivateData
{
    Tavrix_Parameters* mParameters;
};

// The render context of one instance: eight pointer-sized fields, filled by the host.
struct TavrixAlgorithmStruct
{
    tavrixPrivateData* mPrivateData; // 0
    float** mInputs;                 // 1: one buffer per input channel
    float** mOutputs;                // 2: one buffer per output channel
    int32_t* mBufferLength;          // 3
    float** mMeters;                 // 4: one tap per meter
    AAX_IMIDINode* mMIDIInNode;      // 5
    AAX_IMIDINode* mTransportNode;   // 6
    int64_t* mStateNumber;           // 7: data-in port
};
static_assert(sizeof(TavrixAlgorithmStruct) == 8 * sizeof(void*), "eight pointer-sized fields");

// What GetCustomData request 0 fills for the GUI object.
struct GUI_CUSTOM_DATA
{
    CPlugIn* plugIn;
    int32_t* meterMap;
};

// A snapshot: its state number and the values it carries.
typedef std::pair<int64_t, std::vector<TParamValPair*>> TNumberedParamStateList;

// The values one render call applies: at most sCap, each parameter once.
struct SParamValList
{
    static constexpr int32_t sCap = 40;

    SParamValList() TVX_NONBLOCKING { Clear(); }
    void Clear() TVX_NONBLOCKING;
    // False (with a report) when sCap entries are already there: the pair is not taken.
    bool Add(TParamValPair* inPair) TVX_NONBLOCKING;
    // Takes the pairs of one snapshot whose parameter is not in the list yet; each pair taken
    // leaves the snapshot (its entry becomes null). Pairs not taken stay in the snapshot.
    void Append(std::vector<TParamValPair*>& ioOther) TVX_NONBLOCKING;
    bool Contains(AAX_CParamID inIdentifier) const TVX_NONBLOCKING;

    TParamValPair* mElem[sCap];
    int32_t mSize;
};

// The render call's MIDI as the plug-in sees it (kTvxMsgMidiEventList).
class AAXMIDIEventList : public IMidiEventList
{
public:
    explicit AAXMIDIEventList(Tavrix_Parameters* inParameters)
        : m_pParameters(inParameters)
    {
    }
    virtual ~AAXMIDIEventList() = default;

    void setIncomingMIDIBuffer(AAX_CMidiPacket* inPackets, uint32_t inNumPackets) TVX_NONBLOCKING;
    void clearIncomingMIDIBuffer() TVX_NONBLOCKING;
    uint32_t getEventCount() TVX_NONBLOCKING override;
    bool fireMidiEvent(uint32_t uSampleOffset) TVX_NONBLOCKING override;

private:
    Tavrix_Parameters* m_pParameters;
    uint32_t m_uNumPackets = 0;
    AAX_CMidiPacket* m_pPackets = nullptr;
};

class Tavrix_Parameters : public AAX_CEffectParameters
{
public:
    static constexpr size_t kSynchronizedParameterQueueSize = 10;

    Tavrix_Parameters();
    ~Tavrix_Parameters() override;

    // Proc pointer 0 of the description. Null when the instance cannot be made.
    static AAX_IEffectParameters* Create();

    // Main thread.
    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID iParameterID, double iValue,
                                              AAX_EUpdateSource iSource) override;
    AAX_Result GenerateCoefficients() override;
    AAX_Result ResetFieldData(AAX_CFieldIndex iFieldIndex, void* oData,
                              uint32_t iDataSize) const override;
    AAX_Result TimerWakeup() override;
    AAX_Result GetCustomData(AAX_CTypeID iDataBlockID, uint32_t inDataSize, void* oData,
                             uint32_t* oDataWritten) const override;

    void AddSynchronizedParameter(const AAX_IParameter& inParameter);
    void DeleteUsedParameterChanges();
    void clearMeterMap();
    int getNextMeterMapSlot() const;
    // The index-th item of a comma-separated list as a new text (delete[]); "SWITCH_OFF" and
    // "SWITCH_ON" read as "OFF" and "ON". Null when the list has fewer items.
    static char* getEnumString(const char* inList, int inIndex);
    // Copies at most n characters and writes the terminating zero at position n: the
    // destination holds n + 1 characters.
    static void vst_strncpy(char* outDestination, const char* inSource, size_t n);

    // Render thread.
    static void StaticRenderAudio(TavrixAlgorithmStruct* const inInstancesBegin[],
                                  const void* inInstancesEnd) TVX_NONBLOCKING;
    SParamValList GetUpdatesForState(int64_t inTargetStateNum) TVX_NONBLOCKING;
    void ProcessAudio(TavrixAlgorithmStruct* ioRenderInfo,
                      const TParamValPair* const* inSynchronizedParamValues,
                      int32_t inNumSynchronizedParamValues) TVX_NONBLOCKING;
    void UpdatePluginParameters(const TParamValPair* const* inValues,
                                int32_t inNumValues) TVX_NONBLOCKING;
    bool ProcessMIDI(uint32_t uSamplePosition, AAX_CMidiPacket*& ioPacketPtr,
                     uint32_t& ioPacketsRemaining, bool bAll) TVX_NONBLOCKING;
    int getNextMIDIBufferTimestamp(int nSamplePosition, AAX_CMidiPacket*& ioPacketPtr,
                                   uint32_t inPacketCount) TVX_NONBLOCKING;
    void updateOutboundAAXParameters() TVX_NONBLOCKING;

    CPlugIn* GetPlugIn() const { return m_pPlugIn; }
    bool GetBypass() const { return m_bBypass.load(std::memory_order_relaxed); }

protected:
    AAX_Result EffectInit() override;

private:
    // The steps of ProcessAudio, in its order.
    struct RenderCall;
    RenderCall ReadRenderCall(const TavrixAlgorithmStruct& inRenderInfo) TVX_NONBLOCKING;
    static void ReadTransport(RenderCall& ioCall, HOST_INFO& outHostInfo) TVX_NONBLOCKING;
    static void SilenceUnpairedOutputs(const RenderCall& inCall) TVX_NONBLOCKING;
    void PassThrough(const RenderCall& inCall) TVX_NONBLOCKING;
    void SendHostInfo(HOST_INFO& ioHostInfo, int64_t inSampleLocation) TVX_NONBLOCKING;
    void RenderWholeBuffers(const RenderCall& inCall) TVX_NONBLOCKING;
    void RenderFrames(RenderCall& ioCall) TVX_NONBLOCKING;

    static bool IsDue(int64_t inStateNum, int64_t inTargetStateNum) TVX_NONBLOCKING;
    // Hands a used value or an emptied snapshot back to the main thread; what does not fit waits
    // in the render side's backlog for the next call.
    void HandBackValue(TParamValPair* inPair) TVX_NONBLOCKING;
    void HandBackList(TNumberedParamStateList* inList) TVX_NONBLOCKING;
    void RetryHandBack() TVX_NONBLOCKING;
    static void DeletePair(TParamValPair* inPair);
    static void DeleteList(TNumberedParamStateList* inList);
    void AddControlParameter(int inListIndex);

    std::set<std::string> mSynchronizedParameters;
    int64_t mStateCounter = 1;
    std::set<AAX_IParameter*> mDirtyParameters;
    AAX_CAtomicQueue<TNumberedParamStateList, 256> mQueuedParameterChanges;
    AAX_CAtomicQueue<TNumberedParamStateList, 256> mFinishedParameterLists;
    AAX_CAtomicQueue<TParamValPair, 160> mFinishedParameterValues;
    CPlugIn* m_pPlugIn = nullptr;
    std::atomic<bool> m_bBypass{false};
    int32_t m_nMeterMap[kTvxMeterMapSize];
    int32_t* m_pMeterMap;
    AAXMIDIEventList* m_pMidiEventList = nullptr;

    // Render side only: hand-backs that found their queue full.
    static constexpr int kBacklogSize = 256;
    TParamValPair* mBacklogValues[kBacklogSize] = {};
    int mBacklogValueCount = 0;
    TNumberedParamStateList* mBacklogLists[kBacklogSize] = {};
    int mBacklogListCount = 0;
};
