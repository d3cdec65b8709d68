#include "TavrixMeterDetector.h"
