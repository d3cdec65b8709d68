#include "KickButtonZQ.h"
