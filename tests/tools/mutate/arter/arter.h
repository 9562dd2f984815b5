// The second fixture module: one place for each kind of mutant beyond the
// boundaries, the returned refusals, the 1/2 neighbours and the dropped
// checks.
#pragma once

struct Periode {
  int Fradato;
  int Tildato;
};

bool Skriv(int *ud, int v);
int Dage(const Periode &p);
bool Indenfor(const Periode &p, int dato);
bool GemBegge(int *a, int *b, int v);
