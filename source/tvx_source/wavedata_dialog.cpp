// The file dialog half of CWaveData: kept apart from the reader so that the reader needs
// nothing of the toolkit.

#include "wavedata.h"

#include "vstgui/lib/cfileselector.h"

bool CWaveData::initWithUserWAVFile(char* /*pInitDir*/)
{
    m_bWaveLoaded = false;
    VSTGUI::CNewFileSelector* pSelector =
        VSTGUI::CNewFileSelector::create(nullptr, VSTGUI::CNewFileSelector::kSelectFile);
    if (!pSelector)
        return false;
    // A cancelled dialog leaves the previous samples in place.
    if (pSelector->runModal())
    {
        if (VSTGUI::UTF8StringPtr pPath = pSelector->getSelectedFile(0))
            m_bWaveLoaded = readWaveFile(pPath);
    }
    pSelector->forget();
    return m_bWaveLoaded;
}
