/*
 * Each hook ignores its arguments and returns nullptr, so the factory builds, syncs and tears down
 * nothing.
 */
#include "TavrixGUIFactory.h"

void* CTvxViewFactory::createGUI(VSTGUI_VIEW_INFO*, CPlugIn*)
{
    return nullptr;
}

void* CTvxViewFactory::destroyGUI()
{
    return nullptr;
}

void* CTvxViewFactory::timerPing()
{
    return nullptr;
}

void* CTvxViewFactory::initControls()
{
    return nullptr;
}

void* CTvxViewFactory::syncGUI()
{
    return nullptr;
}
