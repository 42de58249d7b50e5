#pragma once

// The resource library lives in resources/ at the bottom of the layers; this include path stays
// for code written against the old place.
#include "resources/Resources.h"
