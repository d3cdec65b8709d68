#include "TvxVSTEditor.h"
