#include "ZQXMLParser.h"
