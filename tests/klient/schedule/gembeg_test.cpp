// Saving the entry window's event over the small school of the event tests:
// the checks with their messages and steps, the new events by lesson, time
// and whole day, the edit of marked events with its conflict question, and
// the whole-day special schedule against scripted time-post answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BESKEDER.h"
#include "BRIKINDVIN.h"
#include "BRIKINFO.h"
#include "GEMBEG.h"
#include "LOGVISNING.h"
#include "PROGVINDUER.h"
#include "ressourcer.h"
#include "SIDEFIL.h"
#include "SKEMAVIN.h"
#include "SKERAEKKE.h"
#include "TABOPER.h"
#include "VEDLIGE.h"
#include "ske_fixture.h"
#include "tavo/test_dialog.h"

namespace {

using namespace sketest;
using predtest::Rec;

// Weekday numbers as the block table and the event rows use them, counting from 1 for the week's
// first day. The tests also use 6 as a day the fixture's calendar closes and 7 as the week's last
// day.
constexpr uint8_t kTirsdag = 2, kOnsdag = 3, kTorsdag = 4;

// One written event as its first row has it.
struct Skrevet {
  // Lesson 0 is what the expected tables give events placed by time slots or by whole day. Only
  // lesson placement carries a real lesson number.
  uint8_t dag, lektion;
  uint32_t start, slut;
  // Standard lessons of the first row, compared as an exact float. Expected values are therefore
  // written as the same expression, e.g. 10.0f / 60.0f for a ten-minute run.
  float timer;
  // Employee of the first row. Cases that check employees separately zero this in both the written
  // and the expected value before comparing whole structs.
  uint32_t anfo;
  // Number of consecutive rows, from the first row on, whose Forste points back at it. One
  // activity with two employees gives 2, an activity alone 1.
  uint32_t deltagere;
  // Defaulted equality over every field, so EXPECT_EQ on vectors of these compares day, lesson,
  // times, hours, employee and row count together.
  bool operator==(const Skrevet &) const = default;
};
// Lets gtest print a mismatch readably. The unary + promotes the uint8_t day and lesson so they
// print as numbers, not as characters.
std::ostream &operator<<(std::ostream &o, const Skrevet &s) {
  return o << "{dag " << +s.dag << " lekt " << +s.lektion << " " << s.start << "-" << s.slut << " t " << s.timer
           << " anfo " << s.anfo << " rows " << s.deltagere << "}";
}

// The scripted hub: the records per (employment, date), and whether it
// answers at all.
std::map<std::pair<int, int>, std::vector<TidspostRec>> gPoster;
bool gHubSvarer = true;
// Counts every call, answered or not. Two employees over two open days make 4; a day the calendar
// closes is never asked about.
int gForespoergsler = 0;
// Takes the place of the time-post query hooked into AktiChkKrog in SetUp. Records are keyed by
// employee id and from-date only; the third argument is ignored, so any to-date gets the same
// records.
int TidspostStandIn(int meda, int fra, int, TidspostRec *poster, unsigned antal, char *status) {
  ++gForespoergsler;
  *status = 0;
  // Status is left at 0 and nothing is copied, so no scripted record reaches the caller.
  if (!gHubSvarer) return 0;
  // An (employee, date) pair with no scripted records still answers: nothing is copied, and status
  // becomes '0'.
  const auto it = gPoster.find({meda, fra});
  // Copies no more records than the caller's buffer holds (antal), even when more are scripted.
  if (it != gPoster.end())
    for (unsigned i = 0; i < it->second.size() && i < antal; ++i) poster[i] = it->second[i];
  *status = '0';
  // The return value is 0 whether or not the hub answers; only the status byte tells the two
  // apart.
  return 0;
}
// The log dialogs shown, each as its caption and first line.
std::vector<std::string> gVisteLogs;
// Queues the answer for the next dialog. It reads the first line of list box 1119, records
// "caption|line", and cancels. A test that expects the log dialog must call this before the save,
// because an unanswered dialog would appear in DialogFailures.
void LaesLogDialog() {
  tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &d) -> INT_PTR {
    std::string linje;
    if (const tavo::test::DialogControl *c = d.Control(1119)) {
      char b[512] = {};
      // LB_GETTEXTLEN excludes the terminator, so text is fetched only when it and its terminator
      // fit in b. A longer first line leaves linje empty instead of overrunning the buffer.
      if (SendMessageA(c->hwnd, LB_GETTEXTLEN, 0, 0) < static_cast<LRESULT>(sizeof b))
        SendMessageA(c->hwnd, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(b));
      linje = b;
    }
    gVisteLogs.push_back(d.caption + "|" + linje);
    // Cancel closes the log dialog without further effect on the save under test.
    return IDCANCEL;
  });
}

// The notices the save sends, as a window of the test hears them.
struct Hoert {
  // The lparam is not kept, so a recorded notice is compared by window, message and wparam only.
  HWND h;
  UINT msg;
  WPARAM w;
  bool operator==(const Hoert &) const = default;
};
// Filled by LytterProc in the order the notices arrive. Tests clear it right before the call they
// watch.
std::vector<Hoert> gHoert;
// Records only the four notices a save sends and hands every message to DefWindowProcA. Creation
// and other messages leave no trace in gHoert.
LRESULT CALLBACK LytterProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == kGitterNye || msg == kGitterRettet || msg == HOVED_DATA_AENDRET || msg == BRIKINFO_OPDATER)
    gHoert.push_back({h, msg, w});
  return DefWindowProcA(h, msg, w, l);
}

class GemBeg : public SkeMappe {
 public:  // the cases of the check table set the event up through it
  void SetUp() override {
    SkeMappe::SetUp();
    // The period is saved because the next line and some cases change it; TearDown puts it back
    // for the tests that follow.
    gemtPeriode_ = SkemaPeriode;
    // UgeTilIndeks takes year * 100 + week, here the fixture's week of 2024.
    SkemaPeriode.AktuelUgeIndeks = UgeTilIndeks(202400 + kUge);
    // A ring system with default times. The expected tables show lesson 1 at 800-845, lesson 2 at
    // 855-940 and lesson 3 at 950-1035.
    ring = Ringesystem({});
    // School on weekdays.
    const uint32_t kalender = Skolekalender(2024, 2, [](uint32_t, uint32_t, uint8_t d) { return d <= 5; });
    // The comma operator sets both the ring system and the calendar on each fixture activity in
    // one statement.
    for (uint32_t n : akti) Rec<AktiRec>(tvakti, n)->risy_id = ring, Rec<AktiRec>(tvakti, n)->skka_id = kalender;
    // From here on, message boxes and dialogs are answered only by queued answers (Svar,
    // LaesLogDialog). Tests restart the script to clear what was shown.
    tavo::test::StartDialogScript();
    b.BlokUger = SkemaPeriode.AntalUger + 1;
    // One byte past the table, to see that clearing the marks stays inside.
    blok_.assign(static_cast<size_t>(b.BlokUger) * kBlokUgeBytes + 1, 0);
    b.BlokTab = blok_.data();
    // 'B' saves new events from the marked cells; the edit cases switch to 'R'.
    b.Mode = 'B';
    // This is the grid step a refused save hands back when the fault lies in the marks, e.g.
    // TRIN_LEKTIONER for "nothing marked".
    b.GitterTrin = TRIN_LEKTIONER;
    // The parts string starts empty. Cases write single letters or runs such as "T", "L" or "KLRE"
    // into it; eight bytes hold these with their terminator.
    b.Dele = dele_;
    CleanupAVS(&AktuelAVS);
    CleanupAVS(&GammelAVS);
    // Placement 'L' is by lesson, 'T' by five-minute slot and 'D' by whole day. Art 'S' is an
    // ordinary event, 'P' a special schedule.
    AktuelAVS.Placering = 'L';
    AktuelAVS.Art = 'S';
    AktuelAVS.risy_id = ring;
    // 'j' turns the minute norm check on; the cases that test it off set 'n'.
    GlobalIndstillinger.checkminutnorm = 'j';
    // The scripted hub and the log record are file-level globals, so they are reset here and no
    // test sees an earlier test's answers.
    gPoster.clear();
    gHubSvarer = true;
    gForespoergsler = 0;
    gVisteLogs.clear();
    AktiChkKrog.TidspostCheck = TidspostStandIn;
    RegistrerOrvaneRessourcer();
    // No Notepad: the log is shown in the program's own dialog.
    std::snprintf(NotepadWindowsMappe, sizeof NotepadWindowsMappe, "%s", (rod / "ingen").string().c_str());
  }
  // Undoes SetUp's global changes before the base fixture tears down: the hook, the Notepad
  // folder, the dialog script, the remembered event, the windows made and the period.
  void TearDown() override {
    AktiChkKrog.TidspostCheck = nullptr;
    NotepadWindowsMappe[0] = '\0';
    tavo::test::StopDialogScript();
    // The save copies its last event into BrikIndGemtAVS (checked in NewEventsFromTheMarkedCells).
    // It is cleaned here so the next test starts without it.
    CleanupAVS(&BrikIndGemtAVS);
    // Windows made by a test are destroyed only if they still exist, since a save or another step
    // may already have closed them.
    for (HWND h : vinduer_)
      if (IsWindow(h)) DestroyWindow(h);
    SkemaPeriode = gemtPeriode_;
    SkeMappe::TearDown();
  }

  // Returns a reference to the block byte for a day and slot of a week in the fixture's year.
  // Writing BLOK_VALGT marks a cell. The slot is a lesson for 'L', a five-minute slot for 'T'
  // (slot n covers minutes (n - 1) * 5 to n * 5), and 1 for a whole day.
  uint8_t &Celle(uint8_t dag, uint32_t slot, uint32_t uge = kUge) {
    return *BlokCelle(b.BlokTab, b.BlokUger, UgeTilIndeks(202400 + uge), dag, slot);
  }
  // Answers come off the queue in the order they were queued. GemSaerlig queues the part-day
  // answer before the summary box's.
  static void Svar(int svar) {
    tavo::test::AnswerNextDialog([svar](const tavo::test::ShownDialog &) { return svar; });
  }
  // Each message box shown since the dialog script last started, as "caption|text". A Stop/Start
  // of the script empties this list between cases.
  static std::vector<std::string> Bokse() {
    std::vector<std::string> ud;
    for (const auto &m : tavo::test::MessageBoxesShown()) ud.push_back(m.caption + "|" + m.text);
    return ud;
  }
  // The live events of the fixture's week whose first row is at or after
  // fra, in row order.
  static std::vector<Skrevet> Skrevne(uint32_t fra = 1) {
    std::vector<Skrevet> ud;
    const TabVar *bucket = BegBucket(kAar, kUge);
    // Starts at fra, usually the row count taken before the save, so only rows appended by the
    // save are listed. A missing bucket gives an empty list.
    for (uint32_t r = fra; bucket && r < bucket->wRecCnt; ++r) {
      const SkeRec *s = BegFoersteRaekke(kAar, kUge, r);
      // Rows that BegFoersteRaekke gives nothing for, or that are no longer live, are skipped.
      // Each event is listed once, at its first row, even when it spans several rows.
      if (!s || !SkeRaekkeLever(s->Status)) continue;
      uint32_t n = 0;
      // Counting stops at the first row that belongs to another event, so an event's rows are
      // taken to be contiguous after its first row.
      for (uint32_t k = r; k < bucket->wRecCnt && Raekke(k)->Forste == r; ++k) ++n;
      ud.push_back({s->Dag, s->Lektion, s->Starttid, s->Sluttid, s->Antal_std_lektioner, s->anfo_id, n});
    }
    return ud;
  }
  // The row count works as a "before" mark: rows a save appends come at or after it.
  static uint32_t Raekker() { return BegBucket(kAar, kUge)->wRecCnt; }

  uint32_t Fag() const { return skfa; }
  // Minutes of -1.0f mean no minutes given. The minute check passes over them, as in "none given"
  // in the minute test.
  void Aktivitet(uint32_t n = 0) { AddAVSEgenskab(&AktuelAVS, 'K', akti[n], 0, -1.0f); }
  // Every employee added here takes the teacher role. Without minutes he counts as having none
  // given, not zero.
  void Medarbejder(uint32_t n, float minutter = -1.0f) {
    AddAVSEgenskab(&AktuelAVS, 'M', anfo[n], laerer, minutter);
  }
  // The activity's minute norms through its udgr record.
  void MinutNorm(uint32_t min, uint32_t max) {
    UdgrRec u{};
    u.id = 900;
    u.Status = 10;
    u.Minimum_minutnorm = min;
    u.Maximum_minutnorm = max;
    // Links the new udgr record to activity 0 only. The check-table loop resets udgr_id to 0 so
    // one case's norms do not reach the next.
    Rec<AktiRec>(tvakti, akti[0])->udgr_id = Ny(tdudgr, tvudgr, u);
  }

  // Number of the fixture's ring system record, set in SetUp and given to every activity and to
  // the composed event.
  uint32_t ring = 0;
  BrikIndStruct b{};
  // Eight bytes hold the longest parts string used here with its terminator; b.Dele points at this
  // buffer.
  char dele_[8] = "";
  std::vector<uint8_t> blok_;
  // Every window a test creates is pushed here so TearDown can destroy it.
  std::vector<HWND> vinduer_;
  SkemaPeriodeData gemtPeriode_;
};

// ==================================================================== checks

TEST_F(GemBeg, TheChecksInTheirOrderWithMessageStepAndResult) {
  struct Sag {
    const char *navn;
    std::function<void(GemBeg &)> opsaet;
    const char *besked;  // null: saved without a word
    // ud is the step expected back on a refusal. resultat is the save's return value, 0 when saved
    // and 1 when refused.
    uint8_t ud, resultat;
    int nye = -1;  // the events written, where it is told
  };
  constexpr const char *kIngenRing = "Der skal tilknyttes en ringetid til en begivenhed";
  constexpr const char *kUgyldigMinut = "Der er indtastet et minuttal på en medarbejder, som ikke er gyldigt.";
  constexpr const char *kMinutUdenAkti = "Der er sat minutter på en medarbejder og ikke valgt nogen aktivitet.";
  // Each case starts from the reset done at the top of the loop, so a case sets only what differs
  // from a lesson event marked nowhere.
  const Sag sager[] = {
      {"lesson placement without a ring system",
       [](GemBeg &t) {
         t.Aktivitet();
         // With lesson placement and no ring system, the save is refused with the ring message and
         // step TRIN_RISY.
         AktuelAVS.risy_id = 0;
         t.Celle(kTirsdag, 2) = BLOK_VALGT;
       },
       kIngenRing, TRIN_RISY, 0},
      {"'T' among the parts needs no ring system",
       [](GemBeg &t) {
         t.Aktivitet();
         AktuelAVS.risy_id = 0;
         // With 'T' among the chosen parts, the event is saved even without a ring system.
         std::strcpy(t.dele_, "T");
         t.Celle(kTirsdag, 2) = BLOK_VALGT;
       },
       nullptr, 0, 0},
      {"minutes inside the activity's norms",
       [](GemBeg &t) {
         t.MinutNorm(30, 50);
         t.Aktivitet();
         // 45 and 30 both lie within 30..50; a bound itself counts as inside.
         t.Medarbejder(0, 45);
         t.Medarbejder(1, 30);
         t.Celle(kTirsdag, 2) = BLOK_VALGT;
       },
       nullptr, 0, 0},
      {"minutes above the upper norm",
       [](GemBeg &t) {
         t.MinutNorm(30, 50);
         t.Aktivitet();
         // 55 is above the upper norm of 50, so the save is refused at the employee step.
         t.Medarbejder(0, 55);
         t.Celle(kTirsdag, 2) = BLOK_VALGT;
       },
       kUgyldigMinut, TRIN_ANFO, 1},
      {"minutes below the lower norm",
       [](GemBeg &t) {
         t.MinutNorm(30, 50);
         t.Aktivitet();
         t.Medarbejder(0, 20);
         // One employee outside the norms is enough for a refusal, even when the other is inside.
         t.Medarbejder(1, 45);
         t.Celle(kTirsdag, 2) = BLOK_VALGT;
       },
       kUgyldigMinut, TRIN_ANFO, 1},
      {"60 minutes are never judged",
       [](GemBeg &t) {
         t.MinutNorm(30, 50);
         t.Aktivitet();
         // 60 minutes passes although it is above the upper norm of 50.
         t.Medarbejder(0, 60);
         t.Celle(kTirsdag, 2) = BLOK_VALGT;
       },
       nullptr, 0, 0},
      {"the minute check off",
       [](GemBeg &t) {
         // With the check off, 55 minutes outside the norms is saved without a word.
         GlobalIndstillinger.checkminutnorm = 'n';
         t.MinutNorm(30, 50);
         t.Aktivitet();
         t.Medarbejder(0, 55);
         t.Celle(kTirsdag, 2) = BLOK_VALGT;
       },
       nullptr, 0, 0},
      {"minutes without an activity while the check is on",
       [](GemBeg &t) {
         // With the check on, minutes on an employee without an activity count as an invalid
         // minute value (TRIN_ANFO), not as a missing activity.
         t.Medarbejder(0, 45);
         t.Celle(kTirsdag, 2) = BLOK_VALGT;
       },
       kUgyldigMinut, TRIN_ANFO, 1},
      {"minutes without an activity while the check is off",
       [](GemBeg &t) {
         GlobalIndstillinger.checkminutnorm = 'n';
         // With the check off, even 0 minutes counts as minutes given, and the missing activity is
         // named at TRIN_AKTI. Minutes of -1 (the next case) pass.
         t.Medarbejder(0, 0);
         t.Celle(kTirsdag, 2) = BLOK_VALGT;
       },
       kMinutUdenAkti, TRIN_AKTI, 1},
      {"an employee without minutes and without an activity",
       [](GemBeg &t) {
         t.Medarbejder(0);
         t.Celle(kTirsdag, 2) = BLOK_VALGT;
       },
       nullptr, 0, 0},
      {"a room alone",
       [this](GemBeg &t) {
         // A room alone is enough for an event; neither an activity nor an employee is required.
         AddAVSEgenskab(&AktuelAVS, 'L', loka[0], 0, 0);
         t.Celle(kTirsdag, 2) = BLOK_VALGT;
       },
       nullptr, 0, 0},
      {"nobody and nothing",
       [](GemBeg &t) { t.Celle(kTirsdag, 2) = BLOK_VALGT; },
       "Der skal tilknyttes aktivitet, lærer eller lokale til en begivenhed", TRIN_AKTI, 1},
      {"a subject without an activity",
       [](GemBeg &t) {
         t.Medarbejder(0);
         // A subject is refused at the activity step when no activity goes with it, even though an
         // employee is present.
         AktuelAVS.skfa_id = t.Fag();
         t.Celle(kTirsdag, 2) = BLOK_VALGT;
       },
       "Der kan ikke tilknyttes et fag uden at tilknytte en aktivitet", TRIN_AKTI, 1},
      {"nothing marked", [](GemBeg &t) { t.Aktivitet(); },
       "Der skal opmærkes en blok før, der kan oprettes nye begivenheder", TRIN_LEKTIONER, 1},
      {"a mark past the day's last lesson is no mark",
       [](GemBeg &t) {
         t.Aktivitet();
         // A lesson number beyond the day's last lesson is not counted as a mark, so the block
         // counts as empty.
         t.Celle(kTirsdag, kLektionerPrDag + 1) = BLOK_VALGT;
       },
       "Der skal opmærkes en blok før, der kan oprettes nye begivenheder", TRIN_LEKTIONER, 1},
      {"a mark past the day's last time slot is no mark",
       [](GemBeg &t) {
         AktuelAVS.Placering = 'T';
         t.Aktivitet();
         // The same holds for time slots: a slot beyond the day's last counts as no mark.
         t.Celle(kTirsdag, kSlotsPrDag + 1) = BLOK_VALGT;
       },
       "Der skal opmærkes en blok før, der kan oprettes nye begivenheder", TRIN_LEKTIONER, 1},
      {"a mark past the day's last lesson beside a lesson is left out",
       [](GemBeg &t) {
         t.Aktivitet();
         t.Celle(kTirsdag, 2) = BLOK_VALGT;
         // Beside a valid lesson, the out-of-range mark is dropped and exactly one event is
         // written.
         t.Celle(kTirsdag, kLektionerPrDag + 1) = BLOK_VALGT;
       },
       nullptr, 0, 0, 1},
      {"a mark past the day's last time slot beside a slot is left out",
       [](GemBeg &t) {
         AktuelAVS.Placering = 'T';
         t.Aktivitet();
         t.Celle(kTirsdag, kSlotsPrDag) = BLOK_VALGT;
         t.Celle(kTirsdag, kSlotsPrDag + 1) = BLOK_VALGT;
       },
       nullptr, 0, 0, 1},
      {"no block table at all",
       [](GemBeg &t) {
         t.Aktivitet();
         // A null block table is refused as if nothing were marked, not dereferenced.
         t.b.BlokTab = nullptr;
       },
       "Der skal opmærkes en blok før, der kan oprettes nye begivenheder", TRIN_LEKTIONER, 1},
      {"a ring system no longer there",
       [](GemBeg &t) {
         t.Aktivitet();
         // wRecCnt is one past the last record of the ring system table, so the event names no
         // ring record and lesson 2 has no times.
         AktuelAVS.risy_id = tvrisy.wRecCnt;
         t.Celle(kTirsdag, 2) = BLOK_VALGT;
       },
       "Der mangler tider for lektion 2 i ringetidssystemet", TRIN_LEKTIONER, 1},
      {"a lesson without times on a closed day is not asked about",
       [](GemBeg &t) {
         t.Aktivitet();
         t.Celle(kTirsdag, 2) = BLOK_VALGT;
         // Day 6 is closed by the fixture's calendar, so its lesson 10 is never checked for times
         // and the Tuesday lesson is saved alone.
         t.Celle(6, 10) = BLOK_VALGT;
       },
       nullptr, 0, 0, 1},
      {"a lesson the ring system has no times for, said once",
       [](GemBeg &t) {
         t.Aktivitet();
         t.Celle(kTirsdag, 2) = BLOK_VALGT;
         // Lesson 10 has no times in the fixture's ring system. Marked on two open days, it is
         // still reported once, naming the lesson.
         t.Celle(kTirsdag, 10) = BLOK_VALGT;
         t.Celle(kOnsdag, 10) = BLOK_VALGT;
       },
       "Der mangler tider for lektion 10 i ringetidssystemet", TRIN_LEKTIONER, 1},
  };
  for (const Sag &s : sager) {
    SCOPED_TRACE(s.navn);
    // Each case on an empty week: an event saved by the one before would
    // make the same lesson busy.
    TomSkemabeg();
    CleanupAVS(&AktuelAVS);
    AktuelAVS.Placering = 'L';
    AktuelAVS.Art = 'S';
    AktuelAVS.risy_id = ring;
    GlobalIndstillinger.checkminutnorm = 'j';
    std::fill(blok_.begin(), blok_.end(), 0);
    b.BlokTab = blok_.data();
    dele_[0] = '\0';
    // Clears the norms an earlier case's MinutNorm linked to activity 0.
    Rec<AktiRec>(tvakti, akti[0])->udgr_id = 0;
    // Restarting the script empties the shown-box list and drops queued answers, so Bokse reports
    // this case alone.
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    // Only a case with a refusal message gets an answer queued. An unexpected box in a case meant
    // to save stays unanswered and shows in DialogFailures.
    if (s.besked) Svar(IDOK);
    s.opsaet(*this);
    const uint32_t foer = Raekker();
    // 99 is a value no step takes, so a refusal must overwrite it for the step check to pass.
    uint8_t ud = 99;
    EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), s.resultat);
    if (s.besked) {
      EXPECT_EQ(Bokse(), std::vector<std::string>{std::string(kBegIkkeOK) + "|" + s.besked});
      EXPECT_EQ(+ud, +s.ud);
      // Comparing the row count before and after shows a refusal appends no rows.
      EXPECT_EQ(Raekker(), foer) << "a refused save writes nothing";
    } else {
      EXPECT_EQ(Bokse(), std::vector<std::string>{});
    }
    if (s.nye >= 0) {
      EXPECT_EQ(Skrevne(foer).size(), static_cast<size_t>(s.nye));
    }
    EXPECT_EQ(tavo::test::DialogFailures(), std::vector<std::string>{});
  }
}

TEST_F(GemBeg, AnEditThatChangesNothingIsRefusedAndClearsTheMarks) {
  Faelles f;
  f.risy = ring;
  f.lektion = 1;
  f.dag = kTirsdag;
  // One row holds the activity and another the employee with 45 minutes, both on Tuesday's lesson
  // 1.
  const uint32_t forste = SkrivRaekker({{.akti = akti[0]}, {.anfo = anfo[0], .rol = laerer, .minut = 45}}, f);
  // Old and current descriptions come from the same rows, so nothing differs between them.
  HentAVS(kAar, kUge, forste, &GammelAVS, true);
  HentAVS(kAar, kUge, forste, &AktuelAVS, true);
  b.Mode = 'R';
  Celle(kTirsdag, 1) = BLOK_VALGT;
  // Sentinel just past the block table: clearing the marks after the refusal must stop before it.
  blok_.back() = 0xFF;
  Svar(IDOK);
  uint8_t ud = 99;
  // The unchanged edit is refused with its message box, yet the return value is 0. The step given
  // back is FoersteFokus of the window, not the grid step.
  EXPECT_EQ(GemBegivenhed(&b, KNAP_OK, &ud), 0);
  EXPECT_EQ(Bokse(), std::vector<std::string>{std::string(kBegIkkeOK) + "|Der er ikke rettet noget i begivenheden"});
  EXPECT_EQ(Celle(kTirsdag, 1), 0);
  EXPECT_EQ(blok_.back(), 0xFF) << "past the block table";
  EXPECT_EQ(+ud, +FoersteFokus(&b));
  // A changed minute value is a change.
  AktuelAVS.minutTab[0] = 30;
  GammelAVS.minutTab[0] = 45;
  Celle(kTirsdag, 1) = BLOK_VALGT;
  tavo::test::StopDialogScript();
  tavo::test::StartDialogScript();
  EXPECT_EQ(KontrolRettelse(&b, &ud), 0);
  EXPECT_EQ(Bokse(), std::vector<std::string>{});
}

TEST_F(GemBeg, AnEditOfAnyOnePartAloneIsAChange) {
  Faelles f;
  f.risy = ring;
  f.lektion = 1;
  f.dag = kTirsdag;
  f.bem = bem;
  // Three rows: the activity, the employee with 45 minutes, and the room with role 0. The remark
  // is common to them.
  const uint32_t forste = SkrivRaekker(
      {{.akti = akti[0]}, {.anfo = anfo[0], .rol = laerer, .minut = 45}, {.loka = loka[0], .lokrolle = 0}}, f);
  // A second role, so a role can be changed to something other than the teacher role.
  const uint32_t andenRolle = Rolle({"V"});
  b.Mode = 'R';
  const struct {
    const char *navn;
    std::function<void(AVS &)> ret;
    bool aendret;
  } sager[] = {
      {"nothing", [](AVS &) {}, false},
      {"the end time alone", [](AVS &a) { a.Sluttid += 5; }, true},
      {"the start time alone", [](AVS &a) { a.Starttid -= 5; }, true},
      {"the standard lessons alone", [](AVS &a) { a.Antal_std_lektioner += 1; }, true},
      {"the employee's role alone", [&](AVS &a) { a.skemarolTab[0] = andenRolle; }, true},
      {"the employee's minutes alone", [](AVS &a) { a.minutTab[0] = 44; }, true},
      {"the subject alone", [&](AVS &a) { a.skfa_id = skfa; }, true},
      {"the room alone", [&](AVS &a) { a.lokaTab[0] = loka[1]; }, true},
      {"the activity alone", [&](AVS &a) { a.aktiTab[0] = akti[1]; }, true},
      {"an activity more", [&](AVS &a) { AddAVSEgenskab(&a, 'K', akti[1], 0, -1.0f); }, true},
      {"the employee alone", [&](AVS &a) { a.anfoTab[0] = anfo[1]; }, true},
      {"an employee more", [&](AVS &a) { AddAVSEgenskab(&a, 'M', anfo[1], laerer, 45); }, true},
      {"the room's role alone", [&](AVS &a) { a.lokrolleTab[0] = andenRolle; }, true},
      {"a room more", [&](AVS &a) { AddAVSEgenskab(&a, 'L', loka[1], 0, 0); }, true},
      {"the activity taken away", [&](AVS &a) { FjernAVSEgenskab(&a, 'K', akti[0]); }, true},
      {"the employee taken away", [&](AVS &a) { FjernAVSEgenskab(&a, 'M', anfo[0]); }, true},
      {"the room taken away", [&](AVS &a) { FjernAVSEgenskab(&a, 'L', loka[0]); }, true},
      {"the remark alone", [](AVS &a) { DelBemAVS(&a, "Husk madpakke"); }, true},
  };
  // Both descriptions are reloaded from the rows in every pass, so a change made in an earlier
  // case never carries into the next.
  for (const auto &c : sager) {
    SCOPED_TRACE(c.navn);
    HentAVS(kAar, kUge, forste, &GammelAVS, true);
    HentAVS(kAar, kUge, forste, &AktuelAVS, true);
    // These asserts guarantee index 0 of the employee and room tables exists before a case writes
    // to it.
    ASSERT_EQ(AktuelAVS.anfoAntal, 1u);
    ASSERT_EQ(AktuelAVS.lokaAntal, 1u);
    c.ret(AktuelAVS);
    Celle(kTirsdag, 1) = BLOK_VALGT;
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    // Only the "nothing" case shows a box; the answer is queued in every pass so that case is
    // answered.
    Svar(IDOK);
    uint8_t ud = 99;
    const uint8_t svar = KontrolRettelse(&b, &ud);
    if (c.aendret) {
      EXPECT_EQ(svar, 0);
      EXPECT_EQ(Bokse(), std::vector<std::string>{});
    } else {
      EXPECT_EQ(Bokse(),
                std::vector<std::string>{std::string(kBegIkkeOK) + "|Der er ikke rettet noget i begivenheden"});
    }
  }
}

// The later places of the lists count too: two employees and three rooms,
// each changed alone at its last place.
TEST_F(GemBeg, AnEditOfTheLastOfSeveralParticipantsIsAChange) {
  Faelles f;
  f.risy = ring;
  f.lektion = 1;
  f.dag = kTirsdag;
  // Two employees and three rooms, so the later cases can change only index 1 or 2. This shows the
  // comparison walks whole lists, not only their first element.
  const uint32_t forste = SkrivRaekker({{.akti = akti[0]},
                                        {.anfo = anfo[0], .rol = laerer, .minut = 45},
                                        {.anfo = anfo[1], .rol = laerer, .minut = 45},
                                        {.loka = loka[0]},
                                        {.loka = loka[1]},
                                        {.loka = loka[2]}},
                                       f);
  const uint32_t andenRolle = Rolle({"V"});
  b.Mode = 'R';
  const struct {
    const char *navn;
    std::function<void(AVS &)> ret;
  } sager[] = {
      {"the second employee", [&](AVS &a) { a.anfoTab[1] = anfo[2]; }},
      {"the second employee's role", [&](AVS &a) { a.skemarolTab[1] = andenRolle; }},
      {"the second employee's minutes", [](AVS &a) { a.minutTab[1] = 30; }},
      {"the third room", [&](AVS &a) { a.lokaTab[2] = loka[0]; }},
      {"the third room's role", [&](AVS &a) { a.lokrolleTab[2] = andenRolle; }},
  };
  for (const auto &c : sager) {
    SCOPED_TRACE(c.navn);
    HentAVS(kAar, kUge, forste, &GammelAVS, true);
    HentAVS(kAar, kUge, forste, &AktuelAVS, true);
    // Guards the indexes the cases write to: employee index 1 and room index 2 must exist.
    ASSERT_EQ(AktuelAVS.anfoAntal, 2u);
    ASSERT_EQ(AktuelAVS.lokaAntal, 3u);
    c.ret(AktuelAVS);
    Celle(kTirsdag, 1) = BLOK_VALGT;
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    uint8_t ud = 99;
    EXPECT_EQ(KontrolRettelse(&b, &ud), 0);
    EXPECT_EQ(Bokse(), std::vector<std::string>{});
  }
}

// An empty remark is no remark: it is deleted, forgotten as the window's
// own, and the event is saved without it; a remark with text stays.
TEST_F(GemBeg, AnEmptyRemarkIsDroppedAndARemarkWithTextKept) {
  // A remark record with no text of its own: the empty remark whose deletion is checked.
  BemRec tom{};
  tom.id = 301;
  tom.Status = 10;
  const uint32_t tomNr = Ny(tdbem, tvbem, tom);
  for (const bool medTekst : {false, true}) {
    SCOPED_TRACE(medTekst ? "with text" : "empty");
    const uint32_t nr = medTekst ? bem : tomNr;
    CleanupAVS(&AktuelAVS);
    AktuelAVS.Placering = 'L';
    AktuelAVS.Art = 'S';
    AktuelAVS.risy_id = ring;
    Aktivitet();
    // The window is told the remark was made in it (BemLavet). An empty remark is deleted only
    // then.
    AktuelAVS.bem_id = nr;
    DelBemAVS(&AktuelAVS, medTekst ? kBemTekst : "x");
    b.BemLavet = nr;
    std::fill(blok_.begin(), blok_.end(), 0);
    // The two passes use different lessons, each with a mark of its own.
    Celle(kTirsdag, medTekst ? 3 : 2) = BLOK_VALGT;
    const uint32_t foer = Raekker();
    uint8_t ud = 99;
    EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 0);
    ASSERT_EQ(Skrevne(foer).size(), 1u);
    // Row 0 holds no event, so when the week was empty the first new row is 1, not foer.
    const uint32_t skrevetBem = Raekke(std::max(foer, 1u))->bem_id;
    EXPECT_EQ(skrevetBem, medTekst ? bem : 0u);
    EXPECT_EQ(b.BemLavet, medTekst ? bem : 0u);
    // A deleted remark record has status 0; the remark with text keeps the status it was made
    // with.
    EXPECT_EQ(+Rec<BemRec>(tvbem, nr)->Status, medTekst ? 10 : 0);
    if (!medTekst) {
      EXPECT_TRUE(AktuelAVS.bemAntal == 0 || AktuelAVS.bemTab[0][0] == '\0') << "the remark's lines go with it";
    }
  }
  // A remark made earlier in the window is not the one dropped.
  tom.id = 302;
  const uint32_t andenTom = Ny(tdbem, tvbem, tom);
  AktuelAVS.bem_id = andenTom;
  b.BemLavet = bem;
  uint8_t ud = 99;
  EXPECT_EQ(KontrolRettelse(&b, &ud), 0);
  EXPECT_EQ(b.BemLavet, bem);
  EXPECT_EQ(AktuelAVS.bem_id, 0u);
  // A remark number past the table names no remark and is left alone.
  AktuelAVS.bem_id = tvbem.wRecCnt + 5;
  EXPECT_EQ(KontrolRettelse(&b, &ud), 0);
  EXPECT_EQ(AktuelAVS.bem_id, tvbem.wRecCnt + 5);
}

TEST_F(GemBeg, TheMinuteBoundsAndTheMinuteCheck) {
  // Minute norms through udgr records, per activity.
  auto norm = [&](uint32_t n, uint32_t min, uint32_t max) {
    UdgrRec u{};
    u.id = 900 + n;
    u.Status = 10;
    u.Minimum_minutnorm = min;
    u.Maximum_minutnorm = max;
    Rec<AktiRec>(tvakti, akti[n])->udgr_id = Ny(tdudgr, tvudgr, u);
  };
  // Activity 0 has norms 30..50, activity 1 has 40 with no upper bound (0), and activity 2 has
  // 10..45.
  norm(0, 30, 50);
  norm(1, 40, 0);
  norm(2, 10, 45);
  // Several activities give the highest lower bound and the lowest nonzero upper bound, in any
  // order. {0, 1} gives 40..50 because activity 1's max of 0 sets no bound. {1, 2} gives 40..45.
  // No activities give 0..0.
  const struct {
    std::vector<uint32_t> aktiviteter;
    uint32_t min, max;
  } graenser[] = {
      {{}, 0, 0},          {{0}, 30, 50},       {{0, 1}, 40, 50}, {{1, 0}, 40, 50},
      {{0, 2}, 30, 45},    {{2, 0}, 30, 45},    {{1}, 40, 0},     {{1, 2}, 40, 45},
  };
  for (const auto &g : graenser) {
    SCOPED_TRACE(::testing::PrintToString(g.aktiviteter));
    CleanupAVS(&avs);
    for (uint32_t n : g.aktiviteter) AddAVSEgenskab(&avs, 'K', akti[n], 0, -1.0f);
    uint32_t min = 99, max = 99;
    MinutGraenser(&avs, &min, &max);
    EXPECT_EQ(min, g.min);
    EXPECT_EQ(max, g.max);
  }
  // An activity without norms takes no part.
  Rec<AktiRec>(tvakti, akti[1])->udgr_id = 0;
  CleanupAVS(&avs);
  AddAVSEgenskab(&avs, 'K', akti[1], 0, -1.0f);
  AddAVSEgenskab(&avs, 'K', akti[2], 0, -1.0f);
  uint32_t min = 99, max = 99;
  MinutGraenser(&avs, &min, &max);
  EXPECT_EQ(min, 10u);
  EXPECT_EQ(max, 45u);
  // A null description yields 0..0 rather than keeping the 99s passed in.
  MinutGraenser(nullptr, &min, &max);
  EXPECT_EQ(min, 0u);
  EXPECT_EQ(max, 0u);

  // The check against the bounds 30..50 of activity 0, the minutes given
  // to the employees in order; a bound itself is inside.
  const struct {
    const char *navn;
    char art;
    bool aktivitet, check;
    std::vector<float> minutter;
    uint8_t svar;
  } sager[] = {
      {"the lower bound", 'S', true, true, {30}, 0},
      {"the upper bound", 'S', true, true, {50}, 0},
      {"the second below", 'S', true, true, {45, 29}, 1},
      {"the second above", 'S', true, true, {45, 51}, 1},
      {"the first above, the second inside", 'S', true, true, {51, 45}, 1},
      {"the first below, the second inside", 'S', true, true, {29, 45}, 1},
      {"none given", 'S', true, true, {-1, -1}, 0},
      {"one given, one not", 'S', true, true, {-1, 45}, 0},
      {"one not given, one above", 'S', true, true, {-1, 55}, 1},
      {"zero minutes are not judged", 'S', true, true, {0}, 0},
      {"60 beside a value outside", 'S', true, true, {60, 55}, 1},
      {"no activity, no minutes", 'S', false, false, {-1}, 0},
      {"no activity, zero minutes", 'S', false, false, {0}, 2},
      {"no activity, the second given", 'S', false, false, {-1, 10}, 2},
      {"no activity on a special schedule", 'P', false, false, {10}, 0},
  };
  // The answers are 0 when accepted, 1 for a value outside the bounds, and 2 for minutes on an
  // employee without an activity, as the cases show. -1 is never judged. 0 is not judged against
  // the bounds but counts as given without an activity. Art 'P' escapes the activity rule.
  for (const auto &s : sager) {
    SCOPED_TRACE(s.navn);
    GlobalIndstillinger.checkminutnorm = s.check ? 'j' : 'n';
    CleanupAVS(&avs);
    avs.Art = s.art;
    if (s.aktivitet) AddAVSEgenskab(&avs, 'K', akti[0], 0, -1.0f);
    // Employee i takes anfo[i], so no case may list more minute values than the fixture has
    // employees.
    for (size_t i = 0; i < s.minutter.size(); ++i) AddAVSEgenskab(&avs, 'M', anfo[i], laerer, s.minutter[i]);
    EXPECT_EQ(+KontrolMinutter(&avs), +s.svar);
  }
  CleanupAVS(&avs);
  // A description without employees is accepted.
  EXPECT_EQ(+KontrolMinutter(&avs), 0) << "nobody";
}

// ==================================================================== new events

TEST_F(GemBeg, NewEventsFromTheMarkedCells) {
  struct Sag {
    const char *navn;
    char placering, art;
    std::vector<std::pair<uint8_t, uint32_t>> celler;  // day, cell
    uint32_t medarbejdere;
    bool tidAendret;
    std::vector<Skrevet> ventet;
  };
  // Slot runs in detail: cells 97..102 are minutes 480..510, i.e. 800-830 with 0.5 hours. Cells
  // 109..110 start a second run because 103..108 are unmarked, giving 900-910 and 10/60 hours.
  // Typed times replace slot times only when TidAendret is set. Whole days always take the
  // window's 1000-1130 and 1.5. A special schedule writes one event per employee.
  const Sag sager[] = {
      {"each lesson one event with the ring system's times",
       'L', 'S', {{kTirsdag, 2}, {kTirsdag, 3}, {kOnsdag, 1}}, 1, false,
       {{kTirsdag, 2, 855, 940, 1.0f, 0, 1}, {kTirsdag, 3, 950, 1035, 1.0f, 0, 1}, {kOnsdag, 1, 800, 845, 1.0f, 0, 1}}},
      {"a run of time slots one event, two runs two",
       'T', 'S', {{kTirsdag, 97}, {kTirsdag, 98}, {kTirsdag, 99}, {kTirsdag, 100}, {kTirsdag, 101}, {kTirsdag, 102},
                  {kTirsdag, 109}, {kTirsdag, 110}}, 1, false,
       {{kTirsdag, 0, 800, 830, 0.5f, 0, 1}, {kTirsdag, 0, 900, 910, 10.0f / 60.0f, 0, 1}}},
      {"a run of time slots with the typed times",
       'T', 'S', {{kTirsdag, 97}, {kTirsdag, 98}}, 1, true, {{kTirsdag, 0, 1000, 1130, 1.5f, 0, 1}}},
      {"whole days with the workspace's times",
       'D', 'S', {{kTirsdag, 1}, {kOnsdag, 1}}, 1, false,
       {{kTirsdag, 0, 1000, 1130, 1.5f, 0, 1}, {kOnsdag, 0, 1000, 1130, 1.5f, 0, 1}}},
      {"a special schedule with two employees, one event each",
       'D', 'P', {{kTirsdag, 1}}, 2, false,
       {{kTirsdag, 0, 1000, 1130, 1.5f, 0, 1}, {kTirsdag, 0, 1000, 1130, 1.5f, 0, 1}}},
  };
  for (const Sag &s : sager) {
    SCOPED_TRACE(s.navn);
    CleanupAVS(&AktuelAVS);
    AktuelAVS.Placering = s.placering;
    AktuelAVS.Art = s.art;
    // Only lesson placement carries a ring system; 'T' and 'D' events are written without one.
    AktuelAVS.risy_id = s.placering == 'L' ? ring : 0;
    // A description started from a lesson event: the lesson is no part of
    // an event by time or by day.
    AktuelAVS.Lektion = 5;
    // The id of the event the description came from. The loop at the end checks that no new row
    // carries it.
    AktuelAVS.id = 777;
    Aktivitet();
    for (uint32_t m = 0; m < s.medarbejdere; ++m) Medarbejder(m);
    std::fill(blok_.begin(), blok_.end(), 0);
    for (const auto &[dag, celle] : s.celler) Celle(dag, celle) = BLOK_VALGT;
    // The window's typed times. The cases show they are used for every whole-day event and for
    // slot runs only when TidAendret is set.
    b.Starttid = 1000;
    b.Sluttid = 1130;
    b.StdLektioner = 1.5f;
    b.TidAendret = s.tidAendret;
    // What an earlier save remembered.
    b.HuskAarIdx = 1;
    // Stale values: after the save, HuskId must name the new last event, found again through the
    // remembered year, week and first row.
    b.HuskId = 12345;
    const uint32_t foer = Raekker();
    uint8_t ud = 99;
    EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 0);
    std::vector<Skrevet> skrevne = Skrevne(foer);
    std::vector<Skrevet> ventet = s.ventet;
    // Employees are compared apart from the rest: for 'P' the i-th event has employee i, otherwise
    // every event has the single employee.
    for (size_t i = 0; i < skrevne.size() && i < ventet.size(); ++i) {
      // The employee: the only one, or each in turn for the special schedule.
      ventet[i].anfo = 0;
      EXPECT_EQ(skrevne[i].anfo, s.art == 'P' ? anfo[i] : anfo[0]);
      skrevne[i].anfo = 0;
    }
    EXPECT_EQ(skrevne, ventet);
    // Every row of a new event is this installation's own, though the
    // description it was built from named no owner, and has an id of its
    // own, not that of the event the description was started from.
    for (uint32_t r = std::max(foer, 1u); r < Raekker(); ++r)
      if (const SkeRec *raekke = Raekke(r); raekke && raekke->Status) {
        EXPECT_EQ(+raekke->Ejer, +kEgen) << "row " << r;
        EXPECT_NE(raekke->id, 777u) << "row " << r;
      }
    // The last saved event is remembered for the rest of the program.
    ASSERT_FALSE(skrevne.empty());
    const uint8_t gemtDag = BrikIndGemtAVS.Dag;
    const uint32_t gemtStart = BrikIndGemtAVS.Starttid;
    EXPECT_EQ(gemtDag, skrevne.back().dag);
    EXPECT_EQ(gemtStart, skrevne.back().start);
    // The remembered year index, week and first row locate the last event written. Its start and
    // id must match what the save left in b.
    const SkeRec *husket = BegFoersteRaekke(b.HuskAarIdx, b.HuskUge, b.HuskForste);
    ASSERT_TRUE(husket);
    const uint32_t husketStart = husket->Starttid, husketId = husket->id;
    EXPECT_EQ(husketStart, skrevne.back().start);
    EXPECT_EQ(husketId, b.HuskId);
    // Closing the window afterwards leaves the saved times as they are.
    GendanBrikIndTider(&b);
    const Skrevet efter = Skrevne(foer).back();
    EXPECT_EQ(efter.start, skrevne.back().start);
    EXPECT_EQ(efter.slut, skrevne.back().slut);
    EXPECT_EQ(efter.timer, skrevne.back().timer);
  }
}

// Without the norm system a special schedule of lessons gives each employee
// an event of his own at each marked lesson, with his own role and minutes.
TEST_F(GemBeg, ASpecialScheduleGivesEachEmployeeHisOwnEvent) {
  // Off, so the 30 and 40 minutes below are written without being judged against norms.
  GlobalIndstillinger.checkminutnorm = 'n';
  const uint32_t vikar = Rolle({"V"});
  AktuelAVS.Art = 'P';
  Aktivitet();
  Medarbejder(0, 30);
  AddAVSEgenskab(&AktuelAVS, 'M', anfo[1], vikar, 40);
  // Tuesday's lesson 3 takes the ring system's times 950-1035 for both employees' events.
  Celle(kTirsdag, 3) = BLOK_VALGT;
  const uint32_t foer = Raekker();
  uint8_t ud = 99;
  EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 0);
  const std::vector<Skrevet> ventet = {{kTirsdag, 3, 950, 1035, 1.0f, anfo[0], 1},
                                       {kTirsdag, 3, 950, 1035, 1.0f, anfo[1], 1}};
  std::vector<Skrevet> skrevne = Skrevne(foer);
  ASSERT_EQ(skrevne.size(), 2u);
  std::vector<std::pair<uint32_t, float>> roller;
  // Walks the new rows in written order. Each row with an employee fills the employee of the next
  // event, which assumes one employee row per event.
  for (uint32_t r = std::max(foer, 1u); r < Raekker(); ++r)
    if (const SkeRec *raekke = Raekke(r); raekke->anfo_id) {
      skrevne[roller.size()].anfo = raekke->anfo_id;
      roller.push_back({raekke->skemarol_id, raekke->Minutnorm});
    }
  EXPECT_EQ(skrevne, ventet);
  // Each employee's event keeps his own role and minutes from the description: teacher with 30,
  // substitute with 40.
  EXPECT_EQ(roller, (std::vector<std::pair<uint32_t, float>>{{laerer, 30.0f}, {vikar, 40.0f}}));

  // An ordinary event keeps its employees together, and a special schedule
  // without employees is one event too.
  const struct {
    char art;
    uint32_t medarbejdere, raekker;
  } sager[] = {{'S', 2, 2}, {'P', 0, 1}};
  for (const auto &c : sager) {
    SCOPED_TRACE(c.art);
    CleanupAVS(&AktuelAVS);
    AktuelAVS.Placering = 'L';
    AktuelAVS.Art = c.art;
    AktuelAVS.risy_id = ring;
    Aktivitet(1);
    for (uint32_t m = 0; m < c.medarbejdere; ++m) Medarbejder(m);
    std::fill(blok_.begin(), blok_.end(), 0);
    Celle(kOnsdag, 4) = BLOK_VALGT;
    const uint32_t fra = Raekker();
    EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 0);
    const std::vector<Skrevet> nye = Skrevne(fra);
    ASSERT_EQ(nye.size(), 1u);
    EXPECT_EQ(nye[0].deltagere, c.raekker);
  }
}

TEST_F(GemBeg, StudentOverlapCellsAndClosedDaysGetNoEvent) {
  // The activity's calendar closes Wednesdays.
  Rec<AktiRec>(tvakti, akti[0])->skka_id = Skolekalender(2024, 2, [](uint32_t, uint32_t, uint8_t d) {
    // The day callback closes Wednesdays only, so the Wednesday mark is dropped without a message
    // and Tuesday alone is written.
    return d != kOnsdag;
  });
  Aktivitet();
  Celle(kTirsdag, 1) = BLOK_VALGT;
  Celle(kOnsdag, 1) = BLOK_VALGT;
  uint8_t ud = 0;
  const uint32_t foer = Raekker();
  EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 0);
  const std::vector<Skrevet> skrevne = Skrevne(foer);
  ASSERT_EQ(skrevne.size(), 1u);
  EXPECT_EQ(skrevne[0].dag, kTirsdag);
}

TEST_F(GemBeg, ANewEventOnABusyTeacherAsksAsAnEditDoes) {
  // The teacher has lesson 2 of Tuesday with another activity, in a role
  // that makes him busy.
  Rec<SkemarolRec>(tvskemarol, laerer)->Check_skemasammenfald = 'J';
  Faelles f;
  f.risy = ring;
  f.lektion = 2;
  f.start = 855;
  f.slut = 940;
  // The existing event puts employee 0 in Tuesday's lesson 2, which the new event's first mark
  // meets.
  SkrivRaekker({{.akti = akti[0], .anfo = anfo[0], .rol = laerer}}, f);
  const struct {
    int svar;
    uint8_t resultat, ud;
    size_t nye;
  } sager[] = {{IDYES, 1, TRIN_LEKTIONER, 0}, {IDNO, 0, 0, 2}};
  for (const auto &s : sager) {
    SCOPED_TRACE(s.svar == IDYES ? "yes: given up" : "no: written");
    CleanupAVS(&AktuelAVS);
    AktuelAVS.Placering = 'L';
    AktuelAVS.Art = 'S';
    AktuelAVS.risy_id = ring;
    Aktivitet(1);
    Medarbejder(0);
    std::fill(blok_.begin(), blok_.end(), 0);
    // The busy lesson, and a free one on a later day.
    Celle(kTirsdag, 2) = BLOK_VALGT;
    Celle(kOnsdag, 2) = BLOK_VALGT;
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    Svar(s.svar);
    const uint32_t foer = Raekker();
    uint8_t ud = 99;
    EXPECT_EQ(GemBegivenhed(&b, KNAP_OK, &ud), s.resultat);
    const auto bokse = tavo::test::MessageBoxesShown();
    ASSERT_EQ(bokse.size(), 1u);
    EXPECT_EQ(bokse[0].caption, kBegIkkeOK);
    EXPECT_EQ(bokse[0].text,
              "Den/de ændrede begivenhed'er skaber konflikt med nogle andre skemabrikker!\nVil du afbryde "
              "rettelsen?");
    // Yes/No with No as the default button, so pressing Enter writes rather than aborts.
    EXPECT_EQ(bokse[0].type & (MB_TYPEMASK | MB_DEFMASK), UINT{MB_YESNO | MB_DEFBUTTON2});
    if (s.resultat) {
      EXPECT_EQ(+ud, +s.ud);
    }
    EXPECT_EQ(Skrevne(foer).size(), s.nye);
  }
}

// Ok tells the schedule window and forgets the subject; Anvend tells the
// embedded grid and keeps it; both tell the main window and the tile panel.
// A refusal gives 1 and its step, a save 0.
TEST_F(GemBeg, TheSaveTellsTheWindowsAndOkForgetsTheSubject) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = LytterProc;
  wc.lpszClassName = "GemBegLytter";
  // A later test registers the same class again. That call fails because the class exists, its
  // result is ignored, and the class already registered has the same procedure.
  RegisterClassA(&wc);
  auto vindue = [&] {
    HWND h = CreateWindowExA(0, "GemBegLytter", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    vinduer_.push_back(h);
    return h;
  };
  const HWND skema = vindue(), ejer = vindue(), info = vindue(), gitter = vindue();
  // hwndBrikInfo is global; it is saved here and put back after the loop so later tests see their
  // own value.
  const HWND gemtInfo = hwndBrikInfo;
  hwndBrikInfo = info;
  b.hwndSkema = skema;
  b.hwndEjer = ejer;
  b.hwndGitter = gitter;
  const struct {
    bool anvend;
    uint32_t celle;
    uint8_t svar, trin;
    std::vector<Hoert> ventet;
  } sager[] = {
      {true, 2, 0, 0, {{gitter, kGitterNye, 0}, {info, BRIKINFO_OPDATER, 0}, {ejer, HOVED_DATA_AENDRET, 0}}},
      {false, 3, 0, 0, {{skema, kGitterNye, 0}, {info, BRIKINFO_OPDATER, 0}, {ejer, HOVED_DATA_AENDRET, 0}}},
      {false, 0, 1, TRIN_LEKTIONER, {}},
  };
  for (const auto &s : sager) {
    SCOPED_TRACE(::testing::Message() << (s.anvend ? "Anvend" : "Ok") << " cell " << s.celle);
    CleanupAVS(&AktuelAVS);
    AktuelAVS.Placering = 'L';
    AktuelAVS.Art = 'S';
    AktuelAVS.risy_id = ring;
    Aktivitet();
    AktuelAVS.skfa_id = skfa;
    std::fill(blok_.begin(), blok_.end(), 0);
    if (s.celle) Celle(kTirsdag, s.celle) = BLOK_VALGT;
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    // Only the refusal with no cell marked shows a box, so only that case gets an answer queued.
    if (!s.celle) Svar(IDOK);
    gHoert.clear();
    // 0xFF is a value the step never takes: a successful save must set it to 0, a refusal to its
    // step.
    uint8_t trin = 0xFF;
    EXPECT_EQ(+GemBegivenhed(&b, s.anvend ? KNAP_ANVEND : KNAP_OK, &trin), +s.svar);
    EXPECT_EQ(+trin, +s.trin);
    EXPECT_EQ(gHoert, s.ventet);
    // Only Ok after a successful save clears the subject. Anvend keeps it for the next event, and
    // a refusal changes nothing.
    EXPECT_EQ(AktuelAVS.skfa_id, s.anvend || !s.celle ? skfa : 0u);
  }
  hwndBrikInfo = gemtInfo;
}

// A lesson cell with times at either end of the day: the ring system's
// first lesson starting at midnight and its last possible lesson.
TEST_F(GemBeg, TheFirstAndLastLessonOfTheDay) {
  RisyRec r{};
  r.id = 450;
  r.Status = 10;
  // Lesson 1 starts at midnight and the last lesson ends at 2345. Table index lesson - 1 holds
  // each lesson's times.
  r.Starttid[0] = 0;
  r.Sluttid[0] = 45;
  r.Antal_std_lektioner[0] = 1.0f;
  r.Starttid[kLektionerPrDag - 1] = 2300;
  r.Sluttid[kLektionerPrDag - 1] = 2345;
  // 0.75 standard lessons must be carried into the row, not the 1.0 of the other lessons.
  r.Antal_std_lektioner[kLektionerPrDag - 1] = 0.75f;
  Aktivitet();
  AktuelAVS.risy_id = Ny(tdrisy, tvrisy, r);
  Celle(kTirsdag, 1) = BLOK_VALGT;
  Celle(kTirsdag, kLektionerPrDag) = BLOK_VALGT;
  const uint32_t foer = Raekker();
  uint8_t ud = 99;
  EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 0);
  EXPECT_EQ(Bokse(), std::vector<std::string>{});
  const std::vector<Skrevet> ventet = {{kTirsdag, 1, 0, 45, 1.0f, 0, 1},
                                       {kTirsdag, static_cast<uint8_t>(kLektionerPrDag), 2300, 2345, 0.75f, 0, 1}};
  EXPECT_EQ(Skrevne(foer), ventet);
}

// The week's last day gets its event as any other: an event of an employee
// alone, which no school calendar closes.
TEST_F(GemBeg, SundayIsADayOfTheWeek) {
  constexpr uint8_t kSoendag = 7;
  // An employee alone has no activity, so no school calendar can close day 7. The event takes the
  // ring system's lesson 1 start of 800.
  Medarbejder(0);
  Celle(kSoendag, 1) = BLOK_VALGT;
  const uint32_t foer = Raekker();
  uint8_t ud = 99;
  EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 0);
  const std::vector<Skrevet> skrevne = Skrevne(foer);
  ASSERT_EQ(skrevne.size(), 1u);
  EXPECT_EQ(skrevne[0].dag, kSoendag);
  EXPECT_EQ(skrevne[0].start, 800u);
}

// Time slots of five minutes: the day's first and last slot, and a run
// reaching the end of the day.
TEST_F(GemBeg, TimeSlotsAtTheEndsOfTheDay) {
  CleanupAVS(&AktuelAVS);
  AktuelAVS.Placering = 'T';
  AktuelAVS.Art = 'S';
  Aktivitet();
  // Slot 1 covers the day's first five minutes, 0000-0005, with 5/60 hours.
  Celle(kTirsdag, 1) = BLOK_VALGT;
  // The last two slots of the day form one run of 2350-2400 with 10/60 hours.
  Celle(kOnsdag, kOptagBytes - 2) = BLOK_VALGT;
  Celle(kOnsdag, kOptagBytes - 1) = BLOK_VALGT;
  Celle(kOnsdag, kOptagBytes) = BLOK_VALGT;  // past the day: no part of the run
  // Ignored for slot placement: the written events carry lesson 0.
  AktuelAVS.Lektion = 5;
  const uint32_t foer = Raekker();
  uint8_t ud = 99;
  EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 0);
  const std::vector<Skrevet> ventet = {{kTirsdag, 0, 0, 5, 5.0f / 60.0f, 0, 1},
                                       {kOnsdag, 0, 2350, 2400, 10.0f / 60.0f, 0, 1}};
  EXPECT_EQ(Skrevne(foer), ventet);
}

// The week's first and last day are checked for collisions as any other.
TEST_F(GemBeg, ACollisionOnTheFirstOrLastDayOfTheWeekIsAsked) {
  Rec<SkemarolRec>(tvskemarol, laerer)->Check_skemasammenfald = 'J';
  for (const uint8_t dag : {uint8_t{1}, uint8_t{7}}) {
    SCOPED_TRACE(+dag);
    // Each day gets an empty week, so the busy row of day 1 does not stay when day 7 is checked.
    TomSkemabeg();
    Faelles f;
    f.risy = ring;
    f.dag = dag;
    f.lektion = 2;
    f.start = 855;
    f.slut = 940;
    // Employee 0 in the teacher role, which counts as busy, occupies lesson 2 on the day under
    // test.
    SkrivRaekker({{.anfo = anfo[0], .rol = laerer}}, f);
    CleanupAVS(&AktuelAVS);
    AktuelAVS.Placering = 'L';
    AktuelAVS.Art = 'S';
    AktuelAVS.risy_id = ring;
    Medarbejder(0);
    std::fill(blok_.begin(), blok_.end(), 0);
    Celle(dag, 2) = BLOK_VALGT;
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    // Yes aborts, so the save returns 1 and writes nothing on either end day.
    Svar(IDYES);
    const uint32_t foer = Raekker();
    uint8_t ud = 99;
    EXPECT_EQ(GemBegivenhed(&b, KNAP_OK, &ud), 1);
    EXPECT_EQ(tavo::test::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(Skrevne(foer).size(), 0u);
  }
}

// ==================================================================== the edit

class GemRet : public GemBeg {
 protected:
  void SetUp() override {
    GemBeg::SetUp();
    // The schedule window class must exist before CreateSkemaWnd can make the grid the edit finds
    // its marked events in.
    RegistrerSkemaKlasse(0);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "GemBegHoved";
    RegisterClassA(&wc);
    HWND hoved = CreateWindowExA(0, "GemBegHoved", "Tavo", WS_POPUP, 0, 0, 1200, 900, 0, 0, 0, nullptr);
    ASSERT_TRUE(hoved);
    vinduer_.push_back(hoved);
    gitter_ = CreateSkemaWnd(0, hoved, hoved, SKE_AKTI, 0, 0, 800, 600, 0, nullptr, 'L', 'L', 'N', 'S', 'V', 0, 1, 0, 40001);
    ASSERT_TRUE(gitter_);
    vinduer_.push_back(gitter_);
    b.hwndGitter = gitter_;
    // Every case of this fixture edits marked events instead of creating new ones.
    b.Mode = 'R';
  }
  // The event of one activity with a room at a lesson of Tuesday.
  uint32_t Begivenhed(uint32_t aktiN, uint8_t lektion, uint32_t lokaN) {
    Faelles f;
    // Each lesson's event gets an id of its own.
    f.id = 50 + lektion;
    f.risy = ring;
    f.lektion = lektion;
    f.dag = kTirsdag;
    // Lesson n's times sit at index n - 1 of the ring system record.
    const Klokkeslaet start = Rec<RisyRec>(tvrisy, ring)->Starttid[lektion - 1];
    f.start = start;
    f.slut = Rec<RisyRec>(tvrisy, ring)->Sluttid[lektion - 1];
    // One row carries both the activity and the room.
    return SkrivRaekker({{.akti = akti[aktiN], .loka = loka[lokaN]}}, f);
  }
  // Rebuilds the grid's events and marks those of the given first rows.
  void Marker(const std::vector<uint32_t> &forste) {
    // The grid's event list is rebuilt from the current rows first, so it holds events written
    // after the grid was made.
    SendMessageA(gitter_, DATA_AENDRET, 0, 0);
    SkeStruct *g = SkemaVinduesSke(gitter_);
    // The list is indexed from 1 to SkeVisAntal inclusive.
    ASSERT_TRUE(g && g->lpSkeVisListe);
    for (uint32_t f : forste) {
      bool fundet = false;
      for (uint32_t i = 1; i <= g->SkeVisAntal; ++i)
        if (g->lpSkeVisListe[i].Forste == f) g->lpSkeVisListe[i].FarveKode = 3, fundet = true;
      EXPECT_TRUE(fundet) << f;
    }
    // A marked block cell is also needed; with none the edit is refused, as
    // TheConflictCheckAfterTheTimeDialogWritesNothing shows.
    Celle(kTirsdag, 1) = BLOK_VALGT;
  }
  // A change of the event at forste, marked: its participant fra of kind
  // del ('K' activity, 'L' room) becomes til, and del is the part changed.
  void Skift(uint32_t forste, char del, uint32_t fra, uint32_t til) {
    HentAVS(kAar, kUge, forste, &GammelAVS, true);
    HentAVS(kAar, kUge, forste, &AktuelAVS, true);
    FjernAVSEgenskab(&AktuelAVS, del, fra);
    // The new participant is added with role 0 and 0 minutes.
    AddAVSEgenskab(&AktuelAVS, del, til, 0, 0);
    // Only the single part passed in counts as changed. Callers that want more overwrite dele_
    // after this call.
    dele_[0] = del;
    dele_[1] = '\0';
    Marker({forste});
  }
  // Every live event of the week with its activity and room.
  static std::vector<std::pair<uint32_t, uint32_t>> Levende() {
    std::vector<std::pair<uint32_t, uint32_t>> ud;
    const TabVar *bucket = BegBucket(kAar, kUge);
    for (uint32_t r = 1; r < bucket->wRecCnt; ++r) {
      const SkeRec *s = BegFoersteRaekke(kAar, kUge, r);
      // The braces copy each field into a plain uint32_t before it enters the pair.
      if (s && SkeRaekkeLever(s->Status)) ud.push_back({uint32_t{s->akti_id}, uint32_t{s->loka_id}});
    }
    std::sort(ud.begin(), ud.end());
    return ud;
  }
  HWND gitter_ = 0;
};

TEST_F(GemRet, BothMarkedEventsTakeTheChangedPart) {
  // Activity 0 in lesson 1 and activity 1 in lesson 2, both in room 0. The composed change comes
  // from the first alone.
  const uint32_t a = Begivenhed(0, 1, 0), c = Begivenhed(1, 2, 0);
  HentAVS(kAar, kUge, a, &GammelAVS, true);
  HentAVS(kAar, kUge, a, &AktuelAVS, true);
  FjernAVSEgenskab(&AktuelAVS, 'L', loka[0]);
  AddAVSEgenskab(&AktuelAVS, 'L', loka[2], 0, 0);
  // Only the room is a chosen part, so each marked event keeps its own activity and takes room 2.
  std::strcpy(dele_, "L");
  Marker({a, c});
  uint8_t ud = 99;
  EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 0);
  EXPECT_EQ(Bokse(), std::vector<std::string>{});
  using P = std::pair<uint32_t, uint32_t>;
  EXPECT_EQ(Levende(), (std::vector<P>{{akti[0], loka[2]}, {akti[1], loka[2]}}));
  // The last one written is remembered.
  const SkeRec *husket = BegFoersteRaekke(b.HuskAarIdx, b.HuskUge, b.HuskForste);
  ASSERT_TRUE(husket);
  EXPECT_EQ(uint32_t{husket->loka_id}, loka[2]);
}

TEST_F(GemRet, ACollisionAsksAndYesWritesNothingWhileNoWrites) {
  const uint32_t a = Begivenhed(0, 1, 0);
  // Changing the first event to activity 1 puts activity 1 twice in lesson 1: the conflict that
  // triggers the question.
  Begivenhed(1, 1, 1);  // the other tile already has activity 1 in lesson 1
  using P = std::pair<uint32_t, uint32_t>;
  const std::vector<P> foer = Levende();
  for (const int svar : {IDYES, IDNO}) {
    SCOPED_TRACE(svar == IDYES ? "yes" : "no");
    Skift(a, 'K', akti[0], akti[1]);
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    Svar(svar);
    uint8_t ud = 99;
    // With Anvend the edit returns 0 for both answers; only the rows tell whether Yes aborted or
    // No wrote.
    EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 0);
    ASSERT_EQ(tavo::test::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(tavo::test::MessageBoxesShown()[0].text,
              "Den/de ændrede begivenhed'er skaber konflikt med nogle andre skemabrikker!\nVil du afbryde "
              "rettelsen?");
    // The default is the second button (No), so the default answer writes the change.
    EXPECT_TRUE(tavo::test::MessageBoxesShown()[0].type & MB_DEFBUTTON2);
    if (svar == IDYES) {
      EXPECT_EQ(Levende(), foer);
    } else {
      EXPECT_EQ(Levende(), (std::vector<P>{{akti[1], loka[0]}, {akti[1], loka[1]}}));
    }
  }
}

// Each part among the chosen ones goes from the composed event to every
// marked event; a part not chosen stays as each event has it.
TEST_F(GemRet, EachChosenPartGoesToEveryMarkedEvent) {
  struct Forste {
    uint32_t anfo, skfa, bem;
    bool operator==(const Forste &) const = default;
  };
  const struct {
    const char *dele;
    Forste ventet;
  } sager[] = {
      {"M", {anfo[1], 0, 0}},
      {"S", {0, skfa, 0}},
      {"B", {0, 0, bem}},
      {"L", {0, 0, 0}},
      {"MSB", {anfo[1], skfa, bem}},
  };
  for (const auto &c : sager) {
    SCOPED_TRACE(c.dele);
    TomSkemabeg();
    const uint32_t a = Begivenhed(0, 1, 0), d = Begivenhed(1, 2, 1);
    HentAVS(kAar, kUge, a, &GammelAVS, true);
    HentAVS(kAar, kUge, a, &AktuelAVS, true);
    // The composed event gets an employee, a subject and a remark. Only the letters in dele_
    // decide which of them reach the two marked events.
    AddAVSEgenskab(&AktuelAVS, 'M', anfo[1], laerer, -1.0f);
    AktuelAVS.skfa_id = skfa;
    AktuelAVS.bem_id = bem;
    DelBemAVS(&AktuelAVS, kBemTekst);
    std::strcpy(dele_, c.dele);
    Marker({a, d});
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    uint8_t ud = 99;
    EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 0);
    EXPECT_EQ(Bokse(), std::vector<std::string>{});
    std::vector<Forste> fundet;
    const TabVar *bucket = BegBucket(kAar, kUge);
    for (uint32_t r = 1; r < bucket->wRecCnt; ++r) {
      const SkeRec *s = BegFoersteRaekke(kAar, kUge, r);
      if (!s || !SkeRaekkeLever(s->Status)) continue;
      // The employee is taken from whichever row of the event has one, the last such row winning.
      Forste f{0, s->skfa_id, s->bem_id};
      for (uint32_t k = r; k < bucket->wRecCnt && Raekke(k)->Forste == r; ++k)
        if (Raekke(k)->anfo_id) f.anfo = Raekke(k)->anfo_id;
      fundet.push_back(f);
    }
    EXPECT_EQ(fundet, (std::vector<Forste>{c.ventet, c.ventet}));
  }
}

// A lesson event takes its lesson's times from the ring system anew, unless
// its lesson is none the ring system can have or the time is among the
// parts changed; an event of times takes the typed times when they were
// changed.
TEST_F(GemRet, TheEditedEventsTimes) {
  // Lesson 2 with only "L" chosen takes 855-940 from the ring system. Lesson 0, or a lesson past
  // the day, keeps 700-800. "LT" takes the typed 1200-1300. An event by time takes the typed times
  // only when TidAendret is set.
  const struct {
    const char *navn;
    bool ring;
    uint8_t lektion;
    const char *dele;
    uint8_t tidAendret;
    uint32_t start, slut;
  } sager[] = {
      {"its lesson's times", true, 2, "L", 1, 855, 940},
      {"lesson 0 keeps its times", true, 0, "L", 1, 700, 800},
      {"a lesson past the day keeps its times", true, kLektionerPrDag + 1, "L", 1, 700, 800},
      {"the time changed", true, 2, "LT", 1, 1200, 1300},
      {"by time, typed", false, 0, "L", 1, 1200, 1300},
      {"by time, not typed", false, 0, "L", 0, 700, 800},
  };
  for (const auto &c : sager) {
    SCOPED_TRACE(c.navn);
    TomSkemabeg();
    Faelles f;
    f.dag = kTirsdag;
    f.start = 700;
    f.slut = 800;
    f.risy = c.ring ? ring : 0;
    f.lektion = c.lektion;
    const uint32_t a = SkrivRaekker({{.akti = akti[0], .loka = loka[0]}}, f);
    // The typed times and their 2.5 standard lessons; 1.0 is what the rows or the ring system give
    // otherwise.
    b.Starttid = 1200;
    b.Sluttid = 1300;
    b.StdLektioner = 2.5f;
    b.TidAendret = c.tidAendret;
    Skift(a, 'L', loka[0], loka[1]);
    // Overwrites the single 'L' that Skift wrote, so a case can add 'T'.
    std::strcpy(dele_, c.dele);
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    uint8_t ud = 99;
    EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 0);
    const std::vector<Skrevet> skrevne = Skrevne();
    ASSERT_EQ(skrevne.size(), 1u);
    EXPECT_EQ(skrevne[0].start, c.start);
    EXPECT_EQ(skrevne[0].slut, c.slut);
    EXPECT_EQ(skrevne[0].timer, c.start == 1200 ? 2.5f : 1.0f);
  }
}

// The edit's checks after the time dialog write nothing: a failed check, a
// new event, and the conflict question with its two answers.
TEST_F(GemRet, TheConflictCheckAfterTheTimeDialogWritesNothing) {
  const uint32_t a = Begivenhed(0, 1, 0);
  Begivenhed(1, 1, 1);
  using P = std::pair<uint32_t, uint32_t>;
  const std::vector<P> foer = Levende();
  Skift(a, 'K', akti[0], akti[1]);
  for (const int svar : {IDYES, IDNO}) {
    SCOPED_TRACE(svar == IDYES ? "yes" : "no");
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    Svar(svar);
    uint8_t ud = 99;
    // Yes gives 1 and No gives 0. Neither answer writes, since this is the check alone.
    EXPECT_EQ(KontrolRettelseKonflikt(&b, &ud), svar == IDYES ? 1 : 0);
    EXPECT_EQ(tavo::test::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(Levende(), foer);
  }
  // A new event is not asked about here.
  b.Mode = 'B';
  tavo::test::StopDialogScript();
  tavo::test::StartDialogScript();
  uint8_t ud = 99;
  EXPECT_EQ(KontrolRettelseKonflikt(&b, &ud), 0);
  EXPECT_EQ(ud, 0);
  EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());
  // Nothing marked.
  b.Mode = 'R';
  std::fill(blok_.begin(), blok_.end(), 0);
  // Answers the refusal box for nothing marked, which gives 1 and the grid step.
  Svar(IDOK);
  EXPECT_EQ(KontrolRettelseKonflikt(&b, &ud), 1);
  EXPECT_EQ(ud, b.GitterTrin);
  EXPECT_EQ(Levende(), foer);
}

// Ok after an edit tells the schedule window that it was an edit.
TEST_F(GemRet, OkAfterAnEditTellsTheScheduleWindow) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = LytterProc;
  wc.lpszClassName = "GemBegLytter";
  RegisterClassA(&wc);
  HWND skema = CreateWindowExA(0, "GemBegLytter", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  vinduer_.push_back(skema);
  b.hwndSkema = skema;
  const uint32_t a = Begivenhed(0, 1, 0);
  Skift(a, 'L', loka[0], loka[1]);
  gHoert.clear();
  uint8_t ud = 99;
  EXPECT_EQ(GemBegivenhed(&b, KNAP_OK, &ud), 0);
  // After an edit, Ok sends kGitterRettet with wparam 1 to the schedule window and nothing else to
  // it.
  EXPECT_EQ(gHoert, (std::vector<Hoert>{{skema, kGitterRettet, 1}}));
}

// An event of two activities stands twice in the grid; marked there twice,
// it is still changed once. Without a grid nothing is marked.
TEST_F(GemRet, AnEventMarkedTwiceInTheGridIsChangedOnceAndNoGridMarksNothing) {
  Faelles f;
  f.id = 60;
  f.risy = ring;
  f.lektion = 1;
  f.dag = kTirsdag;
  f.slut = 845;
  // Two rows, each with its own activity; the grid lists the event once per activity.
  const uint32_t a = SkrivRaekker({{.akti = akti[0], .loka = loka[0]}, {.akti = akti[1]}}, f);
  Skift(a, 'L', loka[0], loka[1]);
  SkeStruct *g = SkemaVinduesSke(gitter_);
  uint32_t gange = 0;
  // Counts the grid entries pointing at the event; Skift has marked both of them.
  for (uint32_t i = 1; i <= g->SkeVisAntal; ++i) gange += g->lpSkeVisListe[i].Forste == a;
  ASSERT_EQ(gange, 2u);
  uint8_t ud = 99;
  EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 0);
  // Marked twice, it is still written as one event, not two.
  EXPECT_EQ(Skrevne().size(), 1u);

  // Without a grid no event can be marked, so the edit is refused with its message and no rows
  // change.
  b.hwndGitter = 0;
  tavo::test::StopDialogScript();
  tavo::test::StartDialogScript();
  Svar(IDOK);
  const uint32_t foer = Raekker();
  EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 1);
  EXPECT_EQ(Bokse(), std::vector<std::string>{std::string(kBegIkkeOK) + "|Opmærk de begivenheder, som skal rettes!"});
  EXPECT_EQ(Raekker(), foer);
}

TEST_F(GemRet, AnEventWithAPendingChangeExistsOnceAfterTheEdit) {
  const uint32_t a = Begivenhed(0, 1, 0);
  // A pending change on the event's first row. After the edit, the week must hold one live event
  // for the lesson.
  Raekke(a)->Status |= SKE_AENDRING;
  Raekke(a)->Fejl = '=';
  Skift(a, 'L', loka[0], loka[2]);
  uint8_t ud = 99;
  EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 0);
  using P = std::pair<uint32_t, uint32_t>;
  EXPECT_EQ(Levende(), (std::vector<P>{{akti[0], loka[2]}}));
}

TEST_F(GemRet, ASaveThatCannotWriteSaysSoAndLeavesTheWeekAsItWas) {
  const struct {
    const char *navn;
    char mode;
    const char *besked;
  } sager[] = {
      {"an edit", 'R', "Begivenheden den 01-10-2024 kl. 08:00-08:45 kunne ikke gemmes.\nDen er som før rettelsen."},
      {"a new event", 'B', "Begivenheden den 01-10-2024 kl. 09:50-10:35 kunne ikke gemmes.\nDen er ikke oprettet."},
  };
  for (const auto &s : sager) {
    SCOPED_TRACE(s.navn);
    TomSkemabeg();
    const uint32_t a = Begivenhed(0, 1, 0);
    b.Mode = s.mode;
    if (s.mode == 'R') {
      Skift(a, 'L', loka[0], loka[2]);
    } else {
      CleanupAVS(&AktuelAVS);
      AktuelAVS.Placering = 'L';
      AktuelAVS.Art = 'S';
      AktuelAVS.risy_id = ring;
      Aktivitet(1);
      std::fill(blok_.begin(), blok_.end(), 0);
      Celle(kTirsdag, 3) = BLOK_VALGT;
    }
    // The week's table is full and cannot grow.
    TabVar *bucket = BegBucket(kAar, kUge);
    // The week's table is full, so any write has to grow it.
    bucket->wRecCnt = bucket->AllocAntal;
    // A byte copy of every row, compared after the failed save to show nothing was touched.
    const std::vector<uint8_t> raekker(bucket->pbTab, bucket->pbTab + size_t{bucket->wRecCnt} * sizeof(SkeRec));
    uint32_t taellere[std::size(AendringsTaellere)];
    std::copy(std::begin(AendringsTaellere), std::end(AendringsTaellere), taellere);
    const TabAllokatorer gamle = TabAlloc;
    // Both allocators now fail for every request, so the table cannot grow or be rebuilt.
    TabAlloc.Calloc = [](size_t, size_t) -> void * { return nullptr; };
    TabAlloc.Realloc = [](void *, size_t) -> void * { return nullptr; };
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    uint8_t ud = 99;
    const uint8_t svar = GemBegivenhed(&b, KNAP_OK, &ud);
    // The allocators are restored before any check, so a failing expectation never leaves them
    // broken for the fixture's teardown.
    TabAlloc = gamle;
    // The window stays on its grid with the change it holds.
    EXPECT_EQ(svar, 1);
    // The window stays on the lesson grid with its change intact, ready for a retry.
    EXPECT_EQ(+ud, +TRIN_LEKTIONER);
    EXPECT_EQ(Bokse(), std::vector<std::string>{std::string("Fejl|") + s.besked});
    EXPECT_EQ(bucket->wRecCnt, bucket->AllocAntal);
    EXPECT_TRUE(std::equal(raekker.begin(), raekker.end(), bucket->pbTab)) << "the rows are as they were";
    EXPECT_TRUE(std::equal(std::begin(taellere), std::end(taellere), std::begin(AendringsTaellere)));
    // The failure also goes to the error log, prefixed with the function's name.
    const std::vector<std::string> fejl = FejlLinjer();
    EXPECT_TRUE(std::any_of(fejl.begin(), fejl.end(), [](const std::string &l) {
      return l.find("GemBegivenhed(): begivenheden den 01-10-2024") != std::string::npos;
    }));
  }
}

// ==================================================================== special schedule

class GemSaerlig : public GemBeg {
 protected:
  void SetUp() override {
    GemBeg::SetUp();
    // With the norm system on, whole-day special schedules ask the hub per employee and day and
    // take their length from the registration period.
    GlobalIndstillinger.normsystem = 1;
    // Each employee's registration period over the year, a day's norm of
    // 7.50 hours.
    for (uint32_t a : anfo)
      Ny(tdregperiode, tvregperiode, RegperiodeRec{a, 0, Rec<AnfoRec>(tvanfo, a)->meda_id, 20240101, 20251231, 750, 10});
    AktuelAVS.Placering = 'D';
    AktuelAVS.Art = 'P';
    AktuelAVS.risy_id = 0;
    Aktivitet();
    Medarbejder(0);
    Medarbejder(1);
    // Refusals and left-out days send the user back to the day grid.
    b.GitterTrin = TRIN_DAGE;
    b.Starttid = 800;
    b.Sluttid = 1530;
    // Two employees on two days make 4 day-employee pairs, the denominator of the summary's count.
    Celle(kTirsdag, 1) = BLOK_VALGT;
    Celle(kOnsdag, 1) = BLOK_VALGT;
  }
  int Meda(uint32_t n) const { return static_cast<int>(Rec<MedaRec>(tvmeda, Rec<AnfoRec>(tvanfo, anfo[n])->meda_id)->id); }
  // The date of the given weekday in the fixture's week, as the save passes it as the from-date.
  static int Dag(uint8_t d) { return static_cast<int>(UgeDagTilDato(202400 + kUge, d)); }
  std::string Log() const {
    // Read as binary so the \r\n line ends the save writes can be compared exactly.
    std::ifstream i(rod / "log" / kSaerligLogNavn, std::ios::binary);
    std::stringstream s;
    s << i.rdbuf();
    return s.str();
  }
  // A closed registration: '+', then end, minutes and start, in the record's field order.
  static TidspostRec Lukket(uint32_t start, uint32_t slut, uint32_t minutter) { return {'+', slut, minutter, start}; }
  // An open registration: '-', with only its start set.
  static TidspostRec Aaben(uint32_t start) { return {'-', 0, 0, start}; }
};

TEST_F(GemSaerlig, TheHubsAnswersMapToTheReasons) {
  const TidspostRec ingen[1] = {};
  const TidspostRec aaben[2] = {Lukket(700, 800, 60), Aaben(900)};
  const TidspostRec fuld[2] = {Lukket(700, 1100, 240), Lukket(1130, 1500, 210)};
  const TidspostRec delvis[1] = {Lukket(800, 1000, 120)};
  struct Sag {
    const TidspostRec *poster;
    unsigned antal;
    uint32_t skemaSlut;
    uint8_t grund;
  };
  // The norm is 450 minutes. No records give PLACERES, but a schedule ending at 1200 makes that a
  // KONFLIKT. An open record gives AABEN. 240 + 210 = 450 minutes meets the norm (NORM). 120
  // minutes give PLACERES, SKEMA_EFTER when schedule ends at 1200 after the registrations' 1000,
  // and SKEMA when it ends at 900 before them.
  const Sag sager[] = {
      {ingen, 1, 0, SAERLIG_PLACERES},    {ingen, 1, 1200, SAERLIG_KONFLIKT}, {aaben, 2, 0, SAERLIG_AABEN},
      {fuld, 2, 0, SAERLIG_NORM},         {delvis, 1, 0, SAERLIG_PLACERES},  {delvis, 1, 1200, SAERLIG_SKEMA_EFTER},
      {delvis, 1, 900, SAERLIG_SKEMA},
  };
  for (const Sag &s : sager) EXPECT_EQ(+SaerligDagGrund(s.poster, s.antal, 450, s.skemaSlut), +s.grund);
}

TEST_F(GemSaerlig, PlacesWhatItCanAndLogsTheDaysLeftOut) {
  Rec<MedaRec>(tvmeda, Rec<AnfoRec>(tvanfo, anfo[0])->meda_id)->Navn[0] = 'A';
  std::strcpy(Rec<MedaRec>(tvmeda, Rec<AnfoRec>(tvanfo, anfo[1])->meda_id)->Navn, "Bent Hansen");
  // Employee 1's Tuesday ends in an open registration, so that day is left out and logged.
  gPoster[{Meda(1), Dag(kTirsdag)}] = {Lukket(700, 800, 60), Aaben(900)};
  // Employee 0's Wednesday has 180 minutes registered up to 1000, a part day that prompts the
  // question answered Yes below.
  gPoster[{Meda(0), Dag(kOnsdag)}] = {Lukket(700, 1000, 180)};  // part of the day
  Svar(IDYES);  // part-day where there are registrations
  Svar(IDOK);   // the summary box
  LaesLogDialog();
  const uint32_t foer = Raekker();
  uint8_t ud = 0;
  // 1 is returned once days were left out, together with the day step, although three events are
  // written.
  EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 1);
  EXPECT_EQ(+ud, TRIN_DAGE);
  // Two employees times two open days make four hub queries.
  EXPECT_EQ(gForespoergsler, 4);
  const std::vector<std::string> bokse = Bokse();
  ASSERT_EQ(bokse.size(), 2u);
  EXPECT_EQ(bokse[0].substr(0, 12), "Information|");
  EXPECT_EQ(bokse[1], "Ikke behandlet skemabrikker.|Antal skemabrikker, som IKKE kunne lægges: 1 / 4.\nDe skal behandles "
                      "manuelt!\nDatoerne kan ses i efterfølgende logfil!");
  const std::string log = Log();
  EXPECT_EQ(log, "Særligt skemabegivenheder, som ikke kunne placeres på disse datoer!\r\n\r\nMedarbejder: Bent "
                 "Hansen,\tDato: 01-10-2024. Info: Der er en tidspost, som ikke er afsluttet.\r\n");
  EXPECT_EQ(gVisteLogs, std::vector<std::string>{"Særligt skema, som ikke kunne placeres!|Særligt skemabegivenheder, "
                                                  "som ikke kunne placeres på disse datoer!"});
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
  // Three days placed in time placement, one employee each: the whole norm
  // from the day's start, and the rest of the norm after the registrations.
  const std::vector<Skrevet> skrevne = Skrevne(foer);
  ASSERT_EQ(skrevne.size(), 3u);
  // Employee 0's Wednesday starts at the registrations' end of 1000 and runs the rest of the norm:
  // 450 - 180 = 270 minutes = 4.5 hours, to 1430. The full days run 800 + 7.5 h = 1530.
  const std::vector<Skrevet> ventet = {{kTirsdag, 0, 800, 1530, 7.5f, anfo[0], 1},
                                       {kOnsdag, 0, 1000, 1430, 4.5f, anfo[0], 1},
                                       {kOnsdag, 0, 800, 1530, 7.5f, anfo[1], 1}};
  EXPECT_EQ(skrevne, ventet);
}

TEST_F(GemSaerlig, ScheduleOnAMarkedDaySendsTheUserOnToTimeMarking) {
  Faelles f;
  f.dag = kOnsdag;
  f.start = 800;
  f.slut = 900;
  // Employee 1 already has a schedule row on Wednesday, one of the marked days.
  SkrivRaekker({{.anfo = anfo[1], .rol = laerer}}, f);
  const uint32_t foer = Raekker();
  for (const int svar : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(svar == IDOK ? "ok" : "cancel");
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    Svar(svar);
    // Re-marked in every pass, because Ok clears the mark.
    Celle(kTirsdag, 1) = BLOK_VALGT;
    // Set in every pass so the Ok pass can show that it is reset to 0.
    b.StdLektioner = 3;
    uint8_t ud = 0;
    // Cancel gives 0 and Ok gives 1; neither writes, as the row count shows.
    EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), svar == IDOK ? 1 : 0);
    ASSERT_EQ(tavo::test::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(tavo::test::MessageBoxesShown()[0].caption, "Information");
    EXPECT_EQ(tavo::test::MessageBoxesShown()[0].text.substr(0, 50), "Medarbejderen har skema på dage i opmærkningen!\nFj");
    EXPECT_EQ(Raekker(), foer);
    if (svar == IDOK) {
      EXPECT_EQ(+ud, 8);
      EXPECT_EQ(Celle(kTirsdag, 1), 0);
      EXPECT_EQ(b.StdLektioner, 0.0f);
    }
  }
}

TEST_F(GemSaerlig, AHubThatCannotBeAskedPlacesNothing) {
  // The hub gives no answer, so no day is placed, an error box is shown and no log file is made.
  gHubSvarer = false;
  Svar(IDOK);
  const uint32_t foer = Raekker();
  uint8_t ud = 0;
  EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 1);
  EXPECT_EQ(+ud, TRIN_DAGE);
  ASSERT_EQ(tavo::test::MessageBoxesShown().size(), 1u);
  EXPECT_EQ(tavo::test::MessageBoxesShown()[0].caption, "Fejl");
  EXPECT_EQ(Raekker(), foer);
  EXPECT_FALSE(std::filesystem::exists(rod / "log" / kSaerligLogNavn));
}

TEST_F(GemSaerlig, ALogThatCannotBeWrittenKeepsThePlacedDays) {
  gPoster[{Meda(1), Dag(kTirsdag)}] = {Aaben(900)};
  // A folder where the log should be.
  std::filesystem::create_directories(rod / "log" / kSaerligLogNavn);
  Svar(IDOK);
  const uint32_t foer = Raekker();
  uint8_t ud = 0;
  EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 1);
  // The three placed days stay written although the log of the fourth could not be written.
  EXPECT_EQ(Skrevne(foer).size(), 3u);
  ASSERT_EQ(tavo::test::MessageBoxesShown().size(), 1u);
  EXPECT_NE(tavo::test::MessageBoxesShown()[0].text.find("1 / 4"), std::string::npos);
  // No log dialog: one unanswered would be a failure.
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
  const std::vector<std::string> fejl = FejlLinjer();
  EXPECT_NE(std::find(fejl.begin(), fejl.end(),
                      std::string("** Fejl: GemBegivenhed(): ") + kSaerligLogNavn + " kunne ikke skrives"),
            fejl.end());
}

TEST_F(GemSaerlig, TheDaysLengthComesFromTheNormOrTheWorkspace) {
  GlobalIndstillinger.checkminutnorm = 'n';
  // The second employee in another role with minutes of its own.
  const uint32_t vikar = Rolle({"V"});
  // Gives the second employee the substitute role with 30 minutes. The first keeps teacher with
  // -1, as the checks below expect.
  AktuelAVS.skemarolTab[1] = vikar;
  AktuelAVS.minutTab[1] = 30;
  // A description started from another event: its id and lesson are not
  // the new events'.
  AktuelAVS.id = 777;
  AktuelAVS.Lektion = 5;
  // Only Tuesday stays marked, so each case writes two rows, one per employee.
  Celle(kOnsdag, 1) = 0;
  const struct {
    const char *navn;
    int32_t dagsnorm;  // the registration periods', hundredths of an hour
    uint32_t start, slut;
    std::vector<std::pair<uint32_t, uint32_t>> ventet;  // start, end
  } sager[] = {
      {"the employee's norm", 750, 800, 1000, {{800, 1530}, {800, 1530}}},
      {"no norm of the employee's: the standard 7.40 hours", 0, 800, 1000, {{800, 1524}, {800, 1524}}},
      {"a norm below zero: the workspace's times", -750, 900, 1015, {{900, 1015}, {900, 1015}}},
      {"a norm past midnight ends with the day", 750, 2000, 2100, {{2000, 2400}, {2000, 2400}}},
  };
  for (const auto &c : sager) {
    SCOPED_TRACE(c.navn);
    TomSkemabeg();
    // Every registration period gets the case's norm; record 0 is skipped.
    for (uint32_t n = 1; n < tvregperiode.wRecCnt; ++n) Rec<RegperiodeRec>(tvregperiode, n)->Dagsnorm = c.dagsnorm;
    b.Starttid = c.start;
    b.Sluttid = c.slut;
    uint8_t ud = 0;
    // The save returns 1 here too, with every day placed.
    EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 1);
    const TabVar *bucket = BegBucket(kAar, kUge);
    std::vector<std::pair<uint32_t, uint32_t>> tider;
    for (uint32_t r = 1; r < bucket->wRecCnt; ++r) {
      const SkeRec *raekke = Raekke(r);
      // Rows with status 0 are skipped, so only the rows this save wrote are collected.
      if (!raekke->Status) continue;
      tider.push_back({raekke->Starttid, raekke->Sluttid});
      EXPECT_EQ(raekke->Dag, kTirsdag);
      EXPECT_EQ(raekke->Lektion, 0);
      EXPECT_EQ(raekke->akti_id, akti[0]);
      // No new row carries the id or lesson of the description they came from; every row gets
      // lesson 0.
      EXPECT_NE(raekke->id, 777u);
      EXPECT_EQ(raekke->skemarol_id, raekke->anfo_id == anfo[1] ? vikar : laerer);
      EXPECT_EQ(raekke->Minutnorm, raekke->anfo_id == anfo[1] ? 30.0f : -1.0f);
    }
    EXPECT_EQ(tider, c.ventet);
  }
}

// No to the part-day question gives the whole norm from the day's start;
// a closed day is not asked about and gets nothing.
TEST_F(GemSaerlig, NoToPartDaysGivesTheWholeNormAndAClosedDayIsLeftAlone) {
  // Wednesday is closed, so only Tuesday is asked about and written.
  Rec<AktiRec>(tvakti, akti[0])->skka_id = Skolekalender(2024, 2, [](uint32_t, uint32_t, uint8_t d) {
    return d != kOnsdag;
  });
  // Employee 0's Tuesday is a part day of 180 minutes, which triggers the question.
  gPoster[{Meda(0), Dag(kTirsdag)}] = {Lukket(700, 1000, 180)};
  // No gives the whole norm from the day's start instead of starting after the registrations.
  Svar(IDNO);
  const uint32_t foer = Raekker();
  uint8_t ud = 0;
  EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 1);
  // Two queries: both employees on Tuesday only, since the closed Wednesday is not asked about.
  EXPECT_EQ(gForespoergsler, 2);
  ASSERT_EQ(tavo::test::MessageBoxesShown().size(), 1u);
  const std::vector<Skrevet> ventet = {{kTirsdag, 0, 800, 1530, 7.5f, anfo[0], 1},
                                       {kTirsdag, 0, 800, 1530, 7.5f, anfo[1], 1}};
  EXPECT_EQ(Skrevne(foer), ventet);
}

// The employee's schedule that day is his own live rows of that day, the
// latest end counting: rows of others, of other days and deleted rows do
// not make a conflict.
TEST_F(GemSaerlig, OnlyTheEmployeesOwnLiveScheduleThatDayCounts) {
  // Writes one row for the employee on a day with given times and status. Status 0 gives a deleted
  // row.
  auto skema = [&](uint32_t anfoN, uint8_t dag, uint32_t start, uint32_t slut, uint32_t status = SKE_EGEN) {
    Faelles f;
    f.dag = dag;
    f.start = start;
    f.slut = slut;
    f.status = status;
    SkrivRaekker({{.anfo = anfo[anfoN], .rol = laerer}}, f);
  };
  // A row of another employee on the same day must not count as employee 0's schedule.
  skema(2, kTirsdag, 800, 900);            // another employee
  skema(0, kTorsdag, 800, 900);          // another day
  // A deleted row of employee 1 on Tuesday must not count either.
  skema(1, kTirsdag, 800, 900, 0);         // deleted
  // The first employee's Wednesday: registrations to 10:00 and schedule
  // ending before and after them.
  skema(0, kOnsdag, 900, 1700);
  skema(0, kOnsdag, 800, 900);
  gPoster[{Meda(0), Dag(kOnsdag)}] = {Lukket(700, 1000, 180)};
  Svar(IDOK);
  const uint32_t foer = Raekker();
  uint8_t ud = 0;
  EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 1);
  ASSERT_EQ(tavo::test::MessageBoxesShown().size(), 1u);
  EXPECT_NE(tavo::test::MessageBoxesShown()[0].text.find("1 / 4"), std::string::npos);
  EXPECT_EQ(Skrevne(foer).size(), 3u);
  EXPECT_NE(Log().find("Info: Der skema efter afsluttet tidsregistrering."), std::string::npos);
}

// A day that cannot be written is said once; the ones after it would meet
// the same full table and are not tried.
TEST_F(GemSaerlig, AFullWeekStopsAtTheFirstDayItCannotWrite) {
  TabVar *bucket = BegBucket(kAar, kUge);
  // A full table whose allocators fail on every request: the first day cannot be written.
  bucket->wRecCnt = bucket->AllocAntal;
  const uint32_t foer = Raekker();
  const TabAllokatorer gamle = TabAlloc;
  TabAlloc.Calloc = [](size_t, size_t) -> void * { return nullptr; };
  TabAlloc.Realloc = [](void *, size_t) -> void * { return nullptr; };
  uint8_t ud = 0;
  const uint8_t svar = GemBegivenhed(&b, KNAP_ANVEND, &ud);
  TabAlloc = gamle;
  EXPECT_EQ(svar, 1);
  // The failure is reported once, for Tuesday, and the later days are not tried.
  EXPECT_EQ(Bokse(), std::vector<std::string>{
                         "Fejl|Begivenheden den 01-10-2024 kl. 08:00-15:30 kunne ikke gemmes.\nDen er ikke oprettet."});
  EXPECT_EQ(Raekker(), foer);
}

// The days left out are logged, counted and shown, and the main window
// hears of the days placed.
TEST_F(GemSaerlig, TheLogIsWrittenAndShownAndTheOwnerHears) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = LytterProc;
  wc.lpszClassName = "GemBegLytter";
  RegisterClassA(&wc);
  b.hwndEjer = CreateWindowExA(0, "GemBegLytter", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  vinduer_.push_back(b.hwndEjer);
  gHoert.clear();
  // Employee 1's Tuesday is left out for an open registration, so a log is written and shown.
  gPoster[{Meda(1), Dag(kTirsdag)}] = {Aaben(900)};
  Svar(IDOK);
  LaesLogDialog();
  uint8_t ud = 0;
  EXPECT_EQ(GemBegivenhed(&b, KNAP_ANVEND, &ud), 1);
  // The owner hears once, for the days placed, with wparam 0.
  EXPECT_EQ(gHoert, (std::vector<Hoert>{{b.hwndEjer, HOVED_DATA_AENDRET, 0}}));
  ASSERT_EQ(tavo::test::MessageBoxesShown().size(), 1u);
  EXPECT_NE(Log().find("Info: Der er en tidspost, som ikke er afsluttet."), std::string::npos);
  EXPECT_EQ(gVisteLogs, std::vector<std::string>{"Særligt skema, som ikke kunne placeres!|Særligt skemabegivenheder, "
                                                  "som ikke kunne placeres på disse datoer!"});
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
}

TEST_F(GemSaerlig, TheReasonsAtTheirBounds) {
  // 240 + 210 = 450 minutes reach the norm exactly; the under set is one minute short at 449.
  const TidspostRec norm[2] = {Lukket(700, 1100, 240), Lukket(1130, 1500, 210)};
  const TidspostRec under[2] = {Lukket(700, 1100, 240), Lukket(1130, 1500, 209)};
  // The later registration ends before the earlier one.
  const TidspostRec uordnet[3] = {Lukket(800, 1000, 120), {}, Lukket(700, 730, 30)};
  const TidspostRec aabenFoerst[2] = {Aaben(700), Lukket(800, 1000, 120)};
  const TidspostRec aabenEfter[2] = {Lukket(800, 1000, 120), Aaben(1100)};
  struct Sag {
    const char *navn;
    const TidspostRec *poster;
    unsigned antal;
    uint32_t norm, skemaSlut;
    uint8_t grund;
  };
  // NORM needs a nonzero norm. A schedule ending exactly at the registrations' latest end gives
  // SKEMA; one minute later gives SKEMA_EFTER. An open record anywhere within the count gives
  // AABEN. Records beyond antal are not read.
  const Sag sager[] = {
      {"exactly the norm", norm, 2, 450, 0, SAERLIG_NORM},
      {"a minute short of the norm", under, 2, 450, 0, SAERLIG_PLACERES},
      {"no norm", norm, 2, 0, 0, SAERLIG_PLACERES},
      {"no norm and schedule after", norm, 2, 0, 1600, SAERLIG_SKEMA_EFTER},
      {"schedule ending with the registrations", uordnet, 3, 450, 1000, SAERLIG_SKEMA},
      {"schedule ending after the latest registration", uordnet, 3, 450, 1001, SAERLIG_SKEMA_EFTER},
      {"an open registration first", aabenFoerst, 2, 450, 0, SAERLIG_AABEN},
      {"a record beyond the count is not read", aabenEfter, 1, 450, 900, SAERLIG_SKEMA},
  };
  for (const Sag &s : sager) {
    SCOPED_TRACE(s.navn);
    EXPECT_EQ(+SaerligDagGrund(s.poster, s.antal, s.norm, s.skemaSlut), +s.grund);
  }
}

}  // namespace

// The grid of a change finds the schedule window's marked events by their
// description; the ones the user chose in its block are the ones changed.
// A block that holds none of them writes nothing and says so, instead of
// closing as if the change were saved.
TEST_F(GemRet, TheEventsChosenInTheGridAreChangedAndNoneChosenIsSaid) {
  // One event of activity 0 in room 0 on Tuesday's lesson 1; the change moves it to room 2.
  const uint32_t a = Begivenhed(0, 1, 0);
  using P = std::pair<uint32_t, uint32_t>;
  const std::vector<P> foer = Levende();
  SkeStruct *g = SkemaVinduesSke(gitter_);
  ASSERT_TRUE(g);
  HentAVS(kAar, kUge, a, &GammelAVS, true);
  HentAVS(kAar, kUge, a, &AktuelAVS, true);
  FjernAVSEgenskab(&AktuelAVS, 'L', loka[0]);
  AddAVSEgenskab(&AktuelAVS, 'L', loka[2], 0, 0);
  std::strcpy(dele_, "KLRE");
  // The grid searches for the old description. With the search flag set, the events it finds are
  // the marked ones, rather than colour codes set by hand.
  CleanupAVS(&g->SoegAVS);
  KopierAVS(&GammelAVS, &g->SoegAVS);
  std::strcpy(g->Statustekst, "KLRE");
  g->SoegFlag = 1;
  // As the entry window's grid of a change.
  g->Variant = 'B';
  g->Tilstand = 'R';
  for (const bool valgt : {false, true}) {
    SCOPED_TRACE(valgt ? "chosen" : "not chosen");
    std::fill(blok_.begin(), blok_.end(), 0);
    Celle(kTirsdag, valgt ? 1 : 3) = BLOK_VALGT;
    // A grid without its own block table shares the window's. Marking b's table then marks the
    // grid's too, and the shared flag records this.
    if (!g->BlokTab) {
      g->BlokTab = b.BlokTab;
      g->BlokUger = b.BlokUger;
      g->DelteBlokke = 1;
    }
    // A grid with a table of its own gets the same single mark: lesson 1 when chosen, lesson 3
    // otherwise.
    if (g->BlokTab != b.BlokTab) {
      for (const uint32_t slot : {1u, 3u})
        *BlokCelle(g->BlokTab, g->BlokUger, UgeTilIndeks(202400 + kUge), kTirsdag, slot) =
            slot == (valgt ? 1u : 3u) ? BLOK_VALGT : 0;
    }
    // Rebuilds the grid's list so the search runs on the current rows and the current marks.
    SendMessageA(gitter_, DATA_AENDRET, 0, 0);
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    uint8_t ud = 99;
    const uint8_t svar = GemBegivenhed(&b, KNAP_ANVEND, &ud);
    if (valgt) {
      EXPECT_EQ(svar, 0);
      EXPECT_EQ(Bokse(), std::vector<std::string>{});
      EXPECT_EQ(Levende(), (std::vector<P>{{akti[0], loka[2]}}));
    } else {
      // Lesson 3 holds none of the found events, so the save refuses with 1 and the grid step. It
      // does not close as if the edit had been saved.
      EXPECT_EQ(svar, 1);
      EXPECT_EQ(Bokse(), std::vector<std::string>{std::string(kBegIkkeOK) + "|Opmærk de begivenheder, som skal rettes!"});
      EXPECT_EQ(ud, b.GitterTrin);
      EXPECT_EQ(Levende(), foer);
    }
  }
}
