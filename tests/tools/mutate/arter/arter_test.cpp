// Kills every mutant of arter.cpp: the written value, the length of a
// period, both ends of a period and the refusal of the first write.
#include "arter.h"

int main() {
  int a = 0, b = 0;
  if (!Skriv(&a, 3) || a != 3 || Skriv(&a, -1) || a != 3) return 1;
  const Periode p{10, 14};
  if (Dage(p) != 4) return 1;
  if (!Indenfor(p, 10) || !Indenfor(p, 14) || Indenfor(p, 9) || Indenfor(p, 15)) return 1;
  a = b = 0;
  if (GemBegge(&a, &b, -1) || a != 0 || b != 0) return 1;
  if (!GemBegge(&a, &b, 5) || a != 5 || b != 6) return 1;
  return 0;
}
