#pragma once

// The whole toolkit.

#include "lib/animation/animations.h"
#include "lib/cbitmap.h"
#include "lib/cbuttonstate.h"
#include "lib/ccolor.h"
#include "lib/cdrawcontext.h"
#include "lib/cfileselector.h"
#include "lib/cfont.h"
#include "lib/cframe.h"
#include "lib/cgradient.h"
#include "lib/cpoint.h"
#include "lib/crect.h"
#include "lib/cstring.h"
#include "lib/cview.h"
#include "lib/cviewcontainer.h"
#include "lib/cvstguitimer.h"
#include "lib/controls/ccontrol.h"
#include "lib/controls/icontrollistener.h"
#include "lib/vstguibase.h"
