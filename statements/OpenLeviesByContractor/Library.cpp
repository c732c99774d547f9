/*
 * Registers TOpenLeviesByContractor with the host as a report class.
 */
#include "OpenLeviesByContractor.h"
#include "frame/nrwBaseDllReg.h"

NRW_REGISTER_REPORT_CLASS(plugins::OpenLeviesByContractor::TOpenLeviesByContractor)
