#pragma once

#include "animator.h"
#include "ianimationtarget.h"
#include "timingfunctions.h"
