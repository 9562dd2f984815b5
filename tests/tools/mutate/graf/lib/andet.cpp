/*
 * Returns twice its argument: Dobbelt(1) gives 2.
 */
#include "andet.h"

int Dobbelt(int v) { return 2 * v; }
