// Links the library but not the module; fails whenever it runs.
#include "andet.h"

int main() { return Dobbelt(1) == 2 ? 1 : 0; }
