#pragma once

// A plug-in with one control of each data type and a meter, recording what it is told.

#include <cstdint>

#include "control_record.h"
#include "plugin.h"

class RecordingPlugIn : public CPlugIn
{
public:
    // List indices of the controls.
    enum : uint32_t
    {
        kInt = 0,
        kFloat = 1,
        kDouble = 2,
        kUInt = 3,
        kMeter = 4,
        kCount = 5
    };

    int32_t m_nInt = 0;
    float m_fFloat = 0.0f;
    double m_dDouble = 0.0;
    uint32_t m_uUInt = 0;
    float m_fMeter = 0.0f;

    static constexpr int kMaxCalls = 64;
    int m_nChangeCount = 0;
    int m_nChangedIDs[kMaxCalls] = {};
    int m_nJoystickCalls = 0;
    float m_fMix[6] = {};

    RecordingPlugIn()
    {
        addControl(10, kCtrlContinuous, kDataInt, -10.0f, 10.0f);
        m_UIControlList.getAt(kInt)->pIntVariable = &m_nInt;
        addControl(11, kCtrlContinuous, kDataFloat, 0.0f, 100.0f);
        m_UIControlList.getAt(kFloat)->pFloatVariable = &m_fFloat;
        addControl(12, kCtrlContinuous, kDataDouble, 0.0f, 100.0f);
        m_UIControlList.getAt(kDouble)->pDoubleVariable = &m_dDouble;
        addControl(13, kCtrlEnumerated, kDataUINT, 0.0f, 5.0f);
        m_UIControlList.getAt(kUInt)->pUINTVariable = &m_uUInt;
        addControl(50, kCtrlMeter, kDataNone, 0.0f, 0.0f);
        m_UIControlList.getAt(kMeter)->pMeterVariable = &m_fMeter;
        createControlTables();
    }

    bool userInterfaceChange(int nControlID) TVX_NONBLOCKING override
    {
        if (m_nChangeCount < kMaxCalls)
            m_nChangedIDs[m_nChangeCount] = nControlID;
        ++m_nChangeCount;
        return true;
    }

    bool joystickControlChange(float a, float b, float c, float d, float ac,
                               float bd) TVX_NONBLOCKING override
    {
        const float mix[6] = {a, b, c, d, ac, bd};
        for (int i = 0; i < 6; ++i)
            m_fMix[i] = mix[i];
        ++m_nJoystickCalls;
        return true;
    }

    CUICtrl& ctrl(uint32_t uListIndex) { return *m_ppControlTable[uListIndex]; }

    void forgetCalls()
    {
        m_nChangeCount = 0;
        m_nJoystickCalls = 0;
    }

private:
    void addControl(uint32_t uID, uint32_t uType, uint32_t uDataType, float fMin, float fMax)
    {
        m_UIControlList.append(
            makeControlRecord({uType, uID, "", uDataType, fMin, fMax}, m_UIControlList.count()));
    }
};
