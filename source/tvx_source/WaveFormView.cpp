/*
 * Stores the swing's latest positions and distances and paints them on request. Painting draws
 * either the background bitmap alone, or a filled and outlined frame with the two arms as lines
 * and one outlined circle under each listener point. setCoordinates only copies values, so a
 * redraw shows whatever arrived last. draw leaves out the figure, but not the frame, when any
 * stored value is not finite.
 */
#include "WaveFormView.h"

#include <cmath>

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/ccolor.h"

using namespace VSTGUI;

namespace
{
// Set once per paint, before the frame, so the frame, the arms and the circles all share this
// stroke width.
constexpr CCoord kLineWidth = 5;
// The vertical pixel of the pivot; every swing y is offset by it, as every swing x is offset by
// half the width.
constexpr float kPivotY = 300.0f;
// Pixels of circle diameter per unit of scaled distance.
constexpr float kCircleScale = 2.67f;
} // namespace

CWaveFormView::CWaveFormView(const CRect& rSize)
    : CView(rSize),
      m_rect(rSize)
{
}

CWaveFormView::~CWaveFormView() = default;

void CWaveFormView::setCoordinates(float fMass1X, float fMass1Y, float fMass2X, float fMass2Y,
                                   float fListener1X, float fListener1Y, float fListener2X,
                                   float fListener2Y, float fDistance1, float fDistance2)
{
    m_fMass1X = fMass1X;
    m_fMass1Y = fMass1Y;
    m_fMass2X = fMass2X;
    m_fMass2Y = fMass2Y;
    m_fListener1X = fListener1X;
    m_fListener1Y = fListener1Y;
    m_fListener2X = fListener2X;
    m_fListener2Y = fListener2Y;
    m_fDistance1 = fDistance1;
    m_fDistance2 = fDistance2;
}

void CWaveFormView::draw(CDrawContext* pContext)
{
    if (!pContext)
        return;
    // A background bitmap replaces the whole figure: neither the frame nor the arms or circles are
    // drawn over it.
    if (CBitmap* pBitmap = getDrawBackground())
    {
        pBitmap->draw(pContext, m_rect, CPoint(0, 0), 1.0f);
        setDirty(false);
        return;
    }

    pContext->setLineWidth(kLineWidth);
    pContext->setFillColor(CColor(200, 200, 200, 255));
    pContext->setFrameColor(CColor(0, 0, 0, 255));
    pContext->drawRect(m_rect, kDrawFilledAndStroked);
    // Arms and circles are stroked in this semi-transparent blue, after the frame has used the
    // black set above.
    pContext->setFrameColor(CColor(0, 0, 255, 200));

    const float fValues[] = {m_fMass1X,     m_fMass1Y,     m_fMass2X,     m_fMass2Y,
                             m_fListener1X, m_fListener1Y, m_fListener2X, m_fListener2Y,
                             m_fDistance1,  m_fDistance2};
    bool bFinite = true;
    for (float f : fValues)
        bFinite = bFinite && std::isfinite(f);
    if (bFinite) // a swing that left the finite numbers is not drawn
    {
        // With a 600-pixel-wide rectangle the pivot lands at (300, 300), and a mass at swing (-40,
        // 120) is drawn at (260, 420).
        const float px = static_cast<float>(m_rect.right - m_rect.left) / 2.0f;
        const float py = kPivotY;
        const CPoint pivot(px, py);
        const CPoint mass1(m_fMass1X + px, m_fMass1Y + py);
        const CPoint mass2(m_fMass2X + px, m_fMass2Y + py);

        // Each circle hangs below its listener point, centred on it horizontally.
        const auto circleBelow = [&](float fListenerX, float fListenerY, float fDiameter)
        {
            return CRect(fListenerX + px - fDiameter / 2.0f, fListenerY + py,
                         fListenerX + px + fDiameter / 2.0f, fListenerY + py + fDiameter);
        };
        // A distance of 10 gives a circle 26.7 pixels across, its top edge at the listener point's
        // height.
        const float a = m_fDistance1 * kCircleScale;
        const float b = m_fDistance2 * kCircleScale;

        pContext->drawLine(pivot, mass1);
        pContext->drawLine(mass1, mass2);
        pContext->drawEllipse(circleBelow(m_fListener1X, m_fListener1Y, a), kDrawStroked);
        pContext->drawEllipse(circleBelow(m_fListener2X, m_fListener2Y, b), kDrawStroked);
    }
    // Both paint paths leave the view marked clean once it is painted.
    setDirty(false);
}
