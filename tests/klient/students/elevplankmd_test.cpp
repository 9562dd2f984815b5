// The planning window's key commands over a small lesson group: the block
// move, the flag and archive commands with their lock checks and messages,
// the keys whose commands come from other parts through hooks, what follows
// a command, and the window's messages. Asking (mode 1) never changes or
// shows anything.
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "ELEVREGLER.h"
#include "EPEXPORT.h"
#include "HENTGEM.h"
#include "elevplan_fixture.h"

using namespace eleventest;

namespace {

// Fixture for the key commands. LavGruppe builds the group and Kmd and Tryk drive
// ElevPlanKommando. Flag and SaetFlag read and write the three flags of an activity as digits.
// Tekster collects the message boxes shown. Each test calls LavGruppe first, because the record
// numbers below stay zero until it runs.
class ElevPlanKommandoTest : public ElevPlanMappe {
 protected:
  // Record numbers of the group and of activities A and B.
  uint32_t tg = 0, a = 0, b = 0;
  // Slot record numbers in the order they were made, so pp[i] is the slot in plan column i + 1.
  std::vector<uint32_t> pp;
  // Record numbers of the two students.
  uint32_t ida = 0, bo = 0;

  // Group 501 in lessons with six slots; A holds slots 1-2, B slot 5; Ida
  // and Bo enrolled, Ida wishes A.
  void LavGruppe() {
    // Mode 'L' gives lessons 1..6 of day 0. They become the six columns of every plan row.
    tg = NyGruppe(501, 'L', 6, &pp);
    TgRecNr(tg)->lek_antal = 2;
    TgRecNr(tg)->lek_deletal = 2;
    a = NyLa(tg, 7001, "A");
    b = NyLa(tg, 7002, "B");
    // A starts at slot 1 with length 2, which the plan row shows as "240000". In the cases below a
    // block reads 2 at its first cell, 3 inside, 4 at its last, and 1 when it is one cell long.
    NyLap(tg, 1, a, pp[0], 2);
    // B is one cell at slot 5, so its row reads "000010".
    NyLap(tg, 2, b, pp[4], 1);
    ida = NyElev(3001, "Ida");
    bo = NyElev(3002, "Bo");
    NyElti(ida, tg);
    NyElti(bo, tg);
    // Ida's wish for A. Placing her on A later counts in A's akt_prio_1.
    NyOenske(tg, 101, ida, a, 1);
    // The workspace must be built before Cursor, which needs the activity rows.
    Vis(tg);
    Cursor(a, 1);
  }

  // Writes a row straight into the plan grid, bypassing any command, so PlanAendret is left as it
  // was. The string needs exactly one digit per column, for example "024010" for six columns.
  void SaetPlan(uint32_t la, const std::string &raekke) {
    ASSERT_EQ(raekke.size(), ws->PlanGitter.Kolonner);
    for (uint32_t c = 1; c <= raekke.size(); ++c)
      ws->PlanGitter(LaPosition(ws, la), c) = static_cast<uint8_t>(raekke[c - 1] - '0');
  }

  // Ctrl and Shift are passed as -1 when held and 0 otherwise. Mode 1 only asks whether the
  // command is available; mode 2 carries it out. tegn is reset first, so after the call it holds
  // only this call's drawing flags.
  int Kmd(uint32_t tast, bool ctrl = false, bool shift = false, int mode = 2) {
    tegn = 0;
    return ElevPlanKommando(ws, tast, 0, ctrl ? -1 : 0, shift ? -1 : 0, 0, mode, &tegn);
  }

  // As the window does it: the command, then what follows it.
  int Tryk(uint32_t tast, bool ctrl = false, bool shift = false) {
    // Always carried out (mode 2), never just asked.
    const int svar = Kmd(tast, ctrl, shift, 2);
    // The follow-up runs only when the command answers 1. Otherwise efter keeps the value of an
    // earlier press.
    if (svar == 1) efter = ElevPlanEfterKommando(ws, tast, ctrl ? -1 : 0, shift ? -1 : 0, 0);
    return svar;
  }

  // The digits are LukForNyeElever, BeholdElever and PladsLaas, in that order. For example "011"
  // is open for new students, keeping its students, and place-locked.
  std::string Flag(uint32_t la) const {
    const LaRec *l = LaRecNr(la);
    return std::string{char('0' + l->LukForNyeElever), char('0' + l->BeholdElever),
                       char('0' + l->PladsLaas)};
  }

  // lbp must hold three digits in the same order that Flag returns.
  void SaetFlag(uint32_t la, const std::string &lbp) {
    LaRec *l = LaRecNr(la);
    l->LukForNyeElever = lbp[0] - '0';
    l->BeholdElever = lbp[1] - '0';
    l->PladsLaas = lbp[2] - '0';
  }

  // Every box must be an OK box with the exclamation icon. The dialog script is then stopped and
  // started again, so that in these tests each call returns only the boxes shown since the
  // previous call.
  static std::vector<std::pair<std::string, std::string>> Tekster() {
    std::vector<std::pair<std::string, std::string>> v;
    for (const auto &m : tavo::test::MessageBoxesShown()) {
      EXPECT_EQ(m.type, UINT{MB_OK | MB_ICONEXCLAMATION});
      v.push_back({m.text, m.caption});
    }
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    return v;
  }

  // Drawing flags handed back by the last Kmd.
  int tegn = 0;
  // Result of ElevPlanEfterKommando after the last Tryk that answered 1.
  int efter = 0;
};

using Tekst = std::vector<std::pair<std::string, std::string>>;

// ---- The block move ----

struct FlytTilfaelde {
  // Label used in the failure trace.
  const char *Navn;
  // A's row before the key, set through SaetPlan.
  std::string Foer;
  // Plan column of the cursor before the key.
  uint32_t Cursor;
  uint32_t Tast;
  // With Ctrl the block moves as far as it can go. Without Ctrl it moves one cell.
  bool Ctrl;
  // 1 when the block moves, 0 when the key is refused.
  int Svar;
  std::string Efter;
  // After one-cell moves the cursor shifts by one. After a page move it lands on the block's
  // leading cell: "240010" from column 1 goes to "002410" with the cursor on 4.
  uint32_t CursorEfter;
};

// Shift is held in every case. An occupied cell in A's own row stops the block just as the row's
// ends do, and a cursor on a free cell moves nothing.
TEST_F(ElevPlanKommandoTest, BlockMovesOverFreeCellsAndKeepsItsLength) {
  const FlytTilfaelde tilfaelde[] = {
      {"one right", "240010", 2, VK_RIGHT, false, 1, "024010", 3},
      {"one right from its first cell", "240010", 1, VK_RIGHT, false, 1, "024010", 2},
      {"one left", "024010", 3, VK_LEFT, false, 1, "240010", 2},
      {"a long block", "023400", 3, VK_RIGHT, false, 1, "002340", 4},
      {"a page right stops at an occupied cell", "240010", 1, VK_RIGHT, true, 1, "002410", 4},
      {"a page left stops at the row's start", "000240", 4, VK_LEFT, true, 1, "240000", 1},
      {"a page left stops at an occupied cell", "100240", 5, VK_LEFT, true, 1, "124000", 2},
      {"a page right stops at the row's end", "000100", 4, VK_RIGHT, true, 1, "000001", 6},
      {"at the row's end", "000024", 6, VK_RIGHT, false, 0, "000024", 6},
      {"against its neighbour", "241000", 2, VK_RIGHT, false, 0, "241000", 2},
      {"a free cell", "240000", 4, VK_RIGHT, false, 0, "240000", 4},
  };
  LavGruppe();
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.Navn);
    // Each case rewrites A's row and clears PlanAendret, so no case depends on the one before it.
    SaetPlan(a, t.Foer);
    ws->PlanAendret = 0;
    ws->PpPos.Aktuel = t.Cursor;
    // Asking gives the same answer as doing, but leaves the row, the cursor and PlanAendret
    // untouched.
    EXPECT_EQ(Kmd(t.Tast, t.Ctrl, true, 1), t.Svar) << "asked";
    EXPECT_EQ(Plan(a), t.Foer);
    EXPECT_EQ(+ws->PpPos.Aktuel, t.Cursor);
    EXPECT_FALSE(ws->PlanAendret);

    EXPECT_EQ(Kmd(t.Tast, t.Ctrl, true), t.Svar);
    EXPECT_EQ(Plan(a), t.Efter);
    EXPECT_EQ(+ws->PpPos.Aktuel, t.CursorEfter);
    // PlanAendret is set exactly when the block moved.
    EXPECT_EQ(ws->PlanAendret, t.Svar);
    EXPECT_EQ(Plan(b), "000010") << "other rows stay";
  }
  EXPECT_TRUE(Tekster().empty());
}

// Each lock kind has its own message. The lock bit on its own refuses the move without showing
// anything.
TEST_F(ElevPlanKommandoTest, BlockMoveIsRefusedOnALockedPlaceAndInALockedGroup) {
  struct {
    const char *Navn;
    void (*Saet)(TgRec *, LaRec *);
    Tekst Besked;
  } const tilfaelde[] = {
      {"place lock",
       [](TgRec *, LaRec *l) { l->PladsLaas = 1; },
       {{"Aktivitetens placering er låst.", "Aktiviteten kan ikke flyttes før den er låst op."}}},
      {"sent to EASY",
       [](TgRec *t, LaRec *) { t->Laast = t->EasyLaast = 1; },
       {{"Tilmeldingsgruppen er låst for redigering.\nElevtilmeldinger er overført til EASY!",
         "Flytning ikke gennemført"}}},
      {"exported",
       [](TgRec *t, LaRec *) { t->Laast = t->ExportLaast = 1; },
       {{"Tilmeldingsgruppen er låst for redigering.\nTilmeldingsgruppen er blevet eksporteret "
         "til ElevPlan!",
         "Flytning ikke gennemført"}}},
      {"to be fetched",
       [](TgRec *t, LaRec *) { t->Laast = t->PlanlaegningsLaast = 1; },
       {{"Tilmeldingsgruppen skal hentes før redigering kan påbegyndes.\nHent tilmeldingsgruppen "
         "fra ElevPlan med <Ctrl + H> ",
         "Flytning ikke gennemført"}}},
      {"lock without a cause", [](TgRec *t, LaRec *) { t->Laast = 1; }, {}},
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.Navn);
    // Lock bits stay in the group and activity records, so each case starts from fresh tables.
    TearDown();
    SetUp();
    LavGruppe();
    t.Saet(TgRecNr(tg), LaRecNr(a));
    // Asking is refused too, but only carrying out shows the message.
    EXPECT_EQ(Kmd(VK_RIGHT, false, true, 1), 0);
    EXPECT_TRUE(Tekster().empty()) << "asking shows nothing";
    EXPECT_EQ(Kmd(VK_RIGHT, false, true), 0);
    EXPECT_EQ(Tekster(), t.Besked);
    // The block stays at slots 1-2 and the cursor stays on column 1.
    EXPECT_EQ(Plan(a), "240000");
    EXPECT_EQ(+ws->PpPos.Aktuel, 1u);
    EXPECT_FALSE(ws->PlanAendret);
  }
}

// With nobody placed, the follow-up writes the plan back and rebuilds the workspace. That is why
// lap.DAT is in the data folder and PlanAendret is cleared again.
TEST_F(ElevPlanKommandoTest, MovedBlockWithoutStudentsIsWrittenBackAndReadAgain) {
  LavGruppe();
  ASSERT_EQ(Tryk(VK_RIGHT, false, true), 1);
  EXPECT_EQ(efter, ELEVPLAN_TEGN_ALT);
  EXPECT_FALSE(ws->PlanAendret) << "written back by the rebuild";
  EXPECT_TRUE(Findes("lap.DAT"));
  EXPECT_EQ(Plan(a), "024000");
  // After the rebuild the cursors are on A and its new first slot, and the slot table's current
  // record follows them.
  EXPECT_EQ(AktuelLa(ws), a);
  EXPECT_EQ(AktuelPp(ws), pp[1]);
  EXPECT_EQ(tvpp.AktuelRec, pp[1]);
}

TEST_F(ElevPlanKommandoTest, MovedBlockWithStudentsPlacesTheGroupAgain) {
  LavGruppe();
  // Room for students on A, so Ida can be placed on it again after the move.
  LaRecNr(a)->max_elevantal = 5;
  SaetFlag(b, "011");  // B keeps its students and its place
  // The last argument counts as the wish priority, as akt_prio_1 for Ida and akt_prio_3 for Bo
  // show below.
  PlacerElevPaaLa(ws, a, ida, 1);
  PlacerElevPaaLa(ws, b, bo, 3);
  // Three steps right: A comes to share slot 5 with B.
  for (uint32_t c = 2; c <= 4; ++c) {
    // The cursor goes on the block's last cell each time: the block moves from slots 1-2 to 2-3,
    // then 3-4, then 4-5.
    ws->PpPos.Aktuel = c;
    ASSERT_EQ(Tryk(VK_RIGHT, false, true), 1) << c;
    EXPECT_EQ(efter, ELEVPLAN_TEGN_ALT);
  }
  EXPECT_EQ(Plan(a), "000240");
  EXPECT_TRUE(ws->PlanAendret) << "kept for the write-back";
  // Rows and columns are A then B. After the last move the two activities overlap each other as
  // well as themselves.
  EXPECT_EQ(Alle(ws->Overlap), "11|11");
  // Ida placed again on her wish, Bo kept on B; each is marked as busy on
  // the other activity, Bo too, though he was put back before the overlap
  // followed the block.
  EXPECT_EQ(Alle(ws->Placeringer), "10|01");
  EXPECT_EQ(Alle(ws->Markeringer), "12|21");
  EXPECT_EQ(+LaRecNr(a)->akt_prio_1, 1u);
  EXPECT_EQ(+LaRecNr(b)->akt_prio_3, 1u);

  // In a locked group nothing moves, and nobody is placed again.
  FjernElevFraLa(ws, a, ida, 1);
  TgRecNr(tg)->Laast = TgRecNr(tg)->ExportLaast = 1;
  ws->PpPos.Aktuel = 4;
  EXPECT_EQ(Tryk(VK_LEFT, false, true), 0);
  EXPECT_EQ(Plan(a), "000240");
  EXPECT_EQ(Alle(ws->Placeringer), "00|01");
  // The refusal shows exactly one box.
  EXPECT_EQ(Tekster().size(), 1u);
}

// ---- Flags of the activities ----

struct FlagTilfaelde {
  uint32_t Tast;
  bool Shift;
  std::string A, B;  // L, B, P of A (the current one) and of B before
  // Flags of A and of B after the command is carried out.
  std::string AEfter, BEfter;
};

// Without Shift, turning L on sets B and P too, and turning B on sets P. Turning B off clears L,
// and turning P off clears all three. With Shift both activities end alike: on for both when B
// lacks the flag, off for both when both have it.
TEST_F(ElevPlanKommandoTest, FlagCommandsTurnTheirFlagsOnAndOffTogether) {
  const FlagTilfaelde tilfaelde[] = {
      {'B', false, "000", "000", "011", "000"}, {'B', false, "011", "000", "001", "000"},
      {'B', false, "111", "000", "001", "000"}, {'L', false, "000", "000", "111", "000"},
      {'L', false, "111", "000", "011", "000"}, {'P', false, "000", "000", "001", "000"},
      {'P', false, "111", "000", "000", "000"}, {'B', true, "011", "000", "011", "011"},
      {'B', true, "011", "111", "001", "001"},  {'L', true, "111", "001", "111", "111"},
      {'L', true, "111", "111", "011", "011"},  {'P', true, "001", "000", "001", "001"},
      {'P', true, "111", "011", "000", "000"},
  };
  LavGruppe();
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(testing::Message()
                 << char(t.Tast) << (t.Shift ? " with Shift " : " ") << t.A << " " << t.B);
    SaetFlag(a, t.A);
    SaetFlag(b, t.B);
    // Asking is available but changes no flag.
    EXPECT_EQ(Kmd(t.Tast, true, t.Shift, 1), 1);
    EXPECT_EQ(Flag(a), t.A);
    EXPECT_EQ(Kmd(t.Tast, false, t.Shift), 0) << "only with Ctrl";
    // Clears the activity table's save marks, one byte for each block of records. This way the
    // check below sees only the mark made by this command.
    memset(tvla.pfSave, 0, tvla.wRecCnt / tdla.RecPrBlok + 1);
    EXPECT_EQ(Kmd(t.Tast, true, t.Shift), 1);
    EXPECT_EQ(Flag(a), t.AEfter);
    EXPECT_EQ(Flag(b), t.BEfter);
    EXPECT_EQ(tvla.pfSave[0], 1) << "la re-sorted, so that it is saved";
  }
}

// A group sent to EASY refuses all five commands. Each shows the same text under its own title,
// and asking stays silent.
TEST_F(ElevPlanKommandoTest, LockedGroupRefusesTheEditingCommands) {
  LavGruppe();
  TgRecNr(tg)->Laast = TgRecNr(tg)->EasyLaast = 1;
  LaRecNr(a)->LukForNyeElever = 0;
  const std::string easy =
      "Tilmeldingsgruppen er låst for redigering.\nElevtilmeldinger er overført til EASY!";
  const std::pair<uint32_t, const char *> taster[] = {
      {'A', "Kommando ikke udført"}, {'B', "Kommando ikke udført"}, {'L', "Kommando ikke udført"},
      {'P', "Kommando ikke udført"}, {'X', "Plads ikke blokeret"},
  };
  for (auto [tast, titel] : taster) {
    SCOPED_TRACE(char(tast));
    // X is the only one of these keys pressed without Ctrl.
    const bool ctrl = tast != 'X';
    EXPECT_EQ(Kmd(tast, ctrl, false, 1), 0);
    EXPECT_TRUE(Tekster().empty());
    EXPECT_EQ(Kmd(tast, ctrl), 0);
    EXPECT_EQ(Tekster(), (Tekst{{easy, titel}}));
  }
  EXPECT_EQ(Flag(a), "000");
  EXPECT_EQ(+LaRecNr(a)->aktiv, 1u);
  // Two activities over six slots, none barred.
  EXPECT_EQ(Alle(ws->LaSpaerring), "000000|000000");
}

// ---- Archiving ----

TEST_F(ElevPlanKommandoTest, ArchivingTakesTheStudentsOffAndMovesToTheNeighbour) {
  // Setup for the first archiving case.
  LavGruppe();
  // C has no slot and is added after the first build.
  const uint32_t c = NyLa(tg, 7003, "C");
  // Rebuilt so that the workspace has three activity rows.
  BuildElevPlanData(ws);
  PlacerElevPaaLa(ws, b, ida, 3);
  PlacerElevPaaLa(ws, b, bo, 3);
  // B is not keeping its students, which would refuse the archiving. L and P are cleared by it.
  SaetFlag(b, "101");
  Cursor(b, 1);
  ASSERT_EQ(Tryk('A', true), 1);
  EXPECT_EQ(+LaRecNr(b)->aktiv, 0u);
  EXPECT_EQ(Flag(b), "000");
  // Both students are taken off B, so its count of third priorities drops from 2 to 0.
  EXPECT_EQ(+LaRecNr(b)->akt_prio_3, 0u);
  EXPECT_EQ(AktuelLa(ws), a) << "the one before";
  EXPECT_EQ(Plan(b), "000000") << "an archived activity's placements go";

  // At the first row the next active one; an archived one is passed by.
  Cursor(a, 1);
  // B is kept archived. From A's row, the next active activity after B is C.
  LaRecNr(b)->aktiv = 0;
  ASSERT_EQ(Tryk('A', true), 1);
  EXPECT_EQ(AktuelLa(ws), c);

  // Ctrl+A on an archived activity makes it active again.
  Cursor(a, 1);
  ASSERT_EQ(Tryk('A', true), 1);
  EXPECT_EQ(+LaRecNr(a)->aktiv, 1u);
  EXPECT_TRUE(Tekster().empty());
}

// Setup for the refused archiving.
TEST_F(ElevPlanKommandoTest, ArchivingIsRefusedWhileTheActivityKeepsItsStudents) {
  LavGruppe();
  // The B flag (keep students) is set and Ida is placed on A.
  SaetFlag(a, "011");
  PlacerElevPaaLa(ws, a, ida, 1);
  EXPECT_EQ(Kmd('A', true, false, 1), 0);
  EXPECT_EQ(Kmd('A', true), 0);
  EXPECT_EQ(Tekster(), (Tekst{{"Denne aktivitet er låst (behold elever).\nHvis aktiviteten skal "
                               "arkiveres skal aktiviteten låses op < CTRL + B >",
                               "Kommando ikke udført"}}));
  EXPECT_EQ(+LaRecNr(a)->aktiv, 1u);
  // Ida stays placed, so A's first-priority count stays 1.
  EXPECT_EQ(+LaRecNr(a)->akt_prio_1, 1u);
}

// Setup for the duplicate.
TEST_F(ElevPlanKommandoTest, ArchivingAnUnsentDuplicateDeletesIt) {
  LavGruppe();
  // A copy of A (kopi_id is A's id) with its own slot and student, to be archived.
  const uint32_t d = NyLa(tg, 2137483647, "A #2");
  LaRecNr(d)->kopi_id = 7001;
  LaRecNr(d)->dubletnr = 2;
  LaRecNr(d)->ElevPlanStatus = 6;
  NyLap(tg, 9, d, pp[3], 1);
  BuildElevPlanData(ws);
  PlacerElevPaaLa(ws, d, bo, 1);
  Cursor(d, 1);
  ASSERT_EQ(Tryk('A', true), 1);
  // The copy's record is deleted rather than archived.
  EXPECT_EQ(+LaRecNr(d)->Status, 0);
  // It is gone from the workspace, so only A and B are left.
  EXPECT_EQ(LaPosition(ws, d), 0u);
  EXPECT_EQ(ws->LaAntal, 2u);
  // Record 0 is skipped. Records with Status 0 count as deleted, so no live slot link or enrolment
  // may still point at the copy.
  for (uint32_t r = 1; r < tvlap.wRecCnt; ++r)
    if (LapRecNr(r)->Status != 0) { EXPECT_NE(+LapRecNr(r)->la_id, d); }
  for (uint32_t r = 1; r < tvev.wRecCnt; ++r)
    if (EvRecNr(r)->Status != 0) { EXPECT_NE(+EvRecNr(r)->placerings_la_id, d); }
}

// Setup for hiding archived activities.
TEST_F(ElevPlanKommandoTest, HidingArchivedActivitiesTurnsOverAndRebuilds) {
  LavGruppe();
  LaRecNr(b)->aktiv = 0;
  // Without Ctrl the key is refused.
  EXPECT_EQ(Kmd('V', false), 0);
  // Each Ctrl+V flips the group's SkjulArkiverede and rebuilds. B, being archived, is left out
  // while hiding is on.
  ASSERT_EQ(Tryk('V', true), 1);
  EXPECT_EQ(TgRecNr(tg)->SkjulArkiverede, 1);
  EXPECT_EQ(ws->LaAntal, 1u);
  ASSERT_EQ(Tryk('V', true), 1);
  EXPECT_EQ(TgRecNr(tg)->SkjulArkiverede, 0);
  EXPECT_EQ(ws->LaAntal, 2u);
}

// ---- Barring a slot ----

TEST_F(ElevPlanKommandoTest, BarringASlotNeedsAnAlternativeClearingNeverDoes) {
  // Setup for barring.
  LavGruppe();  // A: one block of 2 on six slots
  // Slots are barred while two free slots side by side are left; the last
  // pair cannot be broken.
  const std::pair<uint32_t, std::string> skridt[] = {{3, "001000"}, {5, "001010"}, {4, "001110"}};
  for (const auto &[kolonne, spaerret] : skridt) {
    Cursor(a, kolonne);
    ASSERT_EQ(Kmd('X', false, false, 1), 1) << kolonne;
    ASSERT_EQ(Tryk('X'), 1) << kolonne;
    EXPECT_EQ(Raekke(ws->LaSpaerring, 1), spaerret);
    EXPECT_TRUE(ws->PlanAendret);
    // The cursor steps one column right after each bar.
    EXPECT_EQ(+ws->PpPos.Aktuel, kolonne + 1) << "steps on to the right";
  }
  EXPECT_TRUE(Tekster().empty());
  // Barring 1 or 2 would leave no free pair. Asking is refused silently; carrying out shows the
  // box and leaves the bars as they were.
  for (uint32_t kolonne : {1u, 2u}) {
    Cursor(a, kolonne);
    EXPECT_EQ(Kmd('X', false, false, 1), 0);
    EXPECT_TRUE(Tekster().empty());
    EXPECT_EQ(Kmd('X'), 0);
    EXPECT_EQ(Tekster(),
              (Tekst{{"Der skal være mindst en placeringsmulighed.", "Plads ikke blokeret"}}));
    EXPECT_EQ(Raekke(ws->LaSpaerring, 1), "001110");
  }

  // Clearing works even when no alternative would be left after it.
  Cursor(a, 3);
  ASSERT_EQ(Kmd('X', false, false, 1), 1);
  ASSERT_EQ(Tryk('X'), 1);
  EXPECT_EQ(Raekke(ws->LaSpaerring, 1), "000110");

  // After Down the step is downward.
  Cursor(a, 3);
  // Moves the cursor down. Only the direction of the next step matters here, so the row is set
  // back to 1 just below.
  Tryk(VK_DOWN);
  ws->LaPos.Aktuel = 1;
  ASSERT_EQ(Tryk('X'), 1);
  // After the Down key the X step goes one row down and the column stays 3.
  EXPECT_EQ(+ws->LaPos.Aktuel, 2u);
  EXPECT_EQ(+ws->PpPos.Aktuel, 3u);
}

// ---- Marks and remembered students ----

TEST_F(ElevPlanKommandoTest, RememberedStudentsArePlacedAllOrNone) {
  // Setup for remembering students.
  LavGruppe();
  // Remembering needs students on the activity.
  EXPECT_EQ(Kmd(VK_OEM_PLUS, false, false, 1), 0);
  EXPECT_EQ(Kmd(VK_ADD), 0);
  EXPECT_EQ(Tekster(), (Tekst{{"Ingen elever på holdet.!", "Der er ingen elever på holdet"}}));
  PlacerElevPaaLa(ws, a, ida, 1);
  PlacerElevPaaLa(ws, a, bo, 3);
  // Both students on A are remembered, along with the activity they came from.
  EXPECT_EQ(Kmd(VK_OEM_PLUS), 1);
  ASSERT_EQ(ws->HuskedeAntal, 2u);
  EXPECT_EQ(ws->HuskedeLa, a);

  // Insert places them on B as with Ctrl and Shift held: neither wished
  // it, and B is full (its maximum 0).
  FjernAlleEleverFraLa(ws, a);
  Cursor(b, 1);
  ASSERT_EQ(LaFyldning(b), 3);
  // Asking answers yes but places nobody.
  EXPECT_EQ(Kmd(VK_INSERT, false, false, 1), 1);
  EXPECT_EQ(AntalPaaLa(ws, LaPosition(ws, b)), 0u) << "asking places nobody";
  EXPECT_EQ(Kmd(VK_INSERT), 1);
  EXPECT_EQ(tegn, ELEVPLAN_TEGN_ALT);
  const uint32_t pb = LaPosition(ws, b);
  EXPECT_EQ(ws->Placeringer(pb, ElevPosition(ws, ida)), PLACERET);
  EXPECT_EQ(ws->Placeringer(pb, ElevPosition(ws, bo)), PLACERET);
  // Both were placed without a wish, so B's third-priority count goes from 0 to 2.
  EXPECT_EQ(+LaRecNr(b)->akt_prio_3, 2u) << "placed without a wish";
  EXPECT_TRUE(Tekster().empty());

  // One of them already on the activity: nobody is placed.
  FjernElevFraLa(ws, b, ida, 3);
  EXPECT_EQ(Kmd(VK_INSERT), 0);
  EXPECT_EQ(ws->Placeringer(pb, ElevPosition(ws, ida)), 0);
  EXPECT_EQ(Tekster(),
            (Tekst{{"1 eller flere af de huskede elever kan ikke placeres på denne aktivitet.",
                    "Ingen elever placeret"}}));

  // An archived activity: its refusal once, nobody placed.
  FjernElevFraLa(ws, b, bo, 3);
  // The archived activity is refused before the remembered list is checked.
  LaRecNr(b)->aktiv = 0;
  EXPECT_EQ(Kmd(VK_INSERT, false, false, 1), 0);
  EXPECT_TRUE(Tekster().empty());
  EXPECT_EQ(Kmd(VK_INSERT), 0);
  EXPECT_EQ(Tekster(), (Tekst{{"Aktiviteten er arkiveret.", "Kommando ikke udført"}}));
  EXPECT_EQ(AntalPaaLa(ws, pb), 0u);
  LaRecNr(b)->aktiv = 1;

  // A remembered student who is not a student of the group shown (the
  // list outlives a change of group) is refused like one placed.
  const uint32_t fremmed = NyElev(3009, "Fremmed");
  // Ida's place in the list is taken by a student not enrolled in the group.
  ws->HuskedeElever[1] = fremmed;
  EXPECT_EQ(Kmd(VK_INSERT, false, false, 1), 0);
  EXPECT_EQ(Kmd(VK_INSERT), 0);
  EXPECT_EQ(Tekster(),
            (Tekst{{"1 eller flere af de huskede elever kan ikke placeres på denne aktivitet.",
                    "Ingen elever placeret"}}));
  EXPECT_EQ(AntalPaaLa(ws, pb), 0u);

  // Nobody remembered.
  free(ws->HuskedeElever);
  ws->HuskedeElever = nullptr;
  ws->HuskedeAntal = 0;
  EXPECT_EQ(Kmd(VK_INSERT), 0);
  EXPECT_EQ(Tekster(),
            (Tekst{{"Ingen elever er husket.!", "Der er ikke hsuket elever fra et hold"}}));
}

// Escape with nothing marked is refused with a message. With HusketLa set it is available, and
// only carrying it out clears the mark to 0.
TEST_F(ElevPlanKommandoTest, EscapeDropsTheMarkForTransfer) {
  LavGruppe();
  EXPECT_EQ(Kmd(VK_ESCAPE, false, false, 1), 0);
  EXPECT_EQ(Kmd(VK_ESCAPE), 0);
  EXPECT_EQ(
      Tekster(),
      (Tekst{{"Der er ikke markeret tilmeldinger for en aktivitet", "Ingen markering at ophæve"}}));
  ws->HusketLa = a;
  EXPECT_EQ(Kmd(VK_ESCAPE, false, false, 1), 1);
  EXPECT_EQ(ws->HusketLa, a);
  EXPECT_EQ(Kmd(VK_ESCAPE), 1);
  EXPECT_EQ(ws->HusketLa, 0u);
}

// ---- Keys of other parts ----

TEST_F(ElevPlanKommandoTest, KeysWithoutTheirCommandAreNotAvailable) {
  LavGruppe();
  struct Tast {
    uint32_t Tast;
    bool Ctrl, Shift;
  };
  // With the fixture's hooks empty, these keys answer 0 in both modes and show nothing.
  const Tast taster[] = {{'Q', true, false}, {VK_F4, false, false}};
  for (const Tast &t : taster) {
    SCOPED_TRACE(t.Tast);
    EXPECT_EQ(Kmd(t.Tast, t.Ctrl, t.Shift, 1), 0);
    EXPECT_EQ(Kmd(t.Tast, t.Ctrl, t.Shift, 2), 0);
  }
  EXPECT_TRUE(Tekster().empty());
  // The Elevplan test import is always there.
  EXPECT_EQ(Kmd('I', false, false, 1), 1);
  // The frame's keys: close, maximise, the shortcut list.
  EXPECT_EQ(Kmd(VK_F4, true, false, 1), 1);
  EXPECT_EQ(Kmd(VK_F3, false, false, 1), 1);
  EXPECT_EQ(Kmd(VK_APPS, false, false, 1), 1);
}

// Setup for fetching.
TEST_F(ElevPlanKommandoTest, FetchFromElevplanOnlyForAGroupWaitingToBeFetched) {
  LavGruppe();
  TgRec *t = TgRecNr(tg);
  // Dates that the fetch must carry over into EpTilstand.
  t->tilmeldingsfradato = 20241001;
  t->tildato = 20250620;
  // An unlocked group is refused as already open.
  EXPECT_EQ(Kmd('H', true), 0);
  EXPECT_EQ(Tekster(), (Tekst{{"Tilmeldingsgruppen er allerede åben for redigering.!",
                               "Tilmeldingsgruppen er åben"}}));
  // The export lock is checked first and gives its own refusal, even though the group is also
  // waiting to be fetched.
  t->Laast = t->PlanlaegningsLaast = t->ExportLaast = 1;
  EXPECT_EQ(Kmd('H', true), 0);
  EXPECT_EQ(Tekster(), (Tekst{{"Tilmeldingsgruppen er låst for redigering.\nTilmeldingsgruppen er "
                               "blevet eksporteret til ElevPlan!",
                               "Kommando ikke udført"}}));
  t->ExportLaast = 0;
  // Asking answers yes but starts nothing, so Trin stays 0.
  EXPECT_EQ(Kmd('H', true, false, 1), 1);
  EXPECT_EQ(+EpTilstand.Trin, 0);
  EXPECT_EQ(Kmd('H', false), 0) << "only with Ctrl";
  // Carrying it out records the group, its dates and step 4 in EpTilstand, and writes ep_exp.dat.
  EXPECT_EQ(Kmd('H', true), 1);
  EXPECT_EQ(EpTilstand.Tg, tg);
  EXPECT_EQ(+EpTilstand.Trin, 4);
  EXPECT_EQ(EpTilstand.FraDato, 20241001u);
  EXPECT_EQ(EpTilstand.TilDato, 20250620u);
  EXPECT_TRUE(Findes("ep_exp.dat"));
}

// ---- Test data from the window ----

TEST_F(ElevPlanKommandoTest, RemovingTestDataWritesTheGroupBackFirst) {
  // Setup for the test data.
  LavGruppe();
  // Group id 5 with two slots and one activity, the group that N removes here.
  const uint32_t test = NyGruppe(5, 'L', 2);
  const uint32_t testLa = NyLa(test, 7100, "Prøve");
  BuildElevPlanData(ws);
  // Kmd, not Tryk, so the move stays only in the workspace with PlanAendret set.
  ASSERT_EQ(Kmd(VK_RIGHT, false, true), 1);  // A moved, not yet written back
  EXPECT_EQ(Kmd('N', false, false, 1), 1);
  // Asking leaves the group's record at its Status.
  EXPECT_EQ(+TgRecNr(test)->Status, 10);
  // N deletes the group and its activity. It first writes A's move back, so exactly one live slot
  // link puts A on slot 2.
  ASSERT_EQ(Tryk('N'), 1);
  EXPECT_EQ(+TgRecNr(test)->Status, 0);
  EXPECT_EQ(+LaRecNr(testLa)->Status, 0);
  EXPECT_TRUE(Findes("lap.DAT"));
  uint32_t paaSlot2 = 0;
  for (uint32_t r = 1; r < tvlap.wRecCnt; ++r)
    paaSlot2 += LapRecNr(r)->Status != 0 && LapRecNr(r)->pp_id == pp[1] && LapRecNr(r)->la_id == a;
  EXPECT_EQ(paaSlot2, 1u);

  // Shown a test group, N leaves nothing of it behind, also not when the
  // workspace is freed afterwards.
  Vis(tg);
  const uint32_t test2 = NyGruppe(6, 'L', 2);
  const uint32_t la2 = NyLa(test2, 7101, "Prøve 2");
  BuildElevPlanData(ws);
  Vis(test2);
  // Every change flag is set, so any later write-back would have something to write for the shown
  // group.
  ws->PlanAendret = ws->PlaceringAendret = ws->SpaerringAendret = 1;
  ASSERT_EQ(Tryk('N'), 1);
  // Freeing the workspace after N must not write the removed group back.
  FrigivElevPlanWS(ws);
  ws = NytElevPlanWS('K', 1);
  for (uint32_t r = 1; r < tvlap.wRecCnt; ++r)
    if (LapRecNr(r)->Status != 0) { EXPECT_NE(+LapRecNr(r)->la_id, la2); }
  // No live slot link or enrolment is left with an empty group id either.
  for (uint32_t r = 1; r < tvlap.wRecCnt; ++r)
    if (LapRecNr(r)->Status != 0) { EXPECT_NE(+LapRecNr(r)->tg_id, 0u); }
  for (uint32_t r = 1; r < tvev.wRecCnt; ++r)
    if (EvRecNr(r)->Status != 0) { EXPECT_NE(+EvRecNr(r)->tg_id, 0u); }
}

// A group with slots but no activities.
TEST_F(ElevPlanKommandoTest, GroupWithoutActivitiesAnswersNoToTheActivityCommands) {
  const uint32_t tom = NyGruppe(501, 'L', 3);
  Vis(tom);
  for (uint32_t tast : {uint32_t{'A'}, uint32_t{'B'}, uint32_t{'L'}, uint32_t{'P'}, uint32_t{'X'},
                        uint32_t{VK_ADD}}) {
    SCOPED_TRACE(tast);
    // X and the + key are pressed without Ctrl.
    const bool ctrl = tast != 'X' && tast != VK_ADD;
    EXPECT_EQ(Kmd(tast, ctrl, false, 1), 0);
    EXPECT_EQ(Kmd(tast, ctrl), 0);
  }
  // The block move and Down have no activity to act on, so both answer 0.
  EXPECT_EQ(Kmd(VK_RIGHT, false, true), 0);
  EXPECT_EQ(Kmd(VK_DOWN), 0);
  EXPECT_EQ(Kmd(VK_RIGHT), 1) << "the slot cursor still moves";
  EXPECT_TRUE(Tekster().empty());
}

// ---- The window's messages ----

TEST_F(ElevPlanKommandoTest, MessagesOfTheWindow) {
  // Setup for the window's messages.
  LavGruppe();
  LRESULT svar = 0;
  int maling = 0;

  // 1363: a key asked for, nothing done.
  TastInfo t{};
  t.shift = 1;  // as a shortcut table holds it
  t.wParam = VK_RIGHT;
  t.message = WM_KEYDOWN;
  // svar carries the answer to the asked key. A's row shows that nothing was moved.
  ASSERT_TRUE(ElevPlanBesked(ws, 1363, 0, reinterpret_cast<LPARAM>(&t), &svar, &maling));
  EXPECT_EQ(svar, 1);
  EXPECT_EQ(Plan(a), "240000");

  // A key record handed in (1366) is carried out as if pressed.
  t = {};
  t.shift = -1;
  t.message = WM_KEYDOWN;
  t.wParam = VK_RIGHT;
  // Carried out like Tryk: moved, followed up and rebuilt, so maling holds the redraw bit.
  ASSERT_TRUE(ElevPlanBesked(ws, TAST_MODTAG, 0, reinterpret_cast<LPARAM>(&t), &svar, &maling));
  EXPECT_EQ(Plan(a), "024000");
  EXPECT_EQ(maling & ELEVPLAN_TEGN_ALT, ELEVPLAN_TEGN_ALT);
  EXPECT_FALSE(ws->PlanAendret) << "moved, written back and read again";

  // 1365 drops the changes of the group, 1364 writes them back.
  PlacerElevPaaLa(ws, b, bo, 3);
  // The placement made just before is dropped again.
  ASSERT_TRUE(ElevPlanBesked(ws, 1365, 0, 0, &svar, &maling));
  EXPECT_EQ(ws->Placeringer(LaPosition(ws, b), ElevPosition(ws, bo)), 0);
  PlacerElevPaaLa(ws, b, bo, 3);
  // The new placement is kept, and maling equals ELEVPLAN_TEGN_ALT.
  ASSERT_TRUE(ElevPlanBesked(ws, 1364, 0, 0, &svar, &maling));
  EXPECT_EQ(ws->Placeringer(LaPosition(ws, b), ElevPosition(ws, bo)), PLACERET);
  EXPECT_EQ(maling, ELEVPLAN_TEGN_ALT);

  // 1054: the cursors follow the tables' current records.
  tvla.AktuelRec = b;
  tvpp.AktuelRec = pp[4];
  // The workspace cursors move to the tables' current activity and slot.
  ASSERT_TRUE(ElevPlanBesked(ws, 1054, 0, 0, &svar, &maling));
  EXPECT_EQ(AktuelLa(ws), b);
  EXPECT_EQ(AktuelPp(ws), pp[4]);

  // 1101 makes the window's current records the tables'.
  ws->LaPos.Aktuel = LaPosition(ws, a);
  ws->PpPos.Aktuel = 1;
  // The cursor on A at column 1 becomes the current activity, slot and group of the tables.
  ASSERT_TRUE(ElevPlanBesked(ws, 1101, 0, 0, &svar, &maling));
  EXPECT_EQ(tvla.AktuelRec, a);
  EXPECT_EQ(tvpp.AktuelRec, pp[0]);
  EXPECT_EQ(tvtg.AktuelRec, tg);

  // 1046 sets maling to the progress flag alone.
  ASSERT_TRUE(ElevPlanBesked(ws, 1046, 0, 0, &svar, &maling));
  EXPECT_EQ(maling, ELEVPLAN_TEGN_FREMDRIFT);
  // WM_PAINT is not handled here, so the call returns false.
  EXPECT_FALSE(ElevPlanBesked(ws, WM_PAINT, 0, 0, &svar, &maling));
}

}  // namespace
