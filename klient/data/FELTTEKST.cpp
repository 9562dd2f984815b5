// Widths and plain text forms of stored fields, read from the data dictionary alone.
#include "FELTTEKST.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "BEREGNFELT.h"
#include "INDSTIL.h"
#include "TABOPER.h"

namespace {

// Returns null for a missing table or a field number at or above MAXFELT, so Bredde and Tekst
// treat both as an unknown field: width 0 and empty text.
const FeltDef *FeltAf(const TabDesc *pTd, uint32_t felt) {
  if (!pTd || felt >= static_cast<uint32_t>(MAXFELT)) return nullptr;
  return &pTd->FeltTab[felt];
}

// Computed fields (200 and up) are answered from the column table before pTd is looked at, so pTd
// may be null for them. A foreign key is followed one table further per call, with dybde counting
// the steps.
uint32_t Bredde(const TabDesc *pTd, uint32_t felt, int fFoelg, int dybde) {
  if (felt >= FOERSTE_BEREGNET_FELT) return BeregnetFeltBredde(felt);
  const FeltDef *f = FeltAf(pTd, felt);
  if (!f) return 0;
  // With fFoelg 0 a foreign key falls through to the switch and gets the width of its own stored
  // type, the record number.
  if (f->Ref >= 128 && fFoelg) {
    const TabDesc *pMaal = nullptr;
    TabVar *pTvMaal = nullptr;
    // Past FELT_MAX_FOELG steps, or for a table number that does not resolve, the width is 0
    // rather than a guess.
    if (dybde >= FELT_MAX_FOELG || TabFromNr(f->Ref, &pMaal, &pTvMaal) != 0) return 0;
    return Bredde(pMaal, 1, fFoelg, dybde + 1);
  }
  uint32_t b;
  switch (f->Type) {
    case FT_CHAR:
    case FT_JANEJ: b = 1; break;
    case FT_U8: b = 3; break;
    case FT_I32:
    case FT_U32: b = 5; break;
    case FT_HELTAL:
    case FT_ID: b = 8; break;
    // A text's Size counts its terminator: Size 21 gives 20 characters, and Size 0 gives 0 instead
    // of wrapping to a huge unsigned width.
    case FT_TEKST: b = f->Size > 0 ? f->Size - 1u : 0u; break;
    default: b = f->Bredde; break;
  }
  // Antal 0 means a single element. An array multiplies: an FT_CHAR field with Antal 5 is 5
  // characters wide, matching Tekst putting element i at ud[i].
  if (f->Antal > 0) b *= f->Antal;
  return b;
}

// ud is cleared first, so every early return leaves an empty text. Record n must lie below
// wRecCnt, and element i is read at Offset + i * Size within the record.
void Tekst(const TabDesc *pTd, const TabVar *pTv, uint32_t n, uint32_t felt, char *ud, int dybde) {
  memset(ud, 0, FELTTEKST_LEN);
  const FeltDef *f = FeltAf(pTd, felt);
  if (!f || !pTv || !pTv->pbTab || pTv->wRecCnt == 0 || n >= pTv->wRecCnt) return;
  const uint8_t *rec = pTv->pbTab + static_cast<size_t>(n) * pTd->RecSize;
  const uint32_t antal = f->Antal > 0 ? f->Antal : 1;
  for (uint32_t i = 0; i < antal; ++i) {
    const uint64_t start = f->Offset + static_cast<uint64_t>(i) * f->Size;
    // Stops at the first element that would run past the record; a Size of 0 stops at once instead
    // of reading the same offset Antal times.
    if (f->Size == 0 || start + f->Size > pTd->RecSize) break;
    const uint8_t *el = rec + start;
    // The element holds a record number of another table. That record's field 1 is formatted
    // recursively and appended, padded to that field's width so the elements of an array line up
    // as columns.
    if (f->Ref >= 128) {
      const TabDesc *pMaal = nullptr;
      TabVar *pTvMaal = nullptr;
      // A target table that does not resolve, a depth at the limit or a record number outside the
      // target table leaves the element out.
      if (dybde >= FELT_MAX_FOELG || TabFromNr(f->Ref, &pMaal, &pTvMaal) != 0) continue;
      const uint32_t maalNr = FeltElementU32(el, f->Size);
      if (maalNr >= pTvMaal->wRecCnt) continue;
      char maal[FELTTEKST_LEN];
      Tekst(pMaal, pTvMaal, maalNr, 1, maal, dybde + 1);
      const size_t har = strlen(ud);
      const int b = static_cast<int>(Bredde(pMaal, 1, 1, dybde + 1));
      // Appends after the text already built; snprintf is bounded by the space left, so a long
      // array is cut at FELTTEKST_LEN - 1 characters.
      snprintf(ud + har, FELTTEKST_LEN - har, "%-*s", b, maal);
      continue;
    }
    // Characters and flags land at position i of ud; texts are padded to Size - 1 characters.
    FeltElementTekst(f, el, ud, FELTTEKST_LEN, i, f->Size > 0 ? f->Size - 1 : 0);
  }
}

}  // namespace

// v starts at 0 and receives at most 4 bytes from its lowest address, so a 1- or 2-byte element
// leaves the remaining bytes of v zero.
uint32_t FeltElementU32(const uint8_t *el, uint8_t size) {
  uint32_t v = 0;
  memcpy(&v, el, size < 4 ? size : 4);
  return v;
}

void FeltElementTekst(const FeltDef *f, const uint8_t *el, char *ud, size_t udStr, uint32_t tegnPos,
                      int tekstBredde) {
  if (!f || !el || !ud || udStr == 0) return;
  switch (f->Type) {
    case FT_CHAR:
    case FT_JANEJ:
      // Writes no terminator, so ud must already be zeroed, as Tekst does; a position at udStr - 1
      // or beyond is dropped to keep the last byte free.
      if (tegnPos < udStr - 1) ud[tegnPos] = static_cast<char>(el[0]);
      return;
    case FT_U8: snprintf(ud, udStr, "%3u", static_cast<unsigned>(el[0])); return;
    case FT_I32:
    case FT_HELTAL: {
      int32_t v = static_cast<int32_t>(FeltElementU32(el, f->Size));
      // FT_I32 is right-aligned in 5 columns and FT_HELTAL in 8; a wider value is printed in full,
      // since the snprintf width is a minimum.
      snprintf(ud, udStr, f->Type == FT_I32 ? "%5d" : "%8d", static_cast<int>(v));
      return;
    }
    case FT_U32:
    case FT_ID:
      snprintf(ud, udStr, f->Type == FT_U32 ? "%5u" : "%8u", static_cast<unsigned>(FeltElementU32(el, f->Size)));
      return;
    case FT_FLOAT: {
      float v = 0;
      if (f->Size >= sizeof v) memcpy(&v, el, sizeof v);
      // The width passed is that of the whole part alone: Bredde 8 and Decimaler 2 with 12.5 give
      // "    12,50", six characters, the comma and two decimals. A Size under 4 shows 0.
      FormatKommaTekst(ud, udStr, static_cast<int>(f->Bredde) - f->Decimaler, f->Decimaler, v);
      return;
    }
    case FT_DOUBLE: {
      double v = 0;
      if (f->Size >= sizeof v) memcpy(&v, el, sizeof v);
      // A double is shown rounded to a whole number in Bredde columns; a Size under 8 shows 0.
      FormatKommaTekst(ud, udStr, f->Bredde, 0, v);
      return;
    }
    case FT_TEKST: {
      // A text holds size - 1 characters; one that fills its field has no
      // terminator, so it is read no further.
      const int maks = f->Size > 0 ? f->Size - 1 : 0;
      // The precision maks stops the read at Size - 1 bytes, and the width pads: "Abc" in a Size
      // 21 field with tekstBredde 20 becomes "Abc" and 17 spaces.
      snprintf(ud, udStr, "%-*.*s", tekstBredde < 0 ? 0 : tekstBredde, maks, reinterpret_cast<const char *>(el));
      return;
    }
    default: return;  // types 8 and 11 have no text
  }
}

uint32_t FeltBredde(const TabDesc *pTd, uint32_t felt, int fFoelg) { return Bredde(pTd, felt, fFoelg, 0); }

const char *BeregnetFeltNavn(uint32_t felt) {
  // The caption of OF_UDBETALT follows the normsystem setting; every other computed field takes
  // its caption from the column table.
  if (felt == OF_UDBETALT) return GlobalIndstillinger.normsystem ? "Ind/Udb." : "Udbetalt";
  const KolonneRec *k = FindKolonne(felt);
  return k ? k->navn : "";
}

uint32_t BeregnetFeltBredde(uint32_t felt) {
  const KolonneRec *k = FindKolonne(felt);
  return k ? k->bredde : 0;
}

const char *FeltTilTekst(const TabDesc *pTd, const TabVar *pTv, uint32_t n, uint8_t felt) {
  static char tekst[FELTTEKST_LEN];
  Tekst(pTd, pTv, n, felt, tekst, 0);
  return tekst;
}

char *FormatLongFelt(char *tekst, size_t tekstStr, uint32_t w, int32_t v) {
  if (!tekst || tekstStr == 0) return tekst;
  if (w >= 2 && w <= 9) {
    int64_t p = 1;
    // p is 10^(w-1). The limits are 10^w - 1 above and -(p - 1) below, since the minus takes a
    // column: for w = 3 the range is -99..999, and 1000 or -100 print as "###".
    for (uint32_t i = 1; i < w; ++i) p *= 10;  // 10^(w-1)
    if (v > p * 10 - 1 || v < -(p - 1)) {
      // The number of '#' is cut to tekstStr - 1 so the terminator still fits.
      size_t n = w < tekstStr ? w : tekstStr - 1;
      memset(tekst, '#', n);
      tekst[n] = '\0';
      return tekst;
    }
  }
  // Widths 0, 1 and 10 up skip the range check and print the value in full; the width passed to
  // snprintf is capped at 255.
  snprintf(tekst, tekstStr, "%*ld", static_cast<int>(w > 255 ? 255 : w), static_cast<long>(v));
  return tekst;
}

char *FormatKommaTekst(char *tekst, size_t tekstStr, int w, int d, double v) {
  if (!tekst || tekstStr == 0) return tekst;
  if (d < 0) d = 0;
  if (d > 9) d = 9;
  if (w < 0) w = 0;
  if (w > 255) w = 255;
  // v is scaled to whole units of the last decimal: 3.14159 with d = 2 gives 314.159, rounded to
  // 314 and printed "3,14". The clamp keeps llround within long long, and NaN or an infinity
  // prints as 0.
  double skaleret = v * std::pow(10.0, d);
  long long x = 0;
  if (std::isfinite(skaleret)) {
    if (skaleret > 9.0e18) skaleret = 9.0e18;
    if (skaleret < -9.0e18) skaleret = -9.0e18;
    x = std::llround(skaleret);  // halves away from zero
  }
  if (d == 0) {
    snprintf(tekst, tekstStr, "%*lld", w, x);
    return tekst;
  }
  long long dd = 1;
  for (int i = 0; i < d; ++i) dd *= 10;
  // The sign is written by hand: a value between -1 and 0 has a whole part
  // of 0 that would print without its minus.
  const bool neg = x < 0;
  // The magnitude is taken by unsigned negation and the minus added to the whole part: -0.25 with
  // d = 1 scales to -2.5, rounds away from zero to -3, and prints "-0,3".
  const unsigned long long ux = neg ? 0ull - static_cast<unsigned long long>(x) : static_cast<unsigned long long>(x);
  char hel[32];
  snprintf(hel, sizeof hel, "%s%llu", neg ? "-" : "", ux / static_cast<unsigned long long>(dd));
  // The fraction is zero-padded to d digits: 2.5 with d = 2 is 250, printed "2,50".
  snprintf(tekst, tekstStr, "%*s,%0*llu", w, hel, d, ux % static_cast<unsigned long long>(dd));
  return tekst;
}
