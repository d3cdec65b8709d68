#include "KnobZQ.h"
