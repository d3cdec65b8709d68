// The plug-in this package's data model creates: the Orvanel effect.
#include "Nembril.h"
#include "Tavrix_Parameters.h"

CPlugIn* Tavrix_CreatePlugIn()
{
    return new CNembril();
}
