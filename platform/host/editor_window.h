#pragma once
// The host's answers when a plug-in's editor does not come up in its view, the same for every
// format: a window size the view cannot show, and an editor that did not open, explained from
// the bundle where the host can tell why.
#include <CoreFoundation/CoreFoundation.h>

#include <string>

namespace tvxhost
{

// True when the host's view shows a window of this size: whole pixels from 1 to the view's
// largest side. Otherwise false with the line that says so.
bool showableEditorSize(double width, double height, std::string& error);

// "the plug-in opened no editor", with the reason the bundle shows (its GUI description missing,
// or not parsing: the parser's reason and offset); without one, the format's error code when
// there is one (not 0).
std::string noEditorMessage(CFBundleRef bundle, long code = 0);

} // namespace tvxhost
