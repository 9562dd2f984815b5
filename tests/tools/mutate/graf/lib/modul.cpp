/*
 * Under compares v with the limit after Graense has raised negative limits to zero.
 */
#include "modul.h"
#include "inde.h"

bool Under(int v, int graense) { return v < Graense(graense); }
