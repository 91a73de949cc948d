// A base source that keeps to its layer.
#include <vector>

#include "platform/convert.h"
