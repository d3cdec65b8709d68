#include "SliderZQ.h"
