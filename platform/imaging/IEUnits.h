#pragma once
// Units of length shared by measures of the object layer and the print preview.
// Ordinals are stored in object streams: never reorder.

#include "platform/core/TypInfo.h"

#include <cstdint>

enum TIEUnits : uint8_t {
    ieuPIXELS, ieuINCHES, ieuKM, ieuMETERS, ieuCENTIMETERS, ieuMILLIMETERS, ieuMICRONS, ieuNANOMETERS, ieuFEET,
    ieuYARDS, ieuMILES
};
PICTAVO_ENUM_INFO(TIEUnits, "ieuPIXELS", "ieuINCHES", "ieuKM", "ieuMETERS", "ieuCENTIMETERS", "ieuMILLIMETERS",
                  "ieuMICRONS", "ieuNANOMETERS", "ieuFEET", "ieuYARDS", "ieuMILES")
