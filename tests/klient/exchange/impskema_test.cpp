// The import sections that carry schedule events: each section read from a
// fixture and its events taken back through HentAVS, the owner and id
// rules of the changed and deleted events of other installations, the
// report of changed events, and the broken import when an event cannot be
// written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KROGE.h"
#include "LOGFIL.h"
#include "ADDBEG.h"
#include "FINDREC.h"
#include "AVSHJAELP.h"
#include "HENTGEM.h"
#include "ImpData.h"
#include "ImpSkema.h"
#include "SKEBEG.h"
#include "eksport_fixture.h"
#include "import_tekst.h"
#include "tavo/test_dialog.h"
#include "tavo/test_file.h"

namespace {

using namespace eksporttest;
using tavo::test::ShownDialog;

template <class T>
std::vector<T> Liste(const T *p, uint32_t n) {
  return p ? std::vector<T>(p, p + n) : std::vector<T>{};
}

// One stored event: its first row and its property set.
struct Beg {
  uint32_t forste;
  SkeRec raekke;
  std::vector<uint32_t> akti, anfo, roller, loka, lokroller;
  std::vector<float> minut;
  AVS avs;
};

class SkemaImport : public EksportSkole {
 public:
  void SetUp() override {
    EksportSkole::SetUp();
    Stamdata();
    // The import finds the tables sorted, as the load leaves them.
    for (const TabRegEntry *e = TabRegister; e->Navn; ++e) SortTab(e->pTabDesc, e->pTabVar);
    AendredeBegivenhederModtaget = 0;
    AndretSkemaSkrevet = 0;
  }
  void TearDown() override {
    CleanupAVS(&LkAVS);
    EksportSkole::TearDown();
  }

  // The sections of an import file after its status line; the reader's answer.
  static int Laes(const std::string &tekst) { return LaesImportTekst(tekst); }
  static int Afsnit(const std::string &afsnit) {
    return Laes("K;20240801;20240801;20250731;1733835600;1;A;0;0\n" + afsnit);
  }

  static uint8_t Aar(Uge u) { return static_cast<uint8_t>(u / 100 - SkemaPeriode.BaseAar); }

  // The live events of a week in row order.
  static std::vector<Beg> Begivenheder(Uge u) {
    std::vector<Beg> v;
    TabVar *b = SkemabegBucket(u);
    for (uint32_t r = 1; r < b->wRecCnt; ++r) {
      const SkeRec &s = Ske(u, r);
      if (s.Status == 0 || s.Forste != r) continue;
      Beg e{r, s, {}, {}, {}, {}, {}, {}, {}};
      CleanupAVS(&e.avs);
      HentAVS(Aar(u), static_cast<uint8_t>(u % 100), r, &e.avs, true);
      const AVS &a = e.avs;
      e.akti = Liste(a.aktiTab, a.aktiAntal);
      e.anfo = Liste(a.anfoTab, a.anfoAntal);
      e.roller = Liste(a.skemarolTab, a.anfoAntal);
      e.minut = Liste(a.minutTab, a.anfoAntal);
      e.loka = Liste(a.lokaTab, a.lokaAntal);
      e.lokroller = Liste(a.lokrolleTab, a.lokaAntal);
      CleanupAVS(&e.avs);
      v.push_back(e);
    }
    return v;
  }
  // Rows of the week, free ones included.
  static uint32_t Raekker(Uge u) {
    const uint32_t n = SkemabegBucket(u)->wRecCnt;
    return n ? n - 1 : 0;
  }

  static uint32_t Reserveret(const TabDesc &td, TabVar &tv, uint32_t id) {
    return FindRec(&td, &tv, &id, KLASSE_AKTUEL);
  }
  static std::string BemTekst(uint32_t r) {
    return r ? std::string(Rec<BemRec>(tdbem, tvbem, r).Betegnelse) : std::string();
  }
  // The program's own log, written through, while one lives.
  struct ProgramLog {
    const int gemtFlush = LogFlush;
    ProgramLog() {
      LogFlush = 1;
      AabnLog();
    }
    ~ProgramLog() {
      LukLog();
      LogFlush = gemtFlush;
    }
  };
  std::string ProgramLogTekst() const { return LaesFil(rod / "log" / "tavo.log"); }
  static size_t AabneFiler() {
    size_t n = 0;
    for ([[maybe_unused]] const auto &f : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
  }

  uint32_t Rolle(uint32_t id, const char *tekst) {
    SkemarolRec r{};
    r.id = id, r.Status = 10, r.Genererer_timeposter = 'J';
    Tekst(r.Rolle, tekst);
    return Ny(tdskemarol, tvskemarol, r);
  }
};

// ---- skemabeg ----

class SkemabegAfsnit : public SkemaImport {};

TEST_F(SkemabegAfsnit, EveryLineOfTheFixtureComesBackThroughHentAVS) {
  ASSERT_EQ(Laes(Fixture("skema_skemabeg.dat")), 1);
  const auto v = Begivenheder(202437);
  ASSERT_EQ(v.size(), 3u);

  // One activity ("A0" adds none), two employments and two rooms: two
  // rows, the second with the second employment and room.
  const Beg &e = v[0];
  EXPECT_EQ(e.akti, (std::vector<uint32_t>{s.k1}));
  EXPECT_EQ(e.anfo, (std::vector<uint32_t>{s.a1, s.a3}));
  EXPECT_EQ(e.roller, (std::vector<uint32_t>{s.rolL, s.rolV}));
  EXPECT_EQ(e.minut, (std::vector<float>{45.0f, -1.0f}));
  EXPECT_EQ(e.loka, (std::vector<uint32_t>{s.l1, s.l2}));
  EXPECT_EQ(e.lokroller, (std::vector<uint32_t>{s.lokrolle, 0u}));
  EXPECT_EQ(Raekker(202437) >= 2 && Ske(202437, e.forste + 1).Forste == e.forste, true);
  EXPECT_EQ(+e.raekke.skfa_id, s.dansk);
  EXPECT_EQ(+e.raekke.risy_id, s.risy);
  EXPECT_EQ(BemTekst(e.raekke.bem_id), "Husk b\xF8ger");
  EXPECT_EQ(+e.raekke.Dag, 2);
  EXPECT_EQ(+e.raekke.Lektion, 1);
  EXPECT_EQ(+e.raekke.Starttid, 800u);
  EXPECT_EQ(+e.raekke.Sluttid, 845u);
  EXPECT_FLOAT_EQ(+e.raekke.Antal_std_lektioner, 1.5f);
  EXPECT_EQ(+e.raekke.Ejer, kIns);
  EXPECT_EQ(+e.raekke.id, 11u);
  // X 1: status 64; an own row changed by a user is marked.
  EXPECT_EQ(+e.raekke.Status, uint32_t{SKE_EGEN | SKE_MAERKE2});
  EXPECT_DOUBLE_EQ(+e.raekke.opdtid, 20240901120000.0);
  EXPECT_STREQ(e.raekke.AEndret_af, "BRUGER");
  EXPECT_DOUBLE_EQ(+e.raekke.AEndret_tid, 20240910093000.0);

  // Another installation's events with a live employment: X 0 gives 96,
  // each time list of the T line is an event of its own, and the parts
  // emptied by their "0" lines stay empty.
  for (const Beg *f : {&v[1], &v[2]}) {
    EXPECT_EQ(+f->raekke.Ejer, kFremmed);
    EXPECT_EQ(+f->raekke.Status, uint32_t{SKE_EGEN | SKE_KENDT});
    EXPECT_EQ(f->akti, std::vector<uint32_t>{});
    EXPECT_EQ(f->loka, std::vector<uint32_t>{});
    EXPECT_EQ(f->anfo, (std::vector<uint32_t>{s.a1}));
    EXPECT_EQ(f->minut, (std::vector<float>{30.0f}));
    EXPECT_EQ(+f->raekke.skfa_id, 0u);
    EXPECT_EQ(+f->raekke.risy_id, 0u);
    EXPECT_EQ(+f->raekke.bem_id, 0u);
  }
  EXPECT_EQ(+v[1].raekke.id, 12u);
  EXPECT_STREQ(v[1].raekke.AEndret_af, "TAVO");
  EXPECT_EQ(+v[2].raekke.id, 13u);
  EXPECT_EQ(+v[2].raekke.Lektion, 3);
  // No live participant of another installation (14), a date outside the
  // period (15) and times 0 (16) write nothing anywhere.
  uint32_t raekker = 0;
  for (UgeIndeks i = 1; i <= SkemaPeriode.AntalUger; ++i) raekker += Raekker(IndeksTilUge(i));
  EXPECT_EQ(raekker, Raekker(202437));
  EXPECT_EQ(LkAVS.aktiAntal + LkAVS.anfoAntal + LkAVS.lokaAntal, 0u);
}

TEST_F(SkemabegAfsnit, UnknownParticipantsTakeTheReservedRecordsAndAbsencesTheirActivities) {
  struct {
    const char *navn, *rolle;
    uint32_t akti;
  } const tabel[] = {
      {"sickness", "S", 999999994},   {"care day", "O", 999999998}, {"time off", "A", 999999997},
      {"OP", "OP", 999999996},        {"holiday", "F", 999999995},  {"ordinary", "L", 0},
  };
  uint32_t id = 700;
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    Rolle(++id, t.rolle);
    SortTab(&tdskemarol, &tvskemarol);
    ASSERT_EQ(Afsnit("@skemabeg\nF7\nD20241001\nM2001," + std::to_string(id) + "\nT" + std::to_string(id) +
                     ",800,1600\n"),
              1);
    const auto v = Begivenheder(202440);
    ASSERT_FALSE(v.empty());
    const Beg &e = v.back();
    EXPECT_EQ(+e.raekke.id, id);
    EXPECT_EQ(+e.raekke.akti_id ? Rec<AktiRec>(tdakti, tvakti, e.raekke.akti_id).id : 0u, t.akti);
  }
  // An employment and a room the tables do not hold: the reserved ones.
  ASSERT_EQ(Afsnit("@skemabeg\nF7\nD20241002\nM888888\nL888888,999\nT1,800,900\n"), 1);
  const auto v = Begivenheder(202440);
  EXPECT_EQ(v.back().anfo, (std::vector<uint32_t>{Reserveret(tdanfo, tvanfo, 999999999)}));
  EXPECT_EQ(v.back().loka, (std::vector<uint32_t>{Reserveret(tdloka, tvloka, 999999999)}));
  EXPECT_EQ(v.back().lokroller, (std::vector<uint32_t>{0u}));
  EXPECT_NE(v.back().anfo[0], 0u);
}

TEST_F(SkemabegAfsnit, EventsOnThePeriodsFirstAndLastDayAreImportedTheDaysBeyondAreNot) {
  Rolle(801, "L");
  SortTab(&tdskemarol, &tvskemarol);
  auto alleRaekker = [] {
    uint32_t n = 0;
    for (UgeIndeks i = 1; i <= SkemaPeriode.AntalUger; ++i) n += Raekker(IndeksTilUge(i));
    return n;
  };
  const Dato foerste = SkemaPeriode.FraDato, sidste = SkemaPeriode.TilDato;
  ASSERT_TRUE(foerste && sidste && foerste < sidste);
  const struct {
    const char *navn;
    Dato dato;
    bool ind;
  } tabel[] = {
      {"the first day", foerste, true},
      {"the last day", sidste, true},
      {"the day before", ForrigeDato(foerste), false},
      {"the day after", NaesteDato(sidste), false},
      {"a day of the period's second year", 20250115, true},
      {"a date that is no day", 20240931, false},
  };
  uint32_t id = 900;
  for (const auto &t : tabel) {
    SCOPED_TRACE(std::string(t.navn) + " " + std::to_string(t.dato));
    const uint32_t foer = alleRaekker();
    ASSERT_EQ(Afsnit("@skemabeg\nF7\nD" + std::to_string(t.dato) + "\nM2001,801\nT" + std::to_string(++id) +
                     ",800,900\n"),
              1);
    EXPECT_EQ(alleRaekker(), foer + (t.ind ? 1u : 0u));
    if (!t.ind) continue;
    Uge u = 0;
    uint8_t dag = 0;
    DatoTilUge(t.dato, &u, &dag);
    const auto v = Begivenheder(u);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(+v.back().raekke.id, id);
    EXPECT_EQ(+v.back().raekke.Dag, +dag);
  }
}

// A period whose first day lies in the first ISO week of the next year:
// the events of that week belong to that year's weeks.
TEST_F(SkemabegAfsnit, APeriodThatBeginsInTheNextYearsFirstWeek) {
  TomAlt();
  InitPeriode(20241230, 20250731, 20241230);
  predtest::TommeTabeller();
  Stamdata();
  for (const TabRegEntry *e = TabRegister; e->Navn; ++e) SortTab(e->pTabDesc, e->pTabVar);
  ASSERT_EQ(SkemaPeriode.FoersteUge, 202501u);
  for (const Dato d : {20241230u, 20250101u, 20250106u}) {
    SCOPED_TRACE(d);
    ASSERT_EQ(Laes("K;20241230;20241230;20250731;1733835600;1;A;0;0\n@skemabeg\nF7\nD" + std::to_string(d) +
                   "\nA1001\nT" + std::to_string(d % 100) + ",800,845\n"),
              1);
    Uge u = 0;
    uint8_t dag = 0;
    DatoTilUge(d, &u, &dag);
    const auto v = Begivenheder(u);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(+v.back().raekke.id, d % 100);
    EXPECT_EQ(+v.back().raekke.Dag, +dag);
  }
}

TEST_F(SkemabegAfsnit, AnEventThatCannotBeWrittenStopsTheImportAsBroken) {
  std::ofstream(Data("imp.dat"), std::ios::binary) << Fixture("skema_skemabeg.dat");
  std::ofstream(rod / "ini" / "tavo.lck") << "laas";
  HentGemKrog = HentGemKroge{};
  HentGemKrog.DeleteLockFile = SletLaaseFil;
  InstallerImportData();
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "SkemaImportVente";
  RegisterClassA(&wc);
  // A plain window stands in for the wait dialog.
  HWND vente = CreateWindowExA(0, "SkemaImportVente", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  EXPECT_EXIT(
      {
        tavo::test::StartDialogScript(5000);
        tavo::test::AnswerNextDialog([](const ShownDialog &d) {
          fprintf(stderr, "[%s|%s]\n", d.caption.c_str(), d.text.c_str());
          return INT_PTR{IDOK};
        });
        // No week bucket can grow.
        TabAllokatorer ingen;
        ingen.Calloc = [](size_t, size_t) -> void * { return nullptr; };
        ingen.Realloc = [](void *, size_t) -> void * { return nullptr; };
        TabAlloc = ingen;
        ImportData(vente);
      },
      ::testing::ExitedWithCode(kDataFejlExitKode), "\\[Data fejl\\|Fejl i data import filen! Programmet stopper.");
  EXPECT_FALSE(fs::exists(rod / "ini" / "tavo.lck"));
  // Moved aside, so that the next start is not stopped by it again.
  EXPECT_FALSE(Findes("imp.dat"));
  EXPECT_TRUE(Findes("imp.fejl"));
  DestroyWindow(vente);
  HentGemKrog = HentGemKroge{};
}

// The readers remember their lookups; a table that changes under the
// memory answers as it would without it.
TEST_F(SkemabegAfsnit, RememberedKeysFollowTheirTable) {
  auto tabel = [](const char *n) { return FindRec(&tdakti, &tvakti, ParseFeltVaerdi(&tdakti, n), KLASSE_AKTUEL); };
  NoegleHukommelse hukommelse;
  EXPECT_EQ(FindNoegle(tdakti, tvakti, "1001"), s.k1);
  EXPECT_EQ(FindNoegle(tdakti, tvakti, "4242"), 0u);
  {
    NoegleHukommelse indre;
    EXPECT_EQ(FindNoegle(tdakti, tvakti, "1001"), s.k1);
  }
  // A record added with the key that was missing.
  AktiRec a{};
  a.id = 4242, a.Status = 10;
  const uint32_t ny = Ny(tdakti, tvakti, a);
  tvakti.fSorter = 1;
  EXPECT_EQ(FindNoegle(tdakti, tvakti, "4242"), ny);
  // A record deleted.
  DelRec(&tdakti, &tvakti, s.k1);
  tvakti.fSorter = 1;
  EXPECT_EQ(FindNoegle(tdakti, tvakti, "1001"), tabel("1001"));
  EXPECT_EQ(FindNoegle(tdakti, tvakti, "4242"), ny);
}

// A table sorted again between two lookups is asked again: a record added
// or deleted and the table re-sorted at once.
TEST_F(SkemabegAfsnit, RememberedKeysFollowATableSortedAgain) {
  auto tabel = [](const char *n) { return FindRec(&tdakti, &tvakti, ParseFeltVaerdi(&tdakti, n), KLASSE_AKTUEL); };
  NoegleHukommelse hukommelse;
  EXPECT_EQ(FindNoegle(tdakti, tvakti, "1001"), s.k1);
  EXPECT_EQ(FindNoegle(tdakti, tvakti, "4343"), 0u);
  AktiRec a{};
  a.id = 4343, a.Status = 10;
  const uint32_t ny = Ny(tdakti, tvakti, a);
  SortTab(&tdakti, &tvakti);
  EXPECT_EQ(FindNoegle(tdakti, tvakti, "4343"), ny);
  DelRec(&tdakti, &tvakti, s.k1);
  SortTab(&tdakti, &tvakti);
  EXPECT_EQ(FindNoegle(tdakti, tvakti, "1001"), tabel("1001"));
  EXPECT_EQ(FindNoegle(tdakti, tvakti, "4343"), ny);
}

TEST_F(SkemabegAfsnit, CommaListsByMode) {
  struct {
    const char *tekst;
    int mode;
    char tegn;
    int32_t a, b, c;
    int laest;
  } const tabel[] = {
      {"T,1,-2,3,99", 0, 'T', 1, -2, 3, 4}, {"T,1", 0, 'T', 1, 0, 0, 2},  {",5,6,7", 0, 0, 5, 6, 7, 3},
      {"4,5,6,7", 1, 0, 4, 5, 6, 3},        {"4,5,6", 2, 0, 4, 5, 0, 2},  {"", 1, 0, 0, 0, 0, 1},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.tekst);
    char tegn = 'x';
    int32_t tal[3] = {9, 9, 9};
    EXPECT_EQ(LaesKommaFelter(t.tekst, t.mode, &tegn, tal), t.laest);
    EXPECT_EQ(tegn, t.tegn);
    EXPECT_EQ(std::vector<int32_t>(tal, tal + 3), (std::vector<int32_t>{t.a, t.b, t.c}));
  }
  // A part longer than an item is cut, never read past.
  const std::string lang = "T," + std::string(600, '7');
  int32_t tal[3];
  EXPECT_EQ(LaesKommaFelter(lang.c_str(), 0, nullptr, tal), 2);
}

// The time list of a T or + line, part by part: the parts beyond those the
// section reads stay 0, a lesson beyond a byte is none, and the changed-by
// name is cut to its field.
TEST_F(SkemabegAfsnit, TimeListsByPart) {
  struct {
    const char *navn, *tekst;
    int dele;
    uint32_t id, start, slut;
    int lektion;
    float std;
    double opd;
    const char *af;
    double tid;
  } const tabel[] = {
      {"all eight", "5,800,845,7,1.5,20240901120000,BRUGER,20240910093000", 8, 5, 800, 845, 7, 1.5f, 20240901120000.0,
       "BRUGER", 20240910093000.0},
      {"six of eight", "5,800,845,7,1.5,20240901120000,BRUGER,20240910093000", 6, 5, 800, 845, 7, 1.5f,
       20240901120000.0, "", 0.0},
      {"only the id", "5,800,845", 1, 5, 0, 0, 0, 0.0f, 0.0, "", 0.0},
      {"the last lesson a byte holds", "1,0,0,255", 8, 1, 0, 0, 255, 0.0f, 0.0, "", 0.0},
      {"one lesson beyond", "1,0,0,256", 8, 1, 0, 0, 0, 0.0f, 0.0, "", 0.0},
      {"a name of eighteen", "1,,,,,,ABCDEFGHIJKLMNOPQR,3", 8, 1, 0, 0, 0, 0.0f, 0.0, "ABCDEFGHIJKLMNOPQR", 3.0},
      {"a name of nineteen is cut", "1,,,,,,ABCDEFGHIJKLMNOPQRS,3", 8, 1, 0, 0, 0, 0.0f, 0.0, "ABCDEFGHIJKLMNOPQR",
       3.0},
      {"parts beyond eight", "1,2,3,4,5,6,A,8,9,10", 8, 1, 2, 3, 4, 5.0f, 6.0, "A", 8.0},
      {"empty", "", 8, 0, 0, 0, 0, 0.0f, 0.0, "", 0.0},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    TidsFelter f;
    memset(&f, 0x5A, sizeof f);
    LaesTidsfelter(t.tekst, &f, t.dele);
    EXPECT_EQ(f.id, t.id);
    EXPECT_EQ(+f.Starttid, t.start);
    EXPECT_EQ(+f.Sluttid, t.slut);
    EXPECT_EQ(+f.Lektion, t.lektion);
    EXPECT_FLOAT_EQ(f.Antal_std_lektioner, t.std);
    EXPECT_DOUBLE_EQ(f.opdtid, t.opd);
    EXPECT_STREQ(f.AEndret_af, t.af);
    EXPECT_DOUBLE_EQ(f.AEndret_tid, t.tid);
  }
  // A part longer than the longest item is cut, never read past.
  const std::string lang = "7," + std::string(700, '1');
  TidsFelter f;
  LaesTidsfelter(lang.c_str(), &f);
  EXPECT_EQ(f.id, 7u);
}

// An item of a line is read up to its longest length and cut beyond it:
// the change time at the end of a T item of 511 characters is read whole,
// one character more loses its last digit.
TEST_F(SkemabegAfsnit, AnItemOfTheLongestLengthIsReadWhole) {
  struct {
    size_t laengde;
    double tid;
  } const tabel[] = {
      {kSkemaFeltLaengde - 1, 20240910093000.0},
      {kSkemaFeltLaengde, 20240910093000.0},
      {kSkemaFeltLaengde + 1, 2024091009300.0},
  };
  uint32_t id = 950;
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.laengde);
    std::string felt = std::to_string(++id) + ",800,845,1,1,0,BRUGER,";
    const std::string tid = "20240910093000";
    felt += std::string(t.laengde - felt.size() - tid.size(), '0') + tid;
    ASSERT_EQ(felt.size(), t.laengde);
    ASSERT_EQ(Afsnit("@skemabeg\nF7\nD20240910\nA1001\nT" + felt + ";" + std::to_string(id + 100) + ",900,945\n"), 1);
    const auto v = Begivenheder(202437);
    ASSERT_GE(v.size(), 2u);
    EXPECT_EQ(+v[v.size() - 2].raekke.id, id);
    EXPECT_DOUBLE_EQ(+v[v.size() - 2].raekke.AEndret_tid, t.tid);
    // The item after it is read as it stands.
    EXPECT_EQ(+v.back().raekke.id, id + 100);
    EXPECT_EQ(+v.back().raekke.Starttid, 900u);
  }
  // A status item whose only digit other than 0 lies beyond the longest
  // length is read as 0; one within it is not.
  for (const size_t laengde : {kSkemaFeltLaengde, kSkemaFeltLaengde + 1}) {
    SCOPED_TRACE(laengde);
    const std::string x = "-" + std::string(laengde - 2, '0') + "1";
    ASSERT_EQ(Afsnit("@skemabeg\nF7\nD20240910\nA1001\nX" + x + "\nT" + std::to_string(++id) + ",800,845\n"), 1);
    const auto v = Begivenheder(202437);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(+v.back().raekke.id, id);
    EXPECT_EQ(+v.back().raekke.Status & SKE_KENDT, laengde > kSkemaFeltLaengde ? uint32_t{SKE_KENDT} : 0u);
  }
}

// Room and employment items: the parts after the key are optional, and the
// parallel lists grow together.
TEST_F(SkemabegAfsnit, RoomAndEmploymentItems) {
  struct {
    const char *tekst;
    uint32_t rolle;
    float minut;
  } const ansatte[] = {
      {"2001,301,45", s.rolL, 45.0f}, {"2001,302,", s.rolV, -1.0f}, {"2001,,30", 0, 30.0f},
      {"2001,999", 0, -1.0f},         {"2001", 0, -1.0f},
  };
  AVS a = {};
  for (const auto &t : ansatte) {
    SCOPED_TRACE(t.tekst);
    const uint32_t n = a.anfoAntal;
    LaesMedarbejderFelt(t.tekst, &a);
    ASSERT_EQ(a.anfoAntal, n + 1);
    EXPECT_EQ(a.anfoTab[n], s.a1);
    EXPECT_EQ(a.skemarolTab[n], t.rolle);
    EXPECT_FLOAT_EQ(a.minutTab[n], t.minut);
    EXPECT_FLOAT_EQ(a.beregnTab[n], 0.0f);
    EXPECT_EQ(a.hvorfraTab[n], 0);
  }
  const struct {
    const char *tekst;
    uint32_t loka, rolle;
  } lokaler[] = {
      {"3001,401", s.l1, s.lokrolle}, {"3002", s.l2, 0}, {"3001,", s.l1, 0}, {"3002,999", s.l2, 0},
  };
  for (const auto &t : lokaler) {
    SCOPED_TRACE(t.tekst);
    const uint32_t n = a.lokaAntal;
    LaesLokaleFelt(t.tekst, &a);
    ASSERT_EQ(a.lokaAntal, n + 1);
    EXPECT_EQ(a.lokaTab[n], t.loka);
    EXPECT_EQ(a.lokrolleTab[n], t.rolle);
  }
  CleanupAVS(&a);
}

// An event of another installation is written only with a participant
// that is a live record: any of its activities, rooms or employments.
TEST_F(SkemabegAfsnit, ALiveParticipantIsAnyLiveActivityRoomOrEmployment) {
  AktiRec d{};
  d.id = 1099, d.Status = 31;
  const uint32_t doed = Ny(tdakti, tvakti, d);
  d.id = 1098, d.Status = 10;
  const uint32_t sidsteAkti = Ny(tdakti, tvakti, d);
  ASSERT_EQ(sidsteAkti, tvakti.wRecCnt - 1);
  // The school's last employment lives, its last room does not.
  const uint32_t sidsteAnfo = tvanfo.wRecCnt - 1, sidsteLoka = tvloka.wRecCnt - 1;
  ASSERT_EQ(sidsteAnfo, s.a3);
  ASSERT_EQ(sidsteLoka, s.l2);
  const struct {
    const char *navn;
    std::vector<uint32_t> akti, loka, anfo;
    bool svar;
  } tabel[] = {
      {"none", {}, {}, {}, false},
      {"a live activity", {s.k1}, {}, {}, true},
      {"a live activity after a dead one", {doed, s.k4}, {}, {}, true},
      {"a dead activity", {doed}, {}, {}, false},
      {"no record", {0}, {0}, {0}, false},
      {"beyond the table", {tvakti.wRecCnt}, {tvloka.wRecCnt}, {tvanfo.wRecCnt}, false},
      {"the last activity", {sidsteAkti}, {}, {}, true},
      {"a live room", {doed}, {s.l1}, {}, true},
      {"a dead room", {}, {s.l2}, {}, false},
      {"a live room after a dead one", {}, {s.l2, s.l1}, {}, true},
      {"a live employment", {doed}, {s.l2}, {s.a1}, true},
      {"a dead employment", {}, {}, {s.a2}, false},
      {"a live employment after a dead one", {}, {}, {s.a2, s.a3}, true},
      {"the last room and employment", {}, {sidsteLoka}, {sidsteAnfo}, true},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    AVS a = {};
    std::vector<uint32_t> akti = t.akti, loka = t.loka, anfo = t.anfo;
    a.aktiTab = akti.data(), a.aktiAntal = static_cast<uint32_t>(akti.size());
    a.lokaTab = loka.data(), a.lokaAntal = static_cast<uint32_t>(loka.size());
    a.anfoTab = anfo.data(), a.anfoAntal = static_cast<uint32_t>(anfo.size());
    EXPECT_EQ(HarAktivDeltager(&a), t.svar);
  }
}

// Which lines of each section write an event, and what the other lines
// set on it: each section writes by its own line kind only, another
// installation's event needs a live participant, an own one does not.
TEST_F(SkemabegAfsnit, EachSectionWritesByItsOwnLineKind) {
  GlobalIndstillinger.standardRingSystem = 77;
  struct {
    const char *navn, *afsnit;
    bool skrevet;
    uint32_t status, risy;
    uint8_t ejer;
  } const tabel[] = {
      {"skemabeg T", "@skemabeg\nF3\nD20240910\nA1001\nT31,800,845\n", true, SKE_EGEN | SKE_KENDT, 0, kFremmed},
      {"skemabeg +", "@skemabeg\nF3\nD20240910\nA1001\n+31,800,845\n", false, 0, 0, 0},
      {"skemabeg -", "@skemabeg\nF3\nD20240910\nA1001\n-31,800,845\n", false, 0, 0, 0},
      {"skemabeg X 2", "@skemabeg\nF3\nD20240910\nA1001\nX2\nT31,800,845\n", true, SKE_EGEN, 0, kFremmed},
      {"skemabeg X -1", "@skemabeg\nF3\nD20240910\nA1001\nX-1\nT31,800,845\n", true, SKE_EGEN, 0, kFremmed},
      {"skemabeg X 0 after X 1", "@skemabeg\nF3\nD20240910\nA1001\nX1\nX0\nT31,800,845\n", true, SKE_EGEN | SKE_KENDT,
       0, kFremmed},
      {"skemabeg a lone X", "@skemabeg\nF3\nD20240910\nA1001\nX1\nX\nT31,800,845\n", true, SKE_EGEN, 0, kFremmed},
      {"skemabeg own, no live participant", "@skemabeg\nF7\nD20240910\nA1003\nT31,800,845\n", true,
       SKE_EGEN | SKE_KENDT, 0, kIns},
      {"skemabeg other's, no live participant", "@skemabeg\nF3\nD20240910\nA1003\nT31,800,845\n", false, 0, 0, 0},
      {"skemabeg no F line", "@skemabeg\nD20240910\nA1003\nT31,800,845\n", false, 0, 0, 0},
      {"skemabeg a line of an unknown kind", "@skemabeg\nF3\nD20240910\nA1001\nQ5\nT31,800,845\n", true,
       SKE_EGEN | SKE_KENDT, 0, kFremmed},
      {"skemabeg an empty item is passed over", "@skemabeg\nF3\nD20240910;\nA1001\nT31,800,845\n", true,
       SKE_EGEN | SKE_KENDT, 0, kFremmed},
      {"skemabeg an unknown ring system", "@skemabeg\nF3\nD20240910\nA1001\nR424242\nT31,800,845\n", true,
       SKE_EGEN | SKE_KENDT, 0, kFremmed},
      {"skemabeg a known ring system", "@skemabeg\nF3\nD20240910\nA1001\nR501\nT31,800,845\n", true,
       SKE_EGEN | SKE_KENDT, s.risy, kFremmed},
      {"extprogske +", "@extprogske\nD20240910\nA1001\n+32,800,845\n", true, SKE_EGEN, 0, kIns},
      {"extprogske an unknown ring system", "@extprogske\nD20240910\nA1001\nR424242\n+32,800,845\n", true, SKE_EGEN,
       77, kIns},
      {"extprogske T", "@extprogske\nD20240910\nA1001\nT32,800,845\n", false, 0, 0, 0},
      {"extprogske a known ring system", "@extprogske\nF3\nD20240910\nA1001\nR501\n+32,800,845\n", true, SKE_EGEN,
       s.risy, kIns},
      {"extprogske no live participant", "@extprogske\nD20240910\nA1003\n+32,800,845\n", false, 0, 0, 0},
      {"forandringske T", "@forandringske\nF3\nD20240910\nA1001\nT33,800,845\n", false, 0, 0, 0},
      {"forandringske -", "@forandringske\nF3\nD20240910\nA1001\n-33,800,845\n", false, 0, 0, 0},
      {"forandringske +", "@forandringske\nF3\nD20240910\nA1001\n+33,800,845\n", true, SKE_EGEN | SKE_KENDT, 0,
       kFremmed},
      {"forandringske no live participant", "@forandringske\nF3\nD20240910\nA1003\n+35,800,845\n", false, 0, 0, 0},
      {"andretskema + of no event", "@andretskema\nD20240910\nA1001\n+34,800,845\n", false, 0, 0, 0},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    const size_t foer = Begivenheder(202437).size();
    ASSERT_EQ(Afsnit(t.afsnit), 1);
    const auto v = Begivenheder(202437);
    ASSERT_EQ(v.size(), foer + (t.skrevet ? 1 : 0));
    if (!t.skrevet) continue;
    const Beg &e = v.back();
    EXPECT_EQ(+e.raekke.Status, t.status);
    EXPECT_EQ(+e.raekke.risy_id, t.risy);
    EXPECT_EQ(+e.raekke.Ejer, t.ejer);
    EXPECT_EQ(+e.raekke.Dag, 2);
    EXPECT_EQ(+e.raekke.Starttid, 800u);
    EXPECT_EQ(+e.raekke.Sluttid, 845u);
  }
}

// The keys of the A and U lines: another installation's section takes what
// the tables hold (an unknown key is none), the outside program's takes the
// reserved record for an unknown one; an F line whose owner is 0 or empty
// gives owner 0 in those sections.
TEST_F(SkemabegAfsnit, KeysOfActivitiesAndSubjectsBySection) {
  const uint32_t resAkti = Reserveret(tdakti, tvakti, 999999999);
  const uint32_t resSkfa = Reserveret(tdskfa, tvskfa, 999999999);
  ASSERT_NE(resAkti, 0u);
  const struct {
    const char *navn, *afsnit;
    std::vector<uint32_t> akti;
    uint32_t skfa;
    uint8_t ejer;
  } tabel[] = {
      {"two activities", "@skemabeg\nF7\nD20240910\nA1001;1002\nM2001\nT41,800,845\n", {s.k1, s.k2}, 0, kIns},
      {"an unknown activity", "@skemabeg\nF7\nD20240910\nA424242;1002\nM2001\nT42,800,845\n", {0, s.k2}, 0, kIns},
      {"an unknown subject", "@skemabeg\nF7\nD20240910\nA1001\nU424242\nT43,800,845\n", {s.k1}, 0, kIns},
      {"a known subject", "@skemabeg\nF7\nD20240910\nA1001\nU201\nT44,800,845\n", {s.k1}, s.dansk, kIns},
      {"owner 0", "@skemabeg\nF7\nF0\nD20240910\nA1001\nT45,800,845\n", {s.k1}, 0, 0},
      {"an empty owner", "@skemabeg\nF7\nF;\nD20240910\nA1001\nT46,800,845\n", {s.k1}, 0, 0},
      {"outside program's unknown activity", "@extprogske\nD20240910\nA424242;1001\nU424242\n+47,800,845\n",
       {resAkti, s.k1}, resSkfa, kIns},
      {"outside program's owner 0", "@extprogske\nF0\nD20240910\nA1001\n+48,800,845\n", {s.k1}, 0, kIns},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    ASSERT_EQ(Afsnit(t.afsnit), 1);
    const auto v = Begivenheder(202437);
    ASSERT_FALSE(v.empty());
    const Beg &e = v.back();
    std::vector<uint32_t> akti;
    for (uint32_t r = e.forste; r < SkemabegBucket(202437)->wRecCnt && Ske(202437, r).Forste == e.forste; ++r)
      akti.push_back(Ske(202437, r).akti_id);
    akti.resize(t.akti.size());
    EXPECT_EQ(akti, t.akti);
    EXPECT_EQ(+e.raekke.skfa_id, t.skfa);
    EXPECT_EQ(+e.raekke.Ejer, t.ejer);
  }
}

// A reserved record that is missing is made again before it is taken.
TEST_F(SkemabegAfsnit, AMissingReservedRecordIsMadeAgain) {
  const uint32_t res = Reserveret(tdloka, tvloka, 999999999);
  ASSERT_NE(res, 0u);
  DelRec(&tdloka, &tvloka, res);
  SortTab(&tdloka, &tvloka);
  ASSERT_EQ(Reserveret(tdloka, tvloka, 999999999), 0u);
  ASSERT_EQ(Afsnit("@skemabeg\nF7\nD20240910\nA1001\nL888888\nT49,800,845\n"), 1);
  const uint32_t ny = Reserveret(tdloka, tvloka, 999999999);
  EXPECT_NE(ny, 0u);
  const auto v = Begivenheder(202437);
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v.back().loka, (std::vector<uint32_t>{ny}));
}

// Each section ends at the next header, '@' or '#', which the import then
// reads as its own.
TEST_F(SkemabegAfsnit, EachSectionEndsAtTheNextHeader) {
  for (const char *afsnit : {"@skemabeg\nF7", "@extprogske", "@forandringske\nF3", "@andretskema"}) {
    for (const char *hoved : {"@message", "#message"}) {
      SCOPED_TRACE(std::string(afsnit) + " " + hoved);
      ASSERT_EQ(Afsnit(std::string(afsnit) + "\nD20240910\nA1001\n" + hoved + "\nbesked\n"), 1);
      ASSERT_NE(ImportBesked, nullptr);
      EXPECT_STREQ(ImportBesked, "besked\n");
      free(ImportBesked);
      ImportBesked = nullptr;
    }
  }
}

// An event that cannot be written breaks the section: the import reads no
// further and the log says why.
TEST_F(SkemabegAfsnit, AnEventThatCannotBeWrittenIsLogged) {
  const ProgramLog log;
  TabAllokatorer ingen;
  ingen.Calloc = [](size_t, size_t) -> void * { return nullptr; };
  ingen.Realloc = [](void *, size_t) -> void * { return nullptr; };
  const TabAllokatorer gemt = TabAlloc;
  TabAlloc = ingen;
  const int svar = Afsnit("@skemabeg\nF7\nD20240910\nA1001\nT50,800,845\n@message\nefter\n");
  TabAlloc = gemt;
  EXPECT_EQ(svar, 0);
  EXPECT_EQ(ImportBesked, nullptr);
  EXPECT_NE(ProgramLogTekst().find("** Fejl: En skemabegivenhed fra importfilen kunne ikke skrives"), std::string::npos)
      << ProgramLogTekst();
}

// ---- extprogske ----

class Extprogske : public SkemaImport {};

TEST_F(Extprogske, UnknownKeysTakeTheReservedRecordsAndTheEventIsOwnAndCounted) {
  GlobalIndstillinger.standardRingSystem = s.risy;
  ASSERT_EQ(Laes(Fixture("skema_extprogske.dat")), 1);
  const auto v = Begivenheder(202437);
  ASSERT_EQ(v.size(), 1u);
  const Beg &e = v[0];
  EXPECT_EQ(e.akti, (std::vector<uint32_t>{Reserveret(tdakti, tvakti, 999999999)}));
  EXPECT_NE(e.akti[0], 0u);
  EXPECT_EQ(+e.raekke.skfa_id, Reserveret(tdskfa, tvskfa, 999999999));
  EXPECT_NE(+e.raekke.skfa_id, 0u);
  EXPECT_EQ(+e.raekke.risy_id, s.risy);
  // The F line is ignored, the remark is not made, the changed-by parts
  // are not read.
  EXPECT_EQ(+e.raekke.Ejer, kIns);
  EXPECT_EQ(+e.raekke.Status, uint32_t{SKE_EGEN});
  EXPECT_EQ(+e.raekke.bem_id, 0u);
  EXPECT_EQ(+e.raekke.id, 21u);
  EXPECT_EQ(+e.raekke.Dag, 4);
  EXPECT_EQ(+e.raekke.Starttid, 800u);
  EXPECT_EQ(+e.raekke.Sluttid, 930u);
  EXPECT_FLOAT_EQ(+e.raekke.Antal_std_lektioner, 2.0f);
  EXPECT_DOUBLE_EQ(+e.raekke.opdtid, 20240901120000.0);
  EXPECT_STREQ(e.raekke.AEndret_af, "");
  EXPECT_DOUBLE_EQ(+e.raekke.AEndret_tid, 0.0);
  EXPECT_EQ(e.anfo, (std::vector<uint32_t>{s.a1}));
}

// ---- forandringske ----

class Forandringske : public SkemaImport {
 public:
  uint32_t egen0 = 0, egen55 = 0, fremmed55 = 0;
  void SetUp() override {
    SkemaImport::SetUp();
    Faelles f;
    f.id = 0;
    egen0 = Begivenhed(202437, f, {{s.k1}});
    f.id = 55;
    egen55 = Begivenhed(202437, f, {{s.k1}, {0, s.a1, s.rolL}});
    f.ejer = kFremmed;
    fremmed55 = Begivenhed(202437, f, {{s.k2}, {0, s.a3, s.rolL}});
    f.id = 0;
    Begivenhed(202437, f, {{s.k2}});
  }
};

TEST_F(Forandringske, PlusReplacesAndMinusDeletesOnlyTheOtherInstallationsEvent) {
  ASSERT_EQ(Afsnit("@forandringske\nF3\nD20240911\nA1001\nX0\n+55,900,945,2,1,0,ANDEN,0\n"), 1);
  // The other installation's rows are freed, the own event of that id
  // stays; the new version comes at the end.
  EXPECT_EQ(+Ske(202437, fremmed55).Status, 0u);
  EXPECT_EQ(+Ske(202437, fremmed55 + 1).Status, 0u);
  auto v = Begivenheder(202437);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[1].forste, egen55);
  EXPECT_EQ(+v[1].raekke.Status, 0x40u);
  EXPECT_EQ(+v[3].raekke.id, 55u);
  EXPECT_EQ(+v[3].raekke.Ejer, kFremmed);
  EXPECT_EQ(+v[3].raekke.Status, uint32_t{SKE_EGEN | SKE_KENDT});
  EXPECT_EQ(+v[3].raekke.Dag, 3);
  EXPECT_EQ(v[3].akti, (std::vector<uint32_t>{s.k1}));
  EXPECT_STREQ(v[3].raekke.AEndret_af, "ANDEN");

  ASSERT_EQ(Afsnit("@forandringske\nF3\nD20240911\n-55\n"), 1);
  v = Begivenheder(202437);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[1].forste, egen55);
}

// The event replaced is the live one of that id and owner: a deleted copy
// before it, and the events of other owners, are passed over.
TEST_F(Forandringske, TheLiveEventOfTheOwnerIsTheOneReplaced) {
  const uint32_t egen = Begivenhed(202438, Faelles{77}, {{s.k1}});
  Faelles f;
  f.id = 77, f.ejer = kFremmed, f.status = 0;
  const uint32_t slettet = Begivenhed(202438, f, {{s.k2}});
  f.ejer = 4, f.status = 0x40;
  const uint32_t andenEjer = Begivenhed(202438, f, {{s.k2}});
  f.ejer = kFremmed, f.status = SKE_KENDT;
  const uint32_t udenEgen = Begivenhed(202438, f, {{s.k2}});
  f.status = 0x40;
  const uint32_t levende = Begivenhed(202438, f, {{s.k2}, {0, s.a1, s.rolL}});
  // The own event of the id after it stays too.
  const uint32_t egenEfter = Begivenhed(202438, Faelles{77}, {{s.k1}});
  ASSERT_EQ(Afsnit("@forandringske\nF3\nD20240918\nA1001\n+77,900,945\n"), 1);
  EXPECT_EQ(+Ske(202438, egenEfter).Status, 0x40u);
  EXPECT_EQ(+Ske(202438, egen).Status, 0x40u);
  EXPECT_EQ(+Ske(202438, andenEjer).Status, 0x40u);
  EXPECT_EQ(+Ske(202438, udenEgen).Status, uint32_t{SKE_KENDT});
  EXPECT_EQ(+Ske(202438, levende).Status, 0u);
  EXPECT_EQ(+Ske(202438, levende + 1).Status, 0u);
  EXPECT_EQ(+Ske(202438, slettet).Status, 0u);
  const auto v = Begivenheder(202438);
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(+v.back().raekke.id, 77u);
  EXPECT_EQ(+v.back().raekke.Ejer, kFremmed);
  EXPECT_EQ(v.back().akti, (std::vector<uint32_t>{s.k1}));
}

TEST_F(Forandringske, LinesThatNameNoOtherConfirmedEventChangeNothing) {
  struct {
    const char *navn, *afsnit;
  } const tabel[] = {
      {"own installation's line", "F7\nD20240911\nA1001\n+55,900,945\n-55\n"},
      {"id 0 on a + line", "F3\nD20240911\nA1001\n+,900,945\n"},
      {"id 0 on a - line", "F3\nD20240911\n- \n-,\n"},
      {"date outside the period", "F3\nD20270101\nA1001\n+55,900,945\n-55\n"},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    const Billede foer = Billede::Nu(false);
    ASSERT_EQ(Afsnit(std::string("@forandringske\n") + t.afsnit), 1);
    EXPECT_EQ(Forskelle(foer, Billede::Nu(false)), std::vector<std::string>{});
  }
}

// ---- andretskema ----

class AndretSkema : public SkemaImport {
 public:
  uint32_t gl = 0;
  void SetUp() override {
    SkemaImport::SetUp();
    Faelles f;
    f.id = 44, f.ejer = kFremmed, f.lektion = 3;
    gl = Begivenhed(202437, f, {{s.k1}, {0, s.a1, s.rolL}, {0, 0, 0, s.l1, s.lokrolle}});
  }
  fs::path LogSti() const { return rod / "log" / "AndretSkema.log"; }

  static std::string Rapport() {
    char hoved[200];
    snprintf(hoved, sizeof hoved, "%-12s%-10s%-10s%-10s%-10s%-12s%-12s%-14s%-14s%s", "\xC6ndret af", "Fra",
             "Lektion", "Til", "Lektion", "Fra Meda", "Til Meda", "Fra lokale", "Til lokale", "\xC6ndret tid\n");
    return std::string("\xC6ndrede skemabegivenheder!\n\n") + hoved +
           "BRUGER      10-09-2024   3      17-09-2024   3      ABC         ABC         101           101           "
           "20240915 1015\n"
           "\t\t\t\t\t\t    Ingen       ABC         Intet         Intet         \n"
           "\n" +
           std::string(78, '*') + "\n";
  }
  // The report as a text file holds it: lines end in CR LF.
  static std::string RapportFil() {
    std::string ud;
    for (char c : Rapport()) {
      if (c == '\n') ud += '\r';
      ud += c;
    }
    return ud;
  }

  void ErErstattet() {
    EXPECT_EQ(+Ske(202437, gl).Status, 0u);
    EXPECT_EQ(+Ske(202437, gl + 2).Status, 0u);
    const auto v = Begivenheder(202438);
    ASSERT_EQ(v.size(), 1u);
    const Beg &e = v[0];
    EXPECT_EQ(+e.raekke.id, 44u);
    EXPECT_EQ(+e.raekke.Ejer, kFremmed);
    EXPECT_EQ(+e.raekke.Status, uint32_t{SKE_EGEN | SKE_MAERKE2});
    EXPECT_EQ(e.anfo, (std::vector<uint32_t>{s.a3, s.a1}));
    EXPECT_EQ(e.loka, (std::vector<uint32_t>{s.l2}));
    EXPECT_EQ(+e.raekke.Lektion, 3);
    EXPECT_EQ(+e.raekke.Starttid, 1000u);
  }
};

TEST_F(AndretSkema, TheChangedEventReplacesTheOldAndIsReportedFirst) {
  ASSERT_EQ(Laes(Fixture("skema_andretskema.dat")), 1);
  ErErstattet();
  EXPECT_EQ(LaesFil(LogSti()), RapportFil());
  EXPECT_EQ(AendredeBegivenhederModtaget, 1);
  EXPECT_EQ(AndretSkemaSkrevet, 1);
}

TEST_F(AndretSkema, TheOldLogIsCutAndKeptBehindTheNewReport) {
  std::string gammel(1500000, 'x');
  for (size_t i = 0; i < gammel.size(); i += 1000) gammel[i] = '\n';
  std::ofstream(LogSti(), std::ios::binary) << gammel;
  ASSERT_EQ(Laes(Fixture("skema_andretskema.dat")), 1);
  EXPECT_EQ(LaesFil(LogSti()), RapportFil() + gammel.substr(0, 1024000));
  // The rewrite leaves no temporary file behind.
  for (const auto &f : fs::directory_iterator(rod / "log"))
    EXPECT_EQ(f.path().filename(), "AndretSkema.log");
}

TEST_F(AndretSkema, ALogThatCannotBeWrittenStillReplacesTheEvents) {
  fs::remove_all(rod / "log");
  std::ofstream(rod / "log") << "ikke en mappe";
  ASSERT_EQ(Laes(Fixture("skema_andretskema.dat")), 1);
  ErErstattet();
  EXPECT_EQ(AndretSkemaSkrevet, 0);
}

// The report that cannot be written, at whichever step, leaves the old log
// as it was and is not announced; the events are replaced all the same.
TEST_F(AndretSkema, AReportThatFailsAtAnyStepLeavesTheOldLog) {
  const std::string gammel = "gammel rapport\r\n";
  struct {
    const char *navn;
    unsigned art;
  } const tabel[] = {
      {"open", tavo::test::kFileOpenForWrite},
      {"write", tavo::test::kFileWrite},
      {"flush", tavo::test::kFileFlush},
      {"rename", tavo::test::kFileRename},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    TomAlt();
    predtest::TommeTabeller();
    Stamdata();
    for (const TabRegEntry *e = TabRegister; e->Navn; ++e) SortTab(e->pTabDesc, e->pTabVar);
    Faelles f;
    f.id = 44, f.ejer = kFremmed, f.lektion = 3;
    gl = Begivenhed(202437, f, {{s.k1}, {0, s.a1, s.rolL}, {0, 0, 0, s.l1, s.lokrolle}});
    std::ofstream(LogSti(), std::ios::binary) << gammel;
    AndretSkemaSkrevet = 0;
    tavo::test::FileFault fejl;
    fejl.kinds = t.art;
    fejl.nth = 1;
    fejl.error = ERROR_DISK_FULL;
    fejl.under = (rod / "log").string();
    fejl.profiles = false;
    tavo::test::SetFileFault(fejl);
    ASSERT_EQ(Laes(Fixture("skema_andretskema.dat")), 1);
    const auto ramt = tavo::test::LastFileFaultHit();
    tavo::test::ClearFileFault();
    EXPECT_EQ(ramt.kind, t.art);
    EXPECT_EQ(AndretSkemaSkrevet, 0);
    EXPECT_EQ(LaesFil(LogSti()), gammel);
    EXPECT_EQ(AendredeBegivenhederModtaget, 1);
    ErErstattet();
  }
}

// The lines of the newest report in the log, without their CR LF: the
// event's line and the lines of its further participants.
std::vector<std::string> NyesteRapport(const std::string &fil) {
  std::vector<std::string> linjer;
  size_t i = 0;
  for (size_t j; (j = fil.find("\r\n", i)) != std::string::npos; i = j + 2) linjer.push_back(fil.substr(i, j - i));
  // Title, blank line, heading; the report ends at its blank line.
  std::vector<std::string> v;
  for (size_t k = 3; k < linjer.size() && !linjer[k].empty(); ++k) v.push_back(linjer[k]);
  return v;
}

bool SlutterMed(const std::string &s, const std::string &slut) {
  return s.size() >= slut.size() && s.compare(s.size() - slut.size(), slut.size(), slut) == 0;
}

// The change time "YYYYMMDDHHMMSS" is reported as its date and HHMM; a time
// that is none of those is reported as 0 0.
TEST_F(AndretSkema, TheChangeTimeIsReportedAsDateAndClock) {
  const struct {
    const char *tid, *vist;
  } tabel[] = {
      {"20240915101559", " 20240915 1015"}, {"20241231235959", " 20241231 2359"}, {"20240101000000", " 20240101 0"},
      {"99999999999999", " 99999999 9999"}, {"100000000000000", " 0 0"},           {"0", " 0 0"},
      {"-20240915101500", " 0 0"},          {"", " 0 0"},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.tid);
    ASSERT_EQ(Afsnit(std::string("@andretskema\nD20240917\nA1001\nT44,1000,1045,3,1,0,BRUGER,") + t.tid + "\n"), 1);
    const auto v = NyesteRapport(LaesFil(LogSti()));
    ASSERT_EQ(v.size(), 1u);
    // The new side names no room: the time follows its column.
    EXPECT_TRUE(SlutterMed(v[0], std::string("Intet        ") + t.vist)) << v[0];
    EXPECT_EQ(v[0].substr(0, 12), "BRUGER      ");
  }
}

// Each side of the report names its employments' initials and its rooms,
// one line for each further participant of the side that has the most.
TEST_F(AndretSkema, EachParticipantOfEitherSideHasALine) {
  MedaRec m{};
  // Initials and room number that fill their fields, with no end mark.
  m.id = 4002, m.Status = 10;
  memcpy(m.Initialer, "VWXYZ", sizeof m.Initialer);
  const uint32_t fuld = Anfo(2011, Ny(tdmeda, tvmeda, m), 10, 0);
  const uint32_t udenMeda = Anfo(2009, 0, 10, 0);
  const uint32_t fremmedMeda = Anfo(2010, tvmeda.wRecCnt, 10, 0);
  LokaRec l{};
  l.id = 3009, l.Status = 10;
  memcpy(l.Lokalenr, "ABCDEFGHIJK", sizeof l.Lokalenr);
  const uint32_t langtLokale = Ny(tdloka, tvloka, l);
  for (const TabRegEntry *e = TabRegister; e->Navn; ++e) SortTab(e->pTabDesc, e->pTabVar);
  const uint32_t udenforLoka = tvloka.wRecCnt, udenforAnfo = tvanfo.wRecCnt;

  struct Tilfaelde {
    const char *navn;
    std::vector<Deltager> gamle;
    const char *linjer;
    std::vector<std::string> rapport;
  };
  const std::string ind = "BRUGER      10-09-2024   3      17-09-2024   3      ";
  const Tilfaelde tabel[] = {
      {"one of each",
       {{s.k1}, {0, s.a1, s.rolL}, {0, 0, 0, s.l1, 0}},
       "M2001\nL3001\n",
       {ind + "ABC         ABC         101           101           20240915 1015"}},
      {"more old rooms",
       {{s.k1}, {0, 0, 0, s.l1, 0}, {0, 0, 0, langtLokale, 0}, {0, 0, 0, udenforLoka, 0}},
       "M2001\n",
       {ind + "Ingen       ABC         101           Intet         20240915 1015",
        "\t\t\t\t\t\t    Ingen       Ingen       ABCDEFGHIJK   Intet         ",
        "\t\t\t\t\t\t    Ingen       Ingen       Intet         Intet         "}},
      {"more new rooms",
       {{s.k1}},
       "L3001;3002;3009\n",
       {ind + "Ingen       Ingen       Intet         101           20240915 1015",
        "\t\t\t\t\t\t    Ingen       Ingen       Intet         101           ",
        "\t\t\t\t\t\t    Ingen       Ingen       Intet         ABCDEFGHIJK   "}},
      {"employments without initials",
       {{s.k1}, {0, udenMeda, s.rolL}, {0, fremmedMeda, s.rolL}, {0, fuld, s.rolL}, {0, udenforAnfo, s.rolL}},
       "M2011;2009\n",
       {ind + "Ingen       VWXYZ       Intet         Intet         20240915 1015",
        "\t\t\t\t\t\t    Ingen       Ingen       Intet         Intet         ",
        "\t\t\t\t\t\t    VWXYZ       Ingen       Intet         Intet         ",
        "\t\t\t\t\t\t    Ingen       Ingen       Intet         Intet         "}},
  };
  uint32_t id = 600;
  for (const Tilfaelde &t : tabel) {
    SCOPED_TRACE(t.navn);
    Faelles f;
    f.id = ++id, f.ejer = kFremmed, f.lektion = 3;
    Begivenhed(202437, f, t.gamle);
    ASSERT_EQ(Afsnit("@andretskema\nD20240917\nA1001\n" + std::string(t.linjer) + "T" + std::to_string(id) +
                     ",1000,1045,3,1,0,BRUGER,20240915101500\n"),
              1);
    EXPECT_EQ(NyesteRapport(LaesFil(LogSti())), t.rapport);
  }
}

// The old event is sought in every week of the period, first to last; a
// deleted copy of it is passed over, and only the rows of the one found go.
TEST_F(AndretSkema, TheOldEventIsFoundInAnyWeekAndOnlyItGoes) {
  struct Tilfaelde {
    const char *navn;
    Uge uge;
    uint8_t dag;
    Uge slettetUge;  // a deleted copy before it, 0 for none
    Uge andenUge;    // another owner's event of the same id after it, 0 for none
    const char *fraDato;
  };
  const Tilfaelde tabel[] = {
      {"the first week", 202431, 4, 0, 0, "01-08-2024"},
      {"the last week", 202531, 4, 0, 0, "31-07-2025"},
      {"a deleted copy in an earlier week", 202440, 2, 202435, 0, "01-10-2024"},
      {"a deleted copy earlier in its week", 202440, 3, 202440, 0, "02-10-2024"},
      {"another event of the id after it", 202441, 2, 0, 202441, "08-10-2024"},
  };
  uint32_t id = 700;
  for (const Tilfaelde &t : tabel) {
    SCOPED_TRACE(t.navn);
    Faelles f;
    f.id = ++id, f.ejer = kFremmed, f.lektion = 2;
    uint32_t slettet = 0;
    if (t.slettetUge) {
      Faelles d = f;
      d.status = 0, d.lektion = 9;
      slettet = Begivenhed(t.slettetUge, d, {{s.k2}});
    }
    f.dag = t.dag;
    const uint32_t gl = Begivenhed(t.uge, f, {{s.k1}, {0, s.a1, s.rolL}});
    uint32_t anden = 0;
    if (t.andenUge) {
      Faelles a = f;
      a.ejer = kIns;
      anden = Begivenhed(t.andenUge, a, {{s.k2}, {0, s.a3, s.rolL}});
    }
    ASSERT_EQ(Afsnit("@andretskema\nD20241120\nA1003\nT" + std::to_string(id) +
                     ",1000,1045,4,1,0,BRUGER,20240915101500\n"),
              1);
    EXPECT_EQ(+Ske(t.uge, gl).Status, 0u);
    EXPECT_EQ(+Ske(t.uge, gl + 1).Status, 0u);
    if (slettet) {
      EXPECT_EQ(+Ske(t.slettetUge, slettet).Status, 0u);
    }
    if (anden) {
      EXPECT_EQ(+Ske(t.andenUge, anden).Status, 0x40u);
      EXPECT_EQ(+Ske(t.andenUge, anden + 1).Status, 0x40u);
    }
    const auto v = Begivenheder(202447);
    ASSERT_FALSE(v.empty());
    const Beg &e = v.back();
    EXPECT_EQ(+e.raekke.id, id);
    EXPECT_EQ(+e.raekke.Ejer, kFremmed);
    EXPECT_EQ(+e.raekke.Lektion, 4);
    EXPECT_EQ(+e.raekke.Status, uint32_t{SKE_EGEN | SKE_KENDT | SKE_MAERKE2});
    EXPECT_EQ(e.akti, (std::vector<uint32_t>{s.k3}));
    const auto r = NyesteRapport(LaesFil(LogSti()));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].substr(0, 46), std::string("BRUGER      ") + t.fraDato + "   2      20-11-2024   4");
  }
}

// Only a T line replaces a changed event: + and - lines of the same id
// change nothing.
TEST_F(AndretSkema, OnlyTLinesReplace) {
  for (const char *linje : {"+44,1000,1045,3", "-44,1000,1045,3"}) {
    SCOPED_TRACE(linje);
    const Billede foer = Billede::Nu(false);
    ASSERT_EQ(Afsnit(std::string("@andretskema\nD20240917\nA1001\n") + linje + "\n"), 1);
    EXPECT_EQ(Forskelle(foer, Billede::Nu(false)), std::vector<std::string>{});
  }
}

// The report that cannot be written is logged; reading the old one leaves
// no file open.
TEST_F(AndretSkema, AFailedReportIsLoggedAndNoFileIsLeftOpen) {
  std::ofstream(LogSti(), std::ios::binary) << "gammel\r\n";
  {
    const ProgramLog log;
    const size_t aabne = AabneFiler();
    ASSERT_EQ(Laes(Fixture("skema_andretskema.dat")), 1);
    EXPECT_EQ(AabneFiler(), aabne);
    EXPECT_EQ(AndretSkemaSkrevet, 1);
  }
  EXPECT_EQ(ProgramLogTekst().find("kan ikke skrives"), std::string::npos);
  {
    const ProgramLog log;
    tavo::test::FileFault fejl;
    // The report's rename over the old one; the program log is only written.
    fejl.kinds = tavo::test::kFileRename;
    fejl.nth = 1;
    fejl.error = ERROR_ACCESS_DENIED;
    fejl.under = (rod / "log").string();
    fejl.profiles = false;
    tavo::test::SetFileFault(fejl);
    AndretSkemaSkrevet = 0;
    ASSERT_EQ(Afsnit("@andretskema\nD20240918\nA1001\nT44,1000,1045\n"), 1);
    tavo::test::ClearFileFault();
    EXPECT_EQ(AndretSkemaSkrevet, 0);
  }
  EXPECT_NE(ProgramLogTekst().find("AndretSkema.log kan ikke skrives"), std::string::npos) << ProgramLogTekst();
}

TEST_F(AndretSkema, AnIdOfZeroMatchesNoUnconfirmedEvent) {
  Faelles f;
  f.id = 0;
  Begivenhed(202437, f, {{s.k1}});
  const Billede foer = Billede::Nu(false);
  ASSERT_EQ(Afsnit("@andretskema\nD20240917\nA1001\nT,1000,1045\n"), 1);
  EXPECT_EQ(Forskelle(foer, Billede::Nu(false)), std::vector<std::string>{});
}

}  // namespace
