// Record lines of the import file and the parser that fills a record of any table from one.
#include "IMPORT.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "DATO.h"
#include "FINDREC.h"
#include "LOGFIL.h"
#include "TABOPER.h"
// time() through the program's clock (the one every other stamp reads, and
// the one tests set), not the C library's coarser one.
#include "win/ktime.h"

// Set to 1 when a status line whose first field begins with 'G' is read; nothing in this file sets
// it back to 0.
int GFlag = 0;

namespace {

// Value domains that only this parser gives meaning to.
constexpr uint8_t REF_NEJ = 16;      // always 'N'
constexpr uint8_t REF_KALDAG = 66;   // school-day calendar of skka
// Ref values from here up name the table that a foreign key points into. MaadeFor sends them to
// Maade::Fremmed, and BehandlVaerdi hands Ref to TabFromNr.
constexpr uint8_t FOERSTE_FREMMED = 128;

// The object letters that ParseRecordLine accepts. 'A' is accepted but has no case in
// StatusFraBogstav, so it leaves the status field as it was.
constexpr char kObjektBogstaver[] = "ABCFLSUP";

bool ErBlank(char c) { return c == ' ' || c == '\t'; }
bool ErCiffer(char c) { return c >= '0' && c <= '9'; }

// Only spaces and tabs are trimmed, so a trailing '\r' stays part of the value.
std::string_view UdenBlanke(std::string_view v) {
  while (!v.empty() && ErBlank(v.front())) v.remove_prefix(1);
  while (!v.empty() && ErBlank(v.back())) v.remove_suffix(1);
  return v;
}

// A whole decimal integer, blanks around it allowed. Values beyond the
// 64-bit range come back clamped, so the range checks still see them.
bool LaesHeltal(std::string_view v, long long *ud) {
  v = UdenBlanke(v);
  // A value of only blanks is no number.
  if (v.empty()) return false;
  bool minus = false;
  if (v.front() == '+' || v.front() == '-') {
    minus = v.front() == '-';
    v.remove_prefix(1);
  }
  // A lone sign such as "-" is refused.
  if (v.empty()) return false;
  // Every character is checked before conversion, so "12a" or "1 2" fail rather than yielding 12
  // or 1.
  for (char c : v)
    if (!ErCiffer(c)) return false;
  unsigned long long x = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
  (void)p;
  // From_chars read the digits without the sign. "-99999999999999999999" is out of range, becomes
  // LLONG_MAX, and is negated to -LLONG_MAX, which still fits.
  if (ec == std::errc::result_out_of_range || x > static_cast<unsigned long long>(LLONG_MAX))
    x = static_cast<unsigned long long>(LLONG_MAX);
  *ud = minus ? -static_cast<long long>(x) : static_cast<long long>(x);
  return true;
}

// A decimal number with an optional fraction and exponent. Without the
// comma rule a Danish decimal comma is taken for the point. Independent of
// the C locale, which the program may have set to Danish.
bool LaesDecimaltal(std::string_view v, double *ud) {
  v = UdenBlanke(v);
  std::string s(v);
  // The comma is swapped only when no point is present: "1,5" becomes "1.5", while "1.000,5" keeps
  // its comma and fails the end check below.
  if (s.find('.') == std::string::npos) {
    size_t k = s.find(',');
    if (k != std::string::npos) s[k] = '.';
  }
  size_t i = 0;
  bool minus = false;
  // The sign is taken by hand and conversion starts after it, because from_chars does not accept a
  // leading '+'.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) minus = s[i++] == '-';
  const size_t start = i;
  size_t cifre = 0;
  while (i < s.size() && ErCiffer(s[i])) ++i, ++cifre;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && ErCiffer(s[i])) ++i, ++cifre;
  }
  // The mantissa needs a digit, so "." and "-" fail, while ".5" and "5." pass.
  if (cifre == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t eks = 0;
    while (i < s.size() && ErCiffer(s[i])) ++i, ++eks;
    // An exponent marker needs digits, so "1e" and "1e+" fail.
    if (eks == 0) return false;
  }
  // Any character left over, such as a second point or a trailing letter, rejects the whole value.
  if (i != s.size()) return false;
  double x = 0;
  auto [p, ec] = std::from_chars(s.data() + start, s.data() + s.size(), x);
  (void)p;
  if (ec == std::errc::result_out_of_range) x = x == 0 ? 0 : DBL_MAX;
  *ud = minus ? -x : x;
  return true;
}

// The leading number of a text, 0 when it has none (the reading of a value
// that is not itself a number field, for the limits).
double LaesForanTal(std::string_view v) {
  while (!v.empty() && ErBlank(v.front())) v.remove_prefix(1);
  // Only a sign, digits and points are taken, with no exponent or comma. "7,5" reads as 7, "12abc"
  // as 12, and "abc" or "1.2.3" as 0, because LaesDecimaltal refuses the prefix.
  size_t n = 0;
  if (n < v.size() && (v[n] == '+' || v[n] == '-')) ++n;
  while (n < v.size() && (ErCiffer(v[n]) || v[n] == '.')) ++n;
  double x = 0;
  if (!LaesDecimaltal(v.substr(0, n), &x)) return 0;
  return x;
}

// Strtoll skips leading whitespace, stops at the first non-digit and gives 0 when no digits lead,
// so "5x" is 5.
long long LaesForanHeltal(const char *tekst) { return strtoll(tekst, nullptr, 10); }

bool ErIntegerType(uint8_t type) {
  return type == FT_U8 || type == FT_I32 || type == FT_U32 || type == FT_HELTAL ||
         type == FT_ID || type == FT_INT;
}
bool ErDecimalType(uint8_t type) { return type == FT_FLOAT || type == FT_DOUBLE; }

// How a field's value from the line is stored.
enum class Maade { Fremmed, DatoGruppe, Minutter, Kaldag, Intet, Type };

// The foreign-key range is tested first, so a Ref of 128 or more is never taken for one of the
// special domains. Any other Ref that is not REF_INGEN is checked but not stored.
Maade MaadeFor(const FeltDef &fd) {
  if (fd.Ref >= FOERSTE_FREMMED) return Maade::Fremmed;
  if (fd.Ref == REF_DATOGRUPPE) return Maade::DatoGruppe;
  if (fd.Ref == REF_MINUTNORM) return Maade::Minutter;
  if (fd.Ref == REF_KALDAG) return Maade::Kaldag;
  if (fd.Ref != REF_INGEN) return Maade::Intet;
  return Maade::Type;
}

// Bytes a stored value takes from its place.
uint32_t Bredde(const FeltDef &fd, Maade m) {
  // Foreign keys store a record number, minute norms a float and calendars a relation number, each
  // 4 bytes. Intet gives 0, which makes BehandlVaerdi return before writing.
  switch (m) {
    case Maade::Fremmed:
    case Maade::Minutter:
    case Maade::Kaldag:
      return 4;
    case Maade::DatoGruppe:
      return DATOGRUPPE_LEN;
    case Maade::Intet:
      return 0;
    case Maade::Type:
      break;
  }
  // The 32-bit integer types and FT_FLOAT keep this default of 4.
  uint32_t b = 4;
  switch (fd.Type) {
    case FT_CHAR:
    case FT_U8:
    case FT_JANEJ:
      b = 1;
      break;
    case FT_DOUBLE:
      b = 8;
      break;
    case FT_TEKST:
      b = fd.Size;
      break;
    default:
      break;
  }
  // The field is zeroed over its whole size before the value is written.
  return b > fd.Size ? b : fd.Size;
}

bool Passer(const TabDesc *pTd, uint32_t offset, uint32_t bredde) {
  // The sum is taken in 64 bits so that an offset near UINT32_MAX cannot wrap past the check.
  return uint64_t(offset) + bredde <= pTd->RecSize;
}

// Memcpy writes in native byte order at any alignment.
void Skriv32(uint8_t *p, uint32_t v) { memcpy(p, &v, 4); }
void SkrivF32(uint8_t *p, float v) { memcpy(p, &v, 4); }

// Names are compared up to FELTNAVN_LEN characters. The result is -1 when no field of the table
// has that name.
int FeltIndeks(const TabDesc *pTd, const char *navn) {
  for (int i = 0; i < pTd->AntalFelter && i < MAXFELT; ++i)
    if (strncmp(pTd->FeltTab[i].Navn, navn, FELTNAVN_LEN) == 0) return i;
  return -1;
}

void MarkerBlok(const TabDesc *pTd, TabVar *pTv, uint32_t recnr) {
  // Flags the block that holds recnr, for example block 2 for record 250 with 100 records per
  // block. A zero RecPrBlok skips the flag, which avoids a division by zero.
  if (pTv->pfSave != nullptr && pTd->RecPrBlok != 0) pTv->pfSave[recnr / pTd->RecPrBlok] = 1;
}

uint8_t StatusFraBogstav(char bogstav, bool *saet) {
  *saet = true;
  switch (bogstav) {
    case 'B': return 3;
    case 'C': return 210;
    case 'F': return 230;
    case 'L': return 220;
    case 'P': return 32;
    case 'S': return 1;
    case 'U': return 2;
    // *saet false tells the caller to leave the status field alone.
    default: *saet = false; return 0;
  }
}

// Checks one value of a field and stores it. 0 or an error kind.
int BehandlVaerdi(const TabDesc *pTd, const FeltDef &fd, uint8_t *rec, uint32_t rep,
                  std::string_view v) {
  // An empty value of an optional field leaves the field as it was in the record.
  if (v.empty()) return fd.Flag != 0 ? IMPFEJL_TVUNGET : 0;

  const Maade m = MaadeFor(fd);
  const bool heltal = m == Maade::Type && ErIntegerType(fd.Type);
  // A minute norm that starts with '-' is not parsed as a decimal; it is read as a leading number
  // and then stored as -1 below.
  const bool decimal = (m == Maade::Type && ErDecimalType(fd.Type)) ||
                       (m == Maade::Minutter && v.front() != '-');
  long long ht = 0;
  double x = 0;
  if (heltal) {
    // A date field that is not a whole number is reported as a bad date rather than a bad value.
    if (!LaesHeltal(v, &ht)) return fd.VisArt == VA_DATO ? IMPFEJL_DATO : IMPFEJL_VAERDI;
    x = static_cast<double>(ht);
  } else if (decimal) {
    if (!LaesDecimaltal(v, &x)) return IMPFEJL_VAERDI;
  } else {
    // Values that are not number fields are read only so the limits below can be applied: "12abc"
    // gives 12, and "abc" gives 0.
    x = LaesForanTal(v);
  }

  // A limit of 0 means no limit, so with Min 1 the text "0" is too small, while a Min of 0 checks
  // nothing.
  if (fd.Min != 0 && x < fd.Min) return IMPFEJL_LILLE;
  if (fd.Max != 0 && x > fd.Max) return IMPFEJL_STOR;

  if (fd.VisArt == VA_DATO || m == Maade::DatoGruppe) {
    long long d = 0;
    // The date is checked on the text itself: it must be a whole number in the 32-bit unsigned
    // range that GyldigDato accepts.
    if (!LaesHeltal(v, &d) || d < 0 || d > UINT32_MAX || !GyldigDato(static_cast<Dato>(d)))
      return IMPFEJL_DATO;
  }
  // The comparison is exact, so "j" or "J " is refused.
  if (fd.VisArt == VA_JANEJ && v != "J" && v != "N") return IMPFEJL_VAERDI;

  // What the field's type can hold: a value outside it is refused rather
  // than wrapped into a different number.
  if (heltal) {
    long long lav = INT32_MIN, hoej = INT32_MAX;
    // A byte accepts both signed and unsigned texts: "-1" passes and is stored as 255.
    if (fd.Type == FT_U8) lav = -128, hoej = 255;
    // Unsigned 32-bit types widen only the upper bound; the lower bound stays at INT32_MIN.
    if (fd.Type == FT_U32 || fd.Type == FT_ID) hoej = UINT32_MAX;
    if (ht < lav) return IMPFEJL_LILLE;
    if (ht > hoej) return IMPFEJL_STOR;
  } else if (decimal && fd.Type != FT_DOUBLE) {
    // Float fields and minute norms must fit a float; only doubles take the full double range.
    if (x < -FLT_MAX) return IMPFEJL_LILLE;
    if (x > FLT_MAX) return IMPFEJL_STOR;
  }

  const uint32_t bredde = Bredde(fd, m);
  // Repetition rep sits rep sizes after the field's offset: with Offset 20 and Size 4, rep 2 lands
  // at 28.
  const uint64_t offset64 = fd.Offset + uint64_t(rep) * fd.Size;
  // A value that has nowhere to go is accepted without being stored.
  if (bredde == 0 || offset64 > UINT32_MAX || !Passer(pTd, uint32_t(offset64), bredde)) return 0;
  uint8_t *felt = rec + offset64;
  // A terminated copy for the callees that take C strings.
  const std::string tekst(v);

  switch (m) {
    case Maade::Fremmed: {
      const TabDesc *pMaal = nullptr;
      TabVar *pMaalTv = nullptr;
      uint32_t fundet = 0;
      // The text is parsed as a key of the target table's first field. The result is 0 when the
      // table or the record is not found.
      if (TabFromNr(fd.Ref, &pMaal, &pMaalTv) == 0)
        fundet = FindRec(pMaal, pMaalTv, ParseFeltVaerdi(pMaal, tekst.c_str()), KLASSE_AKTUEL);
      Skriv32(felt, fundet);
      // An unfound key is an error only when Flag is exactly 1, the field is not text and the
      // value is not "0"; otherwise 0 is stored and the value accepted.
      if (fundet == 0 && fd.Type != FT_TEKST && v != "0" && fd.Flag == 1) return IMPFEJL_FREMMED;
      return 0;
    }
    case Maade::DatoGruppe: {
      // The text already passed the date check above, so strtoul reads all of it.
      const Dato d = static_cast<Dato>(strtoul(tekst.c_str(), nullptr, 10));
      Uge uge = 0;
      uint8_t dag = 0;
      DatoTilUge(d, &uge, &dag);
      // Layout: the date at 0, the week at 4 and again at 8, and the day at 12.
      Skriv32(felt, d);
      Skriv32(felt + 4, uge);
      Skriv32(felt + 8, uge);
      felt[12] = dag;
      return 0;
    }
    case Maade::Minutter:
      // Any value that starts with '-' is stored as -1, so "-5" also becomes -1.
      SkrivF32(felt, v.front() == '-' ? -1.0f : static_cast<float>(x));
      return 0;
    case Maade::Kaldag: {
      uint32_t kdagrel = 0;
      // Reads AntalAr from this same record, so that field must be stored first, which means
      // earlier in the line's field order.
      int fejl = ImportKaldagrel(pTd, rec, tekst.c_str(), &kdagrel);
      if (fejl != 0) return fejl;
      Skriv32(felt, kdagrel);
      return 0;
    }
    case Maade::Intet:
      return 0;
    case Maade::Type:
      break;
  }

  // Bredde was at least Size and Passer checked it, so zeroing Size bytes stays inside the record.
  memset(felt, 0, fd.Size);
  switch (fd.Type) {
    case FT_U8:
      // The range check above allowed -128..255; the cast stores -1 as 255.
      felt[0] = static_cast<uint8_t>(ht);
      break;
    case FT_CHAR:
    case FT_JANEJ:
      // Only the first character is stored.
      felt[0] = static_cast<uint8_t>(v.front());
      break;
    case FT_I32:
    case FT_U32:
    case FT_HELTAL:
    case FT_ID:
    case FT_INT:
      // Negative values are stored in two's complement through the unsigned cast.
      Skriv32(felt, static_cast<uint32_t>(ht));
      break;
    case FT_FLOAT:
      SkrivF32(felt, static_cast<float>(x));
      break;
    case FT_DOUBLE:
      memcpy(felt, &x, 8);
      break;
    case FT_TEKST: {
      // At most Size - 1 characters, so the text stays terminated.
      size_t n = v.size();
      // Size is at least 1 here, because a zero-size text gets width 0 and returned earlier. With
      // Size 8, "Mathematics" is stored as "Mathema" followed by the zero left by memset.
      if (n > fd.Size - 1u) n = fd.Size - 1u;
      memcpy(felt, v.data(), n);
      break;
    }
    default:  // the character-less types stay zero
      break;
  }
  return 0;
}

// The status-like fields that do not come from the line.
void SaetDomaeneFelter(const TabDesc *pTd, uint8_t *rec, char bogstav,
                       const ImportStatus *pStatus) {
  // Runs after the line's values, so these fields override anything the line put in them.
  bool saetStatus = false;
  const uint8_t status = StatusFraBogstav(bogstav, &saetStatus);
  for (int i = 0; i < pTd->AntalFelter && i < MAXFELT; ++i) {
    const FeltDef &fd = pTd->FeltTab[i];
    switch (fd.Ref) {
      case REF_NEJ:
        if (Passer(pTd, fd.Offset, 1)) rec[fd.Offset] = 'N';
        break;
      case REF_STATUS:
        // Only letters that StatusFraBogstav maps set the status; 'A' leaves it.
        if (saetStatus && Passer(pTd, fd.Offset, 1)) rec[fd.Offset] = status;
        break;
      case REF_GRUPPE:
      case REF_AKTIV:
        if (Passer(pTd, fd.Offset, 4)) Skriv32(rec + fd.Offset, 1);
        break;
      case REF_AENDRTID:
        // Without a status the change time is 0.
        if (Passer(pTd, fd.Offset, 4)) Skriv32(rec + fd.Offset, pStatus ? pStatus->Tidsstempel : 0);
        break;
      case REF_MEDTAL:
        if (Passer(pTd, fd.Offset, 4)) Skriv32(rec + fd.Offset, 0);
        break;
      default:
        break;
    }
  }
}

// The fields of a line: cut at each ';' and at the end, so n ';' give
// n + 1 fields. Into felter, emptied first: a caller that keeps its vector
// from line to line allocates once, not per line.
void DelFelter(std::string_view linje, char skille, std::vector<std::string_view> *felter) {
  // "a;;b" gives "a", "", "b", and an empty line gives one empty field. The views point into linje
  // and are valid only while it lives.
  felter->clear();
  size_t start = 0;
  for (;;) {
    size_t k = linje.find(skille, start);
    if (k == std::string_view::npos) {
      felter->push_back(linje.substr(start));
      return;
    }
    felter->push_back(linje.substr(start, k - start));
    start = k + 1;
  }
}

}  // namespace

// ---- Key texts ----

const void *ParseFeltVaerdi(const TabDesc *pTd, const char *tekst) {
  // One buffer per type, wide enough for any key length a lookup compares.
  alignas(8) static uint8_t buf[FT_TEKST + 1][256];
  // A null text is read like an empty one, so the key becomes all zeros.
  if (tekst == nullptr) tekst = "";
  // The key is always read as the type of the table's first field.
  const uint8_t type = pTd->FeltTab[0].Type;
  // Types above FT_TEKST share buffer 0. A returned key stays valid only until the next call for
  // the same type.
  uint8_t *b = buf[type <= FT_TEKST ? type : 0];
  memset(b, 0, sizeof buf[0]);
  switch (type) {
    case FT_U8:
      b[0] = static_cast<uint8_t>(LaesForanHeltal(tekst));
      break;
    case FT_JANEJ:
    case FT_CHAR:
      // An empty text gives a zero byte.
      b[0] = static_cast<uint8_t>(tekst[0]);
      break;
    case FT_I32:
    case FT_U32:
    case FT_HELTAL:
    case FT_ID:
    case FT_INT:
      Skriv32(b, static_cast<uint32_t>(LaesForanHeltal(tekst)));
      break;
    case FT_FLOAT:
      SkrivF32(b, static_cast<float>(LaesForanTal(tekst)));
      break;
    case FT_DOUBLE: {
      double x = LaesForanTal(tekst);
      memcpy(b, &x, 8);
      break;
    }
    case FT_TEKST: {
      // Text keys are cut at 255 bytes; the rest of the buffer stays zero.
      size_t n = strnlen(tekst, sizeof buf[0] - 1);
      memcpy(b, tekst, n);
      break;
    }
    default:
      break;
  }
  return b;
}

// ---- The record line ----

int ParseRecordLine(const TabDesc *pTd, TabVar *pTv, const char *linje, char bogstav,
                    uint32_t recnr, ImportStatus *pStatus, int fKomma) {
  // Missing tables are reported as an overflow, the same code NewRec failures get in
  // ImportRecordLine.
  if (pTd == nullptr || pTv == nullptr) return IMPFEJL_OVERLOEB;
  // Strnlen with a bound of 2 reads no more than the two bytes needed to tell a line that is too
  // short.
  if (linje == nullptr || strnlen(linje, 2) < 2) return IMPFEJL_KORT;
  // The test for 0 is needed because strchr finds the terminator when asked for 0.
  if (bogstav == 0 || strchr(kObjektBogstaver, bogstav) == nullptr) return IMPFEJL_OBJEKTSTATUS;
  uint8_t *rec = GetRec(pTd, pTv, recnr);
  if (rec == nullptr) return IMPFEJL_OVERLOEB;

  // Kept from line to line: an import reads millions of lines.
  thread_local std::vector<std::string_view> felter, dele;
  DelFelter(linje, ';', &felter);
  int fejl = 0;
  // Parsing stops at the first failing value; columns past MAXFELT are ignored.
  for (size_t p = 0; p < felter.size() && p < MAXFELT && fejl == 0; ++p) {
    const uint8_t nr = pTd->FeltOrden[p];
    // FeltOrden maps a 0-based line column to a 1-based field number. A 0 or out-of-range number
    // skips the column.
    if (nr == 0 || nr > pTd->AntalFelter || nr > MAXFELT) continue;
    const FeltDef &fd = pTd->FeltTab[nr - 1];
    const std::string_view *vaerdier = &felter[p];
    size_t antalVaerdier = 1;
    if (fKomma) {
      // In comma mode "1,2,3" fills repetitions 0, 1 and 2, so a decimal comma inside a value also
      // splits it.
      DelFelter(felter[p], ',', &dele);
      vaerdier = dele.data();
      antalVaerdier = dele.size();
    }
    // Antal 0 counts as one repetition; values beyond Antal are ignored.
    const uint32_t antal = fd.Antal == 0 ? 1 : fd.Antal;
    for (size_t i = 0; i < antalVaerdier && i < antal; ++i) {
      int art = BehandlVaerdi(pTd, fd, rec, static_cast<uint32_t>(i), vaerdier[i]);
      if (art != 0) {
        // The error code carries the failing kind and the 0-based line column.
        fejl = ImpFejlKode(art, static_cast<int>(p));
        break;
      }
    }
  }

  if (fejl == 0) {
    // Forced fields behind the end of the line.
    int hoejeste = -1;
    // Finds the last column that maps to a forced field. Empty forced fields inside the line were
    // already caught by BehandlVaerdi.
    for (int p = 0; p < pTd->AntalFelter && p < MAXFELT; ++p) {
      const uint8_t nr = pTd->FeltOrden[p];
      if (nr != 0 && nr <= pTd->AntalFelter && nr <= MAXFELT && pTd->FeltTab[nr - 1].Flag != 0)
        hoejeste = p;
    }
    // With a forced field in column 5 and a line of 4 fields, the error names column 4, the first
    // missing one.
    if (hoejeste >= 0 && static_cast<size_t>(hoejeste) >= felter.size())
      fejl = ImpFejlKode(IMPFEJL_MANGLER, static_cast<int>(felter.size()));
  }

  // Runs even after an error; the callers that get an error delete the record.
  SaetDomaeneFelter(pTd, rec, bogstav, pStatus);
  // The table is marked for sorting after any change.
  pTv->fSorter = 1;
  MarkerBlok(pTd, pTv, recnr);
  return fejl;
}

int ImportRecordLine(const char *linje, char bogstav, const TabDesc *pTd, TabVar *pTv,
                     ImportStatus *pStatus, int fKomma) {
  if (pTd == nullptr || pTv == nullptr) return IMPFEJL_OVERLOEB;
  // A new record per line; 0 means none could be made.
  const uint32_t r = NewRec(pTd, pTv);
  if (r == 0) return IMPFEJL_OVERLOEB;
  const int fejl = ParseRecordLine(pTd, pTv, linje, bogstav, r, pStatus, fKomma);
  if (fejl != 0) {
    // The half-filled record is removed, so a failed line leaves no record behind.
    DelRec(pTd, pTv, r);
    return fejl;
  }
  if (pStatus != nullptr) {
    pTv->FilOrd = pStatus->Tidsstempel;
    // Lines are counted per table type letter.
    ++pStatus->Antal[pTd->TypeBogstav];
  }
  return 0;
}

uint32_t AddRecordFromLine(const TabDesc *pTd, TabVar *pTv, const char *linje, char bogstav) {
  if (pTd == nullptr || pTv == nullptr) return 0;
  const uint32_t r = NewRec(pTd, pTv);
  if (r == 0) return 0;
  // Without a status the change time is stored as 0.
  if (ParseRecordLine(pTd, pTv, linje, bogstav, r, nullptr, 0) != 0) {
    DelRec(pTd, pTv, r);
    return 0;
  }
  return r;
}

uint32_t AddBemTekst(TabVar *pTvBem, const char *tekst) {
  const TabDesc *pTd = nullptr;
  TabVar *pTvReg = nullptr;
  // Only the table description of type '-' is used; its registered table vars are set aside, and
  // the record goes into pTvBem.
  if (pTvBem == nullptr || TabFromType('-', &pTd, &pTvReg) != 0) return 0;
  const uint32_t r = NewRec(pTd, pTvBem);
  if (r == 0) return 0;
  // The line is the record's own number and the text: record 17 with "hello" gives "17;hello". A
  // ';' inside the text makes more fields.
  std::string linje = std::to_string(r) + ";" + (tekst ? tekst : "");
  if (ParseRecordLine(pTd, pTvBem, linje.c_str(), 'C', r, nullptr, 0) != 0) {
    DelRec(pTd, pTvBem, r);
    return 0;
  }
  return r;
}

// ---- School-day calendars ----

int ImportKaldagrel(const TabDesc *pTd, const uint8_t *rec, const char *tekst,
                    uint32_t *pKdagrel) {
  *pKdagrel = 0;
  // The year count comes from the record being filled.
  const int aa = FeltIndeks(pTd, "AntalAr");
  if (aa < 0 || !Passer(pTd, pTd->FeltTab[aa].Offset, 4)) return IMPFEJL_VAERDI;
  uint32_t aar = 0;
  memcpy(&aar, rec + pTd->FeltTab[aa].Offset, 4);
  // Zero years needs no calendar and gives relation 0 without error.
  if (aar == 0) return 0;
  // Each year takes KALDAG_UGER characters of the text, so two years need twice that; any rest is
  // ignored.
  if (tekst == nullptr || uint64_t(aar) * KALDAG_UGER > strlen(tekst)) return IMPFEJL_VAERDI;

  const TabDesc *pKd = nullptr;
  TabVar *pKv = nullptr;
  if (TabFromType('G', &pKd, &pKv) != 0) return IMPFEJL_ALLOKERING;
  const int uf = FeltIndeks(pKd, "Uge");
  // The status byte's offset comes from the table's designated status field.
  const uint32_t so = pKd->FeltTab[pKd->StatusFelt].Offset;
  if (uf < 0 || !Passer(pKd, pKd->FeltTab[uf].Offset, KALDAG_UGER) || !Passer(pKd, so, 1))
    return IMPFEJL_ALLOKERING;
  const uint32_t uo = pKd->FeltTab[uf].Offset;

  std::vector<uint32_t> kaldag(aar);
  for (uint32_t a = 0; a < aar; ++a) {
    const char *stykke = tekst + size_t(a) * KALDAG_UGER;
    uint32_t fundet = 0;
    // A linear search from record 1 for a calendar with status 10, the value new ones get below,
    // and the same week pattern, so equal calendars share a record.
    for (uint32_t r = 1; r < pKv->wRecCnt && fundet == 0; ++r) {
      const uint8_t *k = pKv->pbTab + size_t(r) * pKd->RecSize;
      if (k[so] == 10 && memcmp(k + uo, stykke, KALDAG_UGER) == 0) fundet = r;
    }
    if (fundet == 0) {
      // The first free record, else a new one at the end.
      fundet = NewRec(pKd, pKv);
      if (fundet == 0) return IMPFEJL_ALLOKERING;
      // The address is computed only after NewRec returns, from the table as it stands then.
      uint8_t *k = pKv->pbTab + size_t(fundet) * pKd->RecSize;
      k[so] = 10;
      memcpy(k + uo, stykke, KALDAG_UGER);
    }
    MarkerBlok(pKd, pKv, fundet);
    kaldag[a] = fundet;
  }
  *pKdagrel = FindEllerOpretKdagrel(kaldag.data(), aar);
  return *pKdagrel == 0 ? IMPFEJL_ALLOKERING : 0;
}

uint32_t FindEllerOpretKdagrel(const uint32_t *kaldag, uint32_t antal) {
  // A relation with no years gives 0, which means none.
  if (kaldag == nullptr || antal == 0) return 0;
  const TabDesc *pTd = nullptr;
  TabVar *pTv = nullptr;
  if (TabFromType('D', &pTd, &pTv) != 0) return 0;
  const int sr = FeltIndeks(pTd, "StartRel");
  const int aa = FeltIndeks(pTd, "AntalAr");
  const int kd = FeltIndeks(pTd, "Kaldag");
  const uint32_t so = pTd->FeltTab[pTd->StatusFelt].Offset;
  // Every field this function writes must fit inside a record, or no relation is made.
  if (sr < 0 || aa < 0 || kd < 0 || !Passer(pTd, so, 1) ||
      !Passer(pTd, pTd->FeltTab[sr].Offset, 1) || !Passer(pTd, pTd->FeltTab[aa].Offset, 4) ||
      !Passer(pTd, pTd->FeltTab[kd].Offset, 4))
    return 0;
  const uint32_t sro = pTd->FeltTab[sr].Offset, aao = pTd->FeltTab[aa].Offset,
                 kdo = pTd->FeltTab[kd].Offset;
  auto Rec = [&](uint32_t r) { return pTv->pbTab + size_t(r) * pTd->RecSize; };
  auto Laes32 = [](const uint8_t *p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
  };

  // A chain is antal consecutive records. With wRecCnt 10 and antal 3, heads up to record 7 are
  // tried, covering records 7 to 9.
  for (uint64_t r = 1; r + antal <= pTv->wRecCnt; ++r) {
    const uint8_t *h = Rec(uint32_t(r));
    // Only the head is checked for status, the 'J' mark and the year count; the records after it
    // are compared by calendar only.
    if (h[so] != 10 || h[sro] != 'J' || Laes32(h + aao) != antal || Laes32(h + kdo) != kaldag[0])
      continue;
    uint32_t k = 1;
    while (k < antal && Laes32(Rec(uint32_t(r + k)) + kdo) == kaldag[k]) ++k;
    if (k == antal) return uint32_t(r);
  }

  // A new chain at the table's end. Record 0 is never part of one, also
  // when the table has just been emptied, so 0 keeps meaning "none".
  const uint32_t start = pTv->wRecCnt == 0 ? 1 : pTv->wRecCnt;
  // The end is computed in 64 bits so that a long chain cannot wrap wRecCnt.
  const uint64_t slut = uint64_t(start) + antal;
  if (slut > UINT32_MAX) return 0;
  if (slut > pTv->AllocAntal) {
    uint64_t vaekst = pTd->RecPrBlok;
    // Grows by a block, or by more when the chain needs it: with 100 allocated, 50 per block and
    // an end of 180, it grows by 80.
    if (pTv->AllocAntal + vaekst < slut) vaekst = slut - pTv->AllocAntal;
    if (vaekst > UINT32_MAX || AddTabBlock(pTd, pTv, uint32_t(vaekst)) != 0) return 0;
  }
  // When the table was empty, record 0 is zeroed and marked too, because the chain starts after
  // it.
  if (pTv->wRecCnt == 0) {
    memset(Rec(0), 0, pTd->RecSize);
    MarkerBlok(pTd, pTv, 0);
  }
  for (uint32_t k = 0; k < antal; ++k) {
    uint8_t *p = Rec(start + k);
    memset(p, 0, pTd->RecSize);
    p[so] = 10;
    // Only the first record of a chain carries 'J', which is how the search above recognises
    // heads.
    p[sro] = k == 0 ? 'J' : 'N';
    Skriv32(p + aao, antal);
    Skriv32(p + kdo, kaldag[k]);
    MarkerBlok(pTd, pTv, start + k);
  }
  // The count moves past the new chain.
  pTv->wRecCnt = uint32_t(slut);
  return start;
}

// ---- The status line ----

int LaesImportStatus(FILE *fil, char *linje, ImportStatus *pStatus) {
  // The status is zeroed before reading, so every field not present reads 0.
  memset(pStatus, 0, sizeof *pStatus);
  linje[0] = 0;
  // A missing file or failed read leaves an empty line, and the defaults below still apply.
  if (fil == nullptr || fgets(linje, IMPORT_LINJE_LEN, fil) == nullptr) linje[0] = 0;
  size_t n = strlen(linje);
  while (n > 0 && (linje[n - 1] == '\n' || linje[n - 1] == '\r')) linje[--n] = 0;

  // A ';' at the very end closes the list without an empty field behind it.
  std::vector<std::string_view> felter;
  if (n > 0) {
    DelFelter(std::string_view(linje, n), ';', &felter);
    if (linje[n - 1] == ';') felter.pop_back();
  }
  // Missing fields give 0. Numbers are leading integers, so "123x" reads 123.
  auto Tal = [&](size_t i) -> long long {
    if (i >= felter.size()) return 0;
    return LaesForanHeltal(std::string(felter[i]).c_str());
  };
  auto Bogstav = [&](size_t i) -> char {
    // Letter fields keep only their first character, or 0 when the field is empty.
    return i < felter.size() && !felter[i].empty() ? felter[i].front() : 0;
  };
  pStatus->Art = Bogstav(0);
  pStatus->lasdato = static_cast<uint32_t>(Tal(1));
  pStatus->fradato = static_cast<uint32_t>(Tal(2));
  pStatus->tildato = static_cast<uint32_t>(Tal(3));
  pStatus->Tidsstempel = static_cast<uint32_t>(Tal(4));
  pStatus->Nummer = static_cast<uint8_t>(Tal(5));
  pStatus->Bogstav = Bogstav(6);
  pStatus->Tal1 = static_cast<uint32_t>(Tal(7));
  pStatus->Tal2 = static_cast<uint32_t>(Tal(8));

  // A stamp of 0 takes the current time, so every import line gets a change time.
  if (pStatus->Tidsstempel == 0) pStatus->Tidsstempel = static_cast<uint32_t>(time(nullptr));
  if (pStatus->Art == 'G') GFlag = 1;
  // The status is filled and GFlag may be set before this check, so a short line still leaves its
  // values behind.
  if (felter.size() < 4) {
    ImportLogPrintf("Importstatus indeholder for få felter (%d).\n", static_cast<int>(felter.size()));
    return -1;
  }
  return 0;
}

// ---- Error text ----

const char *ImportFejlBesked(int art) {
  switch (art) {
    case IMPFEJL_AFSNIT: return "ukendt afsnitsmærke";
    case IMPFEJL_KORT: return "importlinje er for kort";
    case IMPFEJL_OBJEKTSTATUS: return "ukendt objektstatus";
    case IMPFEJL_LILLE: return "værdien er for lille";
    case IMPFEJL_STOR: return "værdien er for stor";
    case IMPFEJL_TVUNGET: return "tvunget felt er ikke udfyldt";
    case IMPFEJL_MANGLER: return "der mangler tvungne felter i denne linje";
    case IMPFEJL_FREMMED: return "data for fremmed-nøgle findes ikke";
    case IMPFEJL_DATO: return "ulovlig dato";
    case IMPFEJL_VAERDI: return "ulovlig feltværdi";
    case IMPFEJL_OVERLOEB: return "tabeloverløb!";
    case IMPFEJL_ALLOKERING: return "allokering af hukommelse fejlede!";
    // Unknown kinds give nullptr, and ImportFejlTekst then formats its own text.
    default: return nullptr;
  }
}

void ImportFejlTekst(FILE *log, uint32_t linjeNr, const char *navn, const char *linje,
                     int fejl, const TabDesc *pTd) {
  if (log == nullptr) return;
  if (navn == nullptr) navn = "";
  if (linje == nullptr) linje = "";
  const int art = ImpFejlArt(fejl);
  const int felt = ImpFejlFelt(fejl);

  // The column where the failing field starts; past the end of the line
  // when the line has fewer fields.
  const char *p = linje;
  // Skips felt semicolons: in "a;bb;c", field 2 starts at offset 5, column 6. A line with fewer
  // fields gives the column just past its end.
  for (int k = 0; k < felt; ++k) {
    const char *semi = strchr(p, ';');
    if (semi == nullptr) {
      p = linje + strlen(linje);
      break;
    }
    p = semi + 1;
  }
  const long kolonne = static_cast<long>(p - linje) + 1;

  const char *feltNavn = "";
  const char *tabNavn = "";
  // Lines starting with '@' get no field or table name.
  if (linje[0] != '@' && pTd != nullptr) {
    const uint8_t nr = felt < MAXFELT ? pTd->FeltOrden[felt] : 0;
    if (nr != 0 && nr <= pTd->AntalFelter && nr <= MAXFELT) feltNavn = pTd->FeltTab[nr - 1].Navn;
    if (pTd->Navn != nullptr) tabNavn = pTd->Navn;
  }

  char ukendt[96];
  const char *besked = ImportFejlBesked(art);
  if (besked == nullptr) {
    // The field is shown 1-based.
    snprintf(ukendt, sizeof ukendt, "ukendt (intern?) fejl (felt=%d, fejl=%d)!", felt + 1, art);
    besked = ukendt;
  }
  // The width is clamped for %*s, which takes an int. For column 6 the star is printed after six
  // spaces.
  const int bredde = kolonne + 1 > INT_MAX ? INT_MAX : static_cast<int>(kolonne + 1);
  fprintf(log, "\"%s\":%lu.%ld", navn, static_cast<unsigned long>(linjeNr), kolonne);
  // The field name is bounded to FELTNAVN_LEN characters, the same length FeltIndeks compares; a
  // rule of 37 dashes closes the entry.
  fprintf(log, "\n%*s\n%s  '%.*s', %s\n%s\n", bredde, "*", besked, FELTNAVN_LEN, feltNavn,
          tabNavn, std::string(37, '-').c_str());
}
