#pragma once
// The Polish code pages as the system's units name them: the converter and its tables are
// those of the platform layer (core::PlConv), here under the system's name.
#include "core/PlConv.h"

using PlConv = core::PlConv;
