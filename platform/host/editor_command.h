#pragma once
// tvx-host editor: opens a deliverable's editor on an offscreen host view and drives it with a
// script of ticks, mouse and key events and host changes, in driven time.
#include <string>
#include <vector>

namespace tvxhost
{

// args: what follows "editor" on the command line. Returns the program's exit code.
int runEditorCommand(const std::vector<std::string>& args);

} // namespace tvxhost
