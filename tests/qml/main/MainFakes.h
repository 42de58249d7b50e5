#pragma once

// The page stand-ins live in tests/common; this name stays for test programs that include it.
#include "tests/common/PageFakes.h"
