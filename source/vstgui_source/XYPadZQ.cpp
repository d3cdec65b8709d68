#include "XYPadZQ.h"

#include "vstgui/lib/cdrawcontext.h"

#include <cmath>
#include <vector>

using namespace VSTGUI;

CXYPadZQ::CXYPadZQ(const CRect& viewSize)
    : CXYPad(viewSize)
{
}

CXYPadZQ::~CXYPadZQ() = default;

bool CXYPadZQ::pointInPolygon(int n, const float* pXs, const float* pYs, float x, float y)
{
    bool bInside = false;
    for (int i = 0, j = n - 1; i < n; j = i++)
    {
        if ((pYs[i] > y) != (pYs[j] > y) &&
            x < (pXs[j] - pXs[i]) * (y - pYs[i]) / (pYs[j] - pYs[i]) + pXs[i])
            bInside = !bInside;
    }
    return bInside;
}

void CXYPadZQ::setValue(float fValue)
{
    if (!std::isfinite(fValue))
        return;
    float x, y;
    if (!m_bJoystickPad)
    {
        if (m_bMouseDown)
        {
            CControl::setValue(fValue);
            return;
        }
        calculateXY(fValue, x, y);
        y = 1.0f - y;
        boundValues(x, y);
        CControl::setValue(calculateValue(x, y));
        return;
    }
    calculateXY(fValue, x, y);
    if (!m_bMouseDown)
        y = 1.0f - y;
    if (pointInPolygon(kDiamondCorners, m_fPolygonX, m_fPolygonY, x, y))
        CControl::setValue(calculateValue(x, y));
}

CMouseEventResult CXYPadZQ::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    m_bMouseDown = true;
    // The puck jumps under the pointer and the listener hears it before the edit begins.
    onMouseMoved(where, buttons);
    if (!isEditing())
        beginEdit();
    return kMouseEventHandled;
}

CMouseEventResult CXYPadZQ::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    CXYPad::onMouseUp(where, buttons);
    // The toolkit closes the edit only when the left button is reported; a release reported
    // otherwise must not leave the host's gesture open.
    if (isEditing())
        endEdit();
    m_bMouseDown = false;
    return kMouseEventHandled;
}

CMouseEventResult CXYPadZQ::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // The left button counts even with another button held: refusing such a move would make the
    // frame drop the drag, and its release, with the edit still open, would never arrive.
    if (!(buttons() & kLButton))
        return kMouseEventNotHandled;
    if (!m_bJoystickPad)
        return CXYPad::onMouseMoved(where, CButtonState(kLButton | buttons.getModifierState()));
    if (stopTrackingOnMouseExit && !hitTest(where, buttons))
    {
        endEdit();
        return kMouseMoveEventHandledButDontNeedMoreEvents;
    }
    const CCoord r = getRoundRectRadius();
    where.offset(-(size.left + r / 2.0), -(size.top + r / 2.0));
    // A pad no larger than its puck has no travel: the point counts as the origin, which lies
    // outside the diamond.
    const CCoord w = size.getWidth() - r;
    const CCoord h = size.getHeight() - r;
    float x = w > 0 ? static_cast<float>(where.x / w) : 0.0f;
    float y = h > 0 ? static_cast<float>(where.y / h) : 0.0f;
    if (pointInPolygon(kDiamondCorners, m_fPolygonX, m_fPolygonY, x, y))
    {
        boundValues(x, y);
        m_fLastX = x;
        m_fLastY = y;
        setValue(calculateValue(x, y));
    }
    else
    {
        setValue(calculateValue(m_fLastX, m_fLastY));
    }
    if (getListener() && isDirty())
        getListener()->valueChanged(this);
    invalid();
    return kMouseEventHandled;
}

void CXYPadZQ::draw(CDrawContext* pContext)
{
    if (!m_bJoystickPad)
    {
        CXYPad::draw(pContext);
        return;
    }
    const CRect& rect = getViewSize();
    const CCoord W = rect.getWidth();
    const CCoord H = rect.getHeight();
    const std::vector<CPoint> diamond = {
        CPoint(rect.left, rect.top + H / 2), CPoint(rect.left + W / 2, rect.top),
        CPoint(rect.right, rect.top + H / 2), CPoint(rect.left + W / 2, rect.bottom),
        CPoint(rect.left, rect.top + H / 2)};

    pContext->saveGlobalState();
    pContext->setLineWidth(2);
    pContext->setFillColor(getBackColor());
    pContext->setFrameColor(getFrameColor());
    pContext->drawPolygon(diamond, kDrawFilledAndStroked);

    pContext->setLineWidth(1);
    const float fCentreX = static_cast<float>(rect.left + W / 2);
    const float fCentreY = static_cast<float>(rect.top + H / 2);
    pContext->drawLine(CPoint(fCentreX, rect.top), CPoint(fCentreX, rect.bottom));
    pContext->drawLine(CPoint(rect.left, fCentreY), CPoint(rect.right, fCentreY));

    float x, y;
    calculateXY(getValue(), x, y);
    const CCoord r = getRoundRectRadius();
    const CPoint puck(rect.left + r / 2 + x * (W - r), rect.top + r / 2 + y * (H - r));
    pContext->setFillColor(getFontColor());
    pContext->setDrawMode(kAntiAliasing);
    pContext->drawEllipse(CRect(puck.x - r / 2, puck.y - r / 2, puck.x + r / 2, puck.y + r / 2),
                          kDrawFilled);
    pContext->restoreGlobalState();
    setDirty(false);
}
