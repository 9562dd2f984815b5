// Marks on visible events and chosen cells: the move and AutoSkema marks as
// tables over entries whose rows carry the statuses of the cases, the cell
// tables of a finished choice, the carrying over of marks between windows,
// deleting marked events, and choosing cells with a mouse drag.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "INDSTIL.h"
#include "MARKBEG.h"
#include "OPTAGET.h"
#include "RELAY.h"
#include "SKEBAGGRUND.h"
#include "SKERAEKKE.h"
#include "SLETBEG.h"
#include "skevin_fixture.h"

namespace {

using namespace sketest;

// One entry of a made list: its marks and the status of its event's rows.
struct Indgang {
  // The code and flag go straight into FarveKode and Nul of the entry. The status is written to
  // both rows of the event made for the entry; a status of zero makes no rows.
  uint8_t kode, flag;
  uint32_t status;
};

// Each test here builds its window, fills the list through Liste or ByggeSkeVisListeUge, and reads
// entries back through Indgang, whose numbering starts at 1 like the list's.
class Markering : public SkeMappe {
 protected:
  // Entry n + 1 stands for an event of two rows with the n-th status; an
  // entry with status 0 names a row that is gone.
  static void Liste(SkeVindue &v, const std::vector<Indgang> &indgange) {
    // The old list is released first, so a test may call Liste twice on one window, as the lock
    // and move tests do.
    FrigivSkeVisListe(v.get());
    // One spare element is allocated because entries are stored from index 1 and index 0 stays
    // zeroed by calloc. Three entries take four elements, using indices 1 to 3.
    v->lpSkeVisListe = static_cast<SkeVisListe *>(calloc(indgange.size() + 1, sizeof(SkeVisListe)));
    // Count and capacity both equal the number of entries, so the list has no free room after its
    // last entry.
    v->SkeVisAntal = v->SkeVisKapacitet = static_cast<uint32_t>(indgange.size());
    for (size_t i = 0; i < indgange.size(); ++i) {
      SkeVisListe &e = v->lpSkeVisListe[i + 1];
      e.AarIndeks = kAar;
      e.Uge = kUge;
      // SkrivRaekker is called once per entry, writing rows for activities 1 and 2; a later test
      // asserts that the second entry's rows start two after the first's.
      e.Forste = indgange[i].status ? SkrivRaekker({{.akti = 1}, {.akti = 2}}, {.status = indgange[i].status})
                                    : 60000;
      e.FarveKode = indgange[i].kode;
      e.Nul = indgange[i].flag;
    }
  }
};

// A move case holds the entry before the call, whether the call toggles, and the code and flag the
// entry must have afterwards.
struct FlytSag {
  Indgang foer;
  bool toggle;
  uint8_t kode, flag;
};

TEST_F(Markering, MoveMarksFlipBetweenMarkedAndTheEventsOwnCode) {
  const FlytSag sager[] = {
      // With toggle: entries of this move flip, marked ones get the move bit.
      {{3, 2, SKE_EGEN}, true, 27, 0},
      {{27, 2, SKE_EGEN}, true, 3, 0},
      {{3, 2, SKE_AUTOSKEMA}, true, 39, 0},
      {{3, 2, SKE_AUTOSKEMA | SKE_MAERKE1}, true, 57, 0},
      {{3, 2, SKE_AUTOSKEMA | SKE_EGEN}, true, 27, 0},
      {{0, 2, SKE_EGEN}, true, 3, 0},
      {{3, 0, SKE_EGEN}, true, 3, 2},
      {{27, 0, SKE_EGEN}, true, 27, 0},
      // Without: every marked entry takes its own code.
      {{3, 2, SKE_AUTOSKEMA}, false, 39, 0},
      {{3, 0, SKE_MAERKE1 | SKE_EGEN}, false, 57, 0},
      {{27, 2, SKE_EGEN}, false, 27, 2},
      {{3, 0, 0}, false, 27, 0},
  };
  // Each case runs in a new window with a one-entry list, so no case sees another's marks.
  for (const FlytSag &s : sager) {
    SkeVindue v(SKE_AKTI);
    Liste(v, {s.foer});
    const bool aendret = SkiftFlytMarkering(v.get(), s.toggle);
    const std::string sag = std::to_string(s.foer.kode) + "/" + std::to_string(s.foer.flag) + "/" +
                            std::to_string(s.foer.status) + (s.toggle ? " toggle" : "");
    EXPECT_EQ(v.Indgang(1).FarveKode, s.kode) << sag;
    EXPECT_EQ(v.Indgang(1).Nul, s.flag) << sag;
    // SkiftFlytMarkering must report a change exactly when the code or the flag differs from
    // before. For example, {27, 0} with toggle stays 27/0 and must return false.
    EXPECT_EQ(aendret, s.kode != s.foer.kode || s.flag != s.foer.flag) << sag;
  }
}

// flags is the status handed to MarkerSkift; taelles is how much the count of new events must
// grow.
struct SkiftSag {
  Indgang foer;
  uint32_t flags;
  uint8_t kode;
  uint32_t status;  // of every row afterwards
  uint32_t taelles;
};

TEST_F(Markering, ApprovingAndLockingAutoSkemaEvents) {
  // In the first case, an AutoSkema entry with code 3 given 192 gets code 0, both rows get status
  // 192, the call returns 1 and the new-event count goes from 5 to 6. Given 384 instead, the code
  // becomes 57 and the count stays at 5.
  const SkiftSag sager[] = {
      {{3, 2, SKE_AUTOSKEMA}, 192, 0, 192, 1},
      {{3, 2, SKE_AUTOSKEMA}, 384, 57, 384, 0},
      {{3, 0, SKE_AUTOSKEMA | SKE_MAERKE1}, 128, 39, 128, 0},
      // Only marked events of the automatic schedule change.
      {{3, 2, SKE_EGEN}, 192, 3, SKE_EGEN, 0},
      {{27, 0, SKE_AUTOSKEMA}, 192, 27, SKE_AUTOSKEMA, 0},
  };
  for (const SkiftSag &s : sager) {
    SkeVindue v(SKE_AKTI);
    Liste(v, {s.foer});
    // The counter starts at 5 rather than 0, so both a rise and an unwanted fall would show.
    AendringsTaellere[AENDRING_NYE_BEGIVENHEDER] = 5;
    const uint32_t n = MarkerSkift(v.get(), s.flags);
    const std::string sag = std::to_string(s.foer.status) + " with " + std::to_string(s.flags);
    EXPECT_EQ(v.Indgang(1).FarveKode, s.kode) << sag;
    // MarkerSkift counts one changed event when either its entry's code or its rows' status moved.
    EXPECT_EQ(n, s.kode != s.foer.kode || s.status != s.foer.status ? 1u : 0u) << sag;
    // Only a changed entry has its flag checked: it must lose its flag, while an untouched entry
    // keeps whatever it had.
    if (n) {
      EXPECT_EQ(v.Indgang(1).Nul, 0) << sag;
    }
    // Both rows are checked, since the event changes as a whole.
    const uint32_t f = v.Indgang(1).Forste;
    EXPECT_EQ(+Raekke(f)->Status, s.status) << sag;
    EXPECT_EQ(+Raekke(f + 1)->Status, s.status) << sag;
    EXPECT_EQ(AendringsTaellere[AENDRING_NYE_BEGIVENHEDER], 5 + s.taelles) << sag;
  }
}

TEST_F(Markering, DeletingMarkedEventsWithdrawsAPendingChangeAndKeepsTheEvent) {
  SkeVindue v(SKE_AKTI);
  // The first entry has a pending change, the second is a plain marked entry and the third has
  // code 0; TaelMarkerede counts only the first two.
  Liste(v, {{3, 2, SKE_EGEN | SKE_AENDRING}, {3, 0, SKE_EGEN}, {0, 0, SKE_EGEN}});
  const uint32_t aendret = v.Indgang(1).Forste, slettet = v.Indgang(2).Forste, urørt = v.Indgang(3).Forste;
  // The first row gets an error mark so the test can see it cleared when the pending change is
  // withdrawn.
  Raekke(aendret)->Fejl = '=';
  // Both counters start at 1, and after the delete each must be back at 0.
  AendringsTaellere[AENDRING_RETTEDE_BEGIVENHEDER] = 1;
  AendringsTaellere[AENDRING_NYE_BEGIVENHEDER] = 1;
  EXPECT_EQ(TaelMarkerede(v.get()), 2u);
  // SletMarkerede returns 2. The entry with the pending change keeps its row, now with status
  // SKE_EGEN and its error cleared. Both rows of the second entry's event get status 0.
  EXPECT_EQ(SletMarkerede(v.get()), 2u);
  EXPECT_EQ(TaelMarkerede(v.get()), 0u);
  EXPECT_EQ(v.Indgang(1).Nul, 0);
  EXPECT_EQ(+Raekke(aendret)->Status, uint32_t{SKE_EGEN});
  EXPECT_EQ(+Raekke(aendret)->Fejl, 0);
  EXPECT_EQ(+Raekke(slettet)->Status, 0u);
  EXPECT_EQ(+Raekke(slettet + 1)->Status, 0u);
  EXPECT_EQ(+Raekke(urørt)->Status, uint32_t{SKE_EGEN});
  EXPECT_EQ(AendringsTaellere[AENDRING_RETTEDE_BEGIVENHEDER], 0u);
  EXPECT_EQ(AendringsTaellere[AENDRING_NYE_BEGIVENHEDER], 0u);
}

// One cell of the block tables before and after.
struct CelleSag {
  // The values written into BlokTab and PotTab for one slot, and the values both must hold after
  // the call.
  uint8_t blok, pot;
  uint8_t blokEfter, potEfter;
};

// The cases' cells stand in week 3, day 2, from slot 1 on.
void SaetCeller(SkeStruct *v, const std::vector<CelleSag> &celler) {
  // Case i goes to slot i + 1, so a list of four cases fills slots 1 to 4.
  for (size_t i = 0; i < celler.size(); ++i) {
    *BlokCelle(v->BlokTab, v->BlokUger, 3, 2, static_cast<uint32_t>(i + 1)) = celler[i].blok;
    *BlokCelle(v->PotTab, v->BlokUger, 3, 2, static_cast<uint32_t>(i + 1)) = celler[i].pot;
  }
}

// Reads the same slots that SaetCeller wrote; navn and the case index go into every failure
// message.
void TjekCeller(SkeStruct *v, const std::vector<CelleSag> &celler, const char *navn) {
  for (size_t i = 0; i < celler.size(); ++i) {
    EXPECT_EQ(*BlokCelle(v->BlokTab, v->BlokUger, 3, 2, static_cast<uint32_t>(i + 1)), celler[i].blokEfter)
        << navn << " cell " << i;
    EXPECT_EQ(*BlokCelle(v->PotTab, v->BlokUger, 3, 2, static_cast<uint32_t>(i + 1)), celler[i].potEfter)
        << navn << " cell " << i;
  }
}

// How the cases trace in the block table: mode 1 in 'V' turns 8|2 into 0, 2 into 8 and 8 into 8|2,
// and leaves the pot table alone. Mode 1 in 'R' ends with 8 in the pot table each time. Other
// modes in 'V' clear both tables. Other modes in 'R' move bit 8 from the block table to the pot
// table and keep bit 2.
TEST_F(Markering, FinishingAChoiceOfCells) {
  struct Sag {
    const char *navn;
    int mode;
    char tilstand;
    std::vector<CelleSag> celler;
  } sager[] = {
      {"mode 1 reverses the drag", 1, 'V', {{8 | 2, 0, 0, 0}, {2, 0, 8, 0}, {8, 0, 8 | 2, 0}, {0, 0, 0, 0}}},
      {"mode 1 in R", 1, 'R', {{2, 0, 8, 8}, {8 | 2, 8, 0, 8}}},
      {"other modes clear", 0, 'V', {{8, 8, 0, 0}, {2, 0, 0, 0}, {8 | 2, 0, 0, 0}}},
      {"R moves the choice", 0, 'R', {{8, 0, 0, 8}, {8 | 2, 0, 2, 8}, {0, 8, 0, 8}}},
  };
  for (const Sag &s : sager) {
    SkeVindue v(SKE_AKTI, 'L', false);
    v->Tilstand = s.tilstand;
    AllokerBlokke(v.get());
    // AllokerBlokke must have made a block table longer than the period before any cells are
    // written into it.
    ASSERT_GT(v->BlokUger, SkemaPeriode.AntalUger);
    SaetCeller(v.get(), s.celler);
    // The drag counter is set to 4, so the check after the call shows that finishing a choice
    // resets it to 0.
    v->TraekTaellere[0] = 4;
    AfslutCelleValg(v.get(), s.mode);
    EXPECT_EQ(v->TraekTaellere[0], 0u) << s.navn;
    TjekCeller(v.get(), s.celler, s.navn);
  }
  // The entries take part: the other modes unmark, mode 1 toggles.
  SkeVindue v(SKE_AKTI, 'L', false);
  // Mode 1 gives entry 1 the flag 2 and turns entry 2 to code 27. Mode 0 afterwards turns entry 1
  // to code 27.
  Liste(v, {{3, 0, SKE_EGEN}, {3, 2, SKE_EGEN}});
  AfslutCelleValg(v.get(), 1);
  EXPECT_EQ(v.Indgang(1).Nul, 2);
  EXPECT_EQ(v.Indgang(2).FarveKode, 27);
  AfslutCelleValg(v.get(), 0);
  EXPECT_EQ(v.Indgang(1).FarveKode, 27);
}

// Each case writes one slot (week 3, day 2, slot 5) and at most one entry. Mode 1 in 'V' with a
// choice only in the pot table changes nothing. Mode 0 in 'R' counts only a chosen block cell.
// Mode 0 in 'V' counts any nonzero cell. An entry of code 3 counts in either state, while one of
// code 27 does not count in 'R'.
TEST_F(Markering, FinishingAChoiceTellsWhetherAnythingChanged) {
  struct Sag {
    int mode;
    char tilstand;
    uint8_t blok, pot, kode;
    bool aendret;
  } sager[] = {
      {1, 'V', BLOK_FLYT, 0, 0, true},  {1, 'V', BLOK_VALGT, 0, 0, true}, {1, 'V', 0, BLOK_VALGT, 0, false},
      {0, 'R', BLOK_VALGT, 0, 0, true}, {0, 'R', BLOK_FLYT, 0, 0, false}, {0, 'R', 0, BLOK_VALGT, 0, false},
      {0, 'V', BLOK_FLYT, 0, 0, true},  {0, 'V', 0, BLOK_VALGT, 0, true},  {0, 'V', 0, 0, 0, false},
      {0, 'V', 0, 0, 3, true},          {1, 'R', 0, 0, 3, true},           {0, 'R', 0, 0, 27, false},
  };
  for (const Sag &s : sager) {
    SkeVindue v(SKE_AKTI, 'L', false);
    v->Tilstand = s.tilstand;
    AllokerBlokke(v.get());
    *BlokCelle(v->BlokTab, v->BlokUger, 3, 2, 5) = s.blok;
    *BlokCelle(v->PotTab, v->BlokUger, 3, 2, 5) = s.pot;
    // Only cases with a nonzero code get a list; the others run with the list as SkeVindue leaves
    // it.
    if (s.kode) Liste(v, {{s.kode, 0, SKE_EGEN}});
    EXPECT_EQ(AfslutCelleValg(v.get(), s.mode), s.aendret)
        << s.mode << s.tilstand << " " << +s.blok << "/" << +s.pot << "/" << +s.kode;
  }
}

TEST_F(Markering, DeletingMarkedEventsReachesTheLastEntryAndLeavesTheOthers) {
  SkeVindue v(SKE_AKTI);
  Liste(v, {{27, 2, SKE_EGEN}, {3, 2, SKE_EGEN}});
  // Entry 1, with code 27 and flag 2, is left alone. Entry 2 is the last entry and the only one
  // deleted, so the delete must reach index SkeVisAntal.
  const uint32_t fundet = v.Indgang(1).Forste, markeret = v.Indgang(2).Forste;
  EXPECT_EQ(SletMarkerede(v.get()), 1u);
  EXPECT_EQ(+Raekke(markeret)->Status, 0u);
  EXPECT_EQ(+Raekke(fundet)->Status, uint32_t{SKE_EGEN});
  EXPECT_EQ(v.Indgang(1).FarveKode, 27);
  EXPECT_EQ(v.Indgang(1).Nul, 2);
  // The deleted entry's code is cleared to 0.
  EXPECT_EQ(v.Indgang(2).FarveKode, 0);
}

TEST_F(Markering, MarksCarryOverExceptWhereACellHasATimeColour) {
  // With the ring system, event a falls on day 2, lesson 1 (800 to 845) and event b on day 3,
  // lesson 2 (855 to 940).
  const uint32_t ring = Ringesystem({});
  const uint32_t a = SkrivRaekker({{.akti = akti[0]}}, {.risy = ring, .dag = 2, .lektion = 1, .start = 800, .slut = 845});
  const uint32_t b = SkrivRaekker({{.akti = akti[1]}}, {.risy = ring, .dag = 3, .lektion = 2, .start = 855, .slut = 940});
  // The target starts as a room window but is switched to activity kind to build its week list, so
  // it lists the same two activity events.
  SkeVindue fra(SKE_AKTI), til(SKE_LOKA);
  for (SkeVindue *w : {&fra, &til}) {
    SaetSkeObjektArt(w->get(), SKE_AKTI);
    (*w)->RingSystem = ring;
    ByggeSkeVisListeUge(w->get(), 202400 + kUge);
    ASSERT_EQ(+(*w)->SkeVisAntal, 2u);
  }
  for (uint32_t i = 1; i <= 2; ++i) {
    // Event a's entry gets code 3 and b's entry gets 27, both with flag 2, so each event has a
    // mark to carry.
    fra->lpSkeVisListe[i].FarveKode = fra->lpSkeVisListe[i].Forste == a ? 3 : 27;
    fra->lpSkeVisListe[i].Nul = 2;
  }
  // A busy colour under event b's lesson in the target.
  til->FarveTimeRaekker = tvakti.wRecCnt + 1;
  // The time table has one row more than the activity records, and each row holds seven days of
  // kLektionerPrDag + 1 bytes. calloc leaves every cell at 0, which means no colour.
  til->FarveTimeBredde = 7 * (kLektionerPrDag + 1);
  til->FarveTimeTab = static_cast<uint8_t *>(calloc(til->FarveTimeRaekker, til->FarveTimeBredde));
  *BaggrundCelle(til.get(), til->FarveTimeTab, akti[1], 3, 2) = BAGGRUND_ANFO;
  *BaggrundCelle(til.get(), til->FarveTimeTab, akti[0], 2, 1) = FARVE_FUNDET;
  // The target goes back to room kind just before the transfer; afterwards it must be in activity
  // kind, the source's kind.
  SaetSkeObjektArt(til.get(), SKE_LOKA);
  // a's cell holds FARVE_FUNDET, which does not block, so a keeps code 3 and flag 2. b's cell
  // holds BAGGRUND_ANFO, so b's entry ends with code 0.
  OverfoerMarkeringer(fra.get(), til.get());
  for (uint32_t i = 1; i <= 2; ++i) {
    const SkeVisListe &e = til.Indgang(i);
    if (e.Forste == a) {
      EXPECT_EQ(e.FarveKode, 3);
      EXPECT_EQ(e.Nul, 2);
    } else {
      EXPECT_EQ(+e.Forste, b);
      EXPECT_EQ(e.FarveKode, 0) << "a busy cell keeps the mark out";
    }
  }
  EXPECT_EQ(til->ObjektArt, SKE_AKTI);
}

TEST_F(Markering, ApprovingTouchesOnlyTheLiveRowsOfTheMarkedEvent) {
  SkeVindue v(SKE_AKTI);
  Liste(v, {{3, 0, SKE_AUTOSKEMA}, {27, 0, SKE_AUTOSKEMA}});
  const uint32_t f = v.Indgang(1).Forste, naeste = v.Indgang(2).Forste;
  // The rows lie back to back, so writing to f + 1 touches only the first event.
  ASSERT_EQ(naeste, f + 2) << "the next event's rows follow at once";
  Raekke(f + 1)->Status = 0;  // a participant gone from the event
  // MarkerSkift still counts one event: its live row takes the new status, the row set to 0 stays
  // 0, and the unmarked second entry keeps its rows and its code 27.
  EXPECT_EQ(MarkerSkift(v.get(), SKE_AUTOSKEMA | SKE_MAERKE1), 1u);
  EXPECT_EQ(+Raekke(f)->Status, uint32_t{SKE_AUTOSKEMA | SKE_MAERKE1});
  EXPECT_EQ(+Raekke(f + 1)->Status, 0u) << "a gone row stays gone";
  EXPECT_EQ(+Raekke(naeste)->Status, uint32_t{SKE_AUTOSKEMA});
  EXPECT_EQ(+Raekke(naeste + 1)->Status, uint32_t{SKE_AUTOSKEMA});
  EXPECT_EQ(v.Indgang(2).FarveKode, 27);
}

TEST_F(Markering, LockingAnAutoSkemaEventRepaintsTheExportStatus) {
  // A hidden static window becomes hwndEksportStatus, so its update region can be read.
  HWND status = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 20, 0, 0, 0, nullptr);
  ASSERT_TRUE(status);
  hwndEksportStatus = status;
  SkeVindue v(SKE_AKTI);
  Liste(v, {{3, 0, SKE_AUTOSKEMA}});
  // ValidateRect empties the update region first, so GetUpdateRect afterwards reports only what
  // MarkerSkift invalidated.
  ValidateRect(status, nullptr);
  MarkerSkift(v.get(), SKE_AUTOSKEMA | SKE_MAERKE1);
  RECT r{};
  EXPECT_FALSE(GetUpdateRect(status, &r, FALSE)) << "approving leaves the count of new events";
  Liste(v, {{3, 0, SKE_AUTOSKEMA}});
  // On a fresh list, changing to SKE_AUTOSKEMA | SKE_EGEN invalidates the window, unlike the
  // change to SKE_AUTOSKEMA | SKE_MAERKE1 before it.
  MarkerSkift(v.get(), SKE_AUTOSKEMA | SKE_EGEN);
  EXPECT_TRUE(GetUpdateRect(status, &r, FALSE));
  // The global is cleared before the window is destroyed, so no later test reaches a destroyed
  // handle.
  hwndEksportStatus = 0;
  DestroyWindow(status);
}

TEST_F(Markering, MovingMarksDropAndTakeTheChosenCells) {
  struct Sag {
    const char *navn;
    char tilstand;
    std::vector<CelleSag> celler;
    bool aendret;
  } sager[] = {
      {"R", 'R', {{8 | 2, 8, 0, 0}, {8, 8, 8 | 2, 8}, {2, 8, 0, 0}, {0, 8, 0, 8}}, true},
      {"V keeps the other table", 'V', {{8 | 2, 8, 0, 8}, {8, 0, 8 | 2, 0}}, true},
      {"nothing chosen", 'R', {{0, 8, 0, 8}}, false},
      {"only cells of this move", 'V', {{8 | 2, 0, 0, 0}}, true},
      {"only chosen cells", 'V', {{8, 0, 8 | 2, 0}}, true},
  };
  for (const Sag &s : sager) {
    SkeVindue v(SKE_AKTI, 'L', false);
    v->Tilstand = s.tilstand;
    AllokerBlokke(v.get());
    SaetCeller(v.get(), s.celler);
    // FlytMarkering returns whether any cell or entry changed.
    EXPECT_EQ(FlytMarkering(v.get()), s.aendret) << s.navn;
    TjekCeller(v.get(), s.celler, s.navn);
  }
  // Entries alone change too.
  SkeVindue v(SKE_AKTI, 'L', false);
  AllokerBlokke(v.get());
  // An entry of code 3 gets flag 2 and the call reports a change. An entry of code 27 changes
  // nothing, so the call returns false.
  Liste(v, {{3, 0, SKE_EGEN}});
  EXPECT_TRUE(FlytMarkering(v.get()));
  EXPECT_EQ(v.Indgang(1).Nul, 2);
  Liste(v, {{27, 0, SKE_EGEN}});
  EXPECT_FALSE(FlytMarkering(v.get()));
}

TEST_F(Markering, TheCellTablesAndTheirBounds) {
  // A chosen cell counts only inside the view's lessons, in any week and on
  // any day; the byte after the tables must never be read.
  constexpr uint32_t kUger = 3;
  // The vector is one byte longer than kUger weeks of cells, and that byte holds BLOK_VALGT, so
  // reading past the table would show up as a chosen cell.
  std::vector<uint8_t> blokke(kUger * kBlokUgeBytes + 1, 0);
  blokke.back() = BLOK_VALGT;
  VisningsTilstandRec hele{};
  hele.FoersteSlot = 1;
  hele.SidsteSlot = 8;
  // A null table never has a chosen cell.
  EXPECT_FALSE(CelleValgt(nullptr, kUger, hele));
  // Slot 9 with view 1..8 and slot 3 with view 4..8 do not count. A first slot of 0 still admits
  // slot 1, and a view of 500..1000 still admits the table's last slot, kBlokSlots.
  struct Sag {
    uint32_t uge, dag, slot, foerste, sidste;
    bool valgt;
  } sager[] = {
      {0, 1, 1, 1, 8, true},         {kUger - 1, 7, 8, 1, 8, true}, {1, 3, 9, 1, 8, false},
      {1, 3, 3, 4, 8, false},        {1, 3, 4, 4, 8, true},         {1, 3, 1, 0, 8, true},
      {1, 3, kBlokSlots, 500, 1000, true},
  };
  for (const Sag &s : sager) {
    // Each case sets one cell and clears it again at the end, so apart from the trailing byte
    // exactly one cell is chosen while both functions are asked.
    uint8_t *b = BlokCelle(blokke.data(), kUger, s.uge, s.dag, s.slot);
    ASSERT_TRUE(b);
    *b = BLOK_VALGT;
    VisningsTilstandRec vis{};
    vis.FoersteSlot = s.foerste;
    vis.SidsteSlot = s.sidste;
    EXPECT_EQ(CelleValgt(blokke.data(), kUger, vis), s.valgt) << s.uge << "/" << s.dag << "/" << s.slot;
    // IngenCelleValgt must always answer the opposite of CelleValgt.
    EXPECT_EQ(IngenCelleValgt(blokke.data(), kUger, vis), !s.valgt);
    *b = 0;
  }

  // The run of chosen slots around a slot: back to the day's first slot,
  // forward to its last (288) even when the table goes on.
  // A window of more weeks than the period: the weeks after it are no
  // cells of the period.
  SkeVindue v(SKE_AKTI, 'L', false);
  // UgeAntal is three weeks past the period, so the block table runs on past the period's last
  // week.
  v->UgeAntal = SkemaPeriode.AntalUger + 3;
  AllokerBlokke(v.get());
  // sidsteUge is the period's last week; sidsteUge + 1 lies inside the table but outside the
  // period.
  const uint32_t sidsteUge = SkemaPeriode.AntalUger;
  // Slots 1 to 3 and 286 to 289 are chosen on day 7 of the last week, plus one cell in the week
  // after it.
  for (uint32_t s : {1u, 2u, 3u, 286u, 287u, 288u, 289u}) *BlokCelle(v->BlokTab, v->BlokUger, sidsteUge, 7, s) = BLOK_VALGT;
  *BlokCelle(v->BlokTab, v->BlokUger, sidsteUge + 1, 7, 3) = BLOK_VALGT;
  // ForsteValgte walks back from the given slot while cells are chosen, limited by the count. From
  // slot 3 with 48 it reaches 1; with a count of 1 it stays at 3; from the unchosen slot 4 it
  // returns 0.
  EXPECT_EQ(ForsteValgte(v->BlokTab, v->BlokUger, sidsteUge, 7, 3, 48), 1u);
  EXPECT_EQ(ForsteValgte(v->BlokTab, v->BlokUger, sidsteUge, 7, 3, 1), 3u);
  EXPECT_EQ(ForsteValgte(v->BlokTab, v->BlokUger, sidsteUge, 7, 4, 48), 0u);
  EXPECT_EQ(SidsteValgte(v->BlokTab, v->BlokUger, sidsteUge, 7, 1), 3u);
  // From 286 the run ends at 288, so the chosen slot 289 is not reached.
  EXPECT_EQ(SidsteValgte(v->BlokTab, v->BlokUger, sidsteUge, 7, 286), 288u);
  EXPECT_EQ(SidsteValgte(v->BlokTab, v->BlokUger, sidsteUge, 7, 4), 0u);
  // The cell set in the week after the period is found by neither search.
  EXPECT_EQ(ForsteValgte(v->BlokTab, v->BlokUger, sidsteUge + 1, 7, 3, 48), 0u);
  EXPECT_EQ(SidsteValgte(v->BlokTab, v->BlokUger, sidsteUge + 1, 7, 3), 0u);
  // Day 7 with slot 0, day 8, and slot kBlokSlots + 1 are no cells, so both searches return 0 for
  // them.
  for (const auto &[dag, slot] : {std::pair{7u, 0u}, std::pair{8u, 3u}, std::pair{7u, kBlokSlots + 1}}) {
    EXPECT_EQ(ForsteValgte(v->BlokTab, v->BlokUger, sidsteUge, dag, slot, 48), 0u) << dag << "/" << slot;
    EXPECT_EQ(SidsteValgte(v->BlokTab, v->BlokUger, sidsteUge, dag, slot), 0u) << dag << "/" << slot;
  }
  *BlokCelle(v->BlokTab, v->BlokUger, sidsteUge + 1, 7, 3) = 0;

  // Clearing: the other table only when asked, the answer whether any was
  // chosen; a window without tables has none.
  *BlokCelle(v->PotTab, v->BlokUger, 2, 1, 1) = BLOK_VALGT | BLOK_FLYT;
  // RydCeller(false) clears only the block table. It returns true because cells were chosen, and
  // the pot table keeps BLOK_VALGT | BLOK_FLYT.
  EXPECT_TRUE(RydCeller(v.get(), false));
  EXPECT_EQ(*BlokCelle(v->BlokTab, v->BlokUger, sidsteUge, 7, 1), 0);
  EXPECT_EQ(*BlokCelle(v->PotTab, v->BlokUger, 2, 1, 1), BLOK_VALGT | BLOK_FLYT);
  // With true the pot table is cleared too, but only its BLOK_VALGT bit, so BLOK_FLYT stays. A
  // second call finds nothing chosen and returns false.
  EXPECT_TRUE(RydCeller(v.get(), true));
  EXPECT_EQ(*BlokCelle(v->PotTab, v->BlokUger, 2, 1, 1), BLOK_FLYT);
  EXPECT_FALSE(RydCeller(v.get(), true));
  SkeVindue tom(SKE_AKTI, 'L', false);
  // A window with no tables makes both RydCeller and AfslutCelleValg return false.
  EXPECT_FALSE(RydCeller(tom.get(), true));
  EXPECT_FALSE(AfslutCelleValg(tom.get(), 0));
  // A table of exactly its weeks: the byte after it is no cell.
  tom->BlokUger = 1;
  // The table is one week plus one byte, and that byte holds BLOK_VALGT; RydCeller must neither
  // count nor clear it.
  tom->BlokTab = static_cast<uint8_t *>(calloc(kBlokUgeBytes + 1, 1));
  tom->BlokTab[kBlokUgeBytes] = BLOK_VALGT;
  EXPECT_FALSE(RydCeller(tom.get(), false));
  EXPECT_EQ(tom->BlokTab[kBlokUgeBytes], BLOK_VALGT);
}

TEST_F(Markering, TheBlockTablesCoverEveryWeekAndAreShared) {
  SkeVindue v(SKE_AKTI, 'L', false);
  v->UgeAntal = SkemaPeriode.AntalUger + 5;
  AllokerBlokke(v.get());
  // With UgeAntal five weeks past the period the table has AntalUger + 6 weeks; with UgeAntal 2 it
  // has AntalUger + 1.
  EXPECT_EQ(v->BlokUger, SkemaPeriode.AntalUger + 6);
  ASSERT_TRUE(v->BlokTab && v->PotTab);
  SkeVindue f(SKE_AKTI, 'L', false);
  f->UgeAntal = 2;
  AllokerBlokke(f.get());
  EXPECT_EQ(f->BlokUger, SkemaPeriode.AntalUger + 1);
  // A missing table is made beside the one there is, of its weeks.
  free(f->PotTab);
  f->PotTab = nullptr;
  f->UgeAntal = SkemaPeriode.AntalUger + 9;
  uint8_t *blok = f->BlokTab;
  AllokerBlokke(f.get());
  EXPECT_EQ(f->BlokTab, blok);
  EXPECT_EQ(f->BlokUger, SkemaPeriode.AntalUger + 1);
  ASSERT_TRUE(f->PotTab);
  EXPECT_EQ(f->PotTab[f->BlokUger * kBlokUgeBytes - 1], 0);
  uint8_t *pot = f->PotTab;
  // A second call with both tables present leaves the pot table where it is.
  AllokerBlokke(f.get());
  EXPECT_EQ(f->PotTab, pot);

  // An embedded window uses its owner's tables, however often it is given
  // them; nothing when the owner has none.
  SkeVindue indlejret(SKE_AKTI, 'L', false);
  AllokerBlokke(indlejret.get());
  // DelBlokke runs twice after the window made its own tables. Both times the window ends with the
  // owner's pointers, the owner's week count and DelteBlokke set to 1.
  for (int gang = 0; gang < 2; ++gang) {
    DelBlokke(indlejret.get(), v.get());
    EXPECT_EQ(indlejret->BlokTab, v->BlokTab);
    EXPECT_EQ(indlejret->PotTab, v->PotTab);
    EXPECT_EQ(indlejret->BlokUger, v->BlokUger);
    EXPECT_EQ(indlejret->DelteBlokke, 1);
  }
  *BlokCelle(indlejret->BlokTab, indlejret->BlokUger, 1, 1, 1) = BLOK_VALGT;
  // A cell written through the embedded window is seen through the owner, since both point to one
  // table.
  EXPECT_TRUE(CelleValgt(v->BlokTab, v->BlokUger, v->Vis));
  SkeVindue uden(SKE_AKTI, 'L', false);
  // An owner without tables, a null owner and a null window all leave the embedded window's shared
  // pointers as they were.
  DelBlokke(indlejret.get(), uden.get());
  DelBlokke(indlejret.get(), nullptr);
  DelBlokke(nullptr, v.get());
  EXPECT_EQ(indlejret->BlokTab, v->BlokTab);
}

TEST_F(Markering, ADragChoosesOnlyCellsFreeOfDayAndTimeColours) {
  // The first cell of a drag decides whether it chooses or unchooses.
  struct Sag {
    const char *navn;
    uint8_t dagFarve, tidFarve;
    bool tidTab;
    bool valgt;
  } sager[] = {
      {"free", 0, 0, true, true},
      {"outside the period", DAGFARVE_UDENFOR, 0, true, false},
      {"outside the activity", DAGFARVE_AKTI, 0, true, false},
      {"outside the employment", DAGFARVE_ANFO, 0, true, false},
      {"outside the room", DAGFARVE_LOKA, 0, true, false},
      {"another day colour", 12, 0, true, true},
      {"a blocked day", 0, FARVE_BLOK_FRI, true, true},
      {"busy", 0, BAGGRUND_ANFO, true, false},
      {"no time colours", 0, 0, false, true},
  };
  constexpr uint32_t kUgeIdx = 3;
  for (const Sag &s : sager) {
    SkeVindue v(SKE_AKTI, 'L', false);
    // The window has the single row 3, so VaelgCelle's day 2, slot 4 and row 1 land on week 3, day
    // 2, slot 4.
    v.Raekker({kUgeIdx});
    AllokerBlokke(v.get());
    // The day table holds seven bytes per key, for keys 0 to kUgeIdx. Day d of week w is byte w *
    // 7 + d - 1, so day 2 of week 3 is byte 22.
    v->FarveDagNoegler = kUgeIdx + 1;
    v->FarveDagTab = static_cast<uint8_t *>(calloc(v->FarveDagNoegler, 7));
    v->FarveDagTab[kUgeIdx * 7 + 1] = s.dagFarve;
    if (s.tidTab) {
      v->FarveTimeRaekker = kUgeIdx + 1;
      v->FarveTimeBredde = 7 * (kLektionerPrDag + 1);
      v->FarveTimeTab = static_cast<uint8_t *>(calloc(v->FarveTimeRaekker, v->FarveTimeBredde));
      *BaggrundCelle(v.get(), v->FarveTimeTab, kUgeIdx, 2, 4) = s.tidFarve;
    }
    // On a drag's first cell a free cell gets BLOK_VALGT | BLOK_FLYT and the call returns true.
    // DAGFARVE_UDENFOR, DAGFARVE_AKTI, DAGFARVE_ANFO, DAGFARVE_LOKA or a time colour of
    // BAGGRUND_ANFO leave the cell at 0 and the call returns false. Either way TraekVaelger
    // becomes 1 and the drag counter becomes 1.
    EXPECT_EQ(VaelgCelle(v.get(), 2, 4, 1, 1), s.valgt) << s.navn;
    EXPECT_EQ(*BlokCelle(v->BlokTab, v->BlokUger, kUgeIdx, 2, 4), s.valgt ? BLOK_VALGT | BLOK_FLYT : 0) << s.navn;
    EXPECT_EQ(v->TraekVaelger, 1) << s.navn;
    EXPECT_EQ(v->TraekTaellere[0], 1u) << s.navn;
  }

  // Later cells of the drag, choosing (1) or unchoosing (0).
  struct Trin {
    uint8_t vaelger, foer;
    bool optaget;
    uint8_t efter;
  } trin[] = {
      {1, 0, false, BLOK_VALGT | BLOK_FLYT},
      {1, 0, true, 0},
      {1, BLOK_FLYT, true, BLOK_FLYT},
      {1, BLOK_VALGT | BLOK_FLYT, false, 0},
      {1, BLOK_VALGT, false, BLOK_VALGT},
      {0, BLOK_VALGT, false, BLOK_FLYT},
      {0, BLOK_VALGT, true, BLOK_FLYT},
      {0, BLOK_FLYT, false, BLOK_VALGT},
      {0, BLOK_FLYT, true, BLOK_FLYT},
      {0, 0, false, 0},
  };
  // Each step continues a drag that has passed one cell; "busy" means DAGFARVE_UDENFOR on the day.
  // While choosing, a free empty cell gets both bits, a busy cell stays as it is, and a free cell
  // with both bits drops to 0. While unchoosing, BLOK_VALGT becomes BLOK_FLYT, and a bare
  // BLOK_FLYT on a free cell becomes BLOK_VALGT.
  for (const Trin &t : trin) {
    SkeVindue v(SKE_AKTI, 'L', false);
    v.Raekker({kUgeIdx});
    AllokerBlokke(v.get());
    v->FarveDagNoegler = kUgeIdx + 1;
    v->FarveDagTab = static_cast<uint8_t *>(calloc(v->FarveDagNoegler, 7));
    if (t.optaget) v->FarveDagTab[kUgeIdx * 7 + 1] = DAGFARVE_UDENFOR;
    uint8_t *b = BlokCelle(v->BlokTab, v->BlokUger, kUgeIdx, 2, 4);
    *b = t.foer;
    v->TraekTaellere[0] = 1;
    v->TraekVaelger = t.vaelger;
    const std::string sag = std::to_string(t.vaelger) + "/" + std::to_string(t.foer) + (t.optaget ? " busy" : "");
    // The call must return true exactly when the cell's byte changed; a later cell never changes
    // TraekVaelger.
    EXPECT_EQ(VaelgCelle(v.get(), 2, 4, 1, 1), t.efter != t.foer) << sag;
    EXPECT_EQ(*b, t.efter) << sag;
    EXPECT_EQ(v->TraekVaelger, t.vaelger) << sag;
  }
  // The first cell chosen: the drag unchooses.
  SkeVindue v(SKE_AKTI, 'L', false);
  v.Raekker({kUgeIdx});
  AllokerBlokke(v.get());
  *BlokCelle(v->BlokTab, v->BlokUger, kUgeIdx, 2, 4) = BLOK_VALGT;
  // A first cell that is already chosen returns true and sets TraekVaelger to 0, so the drag
  // unchooses.
  EXPECT_TRUE(VaelgCelle(v.get(), 2, 4, 1, 1));
  EXPECT_EQ(v->TraekVaelger, 0);
  // No cell: a row off the axis, a day past Sunday.
  EXPECT_FALSE(VaelgCelle(v.get(), 2, 4, 1, 2));
  EXPECT_FALSE(VaelgCelle(v.get(), 8, 4, 1, 1));
  EXPECT_EQ(v->TraekTaellere[0], 1u);
}

TEST_F(Markering, AnEventsMarkCarriesOverUnlessACellOfItInTheViewIsBusy) {
  // Lesson n of the ring runs from 08:00 + 55 (n - 1) minutes for 45; the
  // target shows lessons 2 to 7.
  const uint32_t ring = Ringesystem({});
  // In "busy in the view's last lesson", start 1330 is 08:00 plus 55 × 6 minutes, which is lesson
  // 7, the target's last shown lesson; BAGGRUND_ANFO there drops the mark. The same colour on
  // lesson 1 or lesson 8, outside 2 to 7, does not drop it.
  struct Sag {
    const char *navn;
    std::vector<uint32_t> akti;
    uint8_t dag;
    Klokkeslaet start, slut;
    uint8_t fraKode;
    uint8_t farveLektion, farve;
    uint8_t kode;  // in the target afterwards
  } sager[] = {
      {"two rows: the first entry's mark", {akti[0], akti[1]}, 6, 855, 940, 3, 0, 0, 3},
      {"found under it", {akti[0]}, 2, 855, 940, 3, 2, FARVE_FUNDET, 3},
      {"busy", {akti[1]}, 3, 950, 1035, 27, 3, BAGGRUND_ANFO, 0},
      {"busy in its last lesson", {akti[2]}, 1, 855, 1035, 3, 3, BAGGRUND_ANFO, 0},
      {"busy on Sunday", {akti[0]}, 7, 855, 940, 27, 2, BAGGRUND_ANFO, 0},
      {"marked under it", {akti[1]}, 4, 855, 940, 3, 2, FARVE_MAERKET, 3},
      {"not a mark", {akti[2]}, 5, 855, 940, FARVE_AUTOSKEMA, 0, 0, 0},
      {"no colour", {akti[2]}, 6, 1045, 1130, 27, 0, 0, 27},
      {"busy before the view", {akti[0]}, 1, 800, 940, 3, 1, BAGGRUND_ANFO, 3},
      {"busy after the view", {akti[1]}, 1, 1330, 1510, 27, 8, BAGGRUND_ANFO, 27},
      {"busy in the view's last lesson", {akti[2]}, 2, 1330, 1415, 3, 7, BAGGRUND_ANFO, 0},
  };
  // forste keeps each case's first row, which is the key used to find the case's entries in both
  // lists.
  std::vector<uint32_t> forste;
  for (const Sag &s : sager) {
    std::vector<Deltager> d;
    for (uint32_t a : s.akti) d.push_back({.akti = a});
    // Each case writes one event with one row per listed activity; only the first case lists two.
    forste.push_back(SkrivRaekker(d, {.risy = ring, .dag = s.dag, .start = s.start, .slut = s.slut}));
  }
  SkeVindue fra(SKE_AKTI), til(SKE_AKTI);
  for (SkeVindue *w : {&fra, &til}) {
    (*w)->RingSystem = ring;
    ByggeSkeVisListeUge(w->get(), 202400 + kUge);
    // The two-row event has two entries, hence one more entry than there are cases.
    ASSERT_EQ(+(*w)->SkeVisAntal, static_cast<uint32_t>(std::size(sager) + 1));
  }
  // The last entry is the last event's, a busy one.
  ASSERT_EQ(til.Indgang(til->SkeVisAntal).Forste, forste.back());
  til->Vis.FoersteSlot = 2;
  til->Vis.SidsteSlot = 7;
  // The time table is sized as before: one row more than the activity records, with seven days of
  // kLektionerPrDag + 1 bytes each.
  til->FarveTimeRaekker = tvakti.wRecCnt + 1;
  til->FarveTimeBredde = 7 * (kLektionerPrDag + 1);
  til->FarveTimeTab = static_cast<uint8_t *>(calloc(til->FarveTimeRaekker, til->FarveTimeBredde));
  for (size_t n = 0; n < std::size(sager); ++n) {
    const Sag &s = sager[n];
    // The colour goes under the case's first activity, on its day and chosen lesson; cases with
    // farve 0 leave the cell uncoloured.
    if (s.farve) *BaggrundCelle(til.get(), til->FarveTimeTab, s.akti[0], s.dag, s.farveLektion) = s.farve;
    // An event of two rows has two entries: the second gets the found mark.
    bool foersteIndgang = true;
    // Every source entry of the event gets flag 2.
    for (uint32_t i = 1; i <= fra->SkeVisAntal; ++i) {
      SkeVisListe &e = fra->lpSkeVisListe[i];
      if (e.Forste != forste[n]) continue;
      e.FarveKode = foersteIndgang ? s.fraKode : uint8_t{FARVE_FUNDET};
      e.Nul = 2;
      foersteIndgang = false;
    }
  }
  // One call carries all eleven cases at once, so each case's outcome must not depend on the
  // others.
  OverfoerMarkeringer(fra.get(), til.get());
  for (size_t n = 0; n < std::size(sager); ++n)
    for (uint32_t i = 1; i <= til->SkeVisAntal; ++i) {
      const SkeVisListe &e = til.Indgang(i);
      if (e.Forste != forste[n]) continue;
      EXPECT_EQ(e.FarveKode, sager[n].kode) << sager[n].navn;
      // A carried mark brings flag 2 with it; an entry left without a code also has no flag.
      EXPECT_EQ(e.Nul, sager[n].kode ? 2 : 0) << sager[n].navn;
    }
  EXPECT_EQ(til->ObjektArt, SKE_AKTI);

  // A mark of the same row in another week or year is another event's.
  for (uint8_t SkeVisListe::*felt : {&SkeVisListe::Uge, &SkeVisListe::AarIndeks}) {
    SkeVindue ny(SKE_AKTI);
    ny->RingSystem = ring;
    ByggeSkeVisListeUge(ny.get(), 202400 + kUge);
    // Shifting every source entry's week, and then its year, makes none of them match. Each field
    // is restored right after, so the source stays usable for the later transfers.
    for (uint32_t i = 1; i <= fra->SkeVisAntal; ++i) ++(fra->lpSkeVisListe[i].*felt);
    OverfoerMarkeringer(fra.get(), ny.get());
    for (uint32_t i = 1; i <= fra->SkeVisAntal; ++i) --(fra->lpSkeVisListe[i].*felt);
    // TaelMarkerede and TaelFundne together are read as the count of all marks, so a sum of 0
    // means nothing carried over.
    EXPECT_EQ(TaelMarkerede(ny.get()) + TaelFundne(ny.get()), 0u);
  }
  // Without colours every mark carries over; with no source nothing does.
  SkeVindue fri(SKE_AKTI);
  fri->RingSystem = ring;
  ByggeSkeVisListeUge(fri.get(), 202400 + kUge);
  // A null source or a null target does nothing, so fri still has no marks afterwards.
  OverfoerMarkeringer(nullptr, fri.get());
  OverfoerMarkeringer(fra.get(), nullptr);
  EXPECT_EQ(TaelMarkerede(fri.get()) + TaelFundne(fri.get()), 0u);
  // fri has no colour tables, so no cell can block a mark.
  OverfoerMarkeringer(fra.get(), fri.get());
  EXPECT_EQ(TaelMarkerede(fri.get()), 7u) << "both entries of the two-row event";
  EXPECT_EQ(TaelFundne(fri.get()), 4u);

  // Lists made by hand have no chains, so no cell to test: the marks of
  // the last entries carry over too.
  SkeVindue kilde(SKE_AKTI), maal(SKE_AKTI);
  // kilde's entries have codes 0, 27 and 3. maal is given copies of the same entries with their
  // codes and flags cleared, so the transfer has the same rows to match.
  Liste(kilde, {{0, 0, SKE_EGEN}, {27, 0, SKE_EGEN}, {3, 2, SKE_EGEN}});
  Liste(maal, {{0, 0, SKE_EGEN}});
  // maal's array is replaced by four zeroed elements, for entries 1 to 3.
  free(maal->lpSkeVisListe);
  maal->lpSkeVisListe = static_cast<SkeVisListe *>(calloc(4, sizeof(SkeVisListe)));
  maal->SkeVisAntal = maal->SkeVisKapacitet = 3;
  for (uint32_t i = 1; i <= 3; ++i) {
    maal->lpSkeVisListe[i] = kilde.Indgang(i);
    maal->lpSkeVisListe[i].FarveKode = 0;
    maal->lpSkeVisListe[i].Nul = 0;
  }
  // Entry 2 gets 27, entry 3 gets 3 and flag 2, and exactly one entry then counts as found.
  OverfoerMarkeringer(kilde.get(), maal.get());
  EXPECT_EQ(maal.Indgang(2).FarveKode, 27);
  EXPECT_EQ(maal.Indgang(3).FarveKode, 3);
  EXPECT_EQ(maal.Indgang(3).Nul, 2);
  EXPECT_EQ(TaelFundne(maal.get()), 1u);
}

// ---- Marking events in a drag, in a week of the first activity whose
// event lies on Tuesday's first lesson (layout 'V': column 9, row 1).

class EventMarkering : public SkemaVindueTest {
 protected:
  void SetUp() override {
    SkemaVindueTest::SetUp();
    // The ring is made before the event, so the event's times map onto its lessons.
    ring = Ringesystem({});
    // forste is the event's first row; the drag cases overwrite its status before building the
    // list.
    forste = NyBegivenhed(akti[0], 2, 800, 845, {.risy = ring});
  }
  // Uge gives the window the ring and the single row akti[0] before building the week list. The
  // assertion makes each test start from exactly one entry, the event made in SetUp.
  void Uge(SkeVindue &w) const {
    w->RingSystem = ring;
    w.Raekker({akti[0]});
    ByggeSkeVisListeUge(w.get(), 202400 + kUge);
    ASSERT_EQ(+w->SkeVisAntal, 1u);
  }
  // Column kKol holds the event's cell; the tests use kKol + 1 as a cell without an event.
  static constexpr uint32_t kKol = 9;
  uint32_t ring = 0, forste = 0;
};

TEST_F(EventMarkering, ADragMarksOrUnmarksTheEventsAsItsFirstEventDecides) {
  // F marks a case that starts a new drag. Other values are the drag's TraekVaelger after one
  // earlier cell.
  constexpr int F = -1;  // the first cell of the drag
  constexpr uint32_t A = SKE_AUTOSKEMA, E = SKE_EGEN;
  struct Sag {
    char tilstand, variant;
    int op, vaelger;
    uint8_t kode, flag;
    uint32_t status;
    uint8_t kodeEfter, flagEfter;
    bool taelles;
  } sager[] = {
      // Op 4 marks an own or found event, or unmarks to the event's code.
      {'R', 'N', 4, F, 27, 0, E, 3, 2, true},
      {'S', 'N', 4, F, 27, 4, E, 3, 6, true},
      {'V', 'A', 4, F, 27, 0, E, 3, 2, true},
      {'V', 'N', 4, F, 27, 0, E, 27, 0, false},
      {'V', 'B', 4, F, 27, 0, E, 27, 0, false},
      {'R', 'A', 4, F, 39, 0, A, 3, 2, true},
      {'R', 'A', 4, F, 57, 0, A | SKE_MAERKE1, 3, 2, true},
      {'S', 'A', 4, F, 39, 0, A, 39, 0, true},
      {'R', 'N', 4, F, 39, 0, A, 39, 0, true},
      {'R', 'N', 4, F, 0, 0, E, 0, 0, true},
      {'R', 'N', 4, F, 3, 0, E, 27, 2, true},
      {'R', 'N', 4, F, 3, 0, A, 39, 2, true},
      {'S', 'N', 4, F, 3, 4, A | SKE_MAERKE1, 57, 6, true},
      {'R', 'N', 4, 1, 3, 0, E, 3, 0, true},
      {'R', 'N', 4, 0, 27, 0, E, 27, 0, true},
      // Op 3 takes back what this drag did.
      {'R', 'N', 3, 1, 3, 6, E, 27, 4, true},
      {'R', 'N', 3, 1, 3, 0, E, 3, 0, true},
      {'R', 'N', 3, 1, 27, 2, E, 27, 2, true},
      {'R', 'N', 3, 0, 27, 6, E, 3, 4, true},
      {'R', 'N', 3, 0, 39, 2, A, 3, 0, true},
      {'R', 'N', 3, 0, 57, 2, A, 3, 0, true},
      {'R', 'N', 3, 0, 27, 0, E, 27, 0, true},
      {'R', 'N', 3, 0, 0, 2, E, 0, 2, true},
      {'R', 'N', 3, 0, 3, 2, E, 3, 2, true},
  };
  // In 'R', an own event of code 27 becomes code 3 with flag 2; in 'S', its flag 4 gains 2 and
  // becomes 6; in 'V', only variant 'A' marks it. With op 3 and TraekVaelger 1, {3, 6} goes back
  // to 27 with flag 4.
  for (const Sag &s : sager) {
    SkeVindue w(SKE_AKTI);
    // The status is set on the row before Uge builds the list from it.
    Raekke(forste)->Status = s.status;
    Uge(w);
    w->Tilstand = s.tilstand;
    w->Variant = s.variant;
    SkeVisListe &e = w->lpSkeVisListe[1];
    e.FarveKode = s.kode;
    e.Nul = s.flag;
    // For a case in the middle of a drag, one cell is already counted and the direction is fixed.
    if (s.vaelger != F) {
      w->TraekTaellere[0] = 1;
      w->TraekVaelger = static_cast<uint8_t>(s.vaelger);
    }
    const std::string sag = std::string{s.tilstand, s.variant} + " op " + std::to_string(s.op) + " " +
                            std::to_string(s.vaelger) + " " + std::to_string(s.kode) + "/" + std::to_string(s.flag);
    MarkerBegivenhed(w.get(), kKol, 1, s.op);
    EXPECT_EQ(e.FarveKode, s.kodeEfter) << sag;
    EXPECT_EQ(e.Nul, s.flagEfter) << sag;
    // The drag counter grows by one for each counted cell, on top of what it held.
    EXPECT_EQ(w->TraekTaellere[0], (s.vaelger == F ? 0u : 1u) + s.taelles) << sag;
    // On a first cell that counts, TraekVaelger becomes 0 when the entry started with code 3 and 1
    // otherwise, so the entry's starting code decides the drag's direction.
    if (s.vaelger == F && s.taelles) {
      EXPECT_EQ(w->TraekVaelger, s.kode == 3 ? 0 : 1) << sag;
    }
  }
  // A cell without an event is no step of the drag.
  SkeVindue w(SKE_AKTI);
  Uge(w);
  w->Tilstand = 'R';
  // An empty cell leaves the drag counter at 0.
  MarkerBegivenhed(w.get(), kKol + 1, 1, 4);
  EXPECT_EQ(w->TraekTaellere[0], 0u);
}

TEST_F(EventMarkering, AnEmbeddedChangeWindowHearsOfEachChangedMark) {
  SkeVindue w(SKE_AKTI);
  Uge(w);
  w->Variant = 'B';
  w->Tilstand = 'R';
  // nabo_ becomes the embedded window; Hoerte holds the messages the fixture recorded, in order.
  w->hwndIndlejret = nabo_;
  w->lpSkeVisListe[1].FarveKode = FARVE_FUNDET;
  // One changed mark sends kPartnerCelle and then kPartnerSke to the embedded window, each with
  // the window's SkeStruct pointer as lParam.
  MarkerBegivenhed(w.get(), kKol, 1, 4);
  ASSERT_EQ(w.Indgang(1).FarveKode, 3);
  ASSERT_EQ(Hoerte().size(), 2u);
  EXPECT_EQ(Hoerte()[0].h, nabo_);
  EXPECT_EQ(Hoerte()[0].msg, kPartnerCelle);
  EXPECT_EQ(Hoerte()[0].l, reinterpret_cast<LPARAM>(w.get()));
  EXPECT_EQ(Hoerte()[1].msg, kPartnerSke);
  EXPECT_EQ(Hoerte()[1].l, reinterpret_cast<LPARAM>(w.get()));
  // Passing it again in the same drag changes nothing, and tells nothing.
  Hoerte().clear();
  MarkerBegivenhed(w.get(), kKol, 1, 4);
  EXPECT_TRUE(Hoerte().empty());
  // A changed code alone is told too.
  SkeVisListe &e = w->lpSkeVisListe[1];
  e.FarveKode = FARVE_FUNDET;
  e.Nul = VIS_FLYT;
  // The drag counter is reset, so the next call is the first cell of a new drag.
  w->TraekTaellere[0] = 0;
  MarkerBegivenhed(w.get(), kKol, 1, 4);
  ASSERT_EQ(e.FarveKode, 3);
  // Only the kPartnerCelle message is counted here.
  EXPECT_EQ(HoertAf(nabo_, kPartnerCelle).size(), 1u);
  // Only variant B in the change state tells, and only a window.
  for (const auto &[variant, tilstand, hwnd] : {std::tuple{'N', 'R', nabo_}, std::tuple{'B', 'S', nabo_},
                                                std::tuple{'B', 'R', HWND{}}}) {
    SkeVindue v(SKE_AKTI);
    Uge(v);
    v->Variant = variant;
    v->Tilstand = tilstand;
    v->hwndIndlejret = hwnd;
    v->lpSkeVisListe[1].FarveKode = FARVE_FUNDET;
    Hoerte().clear();
    MarkerBegivenhed(v.get(), kKol, 1, 4);
    EXPECT_EQ(v.Indgang(1).FarveKode, 3) << variant << tilstand;
    EXPECT_TRUE(Hoerte().empty()) << variant << tilstand;
  }
}

TEST_F(EventMarkering, AClickMarksOrChoosesAndTellsTheWindowItsWeek) {
  // Changing: the click marks the event and repaints the window.
  SkeVindue w(SKE_AKTI);
  Uge(w);
  w->Tilstand = 'R';
  // hwndSelv is the window that must receive OBJVINDUE_OPRETTET.
  w->hwndSelv = hoved_;
  w->lpSkeVisListe[1].FarveKode = FARVE_FUNDET;
  w->lpSkeVisListe[1].Nul = VIS_FLYT;
  // The click allocates both block tables and turns the entry to code 3 while keeping VIS_FLYT. It
  // stores the column in TraekTaellere[1] and the row in TraekTaellere[2].
  KlikCelle(nabo_, w.get(), kKol, 1, true);
  ASSERT_TRUE(w->BlokTab && w->PotTab);
  EXPECT_EQ(w.Indgang(1).FarveKode, 3);
  EXPECT_EQ(w.Indgang(1).Nul, VIS_FLYT);
  EXPECT_EQ(w->TraekTaellere[1], kKol);
  EXPECT_EQ(w->TraekTaellere[2], 1u);
  EXPECT_EQ(HoertAf(hoved_, OBJVINDUE_OPRETTET).size(), 1u);
  // SKE_LAAST_UGE is read after the queue is pumped; its wParam must be the window's current week
  // index.
  tavo::test::PumpUntilIdle();
  auto uge = HoertAf(nabo_, SKE_LAAST_UGE);
  ASSERT_EQ(uge.size(), 1u);
  EXPECT_EQ(uge[0].w, static_cast<WPARAM>(SkeAktuelUgeIndeks(w.get())));
  EXPECT_EQ(uge[0].l, 0) << "a week of all objects names no row";
  // A cell without an event: nothing to paint; a window that is painting
  // is not asked again.
  Hoerte().clear();
  // A click with false on a cell without an event sends no OBJVINDUE_OPRETTET, yet nabo_ still
  // hears SKE_LAAST_UGE once.
  KlikCelle(nabo_, w.get(), kKol + 1, 1, false);
  EXPECT_TRUE(HoertAf(hoved_, OBJVINDUE_OPRETTET).empty());
  tavo::test::PumpUntilIdle();
  EXPECT_EQ(HoertAf(nabo_, SKE_LAAST_UGE).size(), 1u);
  Hoerte().clear();
  // A new drag starts with no entry or cell changed in it.
  w->lpSkeVisListe[1].Nul = VIS_FLYT;
  *BlokCelle(w->BlokTab, w->BlokUger, 5, 3, 4) = BLOK_VALGT | BLOK_FLYT;
  // A click with true clears the VIS_FLYT flag of the entry and leaves a cell of BLOK_VALGT |
  // BLOK_FLYT with only BLOK_VALGT.
  KlikCelle(0, w.get(), kKol + 1, 1, true);
  EXPECT_EQ(w.Indgang(1).Nul, 0);
  EXPECT_EQ(*BlokCelle(w->BlokTab, w->BlokUger, 5, 3, 4), BLOK_VALGT);
  // With Tegner set, the click unmarks the event to 27 and sends neither OBJVINDUE_OPRETTET nor
  // SKE_LAAST_UGE.
  w->Tegner = 1;
  KlikCelle(0, w.get(), kKol, 1, true);
  EXPECT_EQ(w.Indgang(1).FarveKode, 27) << "a new drag from a marked event unmarks";
  EXPECT_TRUE(HoertAf(hoved_, OBJVINDUE_OPRETTET).empty());
  tavo::test::PumpUntilIdle();
  EXPECT_TRUE(HoertAf(nabo_, SKE_LAAST_UGE).empty());

  // Viewing one object over the weeks: the click chooses the cell.
  SkeVindue v(SKE_AKTI, 'L', false);
  // The rows are weeks 3 and 4, so column kKol on row 2 is week 4, day 2, slot 1; SKE_LAAST_UGE
  // then carries that row, 2, as lParam.
  v.Raekker({3, 4});
  v->hwndSelv = hoved_;
  Hoerte().clear();
  KlikCelle(nabo_, v.get(), kKol, 2, true);
  EXPECT_EQ(*BlokCelle(v->BlokTab, v->BlokUger, 4, 2, 1), BLOK_VALGT | BLOK_FLYT);
  EXPECT_EQ(HoertAf(hoved_, OBJVINDUE_OPRETTET).size(), 1u);
  tavo::test::PumpUntilIdle();
  uge = HoertAf(nabo_, SKE_LAAST_UGE);
  ASSERT_EQ(uge.size(), 1u);
  EXPECT_EQ(uge[0].l, 2);
  // Marking for deletion, and variant A viewing, mark as well.
  for (const auto &[tilstand, variant] : {std::pair{'S', 'N'}, std::pair{'V', 'A'}}) {
    // Each pair builds a week window and clicks its event; both 'S' with variant 'N' and 'V' with
    // variant 'A' turn FARVE_FUNDET into 3.
    SkeVindue m(SKE_AKTI);
    Uge(m);
    m->Tilstand = tilstand;
    m->Variant = variant;
    m->lpSkeVisListe[1].FarveKode = FARVE_FUNDET;
    KlikCelle(0, m.get(), kKol, 1, true);
    EXPECT_EQ(m.Indgang(1).FarveKode, 3) << tilstand << variant;
  }
  // Viewing all objects in a week chooses nothing.
  SkeVindue alle(SKE_AKTI);
  // alle keeps the state SkeVindue gives it: the click neither marks nor chooses, and sends no
  // OBJVINDUE_OPRETTET.
  Uge(alle);
  alle->hwndSelv = hoved_;
  alle->lpSkeVisListe[1].FarveKode = FARVE_FUNDET;
  Hoerte().clear();
  KlikCelle(nabo_, alle.get(), kKol, 1, true);
  EXPECT_FALSE(CelleValgt(alle->BlokTab, alle->BlokUger, alle->Vis));
  EXPECT_EQ(alle.Indgang(1).FarveKode, FARVE_FUNDET);
  EXPECT_TRUE(HoertAf(hoved_, OBJVINDUE_OPRETTET).empty());
}

TEST_F(EventMarkering, ACellsColourIsItsTimeColourElseItsDayColourElseItsEvents) {
  SkeVindue w(SKE_AKTI);
  Uge(w);
  w->lpSkeVisListe[1].FarveKode = 27;
  // Both colour tables are keyed by activity record and sized one beyond tvakti's record count.
  const uint32_t noegler = tvakti.wRecCnt + 1;
  w->FarveDagNoegler = noegler;
  w->FarveDagTab = static_cast<uint8_t *>(calloc(noegler, 7));
  w->FarveTimeRaekker = noegler;
  w->FarveTimeBredde = 7 * (kLektionerPrDag + 1);
  w->FarveTimeTab = static_cast<uint8_t *>(calloc(noegler, w->FarveTimeBredde));
  // With empty colour tables, the event's cell takes the entry's code 27, the empty cell beside it
  // gives 0, and row 2, which the window lacks, gives 0.
  EXPECT_EQ(CelleMarkFarve(w.get(), kKol, 1), 27);
  EXPECT_EQ(CelleMarkFarve(w.get(), kKol + 1, 1), 0);
  EXPECT_EQ(CelleMarkFarve(w.get(), kKol, 2), 0) << "no row";
  // The day colour of akti[0]'s Tuesday covers both cells of that day.
  w->FarveDagTab[akti[0] * 7 + 1] = DAGFARVE_UDENFOR;
  EXPECT_EQ(CelleMarkFarve(w.get(), kKol, 1), DAGFARVE_UDENFOR);
  EXPECT_EQ(CelleMarkFarve(w.get(), kKol + 1, 1), DAGFARVE_UDENFOR);
  *BaggrundCelle(w.get(), w->FarveTimeTab, akti[0], 2, 1) = BAGGRUND_ANFO;
  // A time colour on the event's lesson wins over the day colour; the neighbouring cell still
  // shows the day colour.
  EXPECT_EQ(CelleMarkFarve(w.get(), kKol, 1), BAGGRUND_ANFO);
  EXPECT_EQ(CelleMarkFarve(w.get(), kKol + 1, 1), DAGFARVE_UDENFOR);
}

// ---- Choosing cells with the mouse.

class CelleValg : public SkemaVindueTest {
 protected:
  // The panes that relay the mouse to the window.
  void SetUp() override {
    SkemaVindueTest::SetUp();
    WNDCLASSA wc{};
    // CS_DBLCLKS lets the panes receive double clicks as such, and CS_OWNDC gives each pane its
    // own device context.
    wc.style = CS_OWNDC | CS_DBLCLKS;
    wc.lpfnWndProc = DummyWndProc;
    wc.lpszClassName = "DummyWndClass";
    RegisterClassA(&wc);
  }
  // The middle of a cell of the window's grid, in screen points.
  static POINT Punkt(SkeStruct *ske, uint32_t kol, uint32_t raekke) {
    // Ens holds the grid axes, the scroll offsets and the cell pane used below.
    Ens &e = ske->Ens;
    // The middle of the column's span minus the horizontal scroll gives a client x in the cell
    // pane. For example, a column from 0 to 40 with scroll 0 gives x = 20.
    const int x = static_cast<int>((GridCelleStart(&e.AkseX, kol) + GridCelleSlut(&e.AkseX, kol)) / 2 - e.ScrollX);
    const int y =
        static_cast<int>((GridCelleStart(&e.AkseY, raekke) + GridCelleSlut(&e.AkseY, raekke)) / 2 - e.ScrollY);
    // ScreenPoint turns the client point into screen coordinates for the drag helper.
    return tavo::test::ScreenPoint(e.hwndCeller, x, y);
  }
  // Traek drags along one row from one column's middle to another's, then pumps messages so the
  // window has handled the whole drag before the test reads the tables.
  static void Traek(SkeStruct *ske, uint32_t raekke, uint32_t fra, uint32_t til) {
    const POINT a = Punkt(ske, fra, raekke), b = Punkt(ske, til, raekke);
    tavo::test::Drag(a.x, a.y, b.x, b.y, 60);
    tavo::test::PumpUntilIdle();
  }
  static uint8_t Blok(SkeStruct *ske, UgeIndeks uge, uint8_t dag, uint32_t slot) {
    const uint8_t *b = BlokCelle(ske->BlokTab, ske->BlokUger, uge, dag, slot);
    // A missing cell reads as 0xFF instead of dereferencing a null pointer.
    return b ? *b : 0xFF;
  }
};

TEST_F(CelleValg, ADragChoosesTheFreeCellsAndASecondDragUnchoosesThem) {
  HWND w = Aabn(SKE_AKTI, 'V', 0);
  ShowWindow(w, SW_SHOW);
  SkeStruct *ske = SkemaVinduesSke(w);
  // The window must be active and have a time table before colours are written into it.
  ASSERT_TRUE(ske->Ens.Aktiv);
  ASSERT_TRUE(ske->FarveTimeTab);
  // The drag runs along the window's current row in its current week.
  const uint32_t raekke = ske->ObjPos.Aktuel;
  const UgeIndeks uge = SkeAktuelUgeIndeks(ske);
  // Monday's third lesson is busy, its fourth only shaded; Tuesday is
  // outside the period.
  *BaggrundCelle(ske, ske->FarveTimeTab, uge, 1, 3) = BAGGRUND_ANFO;
  *BaggrundCelle(ske, ske->FarveTimeTab, uge, 1, 4) = 58;
  ske->FarveDagTab[uge * 7 + 1] = DAGFARVE_UDENFOR;
  // Monday's eight lessons and Tuesday's first two.
  Traek(ske, raekke, 1, 10);
  // The drag crosses columns 1 to 10. Slot 3 stays unchosen because of BAGGRUND_ANFO, slot 4's
  // other colour does not stop it, and Tuesday's two slots stay 0 because of DAGFARVE_UDENFOR.
  const std::vector<uint8_t> valgt = {1, 1, 0, 1, 1, 1, 1, 1};
  for (uint32_t s = 1; s <= 8; ++s) EXPECT_EQ(Blok(ske, uge, 1, s) & BLOK_VALGT, valgt[s - 1] ? 8 : 0) << s;
  for (uint32_t s = 1; s <= 2; ++s) EXPECT_EQ(Blok(ske, uge, 2, s), 0) << "Tuesday " << s;
  EXPECT_TRUE(CelleValgt(ske->BlokTab, ske->BlokUger, ske->Vis));
  EXPECT_EQ(ske->TraekTaellere[0], 0u) << "the drag ended";
  // Going back from slot 6, the run stops at 4 because slot 3 is not chosen.
  EXPECT_EQ(ForsteValgte(ske->BlokTab, ske->BlokUger, uge, 1, 6, 48), 4u);
  EXPECT_EQ(ForsteValgte(ske->BlokTab, ske->BlokUger, uge, 1, 6, 2), 5u) << "at most count - 1 steps back";
  EXPECT_EQ(SidsteValgte(ske->BlokTab, ske->BlokUger, uge, 1, 5), 8u);
  EXPECT_EQ(ForsteValgte(ske->BlokTab, ske->BlokUger, uge, 1, 3, 48), 0u);
  // A week past the period gives 0, even for the same day and slot.
  EXPECT_EQ(SidsteValgte(ske->BlokTab, ske->BlokUger, SkemaPeriode.AntalUger + 1, 1, 5), 0u);
  // Starting on a chosen cell un-chooses.
  Traek(ske, raekke, 5, 7);
  // The second drag starts on the chosen slot 5, so slots 5 to 7 lose BLOK_VALGT while slots 1, 2,
  // 4 and 8 keep it.
  for (uint32_t s = 1; s <= 8; ++s)
    EXPECT_EQ(Blok(ske, uge, 1, s) & BLOK_VALGT, valgt[s - 1] && (s < 5 || s > 7) ? 8 : 0) << s;
  EXPECT_TRUE(RydCeller(ske, false));
  EXPECT_TRUE(IngenCelleValgt(ske->BlokTab, ske->BlokUger, ske->Vis));
  // After the first clear nothing is chosen in either table, so the call with true returns false.
  EXPECT_FALSE(RydCeller(ske, true));
}

}  // namespace
