/*
 * Registers TFrameProbe as this plug-in's report class when the library loads.
 */
#include "FrameProbe.h"
#include "frame/nrwBaseDllReg.h"

NRW_REGISTER_REPORT_CLASS(probe::TFrameProbe)
