#include "TVXSwitchView.h"
