#pragma once
// The computed list columns (field numbers 203-386): the caption and width
// of each, which the field switch's headings and the data dictionary's
// widths read; the figures (OBJFELT.h) write their cells.

#include <cstdint>

constexpr uint32_t FOERSTE_OBJFELT = 203;
constexpr uint32_t SIDSTE_OBJFELT = 386;

struct KolonneRec {
  uint16_t felt;
  uint8_t bredde;
  const char *navn;
};

// The column of a field number, or null for a number without one.
const KolonneRec *FindKolonne(uint32_t felt);
