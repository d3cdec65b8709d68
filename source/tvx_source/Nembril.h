#pragma once

// CNembril: the Orvanel effect. A polynomial distortion whose two coefficients follow a simulated
// two-arm swing:
//     y = wet * ((d1/5) x^3 + (d2/5) x^2) + dry * x,   out = y / (|y| + 1)
// where d1 and d2 are the scaled distances of the lower mass from two listener points.
//
// How a binding creates and drives it (main thread unless noted):
//     CPlugIn* p = new CNembril();   // builds its seven controls, tables and presets (initUI)
//     p->initialize();               // true
//     p->m_nSampleRateHz = rate;     // then
//     p->prepareForPlay();           // places the listener points at +-distance/2; again at reset
//     ... audio thread: setParameterValue(listIndex, v); processAudioFrame(in, out, nIn, nOut);
//     delete p;                      // through CPlugIn's virtual destructor
// The whole-buffer hooks only copy audio; the effect asks for frames (m_bProcessWholeBuffers
// stays false). The swing moves only while an editor is open: the editor asks for the custom
// view "ZQWaveView" (showGUI 3), and each timer tick (showGUI 2) steps the swing and redraws it.
// Before the first tick the distances are those of the swing's start state, so a freshly
// prepared effect with the default controls distorts with d1 ~ 5.982 and d2 ~ 29.48.

#include <cmath>
#include <cstdint>

#include "GUIViewAttributes.h"
#include "NembrilDistortion.h"
#include "nonblocking.h"
#include "plugin.h"

class CWaveFormView;

class CNembril : public CPlugIn
{
public:
    CNembril();
    ~CNembril() override;

    // ---- CPlugIn hooks ----
    bool prepareForPlay() override;
    bool processAudioFrame(float* pInputBuffer, float* pOutputBuffer, uint32_t uNumInputChannels,
                           uint32_t uNumOutputChannels) TVX_NONBLOCKING override;
    bool userInterfaceChange(int nControlID) TVX_NONBLOCKING override;
    bool initialize() override;
    bool joystickControlChange(float fControlA, float fControlB, float fControlC, float fControlD,
                               float fACMix, float fBDMix) TVX_NONBLOCKING override;
    bool processTavrixAudioBuffer(float* pInputBuffer, float* pOutputBuffer,
                                  uint32_t uNumInputChannels, uint32_t uNumOutputChannels,
                                  uint32_t uBufferSize) TVX_NONBLOCKING override;
    bool processVSTAudioBuffer(float** ppInputs, float** ppOutputs, uint32_t uNumChannels,
                               int nFrames) TVX_NONBLOCKING override;
    bool midiNoteOn(uint32_t uChannel, uint32_t uMIDINote,
                    uint32_t uVelocity) TVX_NONBLOCKING override;
    bool midiNoteOff(uint32_t uChannel, uint32_t uMIDINote, uint32_t uVelocity,
                     bool bAllNotesOff) TVX_NONBLOCKING override;
    bool midiModWheel(uint32_t uChannel, uint32_t uModValue) TVX_NONBLOCKING override;
    bool midiPitchBend(uint32_t uChannel, int nActualPitchBendValue,
                       float fNormalizedPitchBendValue) TVX_NONBLOCKING override;
    bool midiClock() TVX_NONBLOCKING override;
    bool midiMessage(unsigned char cChannel, unsigned char cStatus, unsigned char cData1,
                     unsigned char cData2) TVX_NONBLOCKING override;
    bool initUI() override;
    void* showGUI(VSTGUI_VIEW_INFO* pInfo) override;

    // ---- the swing step, in the order one timer tick runs them; each returns false ----
    virtual bool getAcceleration1(); // also the upper arm's length factor
    virtual bool getAcceleration2();
    virtual bool getCoordinates();
    virtual bool getDistances();           // keeps the last finite distances
    virtual bool updateVelocityAndAccel(); // Euler: angles with the old velocities, then velocities

    // The distortion of one sample with the coefficients c1 = d1/5 and c2 = d2/5. The powers are
    // the double pow of the widened sample; y is narrowed to float before the soft limit.
    // A non-finite sample gives 0; a y beyond the float range gives +-1 (the limit).
    // Computed mostly without pow, to the same float (NembrilDistortion.h).
    static inline float distort(float x, float fCoeff1, float fCoeff2, float fWet,
                                float fDry) TVX_NONBLOCKING;

    // ---- members, in declared order ----
    CVSTGUIHelper m_GUIHelper;
    CWaveFormView* m_pSwingView; // made on showGUI 3, owned by the editor's view tree

    float m_fArm1Length;
    float m_fArm2Length;
    float m_fMass1;
    float m_fMass2;
    float m_fPi;
    float m_fAngle1;
    float m_fAngle2;
    float m_fVelocity1;
    float m_fVelocity2;
    float m_fAcceleration1;
    float m_fAcceleration2;
    float m_fGravity;
    // The x positions are written by "Distance" on the audio thread and read by the swing step
    // on the main thread: accessed whole with relaxed atomics.
    float m_fListener1X;
    float m_fListener1Y;
    float m_fListener2X;
    float m_fListener2Y;
    float m_fDistanceScale;
    float m_fMass1X;
    float m_fMass2X;
    float m_fMass1Y;
    float m_fMass2Y;
    float m_fArm1Factor;
    // Written by the swing step (main thread), read per frame by the audio thread.
    float m_fDistance1;
    float m_fDistance2;

    // Variables bound to the controls (written by the bindings on the audio thread).
    float r1Slider;
    float distance;
    float wet;
    float dry;
    uint32_t m_uBoost;
    float m_fMeterValueL;
    float m_fMeterValueR;

private:
    // One timer tick: the five steps, then the guard that restores the start state when the
    // swing has left the finite numbers.
    void stepSwing();
    // Steps 1 to 4 without moving the swing: accelerations, coordinates and distances of the
    // current state.
    void evaluateSwing();
    bool swingIsFinite() const;
    void restoreSwingStart();
    struct SwingTerms;
    SwingTerms swingTerms() const; // upper arm scaled by the current factor
    void placeListeners() TVX_NONBLOCKING;
    void scaleSwingMotion(double dFactor) TVX_NONBLOCKING;
    void sendCoordinatesToView();

    // The editor whose request made m_pSwingView; its closing message clears the pointer.
    void* m_pSwingViewEditor;
    // The distortion's coefficients d1 / 5 and d2 / 5, set with the distances; read per frame.
    float m_fCoeff1;
    float m_fCoeff2;
};

inline float CNembril::distort(float x, float fCoeff1, float fCoeff2, float fWet,
                               float fDry) TVX_NONBLOCKING
{
    return nembrilDistort(x, fCoeff1, fCoeff2, fWet, fDry);
}
