// Reached only through modul.cpp: no test program calls it itself.
#include "inde.h"

int Graense(int g) { return g > 0 ? g : 0; }
