#include "XYPadZQ.h"
