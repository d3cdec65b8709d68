// The binding's editor side: the Cocoa view property that names the view bundle, and the two
// properties with which that view opens the editor in the host's view and closes it again.

#include <vector>

#include "Tavrix2AUFilter.h"
#include "bindingeditor.h"

namespace
{

const CFStringRef kBundleIdentifier = CFSTR("developer.audiounit.orvanel");
const CFStringRef kViewBundleName = CFSTR("Orvanel_AU");
const CFStringRef kViewBundleType = CFSTR("bundle");
const CFStringRef kViewClassName = CFSTR("Orvanel416296_ViewFactory");

} // namespace

int Tavrix2AUFilter::getGUIControlCount()
{
    return tvxGUIControlCount(m_pPlugIn);
}

uint32_t* Tavrix2AUFilter::createControlMap()
{
    int nCount = 0;
    return tvxCreateControlMap(m_pPlugIn, nCount);
}

OSStatus Tavrix2AUFilter::GetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                          AudioUnitElement inElement, UInt32& outDataSize,
                                          Boolean& outWritable)
{
    if (inScope == kAudioUnitScope_Global)
    {
        // Without the framework's editor there is no view to name: the base answers for 31.
        if (inID == kAudioUnitProperty_CocoaUI && m_pPlugIn && m_pPlugIn->m_bCustomVSTGUIEnabled)
        {
            outDataSize = sizeof(AudioUnitCocoaViewInfo);
            outWritable = false;
            return noErr;
        }
        if (inID == kTvxAUProperty_OpenEditor)
        {
            outDataSize = 8;
            outWritable = false;
            return noErr;
        }
    }
    return AUMIDIEffectBase::GetPropertyInfo(inID, inScope, inElement, outDataSize, outWritable);
}

OSStatus Tavrix2AUFilter::GetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                      AudioUnitElement inElement, void* outData)
{
    if (inID == kAudioUnitProperty_CocoaUI && inScope == kAudioUnitScope_Global && m_pPlugIn &&
        m_pPlugIn->m_bCustomVSTGUIEnabled)
        return getCocoaViewInfo(outData);
    return AUMIDIEffectBase::GetProperty(inID, inScope, inElement, outData);
}

OSStatus Tavrix2AUFilter::SetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                      AudioUnitElement, const void* inData, UInt32 inDataSize)
{
    if (inScope == kAudioUnitScope_Global)
    {
        if (inID == kTvxAUProperty_OpenEditor)
            return openEditor(inData, inDataSize);
        if (inID == kTvxAUProperty_CloseEditor)
            return closeEditor();
    }
    return kAudioUnitErr_InvalidProperty;
}

OSStatus Tavrix2AUFilter::getCocoaViewInfo(void* outData)
{
    if (!outData)
        return kAudio_ParamError;
    CFBundleRef bundle = CFBundleGetBundleWithIdentifier(kBundleIdentifier);
    if (!bundle)
        return kAudio_FileNotFoundError;
    CFURLRef url = CFBundleCopyResourceURL(bundle, kViewBundleName, kViewBundleType, nullptr);
    if (!url)
        return kAudio_FileNotFoundError;
    // The host releases both.
    auto* pInfo = static_cast<AudioUnitCocoaViewInfo*>(outData);
    pInfo->mCocoaAUViewBundleLocation = url;
    pInfo->mCocoaAUViewClass[0] = static_cast<CFStringRef>(CFRetain(kViewClassName));
    return noErr;
}

OSStatus Tavrix2AUFilter::openEditor(const void* inData, UInt32 inDataSize)
{
    // The record is read and written whole: a smaller buffer is refused before any step.
    if (!inData || inDataSize < sizeof(AU_EDITOR_INFO) || !m_pPlugIn)
        return kAudio_ParamError;
    // The record's size fields are the caller's output; the base hands its buffer through.
    auto* pInfo = static_cast<AU_EDITOR_INFO*>(const_cast<void*>(inData));

    if (tvxHasOwnGUI(m_pPlugIn))
    {
        VSTGUI_VIEW_INFO own{};
        own.uMessage = kGUIOpenOwnGUI;
        own.pWindow = pInfo->parentView;
        own.uWindowKind = kTvxWindowKindNSView;
        own.pAUInstance = pInfo->audioUnit;
        own.bHasOwnGUI = true;
        if (m_pPlugIn->showGUI(&own))
        {
            pInfo->width = static_cast<float>(own.nGUIWidth);
            pInfo->height = static_cast<float>(own.nGUIHeight);
            return noErr;
        }
    }

    std::vector<char> path = tvxDescriptionPath(kBundleIdentifier);
    if (path.empty())
        return kAudio_FileNotFoundError;

    // A failed open leaves the host's view empty; the property still succeeds.
    if (!m_GUIEditor.open(pInfo->parentView, m_pPlugIn, path.data(), pInfo->audioUnit))
        return noErr;
    m_GUIEditor.getSize(pInfo->width, pInfo->height);
    m_GUIEditor.initPluginCustomGUI();
    uint32_t* pMap = createControlMap();
    m_GUIEditor.copyControlMap(pMap, getGUIControlCount());
    delete[] pMap;
    m_GUIEditor.initControls(true);
    m_GUIEditor.copyMeterMap(m_nMeterMap);
    return noErr;
}

OSStatus Tavrix2AUFilter::closeEditor()
{
    if (!m_pPlugIn)
        return noErr;
    VSTGUI_VIEW_INFO info;
    if (tvxAskForOwnGUI(m_pPlugIn, info))
    {
        info.uMessage = kGUICloseOwnGUI;
        m_pPlugIn->showGUI(&info);
    }
    // A plug-in that refused to open its own window got the framework editor, whatever it says
    // now: that window must not outlive the host's view.
    m_GUIEditor.close();
    return noErr;
}
