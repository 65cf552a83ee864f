// The file stamp moved to files/; this name stays until session/ includes it from there.
#pragma once

#include "files/FileStamp.h"
