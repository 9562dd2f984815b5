// The placing keys of a schedule window driven by key records: what each
// key with its modifiers refuses (the box's text and caption) or asks the
// main window for (the message and the event in AktuelAVS); the "Auto
// skema" dialog and the AutoSkema display mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BRIKIND.h"
#include "MARKBEG.h"
#include "PLACBEG.h"
#include "skemadialoger.h"
#include "skole_fixture.h"

namespace {

using namespace sketest;
using tavo::test::ShownDialog;

// Fixture over SkoleVindue that reads back what a key caused. Bedt picks, from the recorded
// messages, those the main window got. Nulstil clears that record, the dialog script and
// AktuelAVS, so a case sees only what its own key did.
class PlaceringsTaster : public SkoleVindue {
 protected:
  // The placing messages the main window got: 1124, 1137, 1138.
  std::vector<UINT> Bedt() const {
    // Kept in arrival order, so a key that asked twice gives two entries and fails the one-element
    // comparisons below.
    std::vector<UINT> ud;
    for (const Hoert &h : Hoerte())
      if (h.h == hoved_ && (h.msg == HOVED_INDTAST_LEKTION || h.msg == HOVED_INDTAST_DAG || h.msg == HOVED_INDTAST_TID))
        ud.push_back(h.msg);
    return ud;
  }
  // Called after the window is made and before each key. Messages and boxes from opening the
  // window or from an earlier case are then not counted, and AktuelAVS holds only what this key
  // set.
  void Nulstil() {
    Hoerte().clear();
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript();
    CleanupAVS(&AktuelAVS);
  }
};

// Modifier flags, combined with | as in the C | S | A row.
constexpr int S = tavo::test::ModShift, C = tavo::test::ModCtrl, A = tavo::test::ModAlt;

// One key case. Rows that stop after besked leave kind, placering, tekst and titel zero or null,
// so they expect no placing message and no box.
struct Sag {
  char art;  // window kind
  UINT tast;
  int mods;
  UINT besked;        // 0: refused
  char kind, placering;
  const char *tekst;  // the refusal's box, null for none
  const char *titel;
};

TEST_F(PlaceringsTaster, PlacingKeysByViewAndModifiers) {
  const Sag sager[] = {
      {SKE_ANFO, VK_RETURN, 0, HOVED_INDTAST_LEKTION, 'S', 'L'},
      {SKE_ANFO, VK_RETURN, C | S | A, HOVED_INDTAST_LEKTION, 'S', 'L'},
      {SKE_ANFO, 'T', S, HOVED_INDTAST_TID, 'S', 'T'},
      {SKE_ANFO, 'D', C, HOVED_INDTAST_DAG, 'S', 'D'},
      {SKE_ANFO, 'F', C, HOVED_INDTAST_DAG, 'F', 'D'},
      {SKE_ANFO, 'F', S, HOVED_INDTAST_DAG, 'H', 'D'},
      {SKE_ANFO, 'M', S, HOVED_INDTAST_DAG, 'O', 'D'},
      {SKE_ANFO, 'P', C, HOVED_INDTAST_DAG, 'A', 'D'},
      {SKE_ANFO, 'Y', S, HOVED_INDTAST_DAG, 'Y', 'D'},
      {SKE_ANFO, 'X', S, 0, 0, 0,
       "Særlig skema er kun mulig, hvis man bruger normsystem fra Pelago+.\nOg under meny punktet System / "
       "Installations oplysninger / Diverse skal fluebenet sættes ved 'Normsystem', før du kan skemalægge særlig "
       "skema.",
       "Særlig skema oplysning"},
      // Plain letters do nothing.
      {SKE_ANFO, 'D', 0, 0}, {SKE_ANFO, 'F', 0, 0}, {SKE_ANFO, 'M', 0, 0}, {SKE_ANFO, 'P', 0, 0},
      {SKE_ANFO, 'T', 0, 0}, {SKE_ANFO, 'X', 0, 0}, {SKE_ANFO, 'Y', 0, 0}, {SKE_ANFO, 'T', A, 0},
      // The activity view: the ring system of the activity comes along.
      {SKE_AKTI, VK_RETURN, 0, HOVED_INDTAST_LEKTION, 'S', 'L'},
      {SKE_AKTI, 'D', S, HOVED_INDTAST_DAG, 'S', 'D'},
      {SKE_AKTI, 'F', C, 0, 0, 0, "Der kan kun skemalægges ferie, når man står i et medarbejderskema. ", "Information"},
      {SKE_AKTI, 'P', S, 0, 0, 0, "Der kan kun skemalægges afspadsering, når man står i et medarbejderskema. ",
       "Information"},
      {SKE_AKTI, 'X', C, 0, 0, 0, "Der kan kun skemalægges med specielskema, når man står i et medarbejderskema. ",
       "Information"},
      {SKE_AKTI, 'M', C, 0, 0, 0, "Der kan kun skemalægges omsorgsdage, når man står i et medarbejderskema. ",
       "Information"},
      {SKE_AKTI, 'Y', S, 0, 0, 0, "Der kan kun skemalægges sygdomsdage, når man står i et medarbejderskema. ",
       "Information"},
  };
  // Each case opens a fresh window on the first employee or the first activity and destroys it on
  // both paths, so no view state passes to the next case.
  for (const Sag &s : sager) {
    const uint32_t objekt = s.art == SKE_ANFO ? anfo[0] : akti[0];
    HWND w = Vindue(s.art, objekt);
    Nulstil();
    Tast(w, s.tast, s.mods);
    // Label naming the view, the key code and the modifier flags of a failing case.
    const std::string sag = std::string(1, s.art) + " key " + std::to_string(s.tast) + " mods " + std::to_string(s.mods);
    const auto vist = tavo::test::MessageBoxesShown();
    if (s.tekst) {
      ASSERT_EQ(vist.size(), 1u) << sag;
      EXPECT_EQ(vist[0].text, s.tekst) << sag;
      EXPECT_EQ(vist[0].caption, s.titel) << sag;
    } else {
      EXPECT_TRUE(vist.empty()) << sag;
    }
    // A refused key must send none of the three placing messages; the event checks after this
    // point apply only to keys that placed.
    if (!s.besked) {
      EXPECT_TRUE(Bedt().empty()) << sag;
      DestroyWindow(w);
      continue;
    }
    ASSERT_EQ(Bedt(), std::vector<UINT>{s.besked}) << sag;
    // AktuelAVS is what the key filled in for the main window: its kind and placing come from the
    // row, while Kode2, Kode3 and Kode5 are the same for every placing key.
    EXPECT_EQ(+AktuelAVS.Art, s.kind) << sag;
    EXPECT_EQ(+AktuelAVS.Placering, s.placering) << sag;
    EXPECT_EQ(+AktuelAVS.Kode2, 'V') << sag;
    EXPECT_EQ(+AktuelAVS.Kode3, 'B') << sag;
    EXPECT_EQ(+AktuelAVS.Kode5, 'B') << sag;
    // The event placed is this installation's own.
    EXPECT_EQ(+AktuelAVS.Ejer, +kEgen) << sag;
    // The employee view puts the window's employee in with role optager and -1 minutes; the
    // activity view puts its activity in instead.
    if (s.art == SKE_ANFO) {
      ASSERT_EQ(+AktuelAVS.anfoAntal, 1u) << sag;
      EXPECT_EQ(AktuelAVS.anfoTab[0], anfo[0]) << sag;
      EXPECT_EQ(AktuelAVS.skemarolTab[0], optager) << sag;
      EXPECT_EQ(AktuelAVS.minutTab[0], -1.0f) << sag;
    } else {
      ASSERT_EQ(+AktuelAVS.aktiAntal, 1u) << sag;
      EXPECT_EQ(AktuelAVS.aktiTab[0], akti[0]) << sag;
      // Only Return brings the activity's ring system along: Return gives ring, while Shift+D in
      // the activity view gives 0.
      EXPECT_EQ(+AktuelAVS.risy_id, s.tast == VK_RETURN ? ring : 0u) << sag;
    }
    // SygdomFlag is set on the window only by the sickness key, kind 'Y', and is 0 after every
    // other placing key.
    EXPECT_EQ(SkemaVinduesSke(w)->SygdomFlag, s.kind == 'Y' ? 1 : 0) << sag;
    // The working copy is the event asked for.
    EXPECT_EQ(+ArbejdsAVS.Art, s.kind) << sag;
    DestroyWindow(w);
  }
}

// Each case breaks one precondition before Return in the activity view and expects just its
// refusal box and no placing message.
TEST_F(PlaceringsTaster, RefusalsBeforeAnyPlacing) {
  HWND w = Vindue(SKE_AKTI, akti[0]);
  struct {
    const char *navn;
    std::function<void()> saet;
    const char *tekst, *titel;
  } sager[] = {
      {"locked", [] { GlobalIndstillinger.skemalaast = 1; }, "Der kan ikke lægges skema i et låst skema", "Skema"},
      {"roles", [] { RolleForslagene[RF_VIKAR] = 0; },
       "Alle rolleforslag skal være sat for at kunne skemalægge !\n\nDette gøres under System / Roller ",
       "Roller mangler"},
      {"no ring system", [this] { Rec<AktiRec>(tvakti, akti[0])->risy_id = 0; },
       "Der er ingen ringetid på denne aktivitet.\nAktiviteten skal have tilknyttet en ringetid, før der kan "
       "skemalægges på den.",
       "Fejl"},
  };
  for (const auto &s : sager) {
    Nulstil();
    s.saet();
    Tast(w, VK_RETURN, 0);
    const auto vist = tavo::test::MessageBoxesShown();
    ASSERT_EQ(vist.size(), 1u) << s.navn;
    EXPECT_EQ(vist[0].text, s.tekst) << s.navn;
    EXPECT_EQ(vist[0].caption, s.titel) << s.navn;
    EXPECT_TRUE(Bedt().empty()) << s.navn;
    // All three settings are restored after every case, so each later case fails only on its own
    // setting.
    GlobalIndstillinger.skemalaast = 0;
    RolleForslagene[RF_VIKAR] = optager;
    Rec<AktiRec>(tvakti, akti[0])->risy_id = ring;
  }
  // An embedded schedule refuses without a word.
  SkemaVinduesSke(w)->Variant = 'B';
  Nulstil();
  Tast(w, VK_RETURN, 0);
  EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());
  EXPECT_TRUE(Bedt().empty());
}

// An employee with an event on the fixture's day is asked for a whole day with Ctrl+D. Without the
// norm system the key asks first; with it the day is placed directly.
TEST_F(PlaceringsTaster, AWholeDayOnAnEmployeeWithEventsThatDay) {
  Begivenhed({{.anfo = anfo[0], .rol = optager}});
  HWND w = Vindue(SKE_ANFO, anfo[0]);
  // Tells the window its data changed after the event was written.
  SendMessageA(w, DATA_AENDRET, 0, 0);
  const std::string spm =
      "Medarbejderen har skema denne dag!\nFjern skemaet fra medarbejderen inden der skemalægges på en hel dag.\n"
      "Eller fortsæt i tidsmode og marker uden om skemaet, så det ikke konflikter!";
  GlobalIndstillinger.normsystem = 0;
  Nulstil();
  // Cancel on the question ends the key with nothing asked of the main window.
  tavo::test::AnswerNextDialog([](const ShownDialog &) { return IDCANCEL; });
  Tast(w, 'D', C);
  auto vist = tavo::test::MessageBoxesShown();
  ASSERT_EQ(vist.size(), 1u);
  EXPECT_EQ(vist[0].text, spm);
  EXPECT_EQ(vist[0].caption, "Information");
  EXPECT_TRUE(Bedt().empty());
  // OK: by time, once.
  Nulstil();
  tavo::test::AnswerNextDialog([](const ShownDialog &) { return IDOK; });
  Tast(w, 'D', C);
  // OK turns the whole-day request into one time placing: message HOVED_INDTAST_TID, placing 'T',
  // and HeldagSomTid left at 0.
  EXPECT_EQ(Bedt(), std::vector<UINT>{HOVED_INDTAST_TID});
  EXPECT_EQ(+AktuelAVS.Placering, 'T');
  EXPECT_EQ(HeldagSomTid, 0);
  // With the norm system no question.
  GlobalIndstillinger.normsystem = 1;
  Nulstil();
  Tast(w, 'D', C);
  EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());
  EXPECT_EQ(Bedt(), std::vector<UINT>{HOVED_INDTAST_DAG});
  // And the special schedule is allowed.
  Nulstil();
  // With the norm system on, Ctrl+X places a special schedule of kind 'P', unlike the norm-system
  // refusal box in the first test.
  Tast(w, 'X', C);
  EXPECT_EQ(Bedt(), std::vector<UINT>{HOVED_INDTAST_DAG});
  EXPECT_EQ(+AktuelAVS.Art, 'P');
}

// ---- The automatic schedule.

struct AutoSag {
  int valg;  // the button, or IDCANCEL
  // foer is the status the event is written with; efter is the status it must have after the
  // answer.
  uint32_t foer;
  uint32_t efter;
};

// Walks the answers. Godkend adds SKE_EGEN, Laas adds SKE_MAERKE1 and Aaben removes it. Slet
// clears the status to 0 unless SKE_MAERKE1 is set, and Cancel leaves it as it was.
TEST_F(PlaceringsTaster, TheAutoSkemaDialogActsOnTheMarkedEvents) {
  const AutoSag sager[] = {
      {IDC_AUTOSKEMA_GODKEND, SKE_AUTOSKEMA, SKE_AUTOSKEMA | SKE_EGEN},
      {IDC_AUTOSKEMA_LAAS, SKE_AUTOSKEMA, SKE_AUTOSKEMA | SKE_MAERKE1},
      {IDC_AUTOSKEMA_AABEN, SKE_AUTOSKEMA | SKE_MAERKE1, SKE_AUTOSKEMA},
      {IDC_AUTOSKEMA_SLET, SKE_AUTOSKEMA, 0},
      {IDC_AUTOSKEMA_SLET, SKE_AUTOSKEMA | SKE_MAERKE1, SKE_AUTOSKEMA | SKE_MAERKE1},
      {IDCANCEL, SKE_AUTOSKEMA, SKE_AUTOSKEMA},
  };
  for (const AutoSag &s : sager) {
    const uint32_t f = Begivenhed({{.akti = akti[0]}}, s.foer);
    HWND w = Vindue(SKE_AKTI, akti[0]);
    SkeStruct *ske = SkemaVinduesSke(w);
    ASSERT_EQ(ske->SkeVisAntal, 1u);
    // Marks the window's only tile, in a list counted from 1, so Return opens the Auto skema
    // dialog on it and sends no placing message.
    ske->lpSkeVisListe[1].FarveKode = FARVE_MAERKET;
    Nulstil();
    bool godkendValgt = false;
    // The answer callback also checks the dialog: Godkend checked by default, caption "Auto
    // skema", and the other three buttons present.
    tavo::test::AnswerNextDialog([&](const ShownDialog &d) {
      const auto *g = d.Control(IDC_AUTOSKEMA_GODKEND);
      godkendValgt = g && g->checked == BST_CHECKED && d.caption == "Auto skema";
      for (int k : {IDC_AUTOSKEMA_LAAS, IDC_AUTOSKEMA_AABEN, IDC_AUTOSKEMA_SLET})
        if (!d.Control(k)) godkendValgt = false;
      return s.valg;
    });
    Tast(w, VK_RETURN, 0);
    EXPECT_TRUE(godkendValgt) << s.valg;
    EXPECT_EQ(+Raekke(f)->Status, s.efter) << s.valg;
    EXPECT_TRUE(Bedt().empty()) << "the dialog ends the key";
    DestroyWindow(w);
    // Clears the status so this case's row cannot count in the next one.
    Raekke(f)->Status = 0;
  }
}

// Ctrl+O toggles the AutoSkema mode. With no AutoSkema tiles it only shows an information box and
// keeps Variant 'N'. With one the next week it switches to 'A', moves both the period's and the
// window's week there and tags the title. A second Ctrl+O restores 'N' and the title.
TEST_F(PlaceringsTaster, CtrlOShowsTheAutoSkemaWeekAndReturns) {
  HWND w = Vindue(SKE_AKTI, akti[0]);
  SkeStruct *ske = SkemaVinduesSke(w);
  const std::string titel = ske->Ens.Titel;
  Nulstil();
  Tast(w, 'O', C);
  auto vist = tavo::test::MessageBoxesShown();
  ASSERT_EQ(vist.size(), 1u);
  EXPECT_EQ(vist[0].text, "Der er ikke nogen skemabrikker fra autoskema at vise!");
  EXPECT_EQ(vist[0].caption, "Auto Skema mode");
  EXPECT_TRUE(vist[0].type & MB_ICONINFORMATION);
  EXPECT_EQ(ske->Variant, 'N');

  // One AutoSkema row on day 2, lesson 1, a week after the fixture's week; weeks are written as
  // year*100 + week, here 202400 + kUge + 1.
  SkrivRaekker({{.akti = akti[0]}}, {.status = SKE_AUTOSKEMA, .risy = ring, .dag = 2, .lektion = 1}, kAar, kUge + 1);
  Nulstil();
  Tast(w, 'O', C);
  EXPECT_TRUE(tavo::test::MessageBoxesShown().empty());
  EXPECT_EQ(ske->Variant, 'A');
  EXPECT_EQ(SkemaPeriode.AktuelUgeIndeks, UgeTilIndeks(202400 + kUge + 1));
  EXPECT_EQ(SkeAktuelUgeIndeks(ske), UgeTilIndeks(202400 + kUge + 1));
  EXPECT_EQ(std::string(ske->Ens.Titel), titel + " - [Auto skema mode]");
  EXPECT_EQ(ske->SkeVisAntal, 1u);
  Tast(w, 'O', C);
  EXPECT_EQ(ske->Variant, 'N');
  EXPECT_EQ(std::string(ske->Ens.Titel), titel);
}

// The AutoSkema view of all activities has a row for each activity with
// AutoSkema events near the week and none for the others.
TEST_F(PlaceringsTaster, TheAutoSkemaViewShowsTheActivitiesOfItsEvents) {
  // The AutoSkema event goes to akti[1], while the window is opened on akti[0].
  SkrivRaekker({{.akti = akti[1]}}, {.status = SKE_AUTOSKEMA, .risy = ring, .dag = 2, .lektion = 1}, kAar, kUge + 1);
  HWND w = Vindue(SKE_AKTI, akti[0]);
  SkeStruct *ske = SkemaVinduesSke(w);
  ASSERT_EQ(ske->Ens.ObjTabAntal, static_cast<uint32_t>(akti.size()));
  Tast(w, 'O', C);
  ASSERT_EQ(ske->Variant, 'A');
  // In the mode the object list shrinks to that one activity, at index 1, and one object row is
  // shown; leaving the mode brings every activity back.
  ASSERT_EQ(ske->Ens.ObjTabAntal, 1u);
  EXPECT_EQ(ske->Ens.ObjTab[1], akti[1]);
  EXPECT_EQ(ske->ObjPos.Antal, 1u);
  Tast(w, 'O', C);
  EXPECT_EQ(ske->Ens.ObjTabAntal, static_cast<uint32_t>(akti.size()));
}

}  // namespace
