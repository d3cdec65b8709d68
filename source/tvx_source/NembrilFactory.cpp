// The effect of the Orvanel deliverables.
#include "Nembril.h"
#include "plugin_factory.h"

CPlugIn* Tavrix_CreatePlugIn()
{
    return new CNembril();
}
