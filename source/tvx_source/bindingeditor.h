#pragma once

// What both host bindings do around the framework's editor, whatever the host: locate the GUI
// description in the deliverable's bundle, pick the controls the editor binds (the control map),
// ask the plug-in whether it draws its own GUI, and name the kind of window it opens on. Each
// binding keeps its own bundle identifier and what it answers when a step fails. Main thread.

#include <cstdint>
#include <vector>

#include "plugin.h"

// VSTGUI's platform type of a Cocoa view: the kind of parent the editor opens its frame on, and
// the kind a plug-in's own GUI is given.
constexpr uint32_t kTvxWindowKindNSView = 2;

// The number of the plug-in's records the editor binds (continuous, enumerated, meter and the two
// further bound types); 0 without a plug-in.
int tvxGUIControlCount(CPlugIn* pPlugIn);

// Their list indices, in list order, as a new array (delete[]) with their number in nCount; null
// when there are none.
uint32_t* tvxCreateControlMap(CPlugIn* pPlugIn, int& nCount);

// Asks the plug-in whether it draws its own GUI (message 5) in a zeroed record, which keeps what
// the plug-in wrote; true when it does.
bool tvxAskForOwnGUI(CPlugIn* pPlugIn, VSTGUI_VIEW_INFO& info);
// The same when the answer is all that matters.
bool tvxHasOwnGUI(CPlugIn* pPlugIn);

// The file-system path of the GUI description (the resource "Tavrix" of type "uidesc") of the
// bundle with this identifier, zero-terminated; empty when the bundle, the resource or any
// conversion is missing.
std::vector<char> tvxDescriptionPath(CFStringRef bundleIdentifier);
