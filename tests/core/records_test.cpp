// Control records, their lists, the GUI-change list and the one-pole smoother.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "pluginobjects.h"

namespace
{
// Builds a record that differs from a default one only in its control ID and name, which the list
// tests use to tell records apart.
CUICtrl makeCtrl(uint32_t uID, const char* pName = "")
{
    CUICtrl c;
    c.uControlID = uID;
    c.pName = pName;
    return c;
}

// Joins the names in list order with a comma between each pair and none at the end, so a list of
// "first" then "a" gives "first,a".
std::string namesOf(CUIControlList& list)
{
    std::string s;
    for (int i = 0; i < list.count(); ++i)
        s += std::string(list.getAt(i)->pName) + (i + 1 < list.count() ? "," : "");
    return s;
}
} // namespace

// A fresh record's name and enum-list pointers point at its own buffers, cName and cEnumList, and
// its smoother starts with zero coefficient and zero state.
TEST(ControlRecord, DefaultsAndOwnBuffers)
{
    CUICtrl c;
    EXPECT_EQ(c.uMeterDetectMode, 2u);
    EXPECT_EQ(c.uDataType, 4u);
    EXPECT_EQ(c.fSmoothingTimeMs, 100.0f);
    EXPECT_EQ(c.fMeterAttackMs, 10.0f);
    EXPECT_EQ(c.fMeterReleaseMs, 500.0f);
    EXPECT_EQ(c.uMidiControlStatus, 176u);
    EXPECT_EQ(c.uMidiControlNumber, 3u);
    EXPECT_EQ(c.nListIndex, -1);
    EXPECT_EQ(c.pName, c.cName);
    EXPECT_EQ(c.pEnumList, c.cEnumList);
    EXPECT_STREQ(c.pUnits, "");
    EXPECT_EQ(c.smoother.fA, 0.0f);
    EXPECT_EQ(c.smoother.dZPrev, 0.0);
}

// Both copy construction and assignment take the texts into the record's own buffers and keep at
// most 1023 characters: a 1024- or 5000-character source comes out as 1023, and a 1022- or
// 1023-character one is kept whole.
TEST(ControlRecord, CopyTakesTextsIntoOwnBuffersUpTo1023Characters)
{
    struct Case
    {
        size_t length;
        size_t expected;
    };
    for (const Case& k :
         {Case{0, 0}, Case{1022, 1022}, Case{1023, 1023}, Case{1024, 1023}, Case{5000, 1023}})
    {
        SCOPED_TRACE(k.length);
        std::string text(k.length, 'x');
        CUICtrl src;
        src.pName = text.c_str();
        src.pEnumList = text.c_str();

        CUICtrl copy(src);
        CUICtrl assigned;
        assigned = src;
        for (CUICtrl* c : {&copy, &assigned})
        {
            EXPECT_EQ(c->pName, c->cName);
            EXPECT_EQ(c->pEnumList, c->cEnumList);
            EXPECT_EQ(std::strlen(c->pName), k.expected);
            EXPECT_EQ(std::strlen(c->pEnumList), k.expected);
        }
        // The copies hold their own texts.
        text.assign(k.length, 'y');
        EXPECT_EQ(std::string(copy.pName).find('y'), std::string::npos);
    }
}

// A null units or meter-variable text in the source becomes an empty text in the copy, not a null
// pointer.
TEST(ControlRecord, NullTextReadsAsEmpty)
{
    CUICtrl src;
    src.pUnits = nullptr;
    src.pMeterVariableName = nullptr;
    CUICtrl copy(src);
    EXPECT_STREQ(copy.pUnits, "");
    EXPECT_STREQ(copy.pMeterVariableName, "");
}

// Copying carries every field checked here, up to the last preset value and the last layout word,
// but the new record's smoother starts reset with fA and fZ at zero.
TEST(ControlRecord, CopyNeverCarriesSmootherState)
{
    CUICtrl src = makeCtrl(7, "Gain");
    src.fDisplayMax = 3.0f;
    src.dPresetValues[15] = 9.5;
    src.uLayoutWords[31] = 4;
    src.smoother.initParamSmoother(100.0f, 44100.0f, 0.5f);

    CUICtrl copy(src);
    EXPECT_EQ(copy.smoother.fA, 0.0f);
    EXPECT_EQ(copy.smoother.fZ, 0.0f);
    EXPECT_EQ(copy.uControlID, 7u);
    EXPECT_EQ(copy.fDisplayMax, 3.0f);
    EXPECT_EQ(copy.dPresetValues[15], 9.5);
    EXPECT_EQ(copy.uLayoutWords[31], 4u);

    CUICtrl dest;
    dest.smoother.initParamSmoother(10.0f, 48000.0f, 0.25f);
    const float fA = dest.smoother.fA;
    dest = src;
    EXPECT_EQ(dest.smoother.fA, fA); // the destination keeps its own state
    // 0.25 is the start value of the destination's own smoother, not the source's 0.5.
    EXPECT_EQ(dest.smoother.fZ, 0.25f);
    EXPECT_STREQ(dest.pName, "Gain");
}

// Assigning a record to itself through a reference must leave both its name and its smoother state
// as they were.
TEST(ControlRecord, SelfAssignmentChangesNothing)
{
    CUICtrl c = makeCtrl(3, "Self");
    c.smoother.initParamSmoother(100.0f, 44100.0f, 0.7f);
    const CFloatParamSmoother before = c.smoother;
    CUICtrl& alias = c;
    c = alias;
    EXPECT_STREQ(c.pName, "Self");
    EXPECT_EQ(c.smoother.fA, before.fA);
    EXPECT_EQ(c.smoother.fZ, before.fZ);
}

// After the assignment the name reads "dB" while the units become "Hz": text the source takes from
// the destination's own units buffer is not lost when that buffer is rewritten.
TEST(ControlRecord, TextPointingIntoTheDestinationsBufferSurvives)
{
    CUICtrl dest;
    std::strcpy(dest.cUnits, "dB");
    CUICtrl src;
    src.pName = dest.cUnits; // the source names a text held by the destination
    src.pUnits = "Hz";
    dest = src;
    EXPECT_STREQ(dest.pName, "dB");
    EXPECT_STREQ(dest.pUnits, "Hz");
}

// The name's text is changed and then goes out of scope, yet the stored record still reads
// "Length" from its own buffer.
TEST(ControlList, AppendOwnsCopies)
{
    CUIControlList list;
    {
        std::string name = "Length";
        CUICtrl c = makeCtrl(1, name.c_str());
        list.append(c);
        name = "changed";
    }
    ASSERT_EQ(list.count(), 1);
    EXPECT_STREQ(list.getAt(0)->pName, "Length");
    EXPECT_EQ(list.getAt(0)->pName, list.getAt(0)->cName);
}

// On an empty list, lookups return null and insert, update and delete do nothing. Positions count
// from 0: after "first,a,b", addafter(1) puts "after-a" behind "a", while a position equal to the
// count or below 0 inserts nothing.
TEST(ControlList, Operations)
{
    CUIControlList list;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.getAt(0), nullptr);
    list.addafter(0, makeCtrl(9, "none")); // empty list: nothing
    list.update(makeCtrl(9, "none"));
    list.del(makeCtrl(9));
    EXPECT_EQ(list.count(), 0);

    list.append(makeCtrl(1, "a"));
    list.append(makeCtrl(2, "b"));
    list.add_as_first(makeCtrl(0, "first"));
    list.addafter(1, makeCtrl(5, "after-a"));
    list.addafter(4, makeCtrl(6, "past-end")); // position == count: nothing
    list.addafter(-1, makeCtrl(6, "negative"));
    EXPECT_EQ(namesOf(list), "first,a,after-a,b");
    EXPECT_EQ(list.getAt(-1), nullptr);
    EXPECT_EQ(list.getAt(list.count()), nullptr);

    // Two records with one control ID: update and del act on the first only.
    list.append(makeCtrl(1, "a2"));
    list.update(makeCtrl(1, "a-updated"));
    EXPECT_EQ(namesOf(list), "first,a-updated,after-a,b,a2");
    list.del(makeCtrl(1));
    EXPECT_EQ(namesOf(list), "first,after-a,b,a2");
    list.del(makeCtrl(0)); // the head
    EXPECT_EQ(namesOf(list), "after-a,b,a2");
    list.del(makeCtrl(77)); // no such ID
    EXPECT_EQ(list.count(), 3);
}

// Nine records of six type codes, for which both counts come to 5.
TEST(ControlList, CountsContinuousAndEnumeratedControls)
{
    CUIControlList list;
    for (uint32_t type : {100u, 100u, 100u, 100u, 102u, 103u, 103u, 104u, 106u})
    {
        CUICtrl c;
        c.uCtrlType = type;
        list.append(c);
    }
    EXPECT_EQ(list.countLegalVSTIF(), 5);
    EXPECT_EQ(list.countLegalCustomVSTGUI(), 5);
}

// With IDs 0 to 3, deleting position 0 leaves 1,2,3 and then position 1 removes 2, leaving 1,3;
// positions 7 and -1 are out of range and change nothing.
TEST(GUIParameterList, DeleteAndLookup)
{
    CLinkedList<GUI_PARAMETER> list;
    list.deleteAt(0); // empty: nothing
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.getAt(0), nullptr);

    for (uint32_t id = 0; id < 4; ++id)
    {
        GUI_PARAMETER p{};
        p.uControlID = id;
        list.append(p);
    }
    list.deleteAt(0);
    list.deleteAt(1);
    list.deleteAt(7);
    list.deleteAt(-1);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.getAt(0)->uControlID, 1u);
    EXPECT_EQ(list.getAt(1)->uControlID, 3u);
    EXPECT_EQ(list.getAt(2), nullptr);
    list.deleteAll();
    EXPECT_EQ(list.count(), 0);
}

// fA is exp(-2π / samples), where samples = time × rate / 1000: 100 ms at 44100 Hz gives 4410
// samples and fA ≈ 0.99858, with fB = 1 − fA. A zero, negative or NaN time or a zero rate gives fA
// = 0. All state values, float and double, start at the given initial value.
TEST(Smoother, CoefficientsFollowTimeAndRate)
{
    struct Case
    {
        float timeMs, rate;
        float expectedA;
    };
    const Case cases[] = {
        {100.0f, 44100.0f,
         static_cast<float>(std::exp(static_cast<double>(-6.2831855f / 4410.0f)))},
        {0.0f, 44100.0f, 0.0f},  // no smoothing time: the first step reaches the target
        {100.0f, 0.0f, 0.0f},    // no sample rate: the same
        {-5.0f, 44100.0f, 0.0f}, // a negative time would grow without bound
        {NAN, 44100.0f, 0.0f},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.timeMs << " ms at " << k.rate);
        CFloatParamSmoother s;
        s.initParamSmoother(k.timeMs, k.rate, 0.5f);
        EXPECT_EQ(s.fA, k.expectedA);
        EXPECT_EQ(s.fB, 1.0f - k.expectedA);
        EXPECT_EQ(s.fZ, 0.5f);
        EXPECT_EQ(s.fZPrev, 0.5f);
        EXPECT_EQ(s.dA, static_cast<double>(s.fA));
        EXPECT_EQ(s.dZ, 0.5);
    }
}

// smoothParameter returns true while it changes the value and false once the value already equals
// the target.
TEST(Smoother, ZeroTimeReachesTargetOnFirstStep)
{
    CFloatParamSmoother s;
    s.initParamSmoother(0.0f, 44100.0f, 0.0f);
    float f = -1.0f;
    EXPECT_TRUE(s.smoothParameter(0.8f, f)); // moved
    EXPECT_EQ(f, 0.8f);
    EXPECT_FALSE(s.smoothParameter(0.8f, f)); // and finished
    EXPECT_EQ(f, 0.8f);
}

// A 10 ms time at 48 kHz takes more than 100 steps, and the value must land exactly on the target,
// not just approach it. The step caps end the loops if it never does.
TEST(Smoother, EndsOnTheExactTarget)
{
    for (double target : {1.0, -3.7, 1e-3, 1234.5})
    {
        SCOPED_TRACE(target);
        CFloatParamSmoother s;
        s.initParamSmoother(10.0f, 48000.0f, 0.0f);
        float f = 0.0f;
        int steps = 0;
        while (s.smoothParameter(static_cast<float>(target), f) && steps < 1000000)
        {
            ++steps;
            EXPECT_NE(f, static_cast<float>(target));
        }
        EXPECT_GT(steps, 100);
        EXPECT_EQ(f, static_cast<float>(target));

        // The double path then runs on the same smoother, starting from 0, and must also end on
        // the exact target.
        double d = 0.0;
        steps = 0;
        while (s.smoothDoubleParameter(target, d) && steps < 10000000)
            ++steps;
        EXPECT_EQ(d, target);
        EXPECT_LT(steps, 10000000);
    }
}
