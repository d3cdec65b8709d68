// A tiny deliverable: loads a bitmap through the bundle that holds this code.

#include <vstgui/vstgui.h>

extern "C" __attribute__((visibility("default"))) int toolkitProbeBitmapWidth(const char* name)
{
    VSTGUI::CreateVSTGUIBundleRef();
    auto* bitmap = new VSTGUI::CBitmap(VSTGUI::CResourceDescription(name));
    int width = static_cast<int>(bitmap->getWidth());
    bitmap->forget();
    VSTGUI::ReleaseVSTGUIBundleRef();
    return width;
}
