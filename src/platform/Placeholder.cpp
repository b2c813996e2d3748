// Placeholder so the platform library has a source until the layer lands.
#include "FindError.h"
