#pragma once

// Factory hook for GUIs that a plug-in makes itself; the base showGUI hands kGUITimerPing and
// kGUICreateGUI to kGUISyncGUI on to it. Every hook is empty.

struct VSTGUI_VIEW_INFO;
class CPlugIn;

class CTvxViewFactory
{
public:
    static void* createGUI(VSTGUI_VIEW_INFO* pInfo, CPlugIn* pPlugIn);
    static void* destroyGUI();
    static void* timerPing();
    static void* initControls();
    static void* syncGUI();
};
