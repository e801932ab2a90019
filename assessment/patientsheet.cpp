#include "assessment/patientsheet.h"
