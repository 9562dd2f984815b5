// data\ep_exp.dat: the request kinds byte for byte over small schools, the
// groups that take part, the header every ten lines, the marks that writing
// leaves (and that counting does not), a request that cannot be written, the
// windows it tells, and the fetch command of the planning window.
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EPEXPORT.h"
#include "GEMNING.h"
#include "INDSTIL.h"
#include "elev_fixture.h"
#include "tavo/test_dialog.h"
#include "tavo/test_file.h"
#include "tavo/test_user.h"

using namespace eleventest;

namespace {

class EpEksport : public ElevMappe {
 protected:
  // The base fixture runs first, then tables and settings are filled. The exchange period set here
  // is what the step 4 and step 7 requests print as 20240801 and 20250731, and what the group date
  // rows are measured against.
  void SetUp() override {
    ElevMappe::SetUp();
    InitStiTab();
    StandardIndstillinger();
    GlobalIndstillinger.insnr = 7;
    EpTilstand = {};
    EpTilstand.FraDato = 20240801;
    EpTilstand.TilDato = 20250731;
    hwndEpKontakt = hwndEpStatus = 0;
  }

  // Resets the same state SetUp sets, with the base last. WritingMarksWhatItSent calls TearDown
  // and SetUp directly between table rows, so this must leave the fixture ready to be set up
  // again.
  void TearDown() override {
    EpTilstand = {};
    hwndEpKontakt = hwndEpStatus = 0;
    StandardIndstillinger();
    tavo::test::StopDialogScript();
    tavo::test::ResetUser();
    ElevMappe::TearDown();
  }

  // A week group inside the exchange period.
  static uint32_t Gruppe(uint32_t id) {
    // Enrolment runs 1 Jun to 15 Aug 2024 and teaching runs 1 Sep 2024 to 30 Jun 2025, so teaching
    // lies inside the exchange period. The fetch test expects the enrolment start and the teaching
    // end back as its request dates.
    const uint32_t g = NyTg(id, 'U');
    TgRec *t = TgRecNr(g);
    t->tilmeldingsfradato = 20240601;
    t->tilmeldingstildato = 20240815;
    t->fradato = 20240901;
    t->tildato = 20250630;
    return g;
  }

  // Returns the record number, not the id. Wishes store that number, yet the request shows the id:
  // NewEnrolmentsByIdAndPriority expects 4000000000, not the record number.
  static uint32_t Elev(uint32_t id) {
    uint32_t nr;
    Ny<ElevRec>(&tdelev, &tvelev, 10, &nr)->id = id;
    return nr;
  }

  // The 12 lessons come back as the fourth field of every RedigerAktivitet line. Dates of 0 mean
  // the activity has no dates of its own, so any placed week makes them differ.
  static uint32_t Aktivitet(uint32_t tg, uint32_t id, const char *navn, Dato fra = 0, Dato til = 0) {
    const uint32_t la = NyLa(tg, id, navn);
    LaRecNr(la)->fradato = fra;
    LaRecNr(la)->tildato = til;
    LaRecNr(la)->Lektionsantal = 12;
    return la;
  }

  // A duplicate points at its main activity's id through kopi_id and carries its own dubletnr.
  // epStatus is the mark that the copy step reads and changes.
  static uint32_t Dublet(uint32_t tg, uint32_t id, uint32_t hoved, uint32_t nr, char epStatus) {
    const uint32_t la = NyLa(tg, id, "Dublet");
    LaRecNr(la)->kopi_id = LaRecNr(hoved)->id;
    LaRecNr(la)->dubletnr = nr;
    LaRecNr(la)->ElevPlanStatus = epStatus;
    return la;
  }

  // The defaults give a first-priority wish with no answer, status 10 and no exchange mark. oenske
  // and plac are activity record numbers, where 0 means none.
  struct Oenske {
    uint32_t id;
    uint32_t elev;
    uint32_t oenske;  // la record
    uint32_t plac;    // la record
    uint8_t prio = 1;
    const char *accept = "";
    uint8_t status = 10;
    char epStatus = 0;
  };
  static uint32_t NytOenske(uint32_t tg, const Oenske &o) {
    const uint32_t r = NyEv(o.id, o.status);
    EvRec *e = EvRecNr(r);
    e->tg_id = tg;
    e->elev_id = o.elev;
    e->elevplan_onske_la_id = o.oenske;
    e->placerings_la_id = o.plac;
    e->prioritet = o.prio;
    // Copies accept into the fixed field, always terminated and cut to the field's size.
    snprintf(e->Accept, sizeof e->Accept, "%s", o.accept);
    e->ElevPlanStatus = o.epStatus;
    return r;
  }

  std::string Anmodning() const {
    // Reads the raw bytes, so line endings and the final newline are compared exactly.
    const storetest::Bytes b = Laes("ep_exp.dat");
    return std::string(b.begin(), b.end());
  }

  static bool Lig(const EpTilstandData &a, const EpTilstandData &b) {
    // Only these four fields are compared; they are the ones the tests set.
    return a.Tg == b.Tg && a.Trin == b.Trin && a.FraDato == b.FraDato && a.TilDato == b.TilDato;
  }

  static std::vector<std::string> Linjer(const std::string &fil) {
    std::vector<std::string> ud;
    size_t p = 0;
    // Splits at each '\n', so "a\nb\n" gives {"a","b"}: a final newline adds no empty line, while
    // text after the last newline becomes a line of its own.
    for (size_t nl; (nl = fil.find('\n', p)) != std::string::npos; p = nl + 1) ud.push_back(fil.substr(p, nl - p));
    if (p < fil.size()) ud.push_back(fil.substr(p));
    return ud;
  }

  std::string SkrivTrin(uint8_t trin) {
    EpTilstand.Trin = trin;
    // A failed write is recorded, but the file is still read, so the comparison below also reports
    // what was left.
    EXPECT_TRUE(SkrivEpExportFil());
    return Anmodning();
  }

  // A window that the messages of a written request reach.
  static HWND Vindue() {
    WNDCLASSA wc{};
    // Registering again fails once the class exists, but the class stays usable, so each call
    // still creates a window. The window is visible, so an invalidation yields the WM_PAINT that
    // the status pane checks count.
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "EpEksportTest";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "EpEksportTest", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 20, 0, 0, 0, nullptr);
  }

  // A folder with a file in it where the request belongs: no rename can
  // replace it (file permissions would not stop a test run as root).
  void SpaerAnmodning() const {
    // The request path becomes a directory that is not empty, so neither a write nor a rename onto
    // it can succeed.
    fs::create_directories(Fil("ep_exp.dat"));
    std::ofstream(Fil("ep_exp.dat") / "x") << "x";
  }
};

// ---- The header every ten lines ----

TEST_F(EpEksport, HeaderBeforeEveryTenthLineOfAGroup) {
  const struct {
    std::vector<int> grupper;       // selected wishes per group
    std::vector<size_t> overskrift;  // line numbers of the headers, from 0
  } tabel[] = {
      {{23}, {0, 11, 22}},
      {{3, 3}, {0, 4}},
      {{10}, {0}},
      {{11}, {0, 11}},
      {{10, 1}, {0, 11}},
      {{0, 2}, {0}},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(::testing::PrintToString(t.grupper));
    TomElevTabeller();
    // Wish ids run on from 300000001 across all the groups of a row.
    uint32_t id = 300000001;
    for (size_t i = 0; i < t.grupper.size(); ++i) {
      const uint32_t g = Gruppe(static_cast<uint32_t>(501 + i));
      // Wish and placement are the same activity, and the ids are above 200000000;
      // NewEnrolmentsByIdAndPriority shows that this makes each such wish a new enrolment.
      const uint32_t la = Aktivitet(g, static_cast<uint32_t>(7001 + i), "Hold", 20240902, 20240927);
      const uint32_t elev = Elev(static_cast<uint32_t>(9001 + i));
      for (int n = 0; n < t.grupper[i]; ++n) NytOenske(g, {id++, elev, la, la});
    }
    // No activity is placed in a week, so step 2 writes no RedigerAktivitet and the file holds
    // only enrolments and headers.
    const std::vector<std::string> fil = Linjer(SkrivTrin(2));
    std::vector<size_t> overskrift;
    size_t linjer = 0;
    for (size_t i = 0; i < fil.size(); ++i) {
      if (fil[i] == "@NyTilmelding")
        overskrift.push_back(i);
      else
        ++linjer;
    }
    EXPECT_EQ(overskrift, t.overskrift);
    int ialt = 0;
    for (int n : t.grupper) ialt += n;
    EXPECT_EQ(linjer, static_cast<size_t>(ialt));
    // Counting after the write still gives the number of lines written, so writing does not take
    // these wishes out of the selection.
    EXPECT_EQ(EpSkrivNyTilmelding(nullptr, false), static_cast<uint32_t>(ialt));
  }
}

// ---- The groups that take part ----

// A group with one record of every enrolment request kind.
struct Fuld {
  uint32_t g, a, d, b;
  uint32_t evNy, evAccept, evSlet;
};

TEST_F(EpEksport, OnlyEligibleGroupsTakePart) {
  // One record per request kind: a new duplicate to copy, a week placement that makes a's dates
  // differ, a wish placed elsewhere, a wish placed on its wish (which also makes the group
  // answered), and an unplaced wish on the duplicate, which is both rejected and deleted.
  auto Byg = [](uint32_t id) {
    Fuld f{};
    f.g = Gruppe(id);
    f.a = Aktivitet(f.g, 5001, "Tømrer H1");
    f.d = Dublet(f.g, 2137483647, f.a, 2, EP_LA_NY_DUBLET);
    f.b = Aktivitet(f.g, 5002, "Tømrer H2");
    const uint32_t pp = NyPp(f.g, 801, 202440, 0, 0);
    NyLap(f.g, 901, f.a, pp, 1);
    const uint32_t elev = Elev(9001);
    f.evNy = NytOenske(f.g, {301, elev, f.a, f.b});
    f.evAccept = NytOenske(f.g, {302, elev, f.a, f.a});
    f.evSlet = NytOenske(f.g, {303, elev, f.d, 0});
    return f;
  };
  // The rows show that id 11 takes part and id 10 does not. Each of the three lock flags excludes
  // a group, while Laast alone does not. Teaching must share at least one day with the exchange
  // period, counting both ends. Status 30 still takes part.
  const struct {
    const char *navn;
    uint32_t id;
    std::function<void(TgRec &)> ret;
    bool med;
  } tabel[] = {
      {"plain", 501, [](TgRec &) {}, true},
      {"id 11", 11, [](TgRec &) {}, true},
      {"id 10", 10, [](TgRec &) {}, false},
      {"EasyLaast", 501, [](TgRec &t) { t.EasyLaast = 1; }, false},
      {"ExportLaast", 501, [](TgRec &t) { t.ExportLaast = 1; }, false},
      {"PlanlaegningsLaast", 501, [](TgRec &t) { t.PlanlaegningsLaast = 1; }, false},
      {"Laast alone", 501, [](TgRec &t) { t.Laast = 1; }, true},
      {"ends the day before", 501, [](TgRec &t) { t.fradato = 20240101, t.tildato = 20240731; }, false},
      {"ends on the first day", 501, [](TgRec &t) { t.fradato = 20240101, t.tildato = 20240801; }, true},
      {"starts the day after", 501, [](TgRec &t) { t.fradato = 20250801, t.tildato = 20251231; }, false},
      {"starts on the last day", 501, [](TgRec &t) { t.fradato = 20250731, t.tildato = 20251231; }, true},
      {"deleted group", 501, [](TgRec &t) { t.Status = 30; }, true},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    TomElevTabeller();
    const Fuld f = Byg(t.id);
    t.ret(*TgRecNr(f.g));
    // Each kind gives 1 when the group takes part and 0 otherwise.
    const uint32_t en = t.med ? 1 : 0;
    EXPECT_EQ(EpSkrivKopierAktivitet(nullptr, false), en);
    EXPECT_EQ(EpSkrivNyTilmelding(nullptr, false), en);
    EXPECT_EQ(EpSkrivRedigerAktivitet(nullptr, false), en);
    EXPECT_EQ(EpSkrivAccepterTilmelding(nullptr, false), en);
    EXPECT_EQ(EpSkrivAfvisTilmelding(nullptr, false), en);
    EXPECT_EQ(EpSkrivSletTilmelding(nullptr, false), en);
    // The per-group writers do not ask.
    EXPECT_EQ(EpSkrivRedigerAktivitetTg(nullptr, f.g, false), 1u);
    EXPECT_EQ(EpSkrivAccepterTilmeldingTg(nullptr, f.g, false), 1u);
  }
}

// ---- What each kind selects and writes ----

TEST_F(EpEksport, NewEnrolmentsByIdAndPriority) {
  // A wish placed on its own wish activity is sent only when its id is above 200000000, and then
  // ends in 3, the value set in elevplanprio. A wish placed elsewhere ends in its own priority. A
  // wish without a placement, or with status 220 or 30, writes nothing.
  const struct {
    const char *navn;
    uint32_t id;
    int oenske;  // 0 none, 1 the activity placed on, 2 another
    bool placeret;
    uint8_t prio;
    uint8_t status;
    const char *linje;  // without the student's and the activity's part
  } tabel[] = {
      {"on its wish, id 200000000", 200000000, 1, true, 2, 10, nullptr},
      {"on its wish, id 200000001", 200000001, 1, true, 2, 10, "3"},
      {"elsewhere, priority 2", 77, 2, true, 2, 10, "2"},
      {"elsewhere, priority 1", 77, 2, true, 1, 10, "1"},
      {"elsewhere, priority 3", 77, 2, true, 3, 10, "3"},
      {"no wish, placed", 77, 0, true, 1, 10, "3"},
      {"not placed", 200000001, 2, false, 1, 10, nullptr},
      {"pending record", 77, 2, true, 1, 220, nullptr},
      {"deleted record", 77, 2, true, 1, 30, nullptr},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    TomElevTabeller();
    GlobalIndstillinger.elevplanprio = 3;
    const uint32_t g = Gruppe(501);
    // These ids lie above INT32_MAX, so the expected lines show that they are printed unsigned.
    const uint32_t placering = Aktivitet(g, 2400000000u, "Hold", 20240902, 20241220);
    const uint32_t anden = Aktivitet(g, 5002, "Andet hold");
    const uint32_t oenske = t.oenske == 0 ? 0 : t.oenske == 1 ? placering : anden;
    NytOenske(g, {t.id, Elev(4000000000u), oenske, t.placeret ? placering : 0, t.prio, "", t.status});
    const std::string forventet =
        t.linje ? std::string("@NyTilmelding\n4000000000;2400000000;20240902;20241220;") + t.linje + "\n" : "";
    EXPECT_EQ(SkrivTrin(2), forventet);
  }
}

TEST_F(EpEksport, FixedRequestsByStep) {
  const uint32_t g = Gruppe(3000000001u);
  // Steps 4 and 7 ignore the group and print the exchange period. Steps 5 and 6 need a group and
  // write an empty file without one. The school number 7 from SetUp ends the system line. Steps 0
  // and 8 write nothing.
  const struct {
    uint8_t trin;
    uint32_t tg;
    const char *fil;
  } tabel[] = {
      {4, g, "@HentAlleTilmeldingsgrupper\n20240801\n20250731\n"},
      {4, 0, "@HentAlleTilmeldingsgrupper\n20240801\n20250731\n"},
      {5, g, "@TilmeldingsgruppeSystemID\nTavoSkema - 7\n3000000001\n"},
      {5, 0, ""},
      {5, 999, "@TilmeldingsgruppeSystemID\nTavoSkema - 7\n0\n"},  // past the table: record 0
      {6, g, "@HentAlleTilmeldingsgrupper\n20240801\n20250731\n@HentTilmeldingsgruppe\n3000000001\n"},
      {6, 0, ""},
      {7, g, "@HentAlt\n20240801\n20250731\n"},
      {0, g, ""},
      {8, g, ""},
  };
  // One window serves every row; each write must tell it exactly once.
  const HWND kontakt = Vindue();
  hwndEpKontakt = kontakt;
  for (const auto &t : tabel) {
    SCOPED_TRACE(::testing::Message() << "Trin " << int(t.trin) << " Tg " << t.tg);
    EpTilstand.Tg = t.tg;
    tavo::test::StartMessageLog();
    EXPECT_EQ(SkrivTrin(t.trin), t.fil);
    // The contact program starts also for an empty request.
    const auto log = tavo::test::StopMessageLog();
    EXPECT_EQ(tavo::test::MessagesOf(log, kontakt, {WM_EP_KONTAKT}).size(), 1u);
  }
}

// The kinds of one step come group by group, each kind over every group
// before the next.
TEST_F(EpEksport, StepThreeWritesEachKindOverAllGroups) {
  // Group 501 gets wishes 100-102 and group 502 gets 103-105. In each group the first wish is
  // placed on its wish, the second is unplaced, and the third is unplaced and placed on a
  // duplicate.
  uint32_t evId = 100;
  for (uint32_t id : {501u, 502u}) {
    const uint32_t g = Gruppe(id);
    const uint32_t a = Aktivitet(g, id * 10, "Hold");
    const uint32_t d = Dublet(g, id * 10 + 1, a, 2, EP_LA_KOPI_LAVET);
    const uint32_t elev = Elev(id * 100);
    NytOenske(g, {evId++, elev, a, a});       // accepted
    NytOenske(g, {evId++, elev, a, 0});       // rejected
    NytOenske(g, {evId++, elev, d, 0, 2});    // rejected, and deleted as a duplicate's
  }
  // Each kind writes one header per group, in table order, before the next kind starts. Wishes 102
  // and 105 appear both as rejected and as deleted.
  EXPECT_EQ(SkrivTrin(3),
            "@AccepterTilmelding\n100\n@AccepterTilmelding\n103\n"
            "@AfvisTilmelding\n101\n102\n@AfvisTilmelding\n104\n105\n"
            "@SletTilmelding\n102\n@SletTilmelding\n105\n");
}

TEST_F(EpEksport, CopiesOfDuplicates) {
  const uint32_t g = Gruppe(501);
  const uint32_t a = Aktivitet(g, 5001, "Hold");
  Dublet(g, 2137483647, a, 2, EP_LA_NY_DUBLET);  // made here
  Dublet(g, 10000001, a, 3, EP_LA_KOPI_LAVET);   // an id Elevplan never gives
  Dublet(g, 10000000, a, 4, EP_LA_KOPI_LAVET);   // Elevplan's copy
  Dublet(g, 600, a, 5, EP_LA_NY_DUBLET);
  LaRecNr(Dublet(g, 601, a, 6, EP_LA_NY_DUBLET))->Status = 30;
  LaRecNr(a)->ElevPlanStatus = EP_LA_NY_DUBLET;  // dubletnr 1: no duplicate
  // Three copies are asked for: the two new duplicates still in use, and the made copy whose id is
  // above 10000000. Each line names the main activity's id, 5001, not the duplicate's.
  EXPECT_EQ(SkrivTrin(1), "@KopierAktivitet\n5001\n5001\n5001\n");
}

// ---- Activity dates ----

TEST_F(EpEksport, ActivityDatesFromItsPlacedWeeks) {
  // slot is a position in uger, lengde is the block's length in weeks, and a blokering other than
  // 0 bars the placement.
  struct Placering {
    int slot;  // 1-based position among the group's slots
    uint32_t lengde;
    char blokering = 0;
    uint8_t status = 10;
  };
  // The slots as a week group gets them: from its last week backwards.
  const Uge uger[] = {202502, 202501, 202452, 202451};
  // Traces: slot 1 is week 2 of 2025, which gives 20250106-20250110. A block of two at slot 2
  // covers slots 2 and 3, from week 52 to week 1, which gives 20241223-20250103. Length 5 at slot
  // 3 stops at slot 4 (weeks 51-52). Only dates that differ from the activity's own are written.
  const struct {
    const char *navn;
    std::vector<Placering> placeringer;
    Dato fra, til;  // the activity's own dates
    const char *linje;
  } tabel[] = {
      {"week 52 and week 2", {{3, 1}, {1, 1}}, 0, 0, "20241223;20250110"},
      {"a block of two weeks", {{2, 2}}, 0, 0, "20241223;20250103"},
      {"a block past the last slot", {{3, 5}}, 0, 0, "20241216;20241227"},
      {"length 0 as 1", {{1, 0}}, 0, 0, "20250106;20250110"},
      {"same dates", {{3, 1}, {1, 1}}, 20241223, 20250110, nullptr},
      {"first day differs", {{3, 1}, {1, 1}}, 20241224, 20250110, "20241223;20250110"},
      {"last day differs", {{3, 1}, {1, 1}}, 20241223, 20250109, "20241223;20250110"},
      {"a barred slot", {{1, 1, 1}}, 0, 0, nullptr},
      {"a deleted placement", {{1, 1, 0, 30}}, 0, 0, nullptr},
      {"no placement", {}, 0, 0, nullptr},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    TomElevTabeller();
    const uint32_t g = Gruppe(501);
    std::vector<uint32_t> slots;
    // Slot ids are 800 plus the week within the year, e.g. 202452 gives 852.
    for (Uge u : uger) slots.push_back(NyPp(g, 800 + u % 100, u, 0, 0));
    // The row with length 5 ends in week 51, so the block never reaches this deleted week 50 slot.
    NyPp(g, 799, 202450, 0, 0, 30);  // a deleted slot is no position
    const uint32_t la = Aktivitet(g, 5001, "Tømrer H1", t.fra, t.til);
    uint32_t id = 900;
    for (const Placering &p : t.placeringer)
      NyLap(g, id++, la, slots[p.slot - 1], p.lengde, p.blokering, p.status);
    const std::string forventet =
        t.linje ? std::string("@RedigerAktivitet\n5001;") + t.linje + ";12;Tømrer H1\n" : "";
    EXPECT_EQ(SkrivTrin(2), forventet);
  }
}

TEST_F(EpEksport, ActivityNameStaysOnItsLine) {
  const uint32_t g = Gruppe(501);
  const uint32_t la = Aktivitet(g, 5001, "");
  LaRec *l = LaRecNr(la);
  // The 25 bytes are the 24 characters and their terminator. Each CR and LF becomes a space in the
  // output, so the name cannot start a request line of its own.
  memcpy(l->Navn, "Linje\r\n@SletTilmelding\n1", 25);
  // Week 40 of 2024 gives the dates 20240930-20241004.
  NyLap(g, 900, la, NyPp(g, 801, 202440, 0, 0), 1);
  EXPECT_EQ(SkrivTrin(2), "@RedigerAktivitet\n5001;20240930;20241004;12;Linje  @SletTilmelding 1\n");

  // A name that fills its field is cut at its end.
  memset(l->Navn, 'x', sizeof l->Navn);
  // The field holds no terminator here; the line still ends after 101 characters, so the writer
  // stops at the field's end.
  EXPECT_EQ(SkrivTrin(2), "@RedigerAktivitet\n5001;20240930;20241004;12;" + std::string(101, 'x') + "\n");
}

TEST_F(EpEksport, LessonGroupsHaveNoWeeksToSend) {
  const uint32_t g = Gruppe(501);
  TgRecNr(g)->UgeLektionsGruppe = 'L';
  const uint32_t la = Aktivitet(g, 5001, "Hold");
  // The slot has no week, so the placed activity gives no dates and step 2 writes nothing.
  NyLap(g, 900, la, NyPp(g, 801, 0, 1, 3), 2);
  EXPECT_EQ(SkrivTrin(2), "");
}

// ---- Marks ----

class EpEksportMaerker : public EpEksport {
 public:
  // Record numbers filled by SetUp, so the table rows can reach them through the fixture.
  uint32_t g = 0, a = 0, b = 0, lukket = 0, d1 = 0, d2 = 0, d3 = 0;
  uint32_t evNy = 0, evAccept = 0, evJ = 0, evAfvis = 0, evSletAfvis = 0, evAldrig = 0, evGraense = 0, evN = 0;

  // d2 is a made copy with an id above 10000000, which is asked for again, while d3 is not. a is
  // placed in week 40, away from its own dates. evNy is placed elsewhere and marked to be sent,
  // and evJ is answered J and confirmed. evAldrig lies above 2000000000 and evGraense sits exactly
  // on that limit. evN is answered N.
  void SetUp() override {
    EpEksport::SetUp();
    g = Gruppe(501);
    a = Aktivitet(g, 5001, "Hold A", 20240902, 20240927);
    b = Aktivitet(g, 5002, "Hold B", 20240930, 20241025);
    lukket = Aktivitet(g, 5003, "Arkiveret");
    LaRecNr(lukket)->Status = 30;
    d1 = Dublet(g, 2137483647, a, 2, EP_LA_NY_DUBLET);
    d2 = Dublet(g, 12000000, a, 3, EP_LA_KOPI_LAVET);
    d3 = Dublet(g, 9000000, a, 4, EP_LA_KOPI_LAVET);
    NyLap(g, 900, a, NyPp(g, 801, 202440, 0, 0), 1);  // A's dates differ from its week
    const uint32_t elev = Elev(9001);
    evNy = NytOenske(g, {300, elev, a, b, 2, "", 10, EP_EV_SKAL_SENDES});
    evAccept = NytOenske(g, {301, elev, a, a});
    evJ = NytOenske(g, {302, elev, b, b, 1, "J", 10, EP_EV_BEKRAEFTET});
    evAfvis = NytOenske(g, {303, elev, b, 0});
    evSletAfvis = NytOenske(g, {304, elev, d1, 0});
    evAldrig = NytOenske(g, {2000000001, elev, b, 0});
    evGraense = NytOenske(g, {2000000000, elev, a, 0});
    evN = NytOenske(g, {305, elev, b, 0, 1, "N"});
  }

 protected:
  static char LaStatus(uint32_t r) { return LaRecNr(r)->ElevPlanStatus; }
  static char EvStatus(uint32_t r) { return EvRecNr(r)->ElevPlanStatus; }
};

TEST_F(EpEksportMaerker, WritingMarksWhatItSent) {
  const struct {
    uint8_t trin;
    const char *fil;
    std::function<void(EpEksportMaerker &)> tjek;
  } tabel[] = {
      {1, "@KopierAktivitet\n5001\n5001\n",
       [](EpEksportMaerker &t) {
         EXPECT_EQ(LaStatus(t.d1), EP_LA_KOPI_BEDT);  // 6 -> 1
         EXPECT_EQ(LaStatus(t.d2), EP_LA_KOPI_BEDT);  // 5 -> 1: an id above 10000000
         // d3 keeps its mark, as its id 9000000 is not above 10000000.
         EXPECT_EQ(LaStatus(t.d3), EP_LA_KOPI_LAVET);
       }},
      {2, "@NyTilmelding\n9001;5002;20240930;20241025;2\n@RedigerAktivitet\n5001;20240930;20241004;12;Hold A\n",
       [](EpEksportMaerker &t) {
         EXPECT_EQ(EvStatus(t.evNy), EP_EV_SENDT_NY);  // 7 -> 2
         // Sending the enrolment moves the wish from activity a to b, the one it was placed on.
         EXPECT_EQ(+EvRecNr(t.evNy)->elevplan_onske_la_id, t.b);
         EXPECT_EQ(+LaRecNr(t.a)->fradato, 20240902u);  // RedigerAktivitet changes nothing
         EXPECT_EQ(+LaRecNr(t.a)->tildato, 20240927u);
       }},
      {3,
       "@AccepterTilmelding\n301\n@AfvisTilmelding\n303\n304\n2000000000\n@SletTilmelding\n304\n",
       [](EpEksportMaerker &t) {
         // evJ is already confirmed and is not sent again, so 301 is the only acceptance.
         EXPECT_EQ(EvStatus(t.evAccept), EP_EV_ACCEPT_SENDT);
         EXPECT_EQ(EvStatus(t.evJ), EP_EV_BEKRAEFTET);
         EXPECT_EQ(EvStatus(t.evAfvis), EP_EV_AFVIS_SENDT);
         EXPECT_EQ(EvStatus(t.evSletAfvis), EP_EV_SLET_SENDT);  // rejected, then deleted
         // Status 0 means evAldrig is deleted, not rejected; evGraense, exactly at 2000000000, is
         // rejected.
         EXPECT_EQ(EvRecNr(t.evAldrig)->Status, 0);
         EXPECT_EQ(EvStatus(t.evGraense), EP_EV_AFVIS_SENDT);
         // The N answer keeps evN from being rejected and leaves it unmarked.
         EXPECT_EQ(EvStatus(t.evN), 0);
         // The group's acceptance closes, keeps and locks all its activities.
         for (uint32_t la : {t.a, t.b, t.lukket, t.d1, t.d2, t.d3}) {
           EXPECT_EQ(LaRecNr(la)->LukForNyeElever, 1) << la;
           EXPECT_EQ(LaRecNr(la)->BeholdElever, 1) << la;
           EXPECT_EQ(LaRecNr(la)->PladsLaas, 1) << la;
         }
       }},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(::testing::Message() << "Trin " << int(t.trin));
    // Rebuilds all records, so the marks of one step cannot change what the next step writes.
    TearDown();
    SetUp();
    EXPECT_EQ(SkrivTrin(t.trin), t.fil);
    t.tjek(*this);
  }
}

TEST_F(EpEksportMaerker, MarkedRecordsAreSavedWithTheirBlocks) {
  // Clears the save flag of each block: block i exists while its first record, i*RecPrBlok, is
  // below the record count. For example, 10 records per block and 25 records give blocks 0-2.
  for (uint32_t i = 0; i * tdla.RecPrBlok < tvla.wRecCnt; ++i) tvla.pfSave[i] = 0;
  for (uint32_t i = 0; i * tdev.RecPrBlok < tvev.wRecCnt; ++i) tvev.pfSave[i] = 0;
  EpTilstand.Trin = 1;
  ASSERT_TRUE(SkrivEpExportFil());
  // The block holding a marked record is record number divided by records per block.
  EXPECT_EQ(tvla.pfSave[d1 / tdla.RecPrBlok], 1);
  EpTilstand.Trin = 2;
  ASSERT_TRUE(SkrivEpExportFil());
  EXPECT_EQ(tvev.pfSave[evNy / tdev.RecPrBlok], 1);
}

TEST_F(EpEksportMaerker, CountingChangesNothingButNeverSentWishes) {
  // Nu takes a snapshot of the tables; Forskelle lists each changed record as "table:record".
  const TabelBillede foer = Nu();
  FILE *f = tmpfile();
  ASSERT_NE(f, nullptr);
  // With false, nothing is written even to an open file, as the ftell check shows. Counts: copies
  // d1 and d2, new evNy, edit a, accept 301, reject 303, 304 and 2000000000, delete 304.
  EXPECT_EQ(EpSkrivKopierAktivitet(f, false), 2u);
  EXPECT_EQ(EpSkrivNyTilmelding(f, false), 1u);
  EXPECT_EQ(EpSkrivRedigerAktivitet(f, false), 1u);
  EXPECT_EQ(EpSkrivAccepterTilmelding(f, false), 1u);
  EXPECT_EQ(EpSkrivAfvisTilmelding(f, false), 3u);
  EXPECT_EQ(EpSkrivSletTilmelding(f, false), 1u);
  EXPECT_EQ(ftell(f), 0);
  fclose(f);
  // The unplaced, unanswered wish that Elevplan never had is gone; the one
  // at the limit stays.
  EXPECT_EQ(Forskelle(foer, Nu()), std::vector<std::string>{"ev:" + std::to_string(evAldrig)});
  EXPECT_EQ(EvRecNr(evAldrig)->Status, 0);
  EXPECT_EQ(EvRecNr(evGraense)->Status, 10);
  // Counting leaves no mark behind for the next write.
  EpTilstand.Trin = 7;
  ASSERT_TRUE(SkrivEpExportFil());
  EXPECT_EQ(Forskelle(foer, Nu()), std::vector<std::string>{"ev:" + std::to_string(evAldrig)});
}

TEST_F(EpEksportMaerker, RejectionNeedsAnAnsweredGroup) {
  // Without a wish to accept and without a "J" or "N", the group sends no
  // rejection, and keeps its never-sent wishes.
  EvRecNr(evAccept)->Status = 30;
  EvRecNr(evJ)->Status = 30;
  EvRecNr(evN)->Accept[0] = '\0';
  // No accepted wish and no J or N remain, so the group counts as unanswered.
  EXPECT_EQ(EpSkrivAfvisTilmeldingTg(nullptr, g, false), 0u);
  EXPECT_EQ(EvRecNr(evAldrig)->Status, 10);
  // A "N" alone is answer enough; the wish that carries it is not rejected.
  EvRecNr(evN)->Accept[0] = 'N';
  EXPECT_EQ(EpSkrivAfvisTilmeldingTg(nullptr, g, false), 3u);
  EXPECT_EQ(EvRecNr(evAldrig)->Status, 0);
  // Once the N is gone and J is back, evN is unanswered and rejected too: 303, 304, 305 and
  // 2000000000.
  EvRecNr(evN)->Accept[0] = '\0';
  EvRecNr(evJ)->Status = 10;
  EXPECT_EQ(EpSkrivAfvisTilmeldingTg(nullptr, g, false), 4u);
}

// ---- A request that cannot be written ----

TEST_F(EpEksportMaerker, UnwritableRequestLeavesNoFileNoMarkNoContact) {
  // Two separate windows, so messages to the contact and to the status pane can be told apart.
  const HWND kontakt = Vindue(), status = Vindue();
  hwndEpKontakt = kontakt;
  hwndEpStatus = status;
  SpaerAnmodning();
  for (uint8_t trin : {1, 2, 3, 7}) {
    SCOPED_TRACE(::testing::Message() << "Trin " << int(trin));
    EpSkrivAfvisTilmelding(nullptr, false);  // the deletions that any count makes
    const TabelBillede foer = Nu();
    EpTilstand.Trin = trin;
    tavo::test::StartMessageLog();
    // For each step: the write fails, no file or temporary file is left, no record changes,
    // neither window is told, and the step stays as it was.
    EXPECT_FALSE(SkrivEpExportFil());
    const auto log = tavo::test::StopMessageLog();
    EXPECT_TRUE(fs::is_directory(Fil("ep_exp.dat")));
    EXPECT_FALSE(Findes("ep_exp.dat.gemtmp"));
    EXPECT_EQ(Forskelle(foer, Nu()), std::vector<std::string>{});
    EXPECT_TRUE(tavo::test::MessagesOf(log, kontakt, {WM_EP_KONTAKT}).empty());
    EXPECT_TRUE(tavo::test::MessagesOf(log, status, {WM_PAINT}).empty());
    EXPECT_EQ(EpTilstand.Trin, trin);
  }
}

TEST_F(EpEksportMaerker, EveryFailingFileCallLeavesNothing) {
  EpSkrivAfvisTilmelding(nullptr, false);
  const TabelBillede foer = Nu();
  EpTilstand.Trin = 3;
  unsigned n = 1;
  for (;; ++n) {
    SCOPED_TRACE("call " + std::to_string(n));
    // The n-th file call fails with a full disk; n grows until a run sees no fault or succeeds
    // anyway.
    tavo::test::StartFileFaults(n, ERROR_DISK_FULL);
    const bool ok = SkrivEpExportFil();
    const bool fejlede = tavo::test::FileFaultHappened();
    tavo::test::StopFileFaults();
    // A failure after the save was decided leaves the whole request, as
    // the next start finishes it.
    if (!fejlede || ok) {
      // Finishing the interrupted save completes the request, so the checks below hold either way.
      ASSERT_TRUE(GendanAfbrudtGemning());
      break;
    }
    EXPECT_FALSE(Findes("ep_exp.dat"));
    EXPECT_FALSE(Findes("ep_exp.dat.gemtmp"));
    EXPECT_EQ(Forskelle(foer, Nu()), std::vector<std::string>{});
    // Stops after the first run with a failed check, so a fault reports once rather than for every
    // later n.
    if (HasFailure()) break;
  }
  // The open, the header and line writes, the rename.
  EXPECT_GT(n, 8u);
  EXPECT_EQ(Anmodning(),
            "@AccepterTilmelding\n301\n@AfvisTilmelding\n303\n304\n2000000000\n@SletTilmelding\n304\n");
  // The marks of a finished save stand like those of a plain write.
  EXPECT_EQ(EvStatus(evSletAfvis), EP_EV_SLET_SENDT);
}

// ---- The windows a request tells ----

TEST_F(EpEksport, ContactAndStatusPaneAreToldWhenTheyExist) {
  // Both window handles are 0 from SetUp.
  EpTilstand.Trin = 7;
  // Without them the request is only written.
  EXPECT_TRUE(SkrivEpExportFil());
  EXPECT_EQ(Anmodning(), "@HentAlt\n20240801\n20250731\n");

  const HWND kontakt = Vindue(), status = Vindue();
  // Lets the new windows handle their own creation and first paint, so the log holds only what the
  // write causes.
  tavo::test::PumpUntilIdle();
  hwndEpKontakt = kontakt;
  hwndEpStatus = status;
  tavo::test::StartMessageLog();
  EXPECT_TRUE(SkrivEpExportFil());
  const auto log = tavo::test::StopMessageLog();
  // The contact gets exactly one WM_EP_KONTAKT and no paint; the status pane gets one paint and no
  // contact message.
  EXPECT_EQ(tavo::test::MessagesOf(log, kontakt, {WM_EP_KONTAKT}).size(), 1u);
  EXPECT_EQ(tavo::test::MessagesOf(log, kontakt, {WM_PAINT}).size(), 0u);
  EXPECT_EQ(tavo::test::MessagesOf(log, status, {WM_PAINT}).size(), 1u);
  EXPECT_EQ(tavo::test::MessagesOf(log, status, {WM_EP_KONTAKT}).size(), 0u);
}

// ---- Ctrl+H ----

TEST_F(EpEksport, FetchCommandOfThePlanningWindow) {
  // While planning is open, mode 2 shows the "already open" box and mode 1 answers 0 silently.
  // ExportLaast with planning locked makes mode 2 show the lock box. EasyLaast makes mode 1 answer
  // 0. Only a group locked for planning alone gives 1, and in mode 2 it writes the fetch request.
  const struct {
    const char *navn;
    char planlaegning, eksport, easy;
    int mode;
    int svar;
    const char *boks;  // text of the message box, or none
    int laasMode;      // mode of the lock message (only mode 2 shows it), or 0 for none
    bool fil;
  } tabel[] = {
      {"open, performed", 0, 0, 0, 2, 0, "Tilmeldingsgruppen er allerede åben for redigering.!", 0, false},
      {"open, asked", 0, 0, 0, 1, 0, nullptr, 0, false},
      {"open and exported", 0, 1, 0, 2, 0, "Tilmeldingsgruppen er allerede åben for redigering.!", 0, false},
      {"exported", 1, 1, 0, 2, 0, nullptr, 2, false},
      {"with EASY, asked", 1, 0, 1, 1, 0, nullptr, 1, false},
      {"to be fetched, asked", 1, 0, 0, 1, 1, nullptr, 0, false},
      {"to be fetched, performed", 1, 0, 0, 2, 1, nullptr, 0, true},
  };
  const HWND kontakt = Vindue();
  hwndEpKontakt = kontakt;
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    TomElevTabeller();
    Gruppe(501);
    const uint32_t g = Gruppe(502);
    TgRec *tg = TgRecNr(g);
    tg->PlanlaegningsLaast = t.planlaegning;
    tg->ExportLaast = t.eksport;
    tg->EasyLaast = t.easy;
    // Laast is set on every row; OnlyEligibleGroupsTakePart shows that it does not exclude a
    // group, so the outcome rests on the other three flags.
    tg->Laast = 1;
    // Removes any earlier row's request, so Findes sees only this row's file.
    fs::remove(Fil("ep_exp.dat"));
    // Group 0, step 2 and the SetUp period; a row that writes nothing must leave this state
    // untouched.
    const EpTilstandData foer = {0, 2, 20240801, 20250731};
    EpTilstand = foer;
    tavo::test::StartDialogScript();
    tavo::test::StartMessageLog();
    EXPECT_EQ(EpHentTgKommando(kontakt, g, t.mode), t.svar);
    const auto log = tavo::test::StopMessageLog();
    const auto bokse = tavo::test::MessageBoxesShown();
    tavo::test::StopDialogScript();

    if (t.boks) {
      ASSERT_EQ(bokse.size(), 1u);
      EXPECT_EQ(bokse[0].text, t.boks);
      EXPECT_EQ(bokse[0].caption, "Tilmeldingsgruppen er åben");
      EXPECT_EQ(bokse[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    } else if (t.laasMode == 2) {
      ASSERT_EQ(bokse.size(), 1u);
      EXPECT_EQ(bokse[0].text,
                "Tilmeldingsgruppen er låst for redigering.\nTilmeldingsgruppen er blevet eksporteret til ElevPlan!");
      EXPECT_EQ(bokse[0].caption, "Kommando ikke udført");
    } else {
      EXPECT_TRUE(bokse.empty());
    }
    EXPECT_EQ(Findes("ep_exp.dat"), t.fil);
    EXPECT_EQ(tavo::test::MessagesOf(log, kontakt, {WM_EP_KONTAKT}).size(), t.fil ? 1u : 0u);
    if (t.fil) {
      // The group's first enrolment day and its last teaching day.
      EXPECT_EQ(Anmodning(), "@HentAlleTilmeldingsgrupper\n20240601\n20250630\n");
      // Writing points the exchange state at the group with step 4 and the dates that the request
      // printed.
      EXPECT_EQ(EpTilstand.Tg, g);
      EXPECT_EQ(EpTilstand.Trin, 4);
      EXPECT_EQ(EpTilstand.FraDato, 20240601u);
      EXPECT_EQ(EpTilstand.TilDato, 20250630u);
    } else {
      EXPECT_TRUE(Lig(EpTilstand, foer));
    }
  }
  // No group, or one past the table.
  EXPECT_EQ(EpHentTgKommando(0, 0, 1), 0);
  EXPECT_EQ(EpHentTgKommando(0, 999, 1), 0);
}

TEST_F(EpEksport, FetchThatCannotBeWrittenKeepsTheExchangeState) {
  const uint32_t g = Gruppe(501);
  TgRecNr(g)->PlanlaegningsLaast = 1;
  // Planning alone is locked, so mode 2 would fetch the group, but the request path is blocked.
  SpaerAnmodning();
  const EpTilstandData foer = {0, 2, 20240801, 20250731};
  EpTilstand = foer;
  EXPECT_EQ(EpHentTgKommando(0, g, 2), 0);
  // The state stays as before, so the group and dates are taken only once the request is written.
  EXPECT_TRUE(Lig(EpTilstand, foer));
}

}  // namespace
