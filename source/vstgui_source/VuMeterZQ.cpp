#include "VuMeterZQ.h"
