#include "assessment/compositionchart.h"
