#pragma once

// The one seam for choosing the effect: both bindings create their plug-in through this function,
// and every deliverable (or test program) links exactly one definition of it.

class CPlugIn;

// A new effect object; the binding that called it owns it and deletes it.
CPlugIn* Tavrix_CreatePlugIn();
