// The pixel formats that the system offers. They take their colour depth from the display.
#pragma once

#include "sim/config.h"

namespace sim {

// The number by which GetPixelFormat and DescribePixelFormat know the offered format that comes closest.
int PixelFormatIndex(const PixelFormat& format);

}  // namespace sim
