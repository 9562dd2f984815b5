/*
 * Exits with 0 only when Under(2, 3) holds and Under(3, 3) does not.
 */
#include "modul.h"

int main() { return Under(2, 3) && !Under(3, 3) ? 0 : 1; }
