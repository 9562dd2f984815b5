// Two functions with a test each, one with none, and a value kept between
// calls that only a later test looks at.
#include "to.h"

int gemt = 0;

bool Under(int v, int g) { return v < g; }

bool Over(int v, int g) { return v > g; }

bool Lig(int v, int g) { return v == g; }

void Gem(int v) { gemt = v + 1; }
