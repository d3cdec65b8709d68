/*
 * Counts and lists the plug-in's controls the editor binds, asks the plug-in through showGUI
 * whether it draws its own GUI, and finds the GUI description file in a bundle. The count and the
 * map walk the same control list with the same type test, so the map's length matches the count as
 * long as the list does not change between the two walks.
 */
#include "bindingeditor.h"

#include "cfowned.h"

namespace
{
const CFStringRef kDescriptionName = CFSTR("Tavrix");
const CFStringRef kDescriptionType = CFSTR("uidesc");

// Continuous, enumerated, meter and the two further bound types.
bool tvxIsBoundControlType(uint32_t uCtrlType)
{
    return uCtrlType == kCtrlContinuous || uCtrlType == kCtrlEnumerated ||
           uCtrlType == kCtrlMeter || uCtrlType == kCtrlBound104 || uCtrlType == kCtrlBound106;
}
} // namespace

int tvxGUIControlCount(CPlugIn* pPlugIn)
{
    if (!pPlugIn)
        return 0;
    int nCount = 0;
    const int nControls = pPlugIn->getControlCount();
    for (int i = 0; i < nControls; ++i)
    {
        const CUICtrl* pCtrl = pPlugIn->getUICtrlByListIndex(static_cast<uint32_t>(i));
        if (pCtrl && tvxIsBoundControlType(pCtrl->uCtrlType))
            ++nCount;
    }
    return nCount;
}

uint32_t* tvxCreateControlMap(CPlugIn* pPlugIn, int& nCount)
{
    nCount = tvxGUIControlCount(pPlugIn);
    // Zero bound controls or a null plug-in return null before anything is allocated, so the
    // caller has no array to free.
    if (nCount < 1)
        return nullptr;
    uint32_t* pMap = new uint32_t[static_cast<size_t>(nCount)];
    int n = 0;
    const int nControls = pPlugIn->getControlCount();
    // n < nCount stops the fill at the counted size, so the array cannot be overrun even if more
    // records qualify on this second walk.
    for (int i = 0; i < nControls && n < nCount; ++i)
    {
        const CUICtrl* pCtrl = pPlugIn->getUICtrlByListIndex(static_cast<uint32_t>(i));
        if (pCtrl && tvxIsBoundControlType(pCtrl->uCtrlType))
            pMap[n++] = static_cast<uint32_t>(i);
    }
    return pMap;
}

bool tvxAskForOwnGUI(CPlugIn* pPlugIn, VSTGUI_VIEW_INFO& info)
{
    // Zeroed first, so nothing from the caller's earlier use of the record reaches the plug-in;
    // bHasOwnGUI stays false when the plug-in ignores the message.
    info = VSTGUI_VIEW_INFO{};
    info.uMessage = kGUIHasOwnGUI;
    info.bHasOwnGUI = false;
    pPlugIn->showGUI(&info);
    return info.bHasOwnGUI;
}

bool tvxHasOwnGUI(CPlugIn* pPlugIn)
{
    VSTGUI_VIEW_INFO info;
    return tvxAskForOwnGUI(pPlugIn, info);
}

std::vector<char> tvxDescriptionPath(CFStringRef bundleIdentifier)
{
    std::vector<char> path;
    CFBundleRef bundle = CFBundleGetBundleWithIdentifier(bundleIdentifier);
    if (!bundle)
        return path;
    const CFOwned url{CFBundleCopyResourceURL(bundle, kDescriptionName, kDescriptionType, nullptr)};
    if (!url.ref)
        return path;
    const CFOwned text{CFURLCopyFileSystemPath(url.ref, kCFURLPOSIXPathStyle)};
    if (!text.ref)
        return path;
    // Sized for the decomposed UTF-8 a non-ASCII folder turns into.
    const CFIndex nSize = CFStringGetMaximumSizeOfFileSystemRepresentation(text.ref);
    if (nSize > 0)
    {
        // Filled to the maximum size with zeros, so the vector holds the terminated path followed
        // by spare zeros; a failed conversion empties it again.
        path.assign(static_cast<size_t>(nSize), '\0');
        if (!CFStringGetFileSystemRepresentation(text.ref, path.data(), nSize))
            path.clear();
    }
    return path;
}
