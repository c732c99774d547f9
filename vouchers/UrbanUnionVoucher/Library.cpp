/*
 * Registers TUrbanUnionVoucher as the report class this library exports.
 */
#include "UrbanUnionVoucher.h"
#include "frame/nrwBaseDllReg.h"

NRW_REGISTER_REPORT_CLASS(plugins::UrbanUnionVoucher::TUrbanUnionVoucher)
