// The SDK stand-in's own behaviour: the atomic queue, the stock tapers and displays, parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "AAX_CAtomicQueue.h"
#include "AAX_CBinaryDisplayDelegate.h"
#include "AAX_CBinaryTaperDelegate.h"
#include "AAX_CEffectGUI.h"
#include "AAX_CEffectParameters.h"
#include "AAX_IViewContainer.h"
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"
#include "AAX_CParameterManager.h"
#include "AAX_CStringDisplayDelegate.h"
#include "AAX_CUnitDisplayDelegateDecorator.h"
#include "AAX_MIDIUtilities.h"

TEST(AaxAtomicQueue, OrderCapacityAndNull)
{
    // Ring of capacity three holding pointers. Peek and Pop on an empty queue give nullptr, a null
    // push is refused as Unsupported, and a fourth push overflows.
    AAX_CAtomicQueue<int, 3> queue;
    int items[4] = {1, 2, 3, 4};
    EXPECT_EQ(nullptr, queue.Peek());
    EXPECT_EQ(nullptr, queue.Pop());
    EXPECT_EQ(AAX_IContainer::eStatus_Unsupported, queue.Push(nullptr));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(AAX_IContainer::eStatus_Success, queue.Push(&items[i]));
    EXPECT_EQ(AAX_IContainer::eStatus_Overflow, queue.Push(&items[3]));
    EXPECT_EQ(&items[0], queue.Peek());
    EXPECT_EQ(&items[0], queue.Pop());
    // Popping one item frees a slot, so the fourth item now fits.
    EXPECT_EQ(AAX_IContainer::eStatus_Success, queue.Push(&items[3]));
    // Around the ring several times, oldest first.
    std::vector<int> seen;
    // Trace: the first lap drains 2, 3, 4 and refills with 1, 2, 3; each later lap drains 1, 2, 3,
    // giving fifteen items, oldest first.
    for (int lap = 0; lap < 5; ++lap)
    {
        while (int* item = queue.Pop())
            seen.push_back(*item);
        for (int i = 0; i < 3; ++i)
            queue.Push(&items[i]);
    }
    EXPECT_EQ((std::vector<int>{2, 3, 4, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}), seen);
    queue.Clear();
    EXPECT_EQ(nullptr, queue.Peek());
}

// Several producers push while one consumer pops: every item arrives once, and each producer's
// items arrive in the order it pushed them.
TEST(AaxAtomicQueue, ManyProducersOneConsumer)
{
    static const int kProducers = 4, kPerProducer = 20000;
    AAX_CAtomicQueue<int, 64> queue;
    std::vector<int> items(kProducers * kPerProducer);
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = (int)i;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back(
            [&queue, &items, p]
            {
                // A full queue returns a non-success status, so each producer yields and retries
                // until its push lands.
                for (int i = 0; i < kPerProducer; ++i)
                    while (queue.Push(&items[(size_t)(p * kPerProducer + i)]) !=
                           AAX_IContainer::eStatus_Success)
                        std::this_thread::yield();
            });
    std::vector<int> last(kProducers, -1);
    int received = 0;
    while (received < kProducers * kPerProducer)
    {
        int* item = queue.Pop();
        if (item == nullptr)
        {
            std::this_thread::yield();
            continue;
        }
        // Item values are p * kPerProducer + i, so dividing by kPerProducer recovers the producer,
        // and each producer's values must rise strictly.
        const int producer = *item / kPerProducer;
        ASSERT_GT(*item, last[(size_t)producer]);
        last[(size_t)producer] = *item;
        ++received;
    }
    // The producers are joined after every item has arrived, and the queue must then be empty.
    for (std::thread& t : producers)
        t.join();
    EXPECT_EQ(nullptr, queue.Pop());
}

TEST(AaxStockDelegates, LinearBinaryAndDisplays)
{
    // On the range -1..1, normalized 0.5 maps to 0 and real 0.5 maps to (0.5 + 1) / 2 = 0.75.
    // Normalized 3.0 is clamped to 1, and a NaN real is constrained to the minimum.
    const AAX_CLinearTaperDelegate<float> linear(-1.0f, 1.0f);
    EXPECT_FLOAT_EQ(0.0f, linear.NormalizedToReal(0.5));
    EXPECT_DOUBLE_EQ(0.75, linear.RealToNormalized(0.5f));
    EXPECT_FLOAT_EQ(1.0f, linear.NormalizedToReal(3.0));
    EXPECT_FLOAT_EQ(-1.0f, linear.ConstrainRealValue(std::numeric_limits<float>::quiet_NaN()));
    // The integer taper over 0..3 rounds 0.6 * 3 = 1.8 to 2, sends NaN to 0 and clamps 1e300 to 3.
    const AAX_CLinearTaperDelegate<int32_t, 1> steps(0, 3);
    EXPECT_EQ(2, steps.NormalizedToReal(0.6));
    EXPECT_EQ(0, steps.NormalizedToReal(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(3, steps.NormalizedToReal(1e300));
    // A zero-width range maps its only value to the middle, 0.5.
    const AAX_CLinearTaperDelegate<float> empty(2.0f, 2.0f);
    EXPECT_DOUBLE_EQ(0.5, empty.RealToNormalized(2.0f));
    // Any normalized value above zero reads as true.
    const AAX_CBinaryTaperDelegate<bool> binary;
    EXPECT_TRUE(binary.NormalizedToReal(0.1));
    EXPECT_FALSE(binary.NormalizedToReal(0.0));

    AAX_CString text;
    // Two decimals plus the unit suffix give "-3.14 dB"; parsing strips the suffix to read 2.5.
    AAX_CUnitDisplayDelegateDecorator<float>(AAX_CNumberDisplayDelegate<float, 2>(), " dB")
        .ValueToString(-3.14159f, &text);
    EXPECT_EQ("-3.14 dB", text);
    float parsed = 0;
    EXPECT_TRUE(
        AAX_CUnitDisplayDelegateDecorator<float>(AAX_CNumberDisplayDelegate<float, 2>(), " dB")
            .StringToValue("2.5 dB", &parsed));
    EXPECT_FLOAT_EQ(2.5f, parsed);
    // The second string is the one shown for true.
    AAX_CBinaryDisplayDelegate<bool>("bypass", "on").ValueToString(true, &text);
    EXPECT_EQ("on", text);
    const AAX_CStringDisplayDelegate<int32_t> strings({{0, "A"}, {1, "B"}});
    // A value missing from the string table fails and leaves the text empty.
    EXPECT_FALSE(strings.ValueToString(5, &text));
    EXPECT_EQ("", text);
}

TEST(AaxParameter, TypedAccessAndManager)
{
    AAX_CParameterManager manager;
    auto* gain =
        new AAX_CParameter<float>("gain", "Gain", 0.5f, AAX_CLinearTaperDelegate<float>(0.0f, 2.0f),
                                  AAX_CNumberDisplayDelegate<float>(), true);
    // The manager keeps the first "gain". A second parameter with the same ID, even of another
    // type, is refused, and so is a null pointer, leaving one parameter.
    EXPECT_TRUE(manager.AddParameter(gain));
    EXPECT_FALSE(manager.AddParameter(
        new AAX_CParameter<bool>("gain", "Again", false, AAX_CBinaryTaperDelegate<bool>(),
                                 AAX_CBinaryDisplayDelegate<bool>("off", "on"))));
    EXPECT_FALSE(manager.AddParameter(nullptr));
    EXPECT_EQ(1, manager.NumParameters());
    EXPECT_EQ(gain, manager.GetParameterByID("gain"));
    EXPECT_EQ(nullptr, manager.GetParameterByID("missing"));
    EXPECT_EQ(nullptr, manager.GetParameterByID(nullptr));

    float f = 0;
    int32_t i = 0;
    EXPECT_TRUE(gain->GetValueAsFloat(&f));
    // A float parameter refuses int32 access. Setting 1.5 on the 0..2 taper gives a normalized
    // value of 0.75.
    EXPECT_FALSE(gain->GetValueAsInt32(&i));
    EXPECT_FALSE(gain->SetValueWithInt32(1));
    EXPECT_TRUE(gain->SetValueWithFloat(1.5f)); // no host: stored at once
    EXPECT_DOUBLE_EQ(0.75, gain->GetNormalizedValue());
    // The clone carries the identifier and the value set just before it.
    std::unique_ptr<AAX_IParameterValue> clone(gain->CloneValue());
    EXPECT_STREQ("gain", clone->Identifier());
    EXPECT_TRUE(clone->GetValueAsFloat(&f));
    EXPECT_FLOAT_EQ(1.5f, f);

    const std::string longID(40, 'x');
    AAX_CParameter<float> truncated(longID.c_str(), "Long", 0.0f, AAX_CLinearTaperDelegate<float>(),
                                    AAX_CNumberDisplayDelegate<float>());
    // A 40-character identifier is cut to 31 characters.
    EXPECT_EQ(31u, std::string(truncated.Identifier()).size());
}

TEST(AaxMidiUtilities, Classification)
{
    const struct
    {
        uint8_t status, data1, data2;
        bool on, off, allOff;
    } cases[] = {{0x90, 60, 1, true, false, false},   {0x90, 60, 0, false, true, false},
                 {0x8F, 60, 64, false, true, false},  {0xB0, 123, 0, false, false, true},
                 {0xB0, 123, 1, false, false, false}, {0xB0, 126, 5, false, false, true},
                 {0xB0, 120, 0, false, false, true},  {0xB0, 121, 0, false, false, false},
                 {0xA0, 60, 0, false, false, false}};
    for (const auto& test : cases)
    {
        AAX_CMidiPacket packet{};
        packet.mData[0] = test.status;
        packet.mData[1] = test.data1;
        packet.mData[2] = test.data2;
        EXPECT_EQ(test.on, AAX::IsNoteOn(&packet)) << int(test.status) << " " << int(test.data1);
        EXPECT_EQ(test.off, AAX::IsNoteOff(&packet)) << int(test.status) << " " << int(test.data1);
        EXPECT_EQ(test.allOff, AAX::IsAllNotesOff(&packet))
            << int(test.status) << " " << int(test.data1);
    }
    EXPECT_TRUE(AAX::IsParameterIDEqual("7", "7"));
    // IDs compare as exact strings, so a leading zero makes them differ.
    EXPECT_FALSE(AAX::IsParameterIDEqual("7", "07"));
}

namespace
{

// A GUI object that records what its base asks of it.
class RecordingGUI : public AAX_CEffectGUI
{
public:
    AAX_Result ParameterUpdated(AAX_CParamID id) override
    {
        updated.push_back(id);
        return AAX_SUCCESS;
    }
    // The counters let the test check that view contents are built once, and that the container is
    // opened and closed once each.
    void CreateViewContents() override { ++contents; }
    void CreateViewContainer() override
    {
        ++opened;
        openedType = GetViewContainerType();
        openedView = GetViewContainerPtr();
    }
    void DeleteViewContainer() override { ++closed; }
    AAX_IEffectParameters* parameters() const { return GetEffectParameters(); }
    int32_t type() const { return GetViewContainerType(); }

    std::vector<std::string> updated;
    int contents = 0, opened = 0, closed = 0;
    int32_t openedType = -1;
    void* openedView = nullptr;
};

// Adds "b" before "a" so that the reporting order can be told apart from alphabetical order.
class TwoParameters : public AAX_CEffectParameters
{
protected:
    AAX_Result EffectInit() override
    {
        mParameterManager.AddParameter(
            new AAX_CParameter<float>("b", "B", 0.0f, AAX_CLinearTaperDelegate<float>(),
                                      AAX_CNumberDisplayDelegate<float>(), true));
        mParameterManager.AddParameter(
            new AAX_CParameter<float>("a", "A", 0.0f, AAX_CLinearTaperDelegate<float>(),
                                      AAX_CNumberDisplayDelegate<float>(), true));
        return AAX_SUCCESS;
    }
};

class NullView : public AAX_IViewContainer
{
public:
    int32_t GetType() override { return AAX_eViewContainer_Type_NSView; }
    void* GetPtr() override { return this; }
    // Reports no modifier keys: the comma expression writes 0 and then returns success.
    AAX_Result GetModifiers(uint32_t* m) override { return *m = 0, AAX_SUCCESS; }
    AAX_Result HandleParameterMouseDown(AAX_CParamID, uint32_t) override
    {
        return AAX_ERROR_UNIMPLEMENTED;
    }
    AAX_Result HandleParameterMouseDrag(AAX_CParamID, uint32_t) override
    {
        return AAX_ERROR_UNIMPLEMENTED;
    }
};

} // namespace

TEST(AaxEffectGUI, OpensReportsEveryParameterAndCloses)
{
    TwoParameters model;
    // The model is initialised with no controller and no host.
    model.Initialize(nullptr, nullptr);
    RecordingGUI gui;
    // GUI initialisation builds the view contents once and keeps the parameters object; no
    // container is attached yet, so the type reads NULL.
    ASSERT_EQ(AAX_SUCCESS, gui.Initialize(nullptr, &model));
    EXPECT_EQ(1, gui.contents);
    EXPECT_EQ(&model, gui.parameters());
    EXPECT_EQ(AAX_eViewContainer_Type_NULL, gui.type());

    NullView view;
    // Attaching a view opens the container once, with its type and pointer already readable inside
    // CreateViewContainer, and reports each parameter in manager order.
    gui.SetViewContainer(&view);
    EXPECT_EQ(1, gui.opened);
    EXPECT_EQ(AAX_eViewContainer_Type_NSView, gui.openedType);
    EXPECT_EQ(&view, gui.openedView);
    EXPECT_EQ((std::vector<std::string>{"b", "a"}), gui.updated); // manager order

    gui.SetViewContainer(nullptr);
    EXPECT_EQ(1, gui.closed);
    // A second detach does not close the container again.
    gui.SetViewContainer(nullptr);
    EXPECT_EQ(1, gui.closed);
    AAX_Point size{1, 1};
    // GetViewSize succeeds and writes a width of 0 over the caller's 1.
    EXPECT_EQ(AAX_SUCCESS, gui.GetViewSize(&size));
    EXPECT_EQ(0.0f, size.horz);
}
