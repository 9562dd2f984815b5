// Cell texts, headings, the colour rule and the row painters of the field
// switches, drawn into a memory bitmap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FARVER.h"
#include "KATALOG.h"
#include "SWITCHTEGN.h"
#include "TABOPER.h"
#include "pixel_support.h"
#include "switch_fixture.h"
#include "tavo/test_gdi.h"

namespace {

// Strips trailing blanks only, so the leading padding of right-aligned numbers stays in the result
// and the comparisons below still see it.
std::string Trim(const char *t) {
  std::string s(t);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Value-initialised, so every member not set here is zero; DelOffset 0 reads the field from its
// first byte.
SwitchFelt Felt(uint32_t feltNr, uint32_t tegn, uint32_t delOffset = 0) {
  SwitchFelt f{};
  f.FeltNr = feltNr;
  f.Tegn = tegn;
  f.DelOffset = delOffset;
  return f;
}

template <typename R>
R *Ny(const TabDesc *pTd, TabVar *pTv, uint32_t *pNr) {
  // Record number 0 fails the test without stopping it, and the number is still stored through
  // pNr.
  const uint32_t r = NewRec(pTd, pTv);
  EXPECT_NE(r, 0u);
  *pNr = r;
  // The pointer is into the table buffer as it is now; Stram's realloc may move that buffer, so
  // the tests fetch records again with GetRec after SetUp.
  return reinterpret_cast<R *>(GetRec(pTd, pTv, r));
}

// Records allocated to the last byte, so the sanitizer sees any read past
// the table.
void Stram(const TabDesc *pTd, TabVar *pTv) {
  // Shrinks the buffer to exactly wRecCnt records of RecSize bytes. AllocAntal is set to match, so
  // the table has no spare slots after its last record.
  pTv->pbTab = static_cast<uint8_t *>(realloc(pTv->pbTab, size_t(pTv->wRecCnt) * pTd->RecSize));
  pTv->AllocAntal = pTv->wRecCnt;
}

// A 400 x 60 memory bitmap filled in a colour no palette slot has, with its
// EnsDC and the grid text font (made after the palette).
struct MinneDC {
  EnsDC dc{};
  HBITMAP bm = 0;
  HGDIOBJ gammel = 0;
  // Pixels still in this colour were never painted by the code under test; the edge checks rely on
  // that.
  static constexpr COLORREF kGraa = RGB(12, 34, 56);
  MinneDC() {
    // A memory DC compatible with the screen; the bitmap takes the screen's format.
    dc.hdc = CreateCompatibleDC(0);
    bm = CreateCompatibleBitmap(dc.hdc, 400, 60);
    // The old bitmap is kept because bm must be selected out again before DeleteObject can free
    // it.
    gammel = SelectObject(dc.hdc, bm);
    // As every pane's DC: the program palette selected.
    SelectPalette(dc.hdc, TavoPalette, FALSE);
    RealizePalette(dc.hdc);
    SelectObject(dc.hdc, switchtest::TekstSkrift());
    // Both cached colours are "none", so the first colour a painter asks for is always set on the
    // DC.
    dc.TekstFarve = dc.BkFarve = kIngenFarve;
    HBRUSH g = CreateSolidBrush(kGraa);
    const RECT r{0, 0, 400, 60};
    FillRect(dc.hdc, &r, g);
    DeleteObject(g);
  }
  ~MinneDC() {
    SelectObject(dc.hdc, gammel);
    DeleteObject(bm);
    DeleteDC(dc.hdc);
  }
  // Reads the drawn surface through the test GDI helper.
  COLORREF Pixel(int x, int y) const { return tavo::test::SurfacePixel(dc.hdc, x, y); }
};

class FeltSwitchTekst : public switchtest::SwitchMappe {
 protected:
  // Record numbers made in SetUp. a2 points at a meda record that does not exist, and k2 and k3
  // carry the archived and '+' cases of the colour rule.
  uint32_t m1 = 0, a1 = 0, a2 = 0, k1 = 0, k2 = 0, k3 = 0, f1 = 0;

  void SetUp() override {
    switchtest::SwitchMappe::SetUp();
    // Distinct colours in every slot the palette file reaches.
    std::string pal = "Palette\n";
    // Slot i gets red 10+7i, green 100+i and blue 240-3i; for example, slot 2 is (24,102,234). No
    // two slots are equal, so each expected FarveTab entry names one slot.
    for (int i = 0; i < 32; ++i)
      pal += std::to_string(i) + " (" + std::to_string(10 + i * 7) + "," + std::to_string(100 + i) + "," +
             std::to_string(240 - i * 3) + ")\n";
    SkrivIniFil("tavo.pal", pal);
    // Loads the palette file just written, for 32 slots.
    farver_intern::InitPaletteDybde(32);

    auto *m = Ny<MedaRec>(&tdmeda, &tvmeda, &m1);
    snprintf(m->Initialer, sizeof m->Initialer, "ABC");
    snprintf(m->Navn, sizeof m->Navn, "Anne Berg");
    m->Status = 10;
    auto *a = Ny<AnfoRec>(&tdanfo, &tvanfo, &a1);
    a->meda_id = m1;
    a->Status = 10;
    snprintf(a->Loebenummer, sizeof a->Loebenummer, "1");
    a = Ny<AnfoRec>(&tdanfo, &tvanfo, &a2);
    // No meda record has number 999, which gives the "foreign key beyond its table" case a blank
    // cell.
    a->meda_id = 999;
    a->Status = 10;
    auto *k = Ny<AktiRec>(&tdakti, &tvakti, &k1);
    snprintf(k->Aktivitet, sizeof k->Aktivitet, "Hold1");
    k->Status = 10;
    k->Aflyst = 'N';
    k = Ny<AktiRec>(&tdakti, &tvakti, &k2);
    snprintf(k->Aktivitet, sizeof k->Aktivitet, "Arkiv");
    k->Status = 10;
    // Only the top bit of Gruppe is set; the colour table expects code 5 for this record.
    k->Gruppe = 0x80000000u;
    k = Ny<AktiRec>(&tdakti, &tvakti, &k3);
    snprintf(k->Aktivitet, sizeof k->Aktivitet, "+Stjerne");
    k->Status = 10;
    // Skema_prioritet 7 is what the cell test expects, as "  7", for field 52 of this record.
    k->Skema_prioritet = 7;
    k->uvfo_id = 0x05000000u;
    auto *f = Ny<SkfaRec>(&tdskfa, &tvskfa, &f1);
    // Fills the whole text field with no terminator. Field 12 with Tegn 60 expects exactly 50 'x',
    // so the cell text stops at the field's own size.
    memset(f->Lang_Betegnelse, 'x', sizeof f->Lang_Betegnelse);
    f->forste_minutfau = 0x41414141u;
    // All records are written before this point; after it each table holds exactly its records.
    for (auto [pTd, pTv] : {std::pair{&tdmeda, &tvmeda}, {&tdanfo, &tvanfo}, {&tdakti, &tvakti}, {&tdskfa, &tvskfa}})
      Stram(pTd, pTv);
  }

  // Runs one record's cell through SwitchFeltTekstPost and returns it without trailing blanks.
  std::string Post(const TabDesc *pTd, const TabVar *pTv, const SwitchFelt &sf, uint32_t n) {
    char tekst[kSwitchTekstLen];
    // 'Z' in every byte makes any position the call leaves unwritten show up in the checks.
    memset(tekst, 'Z', sizeof tekst);
    SwitchFeltTekstPost(pTd, pTv, &sf, tekst, n);
    // Every cell, even a blank one, must end with its terminator at kSwitchMaksTegn and hold
    // blanks before that.
    EXPECT_EQ(tekst[kSwitchMaksTegn], '\0');
    EXPECT_EQ(strlen(tekst), kSwitchMaksTegn) << "the cell is blank-padded to its end";
    return Trim(tekst);
  }
};

TEST_F(FeltSwitchTekst, OneValueByItsDataType) {
  // A number's 4 bytes as stored.
  auto Tal = [](uint32_t v, size_t n = 4) {
    // Copies the number's bytes in host order; a shorter n keeps only the first bytes, as a
    // smaller field would store them.
    std::vector<uint8_t> b(4);
    memcpy(b.data(), &v, 4);
    b.resize(n);
    return b;
  };
  // One case: the field's type, size and decimals, its stored bytes, the cell width Tegn and the
  // expected start of the cell.
  struct Tilfaelde {
    uint8_t type, size, dec;
    std::vector<uint8_t> vaerdi;
    uint32_t tegn;
    const char *ud;
  } tabel[] = {
      {FT_CHAR, 1, 0, {'A'}, 1, "A"},
      {FT_JANEJ, 1, 0, {'J'}, 1, "J"},
      {FT_CHAR, 1, 0, {'A'}, 0, ""},
      {FT_U8, 1, 0, {200}, 3, "200"},
      {FT_U8, 1, 0, {7}, 3, "  7"},
      {FT_I32, 4, 0, Tal(static_cast<uint32_t>(-5)), 4, "  -5"},
      {FT_U32, 4, 0, Tal(4000000000u), 10, "4000000000"},
      {FT_HELTAL, 4, 0, Tal(static_cast<uint32_t>(-123)), 5, " -123"},
      {FT_ID, 4, 0, Tal(20260801), 8, "20260801"},
      {FT_INT, 4, 0, Tal(static_cast<uint32_t>(-7)), 3, " -7"},
      {FT_ID, 4, 0, Tal(123456), 3, "123456"},   // wider than Tegn: the cell shows 3
      {FT_ID, 2, 0, Tal(0x00FF1234u, 2), 5, " 4660"},  // only the bytes the field holds
      // Whole places Tegn - decimals, then the comma and the decimals.
      {FT_HELTAL, 4, 2, Tal(150), 6, " 150,00"},
      {FT_TEKST, 16, 0, {'H', 'o', 'l', 'd', '1', 0, 'x'}, 3, "Hol"},
      {FT_TEKST, 16, 0, {'H', 'o', 'l', 'd', '1', 0, 'x'}, 15, "Hold1"},
      {FT_TEKST, 3, 0, {'a', 'b', 'c'}, 15, "abc"},           // no terminator: the field's bytes only
      {FT_FLOAT, 4, 2, {0, 0, 0x80, 0x3F}, 6, ""},
      {FT_DOUBLE, 8, 0, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, 6, ""},
      {FT_PEGER, 4, 0, {1, 2, 3, 4}, 6, ""},
  };
  // Among other cases, decimals take Tegn minus decimals whole places: 150 with Tegn 6 and 2
  // decimals gives " 150" in 4 places, then ",00".
  for (const auto &t : tabel) {
    FeltDef f{};
    f.Type = t.type;
    f.Size = t.size;
    f.Antal = 1;
    f.Decimaler = t.dec;
    const SwitchFelt sf = Felt(1, t.tegn);
    char tekst[kSwitchTekstLen];
    // Reads one value straight from the given bytes, whose count is passed along; FT_TEKST without
    // a terminator must stop at that count.
    SwitchFeltTekst(&f, &sf, t.vaerdi.data(), static_cast<uint32_t>(t.vaerdi.size()), tekst);
    const std::string ud = t.ud;
    // Compares the cell, with trailing blanks removed, against the expected text cut the same way.
    EXPECT_EQ(Trim(tekst), ud.substr(0, ud.find_last_not_of(' ') + 1)) << "type " << int(t.type);
    // Checks the leading characters byte for byte, so the left padding of numbers such as "  7"
    // counts. The float, double and pointer cases expect an empty start here.
    EXPECT_EQ(std::string(tekst, ud.size()), ud) << "type " << int(t.type);
  }
}

TEST_F(FeltSwitchTekst, RecordsFieldsAndOffsetsOutsideTheirTablesGiveBlankCells) {
  // wRecCnt is the first number past the last record, so it must read as no record.
  const uint32_t nAkti = tvakti.wRecCnt;
  struct Tilfaelde {
    const char *navn;
    const TabDesc *pTd;
    const TabVar *pTv;
    SwitchFelt sf;
    uint32_t n;
    std::string ud;
  } tabel[] = {
      {"a record's text", &tdakti, &tvakti, Felt(1, 15), k1, "Hold1"},
      {"a byte offset into the text", &tdakti, &tvakti, Felt(1, 15, 2), k1, "ld1"},
      {"the last byte of the text field", &tdakti, &tvakti, Felt(1, 15, 15), k1, ""},
      {"the record count itself", &tdakti, &tvakti, Felt(1, 15), nAkti, ""},
      {"a record far beyond", &tdakti, &tvakti, Felt(1, 15), 0xFFFFFFFFu, ""},
      {"the field count itself", &tdakti, &tvakti, Felt(tdakti.AntalFelter, 15), k1, ""},
      {"field 199", &tdakti, &tvakti, Felt(199, 15), k1, ""},
      {"an offset at the field's size", &tdakti, &tvakti, Felt(1, 15, 16), k1, ""},
      {"an offset far past the record", &tdakti, &tvakti, Felt(1, 15, 0xFFFFFFF0u), k1, ""},
      {"the record's last field", &tdakti, &tvakti, Felt(52, 3), k3, "  7"},
      {"past the record's last field", &tdakti, &tvakti, Felt(52, 3, 1), k3, ""},
      {"a key read from the field's last byte", &tdakti, &tvakti, Felt(50, 3, 3), k3, ""},
      {"a foreign key to its name", &tdanfo, &tvanfo, Felt(1, 4), a1, "ABC"},
      {"a foreign key beyond its table", &tdanfo, &tvanfo, Felt(1, 4), a2, ""},
      {"an offset past the key", &tdanfo, &tvanfo, Felt(1, 4, 4), a1, ""},
      {"a key read from its last byte names record 0", &tdanfo, &tvanfo, Felt(1, 4, 3), a1, ""},
      {"a text that fills its field", &tdskfa, &tvskfa, Felt(12, 60), f1, std::string(50, 'x')},
      {"no table", nullptr, nullptr, Felt(1, 15), 1, ""},
  };
  // Each case goes through Post, so blank results must still come back padded and terminated.
  for (const auto &t : tabel) EXPECT_EQ(Post(t.pTd, t.pTv, t.sf, t.n), t.ud) << t.navn;
}

// Field 1 of anfo is a key, and its heading is "Initialer", the name of the field it points to.
TEST_F(FeltSwitchTekst, HeadingsFollowForeignKeysAndComputedCaptions) {
  EXPECT_STREQ(SwitchFeltNavn(&tdakti, 1), "Aktivitet");
  EXPECT_STREQ(SwitchFeltNavn(&tdanfo, 1), "Initialer");
  EXPECT_STREQ(SwitchFeltNavn(&tdanfo, 2), "Løbenummer");
  // Field 210 is a computed caption: its heading is the same with or without a table.
  EXPECT_STREQ(SwitchFeltNavn(&tdakti, 210), "Navn");
  EXPECT_STREQ(SwitchFeltNavn(nullptr, 210), "Navn");
  // AntalFelter is already past the last field, and 199 is neither a field nor a caption; both
  // give an empty heading.
  EXPECT_STREQ(SwitchFeltNavn(&tdakti, tdakti.AntalFelter), "");
  EXPECT_STREQ(SwitchFeltNavn(&tdakti, 199), "");
  EXPECT_STREQ(SwitchFeltNavn(nullptr, 1), "");
}

TEST_F(FeltSwitchTekst, CellTextsOfComputedAndPlainFields) {
  // Layout 40,'M' has two entries, plain field 1 and computed field 210. Index 0 is the first
  // entry and index 1 the second.
  SkrivIniFil("TavoSwt.ini", "[ObjectSwitchField]\n40,M,0,1,0,0,0,0,4,0,0,T,0\n40,M,0,210,0,0,0,0,25,0,0,T,0\n");
  LaesSwitchIni();
  char tekst[kSwitchTekstLen];
  uint8_t farve = 0;
  // Index 1 is computed field 210, which follows a1's meda_id to the name of that record. The call
  // returns 0.
  EXPECT_EQ(ObjSwitchCelleTekst(40, 'M', 0, 1, &tdanfo, &tvanfo, a1, nullptr, tekst, &farve), 0u);
  EXPECT_EQ(Trim(tekst), "Anne Berg");
  EXPECT_EQ(strlen(tekst), kSwitchMaksTegn);
  EXPECT_EQ(farve, tdanfo.VisKlasse);  // the employment's display class, from the data layer
  // Index 0 is field 1 of the employment, shown through its key as the Initialer "ABC".
  ObjSwitchCelleTekst(40, 'M', 0, 0, &tdanfo, &tvanfo, a1, nullptr, tekst, &farve);
  EXPECT_EQ(Trim(tekst), "ABC");
  EXPECT_EQ(farve, tdanfo.VisKlasse);
  // There is no third entry, so index 2 gives a blank cell.
  ObjSwitchCelleTekst(40, 'M', 0, 2, &tdanfo, &tvanfo, a1, nullptr, tekst, &farve);
  EXPECT_EQ(Trim(tekst), "");
  // With no table, the colour falls back to 16.
  ObjSwitchCelleTekst(40, 'M', 0, 0, nullptr, nullptr, a1, nullptr, tekst, &farve);
  EXPECT_EQ(farve, 16);
}

// ---- The colour rule ----

class FeltSwitchFarve : public FeltSwitchTekst {};

TEST_F(FeltSwitchFarve, EveryBranchOfTheTextColour) {
  // Names the table a case uses; INGEN leaves pTd and pTv unset.
  enum Tabel { INGEN, AKTI, ANFO, SKEMAROL, LOKROLLE, BEM };
  struct Tilfaelde {
    uint8_t moenster;
    bool beregnet;
    uint8_t kald;
    uint8_t supertavo, skphakkord;
    uint8_t ejer;
    uint32_t flag;
    Tabel tabel;
    uint32_t rec;  // 0: a record of the table that is not archived
    bool foerste;
    const char *tekst;
    uint8_t ud;
  } tabel[] = {
      // Pattern codes above 59.
      {60, false, 7, 0, 1, 0, 0, AKTI, 0, false, "", 16},
      {255, true, 7, 0, 1, 0, 0, INGEN, 0, false, "", 16},
      // Plain backgrounds, computed fields.
      {0, true, 7, 1, 1, 2, 0x1200, INGEN, 0, false, "", 16},  // SuperTavo wins
      {3, true, 7, 0, 1, 2, 0x1200, INGEN, 0, false, "", 4},   // foreign owner
      {6, true, 7, 0, 1, 1, 0x1200, INGEN, 0, false, "", 11},  // own owner, akkord mark
      {9, true, 7, 0, 1, 0, 0x1000, INGEN, 0, false, "", 11},  // no owner counts as own
      {12, true, 7, 0, 0, 0, 0x1000, INGEN, 0, false, "", 16}, // akkord mark without the setting
      {15, true, 7, 0, 0, 0, 0x1200, INGEN, 0, false, "", 39}, // Untis mark
      {18, true, 7, 0, 1, 1, 0x0200, INGEN, 0, false, "", 39},
      {57, true, 7, 0, 1, 1, 0, INGEN, 0, false, "", 16},
      {42, true, 8, 0, 1, 1, 0, AKTI, 0, false, "", 16},
      // Plain backgrounds, plain fields: only 0 and 42 coloured.
      {3, false, 7, 0, 1, 0, 0, AKTI, 0, false, "Hold1", 16},
      {33, false, 7, 0, 1, 0, 0, AKTI, 0, false, "Hold1", 16},
      {0, false, 12, 0, 1, 0, 0, INGEN, 0, false, "Hold1", 12},  // no descriptor: the caller's colour
      {0, false, 12, 0, 1, 0, 0, AKTI, 1, true, "+Stjerne", 8},  // an activity's first field with '+'
      {0, false, 12, 0, 1, 0, 0, AKTI, 1, false, "+Stjerne", 7}, // not the first field
      {0, false, 12, 0, 1, 0, 0, AKTI, 0, true, "Hold1", 7},     // the display class
      {42, false, 12, 0, 1, 0, 0, AKTI, 2, false, "Arkiv", 5},   // an archived record
      {0, false, 12, 0, 1, 0, 0, ANFO, 0, false, "", 8},
      {0, false, 12, 0, 1, 0, 0, ANFO, 0xFFFF, false, "", 8},    // beyond the table: the table's class
      {0, false, 12, 0, 1, 0, 0, SKEMAROL, 0, false, "", 16},
      {0, false, 12, 0, 1, 0, 0, LOKROLLE, 0, false, "", 16},
      {0, false, 12, 0, 1, 0, 0, BEM, 0, false, "", 16},
      // The selected rows.
      {1, false, 7, 0, 1, 0, 0, AKTI, 0, false, "", 17},
      {58, true, 7, 0, 1, 2, 0, INGEN, 0, false, "", 17},
      {37, false, 7, 0, 1, 0, 0, AKTI, 0, false, "", 17},
      {31, false, 7, 0, 1, 0, 0, AKTI, 0, false, "", 17},
      {2, false, 7, 0, 1, 0, 0, AKTI, 0, false, "", 19},
      {38, true, 7, 0, 1, 2, 0, INGEN, 0, false, "", 19},
      {59, false, 7, 0, 1, 0, 0, AKTI, 0, false, "", 19},
      // Marked rows: the caller's colour when it is an object kind's.
      {36, false, 8, 0, 1, 0, 0, AKTI, 0, false, "", 8},
      {36, true, 7, 0, 1, 0, 0, INGEN, 0, false, "", 7},
      {36, false, 3, 0, 1, 0, 0, AKTI, 0, false, "", 3},
      {36, false, 12, 0, 1, 0, 0, AKTI, 0, false, "", 12},
      {36, false, 10, 0, 1, 0, 0, AKTI, 0, false, "", 10},
      {36, false, 16, 0, 1, 0, 0, AKTI, 0, false, "", 5},
      {36, false, 13, 0, 1, 0, 0, AKTI, 0, false, "", 5},
      {46, false, 8, 0, 1, 0, 0, AKTI, 0, false, "", 8},
      {46, true, 7, 0, 1, 0, 0, INGEN, 0, false, "", 16},
      // Every other code.
      {7, false, 8, 0, 1, 0, 0, AKTI, 0, false, "", 16},
      {30, true, 8, 0, 1, 0, 0, INGEN, 0, false, "", 16},
      {45, false, 8, 0, 1, 0, 0, AKTI, 0, false, "", 16},
      {56, false, 8, 0, 1, 0, 0, AKTI, 0, false, "", 16},
  };
  // With insnr 1, owner 1 counts as own and owner 2 as foreign; owner 0 is treated as own.
  GlobalIndstillinger.insnr = 1;
  const uint32_t arkiv = k2, stjerne = k3;
  for (const auto &t : tabel) {
    // Both settings change from case to case, so each case sets them again before asking.
    GlobalIndstillinger.supertavo = t.supertavo;
    GlobalIndstillinger.skphakkord = t.skphakkord;
    CelleFarveData c;
    c.Moenster = t.moenster;
    c.Beregnet = t.beregnet;
    c.KaldFarve = t.kald;
    c.Ejer = t.ejer;
    c.Flag = t.flag;
    c.FoersteFelt = t.foerste;
    c.Tekst = t.tekst;
    switch (t.tabel) {
      case AKTI: c.pTd = &tdakti, c.pTv = &tvakti; break;
      case ANFO: c.pTd = &tdanfo, c.pTv = &tvanfo; break;
      case SKEMAROL: c.pTd = &tdskemarol, c.pTv = &tvskemarol; break;
      case LOKROLLE: c.pTd = &tdlokrolle, c.pTv = &tvlokrolle; break;
      case BEM: c.pTd = &tdbem, c.pTv = &tvbem; break;
      case INGEN: break;
    }
    // rec 1 picks k3 ("+Stjerne") and 2 picks k2 (archived). 0 picks a1 for ANFO and k1 otherwise.
    // Any other value, such as 0xFFFF, is used as the record number itself.
    c.RecNr = t.rec == 1 ? stjerne : t.rec == 2 ? arkiv : t.rec == 0 ? (t.tabel == ANFO ? a1 : k1) : t.rec;
    // The message names every input, so a failing row can be found in the table.
    EXPECT_EQ(CelleTekstFarveKode(c), t.ud)
        << "pattern " << int(t.moenster) << (t.beregnet ? " computed" : " plain") << ", caller " << int(t.kald)
        << ", owner " << int(t.ejer) << ", flags " << t.flag << ", table " << t.tabel;
  }
}

TEST_F(FeltSwitchFarve, TheCacheSavesTheColourCalls) {
  MinneDC m;
  CelleFarveData c;
  c.Beregnet = true;
  // A computed field with default pattern 0 gives 16, and the DC's cache now holds 16.
  EXPECT_EQ(SaetCelleTekstFarve(&m.dc, c), 16);
  EXPECT_EQ(m.dc.TekstFarve, 16);
  // A DC whose cache already holds the colour gets no call: the colour set
  // behind the cache's back stays.
  SetTextColor(m.dc.hdc, RGB(1, 2, 3));
  // The cache already holds 16, so no colour is set and RGB(1,2,3) stays on the DC.
  SaetCelleTekstFarve(&m.dc, c);
  SkrivIniFil("TavoSwt.ini", "[ObjectSwitchField]\n40,K,0,1,0,0,0,0,5,0,0,T,0\n40,K,0,1,0,0,0,0,5,0,0,T,0\n");
  LaesSwitchIni();
  tavo::test::ClearDrawnTexts();
  // Caches 7, the code the colour table gives k1's first field. Both cells of the row then ask for
  // 7, are skipped, and draw in RGB(1,2,3).
  m.dc.TekstFarve = 7;
  TegnObjSwitchRaekke(&m.dc, 0, 0, 0, 40, 'K', 0, &tdakti, &tvakti, k1, nullptr);
  auto tekster = tavo::test::DrawnTexts();
  ASSERT_EQ(tekster.size(), 2u);
  for (const auto &d : tekster) EXPECT_EQ(d.text_color, RGB(1, 2, 3));
  // Colours of 60 and up are one black.
  TegnFarvetTekst(&m.dc, 0, 0, 60, 61, "x", 1, 2);
  // The first call with codes from 60 up set black and cached it. The second call, with 99, counts
  // as the same entry, so this hand-set colour survives it.
  SetTextColor(m.dc.hdc, RGB(4, 5, 6));
  TegnFarvetTekst(&m.dc, 0, 0, 99, 99, "y", 1, 2);
  EXPECT_EQ(tavo::test::DrawnTexts().back().text_color, RGB(4, 5, 6));
  // With the cache emptied, the call sets a colour again, and a code of 99 comes out black.
  m.dc.TekstFarve = kIngenFarve;
  TegnFarvetTekst(&m.dc, 0, 0, 99, 16, "z", 1, 2);
  EXPECT_EQ(tavo::test::DrawnTexts().back().text_color, RGB(0, 0, 0));
}

// ---- Painters ----

class FeltSwitchTegn : public FeltSwitchTekst {};

// Each value is drawn opaque with text colour 8 on background 0. It is right-aligned in six
// places, longer figures are not cut, and a negative value keeps a single sign: -0.005 gives "
// -0,01".
TEST_F(FeltSwitchTegn, FiguresWithTwoDecimalsRoundHalfAwayFromZeroWithOneSign) {
  MinneDC m;
  const struct {
    double v;
    const char *ud;
  } tabel[] = {{1.5, "  1,50"},     {-1.24, " -1,24"}, {-0.5, " -0,50"},  {0.005, "  0,01"},
               {-0.005, " -0,01"}, {-1.235, " -1,24"}, {1234.567, "1234,57"}, {0, "  0,00"}};
  for (const auto &t : tabel) {
    tavo::test::ClearDrawnTexts();
    // Draws at x 5 and y 6 with text code 8 and background code 0.
    TegnTal2Dec(&m.dc, 5, 6, 8, 0, t.v);
    const auto d = tavo::test::DrawnTexts();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].text, t.ud) << t.v;
    EXPECT_EQ(d[0].bk_mode, OPAQUE);
    EXPECT_EQ(d[0].text_color, FarveTab[8]);
    EXPECT_EQ(d[0].bk_color, FarveTab[0]);
  }
}

TEST_F(FeltSwitchTegn, TextCellsAndMarks) {
  MinneDC m;
  tavo::test::ClearDrawnTexts();
  // The cell's background 3 covers the text's extent plus 10 pixels across and exactly the text
  // height down. The text starts 4 pixels right of x, at 14, on a transparent background.
  TegnTekstCelle(&m.dc, 10, 5, 3, 14, "Ma", 4, 6);
  SIZE s{};
  GetTextExtentPoint32A(m.dc.hdc, "Ma", 2, &s);
  auto d = tavo::test::DrawnTexts();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].x, 14);
  EXPECT_EQ(d[0].text_color, FarveTab[14]);
  EXPECT_EQ(d[0].bk_mode, TRANSPARENT);
  EXPECT_EQ(m.Pixel(10, 5), FarveTab[3]);
  // This is the last painted pixel: x runs 10 to 10+cx+9 and y runs 5 to 5+cy-1.
  EXPECT_EQ(m.Pixel(10 + s.cx + 9, 5 + s.cy - 1), FarveTab[3]);
  // One pixel further on either side the bitmap is untouched.
  EXPECT_EQ(m.Pixel(10 + s.cx + 10, 5), MinneDC::kGraa);
  EXPECT_EQ(m.Pixel(10, 5 + s.cy), MinneDC::kGraa);

  // Owner 2, passed below, is then foreign.
  GlobalIndstillinger.insnr = 1;
  const uint8_t tegn[] = {'a', 'b', 'c', 'd'};
  const uint8_t koder[] = {36, 1, 0, 0};
  tavo::test::ClearDrawnTexts();
  // Four characters are drawn 3 pixels apart, each opaque on the background its code names. The
  // text colours follow the colour table: code 1 gives 17, and 0 with a foreign owner gives 4.
  TegnBrikTegn(&m.dc, 0, 20, tegn, koder, 4, 3, 2, 0);
  d = tavo::test::DrawnTexts();
  ASSERT_EQ(d.size(), 4u);
  const struct {
    int x;
    uint8_t tekst, bk;
  } ud[] = {{0, 5, 36}, {3, 17, 1}, {6, 4, 0}, {9, 4, 0}};  // owner 2 is foreign
  // Each character is its own text call, in order, at its own x.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(d[i].x, ud[i].x);
    EXPECT_EQ(d[i].text, std::string(1, static_cast<char>(tegn[i])));
    EXPECT_EQ(d[i].text_color, FarveTab[ud[i].tekst]) << i;
    EXPECT_EQ(d[i].bk_color, FarveTab[ud[i].bk]) << i;
    EXPECT_EQ(d[i].bk_mode, OPAQUE);
  }
}

TEST_F(FeltSwitchTegn, RowsDrawEachCellAtItsPlaceAndAlwaysTegnCharacters) {
  // Cells: lines and air 1 + 2, 5 characters, 3 extra, right line; then a
  // computed field without lines; then the activity's priority.
  SkrivIniFil("TavoSwt.ini",
              "[ObjectSwitchField]\n"
              "40,K,0,1,1,2,0,0,5,3,1,T,0\n"
              "40,K,0,351,0,1,0,0,2,0,0,T,0\n"
              "40,K,0,52,0,0,0,0,3,0,0,N,0\n"
              "200,K,0,1,0,0,0,0,5,0,0,T,0\n");
  LaesSwitchIni();
  // Characters are 8 pixels wide. Field 1 is 1 line + 2 air + 5×8 + 3 extra + 1 right line = 47,
  // field 351 is 1 air + 2×8 = 17, and field 52 is 3×8 = 24, so the row is 88.
  ASSERT_EQ(ObjSwitchBredde(40, 'K', 0), 1u + 2 + 40 + 3 + 1 + 17 + 24);
  MinneDC m;
  tavo::test::ClearDrawnTexts();
  SwitchRaekkeValg v;
  v.Hoejde = 14;
  v.TopMargen = 2;
  v.RestBredde = 20;
  // The row starts at x 10 and y 4, is 14 high, puts its text 2 below the top, and fills 20 more
  // pixels after the layout.
  TegnObjSwitchRaekke(&m.dc, 10, 4, 0, 40, 'K', 0, &tdakti, &tvakti, k3, &v);
  const auto d = tavo::test::DrawnTexts();
  // Only layout 40's three entries are drawn; the entry for kind 200 plays no part here.
  ASSERT_EQ(d.size(), 3u);
  const struct {
    int x;
    std::string tekst;
  } ud[] = {{13, "+Stje"}, {58, "  "}, {74, "  7"}};
  // Cells start at 10+1+2 = 13, 10+47+1 = 58 and 10+47+17 = 74, and all texts sit at y 4+2 = 6.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(d[i].x, ud[i].x);
    EXPECT_EQ(d[i].y, 6);
    EXPECT_EQ(d[i].text, ud[i].tekst);
    EXPECT_EQ(d[i].bk_mode, TRANSPARENT);
  }
  EXPECT_EQ(d[0].text_color, FarveTab[8]);   // an activity's '+' first field
  EXPECT_EQ(d[1].text_color, FarveTab[16]);  // a computed field
  EXPECT_EQ(d[2].text_color, FarveTab[7]);   // the activity's display class
  // Rows drawn with row options use this system colour for their lines.
  const COLORREF linje = GetSysColor(COLOR_3DDKSHADOW);
  EXPECT_EQ(m.Pixel(10, 4), linje);
  // The left line runs the full height, from y 4 to 4+14-1 = 17.
  EXPECT_EQ(m.Pixel(10, 17), linje);
  EXPECT_EQ(m.Pixel(11, 4), FarveTab[0]);
  EXPECT_EQ(m.Pixel(13 + 40 + 3, 10), linje);  // text start + Tegn x 8 + Ekstra
  EXPECT_EQ(m.Pixel(10 + 47 + 17 + 24 + 19, 17), FarveTab[0]);  // the rest of the row
  EXPECT_EQ(m.Pixel(10 + 47 + 17 + 24 + 20, 17), MinneDC::kGraa);
  // Nothing is painted below the row's height.
  EXPECT_EQ(m.Pixel(10, 18), MinneDC::kGraa);
  // Cells draw transparent, yet the DC is left opaque afterwards.
  EXPECT_EQ(GetBkMode(m.dc.hdc), OPAQUE);

  tavo::test::ClearDrawnTexts();
  // Neither kind 200 nor variant 9 of kind 40 draws any text.
  TegnObjSwitchRaekke(&m.dc, 0, 0, 0, 200, 'K', 0, &tdakti, &tvakti, k1, nullptr);
  TegnObjSwitchRaekke(&m.dc, 0, 0, 0, 40, 'K', 9, &tdakti, &tvakti, k1, nullptr);
  EXPECT_TRUE(tavo::test::DrawnTexts().empty());
}

// A field's background leaves out its lines, which are filled over it
// afterwards: the pixels stay those of the background filled whole first,
// for lines of every width or none, on plain and checkered brushes, along
// a row and down a column, struck through or not.
TEST_F(FeltSwitchTegn, RowsPaintTheSamePixelsAsWithTheBackgroundFilledWholeFirst) {
  SkrivIniFil("TavoSwt.ini",
              "[ObjectSwitchField]\n"
              "40,K,0,1,1,0,0,0,5,0,1,T,0\n"
              "40,K,0,1,2,1,0,0,4,3,2,T,0\n"
              "40,K,0,1,0,0,0,0,3,0,0,T,0\n"
              "40,K,0,351,0,1,0,0,2,1,1,T,0\n"
              "40,K,0,1,1,0,0,0,6,0,0,T,0\n"
              "65,K,0,1,1,2,0,0,5,0,1,T,0\n"
              "65,K,0,1,2,0,0,0,3,1,0,T,0\n");
  LaesSwitchIni();
  // Gives each comparison DC the palette and font a pane's DC has, as MinneDC does.
  auto Forbered = [](HDC dc) {
    SelectPalette(dc, TavoPalette, FALSE);
    RealizePalette(dc);
    SelectObject(dc, switchtest::TekstSkrift());
  };
  // Options for the relation rows drawn down columns 16 wide.
  SwitchRaekkeValg lodret;
  lodret.Hoejde = 16;
  lodret.TopMargen = 2;
  for (const char aflyst : {'N', 'J'})
    for (const uint8_t farve : {0, 1, 2, 3, 6, 12}) {
      // Names the colour and cancel state in any failing comparison.
      SCOPED_TRACE(std::string("colour ") + std::to_string(farve) + ", cancelled " + aflyst);
      // Looks the record up again, since pointers from SetUp may be stale after Stram.
      reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, k1))->Aflyst = aflyst;
      pixeltest::SammePixels(260, 70, [&](HDC hdc) {
        // Both cached colours start as "none", as in MinneDC.
        EnsDC dc{hdc, kIngenFarve, kIngenFarve};
        TegnObjSwitchRaekke(&dc, 1, 0, farve, 40, 'K', 0, &tdakti, &tvakti, k1, nullptr);
        // Starts 4 pixels left of the bitmap, so the first cell is clipped.
        TegnObjSwitchRaekke(&dc, -4, 14, farve, 40, 'K', 0, &tdakti, &tvakti, k3, nullptr);
        // Relation rows run down the columns, one of them starting above the top edge.
        TegnRelationRaekke(&dc, 200, 2, farve, 'K', &tdakti, &tvakti, k1, &lodret);
        TegnRelationRaekke(&dc, 230, -3, farve, 'K', &tdakti, &tvakti, k3, &lodret);
      }, Forbered);
    }
}

TEST_F(FeltSwitchTegn, CancelledAndDeletedActivitiesAreStruckThrough) {
  // Both entries have 2 air pixels. Field 1 is 2+40 = 42 wide, so x 43 falls in computed field
  // 351.
  SkrivIniFil("TavoSwt.ini", "[ObjectSwitchField]\n40,K,0,1,0,2,0,0,5,0,0,T,0\n40,K,0,351,0,2,0,0,2,0,0,T,0\n");
  LaesSwitchIni();
  const struct {
    char aflyst;
    uint8_t slettet;
    COLORREF streg;
  } tabel[] = {{'N', 0, FarveTab[0]}, {'J', 0, FarveTab[14]}, {'N', 1, FarveTab[16]}, {'J', 1, FarveTab[14]}};
  // A cancelled record ('J') strikes through in colour 14, whether or not it is deleted; a deleted
  // one that is not cancelled strikes in 16; neither leaves background 0.
  for (const auto &t : tabel) {
    auto *a = reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, k1));
    a->Aflyst = t.aflyst;
    a->Slettet_i_EASY = t.slettet;
    MinneDC m;
    TegnObjSwitchRaekke(&m.dc, 0, 0, 0, 40, 'K', 0, &tdakti, &tvakti, k1, nullptr);
    // The strike line lies at y 5; one row above it is plain background.
    EXPECT_EQ(m.Pixel(0, 5), t.streg) << t.aflyst << int(t.slettet);
    EXPECT_EQ(m.Pixel(1, 5), t.streg);
    EXPECT_EQ(m.Pixel(0, 4), FarveTab[0]);
    EXPECT_EQ(m.Pixel(43, 5), FarveTab[0]) << "computed fields are not struck through";
  }
}

TEST_F(FeltSwitchTegn, RowVariantsOnABrushFromACallbackAndDownAColumn) {
  SkrivIniFil("TavoSwt.ini",
              "[ObjectSwitchField]\n"
              "40,K,0,1,1,0,0,0,5,0,1,T,0\n"
              "40,K,0,5,0,0,0,0,2,4,0,T,0\n"
              "65,K,0,1,1,2,0,0,5,0,1,T,0\n");
  LaesSwitchIni();
  MinneDC m;
  // On palette brush 1 every cell has pattern code 1: text colour 17.
  tavo::test::ClearDrawnTexts();
  // No width is given, so the brush covers the layout: field 1 is 1+40+1 = 42 and field 5 is 2×8+4
  // = 20, which makes 62 pixels.
  TegnObjSwitchRaekkeBund(&m.dc, 0, 0, FarveBrush[1], 40, 'K', 0, &tdakti, &tvakti, k1, 0, nullptr);
  auto d = tavo::test::DrawnTexts();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].text_color, FarveTab[17]);
  EXPECT_EQ(d[1].text_color, FarveTab[17]);
  // Without row options the line pixel is COLOR_BTNTEXT, where the rows drawn with options use
  // COLOR_3DDKSHADOW.
  EXPECT_EQ(m.Pixel(0, 3), GetSysColor(COLOR_BTNTEXT));
  EXPECT_NE(m.Pixel(42 + 19, 3), MinneDC::kGraa) << "the brush covers the layout's width";
  EXPECT_EQ(m.Pixel(42 + 20, 3), MinneDC::kGraa);
  // On another brush: the record's display class, over a given width.
  tavo::test::ClearDrawnTexts();
  // Here the width 100 is given, and the brush is not slot 1.
  TegnObjSwitchRaekkeBund(&m.dc, 0, 20, FarveBrush[5], 40, 'K', 0, &tdakti, &tvakti, k2, 100, nullptr);
  d = tavo::test::DrawnTexts();
  ASSERT_EQ(d.size(), 2u);
  // 5 is the code the colour table gives archived record k2.
  EXPECT_EQ(d[0].text_color, FarveTab[5]);
  EXPECT_NE(m.Pixel(99, 21), MinneDC::kGraa);
  EXPECT_EQ(m.Pixel(100, 21), MinneDC::kGraa);

  // The caller's texts, pattern codes and colours.
  struct Kald {
    std::vector<uint32_t> felter;
  } kald;
  // Stands in for a table: it records each field asked for, writes that cell's text, sets pattern
  // 2 for the second cell only, and colour 10 for both.
  auto fn = [](void *arg, const SwitchFelt *sf, uint32_t i, char *tekst, uint8_t *pMoenster,
               uint8_t *pFarve) -> uint32_t {
    static_cast<Kald *>(arg)->felter.push_back(sf->FeltNr);
    // Eight characters go into the first cell, which shows only its Tegn of 5.
    memcpy(tekst, i == 0 ? "abcdefgh" : "xy", i == 0 ? 8 : 2);
    if (i == 1) *pMoenster = 2;
    *pFarve = 10;
    return 0;
  };
  tavo::test::ClearDrawnTexts();
  // The row is drawn at y 40, so the pixel check below uses y 45.
  TegnObjSwitchRaekkeCb(&m.dc, 0, 40, 0, 40, 'K', 0, fn, &kald, nullptr);
  d = tavo::test::DrawnTexts();
  ASSERT_EQ(d.size(), 2u);
  // The callback is asked once per entry, in layout order.
  EXPECT_EQ(kald.felter, (std::vector<uint32_t>{1, 5}));
  EXPECT_EQ(d[0].text, "abcde");
  EXPECT_EQ(d[0].text_color, FarveTab[10]);  // pattern 0, no table: the caller's colour
  EXPECT_EQ(d[1].text, "xy");
  EXPECT_EQ(d[1].text_color, FarveTab[19]);  // pattern 2
  // Field 5 starts at 42, and its 2×8 text pixels end at 58. Its extra pixels, 58 to 61, take
  // background 2.
  EXPECT_EQ(m.Pixel(42 + 16 + 2, 45), FarveTab[2]);  // field 2's extra pixels, on pattern 2

  // A cell the caller marks as picture characters is drawn in the row's
  // picture font, the others in its text font; the mark is no status bit.
  auto billedFn = [](void *, const SwitchFelt *, uint32_t i, char *tekst, uint8_t *, uint8_t *) -> uint32_t {
    // This callback sets neither pattern nor colour.
    memcpy(tekst, i == 0 ? "2026" : "%\"", i == 0 ? 4 : 2);
    // kSwitchBilledTegn marks the second cell only.
    return i == 1 ? kSwitchBilledTegn : 0;
  };
  // Two fonts with different faces, so each text call shows which font drew it. Both are freed
  // once the row is drawn.
  HFONT tekstSkrift = CreateFontA(11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, DRAFT_QUALITY, 0, "Courier New");
  HFONT billedSkrift = CreateFontA(11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, DRAFT_QUALITY, 0, "Arial");
  SwitchRaekkeValg bv;
  bv.Skrift = tekstSkrift;
  bv.BilledSkrift = billedSkrift;
  tavo::test::ClearDrawnTexts();
  TegnObjSwitchRaekkeCb(&m.dc, 0, 60, 0, 40, 'K', 0, billedFn, nullptr, &bv);
  d = tavo::test::DrawnTexts();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].face, "Courier New");
  EXPECT_EQ(d[1].face, "Arial");
  // The picture mark changes only the font, not the colour.
  EXPECT_EQ(d[1].text_color, d[0].text_color);
  DeleteObject(tekstSkrift);
  DeleteObject(billedSkrift);

  // The relation caption runs down a column 16 pixels wide.
  MinneDC r;
  tavo::test::ClearDrawnTexts();
  SwitchRaekkeValg v;
  v.Hoejde = 16;
  v.TopMargen = 2;
  // Relation row at x 100 with background 6, using the options 16 wide.
  TegnRelationRaekke(&r.dc, 100, 0, 6, 'K', &tdakti, &tvakti, k1, &v);
  d = tavo::test::DrawnTexts();
  ASSERT_EQ(d.size(), 1u);
  // The text is drawn at x 114, y 3.
  EXPECT_EQ(d[0].x, 114);
  EXPECT_EQ(d[0].y, 3);
  EXPECT_EQ(d[0].text, "Hold1");
  EXPECT_EQ(r.Pixel(100, 0), GetSysColor(COLOR_3DDKSHADOW));
  // The column fills x 100 to 115 with colour 6, and x 116 stays untouched.
  EXPECT_EQ(r.Pixel(115, 1), FarveTab[6]);
  EXPECT_EQ(r.Pixel(100, 43), GetSysColor(COLOR_3DDKSHADOW));
  // The column's line ends at y 43; y 44 is untouched.
  EXPECT_EQ(r.Pixel(100, 44), MinneDC::kGraa);
  EXPECT_EQ(r.Pixel(116, 1), MinneDC::kGraa);
}

}  // namespace
