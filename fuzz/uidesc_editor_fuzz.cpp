// Feeds arbitrary bytes to the editor as its GUI description: the editor opens a window on them
// over a host view with the effect as its plug-in, as the Audio Unit binding does, ticks on the
// driven run-loop clock and closes. A description that opens must give a window the host can use.

#include <CoreFoundation/CoreFoundation.h>
#include <hostview/HostView.h>
#include <vstgui/standin.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Nembril.h"
#include "TvxVSTEditor.h"
#include "parameter_store.h"

using namespace VSTGUI;

namespace
{
// One scratch file per fuzzing process, in memory when the system offers it; removed at exit.
struct ScratchFile
{
    ScratchFile()
    {
        const char* tmp = std::getenv("TMPDIR");
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (tmp ? tmp : "/tmp");
        path = std::string(dir) + "/tvx_uidesc_fuzz_" + std::to_string(getpid()) + ".uidesc";
    }
    ~ScratchFile() { std::remove(path.c_str()); }
    std::string path;
};

const std::string& scratchPath()
{
    static const ScratchFile file;
    return file.path;
}

bool writeScratch(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(scratchPath().c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool isFinite(const CRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) &&
           std::isfinite(r.bottom);
}

// Every view the editor built has a finite place and a usable alpha, and the tree is no deeper
// than the editor builds.
void checkTree(const CView* pView, int depth)
{
    check(depth <= kTvxMaxViewNesting + 2);
    check(isFinite(pView->getViewSize()));
    check(isFinite(pView->getMouseableArea()));
    const float alpha = pView->getAlphaValue();
    check(alpha >= 0.0f && alpha <= 1.0f);
    if (const auto* pContainer = dynamic_cast<const CViewContainer*>(pView))
        for (uint32_t i = 0; i < pContainer->getNbViews(); ++i)
            checkTree(pContainer->getView(i), depth + 1);
}

// The binding's control map: the list indices of the controls; its meter map by meter ids.
std::vector<uint32_t> controlMap(CPlugIn& plugIn)
{
    std::vector<uint32_t> map;
    for (int i = 0; i < plugIn.getControlCount(); ++i)
        map.push_back(static_cast<uint32_t>(i));
    return map;
}

void meterMap(CPlugIn& plugIn, int32_t (&map)[kTvxMeterMapSize])
{
    std::fill(std::begin(map), std::end(map), -1);
    for (int i = 0; i < plugIn.getControlCount(); ++i)
    {
        const CUICtrl* pCtrl = plugIn.getUICtrlByListIndex(static_cast<uint32_t>(i));
        if (!pCtrl || pCtrl->uCtrlType != kCtrlMeter)
            continue;
        if (pCtrl->uControlID >= 50 && pCtrl->uControlID <= 59)
            map[pCtrl->uControlID - 50] = i;
        else if (pCtrl->uControlID >= 4096 && pCtrl->uControlID <= 4105)
            map[pCtrl->uControlID - 4086] = i;
    }
}

// The host's window is kept small: a large editor would only make every input slow.
constexpr int kLargestHostSide = 1024;
constexpr int kTicks = 3;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Bitmaps are looked up among the effect's images, so descriptions naming them load them.
    StandIn::setResourceDirectory(TVX_IMAGE_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeScratch(data, size))
        return 0;

    CNembril effect;
    effect.initialize();
    effect.prepareForPlay();
    ParameterStore store(effect.getControlCount() + 2);
    hostview::HostView view(400, 300);
    CTvxVSTEditor editor;
    if (!editor.open(view.nativeHandle(), &effect, scratchPath().c_str(), store.unit()))
    {
        check(!editor.isOpen());
        return 0;
    }

    float width = 0.0f;
    float height = 0.0f;
    editor.getSize(width, height);
    check(width >= 1.0f && width <= kTvxMaxEditorSize);
    check(height >= 1.0f && height <= kTvxMaxEditorSize);
    view.setSize(std::min(static_cast<int>(width), kLargestHostSide),
                 std::min(static_cast<int>(height), kLargestHostSide));

    editor.initPluginCustomGUI();
    std::vector<uint32_t> map = controlMap(effect);
    editor.copyControlMap(map.data(), static_cast<int>(map.size()));
    editor.initControls(true);
    int32_t meters[kTvxMeterMapSize];
    meterMap(effect, meters);
    editor.copyMeterMap(meters);
    checkTree(editor.getFrame(), 0);

    for (int i = 0; i < kTicks; ++i)
    {
        TvxCFRunLoopAdvance(CFRunLoopGetCurrent(), 50);
        view.update();
    }
    checkTree(editor.getFrame(), 0);
    editor.close();
    check(!editor.isOpen());
    // Nothing of the closed editor may still fire.
    TvxCFRunLoopAdvance(CFRunLoopGetCurrent(), 50);
    return 0;
}
