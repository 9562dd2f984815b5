#include "modul.h"

bool Under(int v, int graense) { return v < graense; }
