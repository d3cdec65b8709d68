#include "cf_internal.h"
