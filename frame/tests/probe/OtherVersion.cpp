// A plug-in built against an interface version other than the host's: its class record carries the next version.
#include "FrameProbe.h"
#include "frame/nrwBaseDllReg.h"

namespace {
constinit const host::printframe::ClassRef<probe::TFrameProbe> nrwReportClass{"probe::TFrameProbe",
                                                                              host::printframe::kInterfaceVersion + 1};
const frame::Registrar nrwRegistrar{nrwReportClass};
}  // namespace
