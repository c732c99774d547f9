// A plug-in whose start block registers no report class.
#include "frame/nrwBaseDllReg.h"
