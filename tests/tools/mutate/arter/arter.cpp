/*
 * Writes that refuse negative values, a period's length and inclusive range test, and two chained
 * writes storing v and v+1.
 */
#include "arter.h"

bool Skriv(int *ud, int v) {
  if (v < 0) return false;
  *ud = v;
  return true;
}

int Dage(const Periode &p) { return p.Tildato - p.Fradato; }

bool Indenfor(const Periode &p, int dato) {
  return dato >= p.Fradato && dato <= p.Tildato;
}

bool GemBegge(int *a, int *b, int v) {
  if (!Skriv(a, v)) return false;
  return Skriv(b, v + 1);
}
