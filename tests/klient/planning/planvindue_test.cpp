// The plan window over a small data folder: opening behind the load dialog,
// closing with the save and every job joined, the messages other windows
// send it, the numbers its edit boxes hand it, and clicks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "BESKEDER.h"
#include "FF_GRUPPE.h"
#include "FF_PlanFyld.h"
#include "FF_PlanRec.h"
#include "HENTGEM.h"
#include "KATALOG.h"
#include "LOGFIL.h"
#include "FF_PlanUtil.h"
#include "PLANIDX.h"
#include "PROGVINDUER.h"
#include "PlanFold.h"
#include "PlanGruppeVindue.h"
#include "PLANCSV.h"
#include "PlanTast.h"
#include "PlanTraad.h"
#include "PlanVindue.h"
#include "RECPRED.h"
#include "SKAERM.h"
#include "TASTINFO.h"
#include "TALTAB.h"
#include "VINDUER.h"
#include "tavo/clock.h"
#include "planvindue_fixtur.h"
#include "tavo/test_dialog.h"
#include "tavo/test_user.h"
#include "../../vent.h"

namespace {

using namespace plantest;
using Klok = std::chrono::steady_clock;

class PlanVindue : public PlanVindueFixtur {
 protected:
  uint32_t par = 0;

  void SetUp() override {
    PlanVindueFixtur::SetUp();
    par = NytPar(akti, dansk);
  }

  uint32_t NytPar(uint32_t a, uint32_t skfa) {
    SkphRec p{};
    p.akti_id = a;
    p.skfa_id = skfa;
    p.Status = 10;
    return Ny(tdskph, tvskph, p);
  }

  // The row position of the first shown row of the kind and activity.
  uint32_t RaekkePos(uint32_t art, uint32_t a) {
    Plan *p = P();
    for (uint32_t i = 1; i <= p->StyrY.Pos.Antal; ++i) {
      const uint32_t r = p->Ens.ObjTab[i];
      if (p->ObjTypeTab[r] == art && p->GrundTab[r].Aktivitet == a) return i;
    }
    return 0;
  }
  // The column position of the n-th column of the kind (and week).
  uint32_t KolonnePos(uint32_t art, Uge uge = 0, uint32_t n = 1) {
    Plan *p = P();
    for (uint32_t i = 1; i <= p->StyrX.Pos.Antal; ++i) {
      const uint32_t c = p->StyrX.ObjTab[i];
      if (p->ObjTypeTabX[c] == art && (uge == 0 || p->UgeTab[c] == uge) && --n == 0) return i;
    }
    return 0;
  }
  void Skriv(const char *tekst) { SendMessageA(h, EDITBOX_OK, 0, reinterpret_cast<LPARAM>(tekst)); }
  // Opens the activity's heading, as the fold key would.
  void Udfold(uint32_t a) {
    const uint32_t pos = RaekkePos(PLAN_AKTI, a);
    ASSERT_NE(pos, 0u);
    // The flag is stored: a heading opened before stays open.
    if (!UdfoldSkift(P(), P()->ObjTypeTab, P()->Ens.ObjTab[pos])) return;
    P()->StyrY.Pos.Aktuel = pos;
    ASSERT_TRUE(FoldRaekke(P(), false));
  }
  void Cursor(uint32_t raekke, uint32_t kolonne) {
    Plan *p = P();
    p->StyrY.Pos.Aktuel = raekke;
    p->StyrX.Pos.Aktuel = kolonne;
    p->StyrLX.Pos.Aktuel = 0;
  }
  std::string Log() {
    std::ifstream f(rod / "log" / "tavo.log", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

TEST_F(PlanVindue, AabnesMedGruppensPlanOgLukkesMedGemningOgOprydning) {
  ASSERT_EQ(AabnLog(), 1);
  Aabn();
  Plan *p = P();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(PlanAfVindue(h), p);
  EXPECT_EQ(p->AktPlanGruppe, gruppe);
  EXPECT_EQ(tvffpg.AktuelRec, gruppe);
  EXPECT_NE(hPlanMutex, HANDLE{0});
  const uint32_t pos = RaekkePos(PLAN_AKTI, akti);
  ASSERT_NE(pos, 0u);
  EXPECT_EQ(RaekkePos(PLAN_FAG, akti), 0u);  // under the folded heading
  Udfold(akti);
  EXPECT_NE(RaekkePos(PLAN_FAG, akti), 0u);  // the pair's subject row was made
  Cursor(pos, 1);
  // What other windows ask of it.
  EXPECT_EQ(SendMessageA(h, VINDUE_ART, 0, 0), LRESULT{kPlanVindueType});
  EXPECT_EQ(SendMessageA(h, GANT_AKTUEL_REC, 0, 0), LRESULT{akti});
  EXPECT_EQ(SendMessageA(h, OBJEKT_ART, 0, 0), LRESULT{'K'});
  EXPECT_EQ(SendMessageA(h, HJAELP_EMNE, 0, 0), 74);
  PlanGruppeUger uger{};
  SendMessageA(h, VALG_GENOPBYG_HVIS, 0, reinterpret_cast<LPARAM>(&uger));
  EXPECT_EQ(uger.FraUge, 202431u);  // Thursday 1 August 2024
  EXPECT_EQ(uger.FraDag, 4u);
  EXPECT_EQ(uger.TilUge, 202531u);
  EXPECT_EQ(uger.TilDag, 4u);
  EXPECT_EQ(SendMessageA(h, PLAN_KRYDS, 0, 1), 0);
  EXPECT_EQ(SendMessageA(h, PLAN_KRYDS, 1u << 30, 1), 0);
  const uint32_t anneRaekke = static_cast<uint32_t>(SendMessageA(h, VALG_KAN_SKIFTE, 0, anne));
  ASSERT_NE(anneRaekke, 0u);
  EXPECT_TRUE(p->GrundTab[anneRaekke].Medarbejder1 == anne || p->GrundTab[anneRaekke].Medarbejder2 == anne);
  EXPECT_EQ(SendMessageA(h, VALG_KAN_SKIFTE, 0, 999), 0);

  // The window asks for the room of the columns it shows: folding the
  // first period, which the fixture has open, takes its weeks' room away.
  const LRESULT bred = SendMessageA(h, ENS_BREDDE, 100000, 0);
  p->StyrX.Pos.Aktuel = KolonnePos(32);
  ASSERT_TRUE(FoldKolonne(p, false, false));
  EXPECT_LT(SendMessageA(h, ENS_BREDDE, 100000, 0) + 100, bred);

  hovedFik.clear();
  desktopFik.clear();
  Luk();
  EXPECT_EQ(hPlanMutex, HANDLE{0});
  EXPECT_NE(std::find(hovedFik.begin(), hovedFik.end(), HOVED_VINDUE_LUKKET), hovedFik.end());
  EXPECT_NE(std::find(desktopFik.begin(), desktopFik.end(), ELEMENT_FRIT_AREAL), desktopFik.end());
  LukLog();
  const std::string log = Log();
  for (const char *linje : {"CreatePlan() start", "PlanWndProc() WM_CREATE slut", "PlanWndProc() WM_DESTROY slut"})
    EXPECT_NE(log.find(linje), std::string::npos) << linje;
  // The save wrote the rows the load made.
  uint32_t gemte = 0;
  for (uint32_t n = 1; n < tvffgrund.wRecCnt; ++n)
    gemte += TabRec<FfgrundRec>(tvffgrund, n)->Aktivitet == akti && PlanRecIBrug(TabRec<FfgrundRec>(tvffgrund, n)->Status);
  EXPECT_GE(gemte, 2u);
}

// Opening the window makes the program's date follow the plan's column,
// here the group's own, which gives the group's first week and weekday. A
// group that starts on a weekend must not take the date back before it.
TEST_F(PlanVindue, AabningFlytterIkkeDatoenFoerGruppensFoersteDag) {
  struct Ur {
    ~Ur() { tavo::ClearFakeClock(); }
  } ur;
  InitPeriode(20260801, 20270731, 20260801);
  tm idag{};
  idag.tm_year = 2026 - 1900, idag.tm_mon = 11, idag.tm_mday = 12, idag.tm_hour = 12;  // Saturday 12-12-2026
  tavo::SetFakeClock(timegm(&idag));
  for (uint32_t n = 1; n < tvffpp.wRecCnt; ++n)
    if (FfppRec *pp = TabRec<FfppRec>(tvffpp, n); pp->ffpg_id == gruppe) pp->Frauge += 200, pp->Tiluge += 200;
  const struct {
    Dato fra, dato;
  } tilfaelde[] = {
      {20260801, 20260803},  // Saturday: the Monday after, not Friday 31-07
      {20260802, 20260803},  // Sunday
      {20260805, 20260805},  // a Wednesday is the group's first day itself
  };
  for (const auto &t : tilfaelde) {
    SCOPED_TRACE(t.fra);
    SaetDagsDato();
    FfpgRec *g = TabRec<FfpgRec>(tvffpg, gruppe);
    g->Fradato = t.fra;
    g->Tildato = 20270731;
    Aabn();
    EXPECT_EQ(SkemaPeriode.AktuelDato, t.dato);
    Luk();
  }
}

TEST_F(PlanVindue, UdenPlangruppeAabnesDenUdenRaekker) {
  TabRec<FfpgRec>(tvffpg, gruppe)->Status = 0;
  Aabn();
  Plan *p = P();
  EXPECT_EQ(p->AktPlanGruppe, 0u);
  EXPECT_EQ(p->StyrY.Pos.Antal, 0u);
  Luk();
  EXPECT_EQ(hPlanMutex, HANDLE{0});
}

// A job that still waits for the plan mutex when the window closes is
// joined before the plan is saved and freed (the sanitizer build would see
// a job on freed rows).
TEST_F(PlanVindue, LukningVenterPaaEtJobDerStadigKoerer) {
  Aabn();
  Plan *p = P();
  std::atomic<bool> taget{false}, slip{false};
  const HANDLE mutex = hPlanMutex;
  std::thread holder([&] {
    WaitForSingleObject(mutex, INFINITE);
    taget = true;
    vent::Til([&] { return slip.load(); });
    ReleaseMutex(mutex);
  });
  EXPECT_TRUE(vent::Til([&] { return taget.load(); })) << "the holder never took the plan mutex";
  ASSERT_NE(StartPlanTraad(p, 4), HANDLE{0});
  std::thread senere([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    slip = true;
  });
  const auto start = Klok::now();
  Luk();
  EXPECT_GE(Klok::now() - start, std::chrono::milliseconds(350));
  senere.join();
  holder.join();
  EXPECT_EQ(hPlanMutex, HANDLE{0});
}

// The number an edit box hands the window goes through the edit rules of
// its cell, not straight into the week.
TEST_F(PlanVindue, IndtastetTalGaarGennemCellensRegel) {
  Aabn();
  Plan *p = P();
  Udfold(akti);
  const uint32_t fagPos = RaekkePos(PLAN_FAG, akti);
  ASSERT_NE(fagPos, 0u);
  const uint32_t fag = p->Ens.ObjTab[fagPos];
  // A period's lessons spread over its weeks with the period's mark.
  const uint32_t periode = KolonnePos(32);
  ASSERT_NE(periode, 0u);
  Cursor(fagPos, periode);
  const std::string tre = "3";
  SendMessageA(h, EDITBOX_OK, 0, reinterpret_cast<LPARAM>(tre.c_str()));
  const uint32_t ppos = p->PPeriode[p->StyrX.ObjTab[periode]];
  EXPECT_EQ(p->GrundTab[fag].PerTab[ppos].Lektioner, 30);
  EXPECT_TRUE(p->GrundTab[fag].PerTab[ppos].PlanStatus & PS_PERIODE);
  const uint32_t uge = UgeTilIndeks(kUge);
  EXPECT_TRUE(p->GrundTab[fag].TalTab[uge].PlanStatus & PS_PERIODE);
  EXPECT_EQ(p->GrundTab[fag].TalTab[uge].Lektioner % 10, 0);
  EXPECT_GT(p->GrundTab[fag].TalTab[uge].Lektioner, 0);

  // A week whose record is locked keeps its value.
  const uint32_t ugePos = KolonnePos(33, kUge);
  ASSERT_NE(ugePos, 0u);
  const int32_t foer = p->GrundTab[fag].TalTab[uge].Lektioner;
  const uint32_t rec = p->GrundTab[fag].TalTab[uge].TalRec;
  ASSERT_NE(rec, 0u);
  TabRec<FftaltabRec>(tvfftaltab, rec)->Status |= 0x10;
  Cursor(fagPos, ugePos);
  const std::string fem = "5";
  SendMessageA(h, EDITBOX_OK, 0, reinterpret_cast<LPARAM>(fem.c_str()));
  EXPECT_EQ(p->GrundTab[fag].TalTab[uge].Lektioner, foer);
  TabRec<FftaltabRec>(tvfftaltab, rec)->Status &= ~0x10;
  SendMessageA(h, EDITBOX_OK, 0, reinterpret_cast<LPARAM>(fem.c_str()));
  EXPECT_EQ(p->GrundTab[fag].TalTab[uge].Lektioner, 50);
}

// A user's path: lessons typed into three weeks and a period, the plan
// closed (and saved) and opened again: the same weeks, periods and marks,
// and the heading's sums are its rows'.
TEST_F(PlanVindue, IndtastedeLektionerGemmesOgLaesesIgen) {
  struct Celle {
    uint32_t art;
    Uge uge;
    uint32_t n;
    const char *tekst;
  };
  const Celle celler[] = {{33, kUge, 1, "2"}, {33, 202447, 1, "3"}, {33, 202448, 1, "1"}, {32, 0, 2, "4"}};
  struct Tal {
    int32_t lekt;
    uint32_t status;
  };
  std::vector<Tal> uger, perioder;
  auto Laes = [&](std::vector<Tal> &u, std::vector<Tal> &per) {
    Plan *p = P();
    const uint32_t pos = RaekkePos(PLAN_FAG, akti);
    ASSERT_NE(pos, 0u);
    const uint32_t fag = p->Ens.ObjTab[pos];
    for (uint32_t w = 1; w <= p->UgeAntal; ++w)
      u.push_back({p->GrundTab[fag].TalTab[w].Lektioner, p->GrundTab[fag].TalTab[w].PlanStatus & 0x1FF});
    for (uint32_t q = 1; q <= p->PeriodeAntal; ++q)
      per.push_back({p->GrundTab[fag].PerTab[q].Lektioner, p->GrundTab[fag].PerTab[q].PlanStatus});
  };
  Aabn();
  Udfold(akti);
  const uint32_t fagPos = RaekkePos(PLAN_FAG, akti);
  ASSERT_NE(fagPos, 0u);
  for (const Celle &c : celler) {
    SCOPED_TRACE(c.tekst);
    const uint32_t k = KolonnePos(c.art, c.uge, c.n);
    ASSERT_NE(k, 0u);
    Cursor(RaekkePos(PLAN_FAG, akti), k);
    Skriv(c.tekst);
  }
  Laes(uger, perioder);
  Luk();

  Aabn();
  Udfold(akti);
  std::vector<Tal> uger2, perioder2;
  Laes(uger2, perioder2);
  ASSERT_EQ(uger.size(), uger2.size());
  int32_t sum = 0;
  for (size_t w = 0; w < uger.size(); ++w) {
    EXPECT_EQ(uger2[w].lekt, uger[w].lekt) << "week index " << w + 1;
    EXPECT_EQ(uger2[w].status, uger[w].status) << "week index " << w + 1;
    sum += uger[w].lekt;
  }
  EXPECT_GT(sum, 60);  // three weeks and a period's spread
  ASSERT_EQ(perioder.size(), perioder2.size());
  for (size_t q = 0; q < perioder.size(); ++q) {
    EXPECT_EQ(perioder2[q].lekt, perioder[q].lekt) << "period " << q + 1;
    EXPECT_EQ(perioder2[q].status, perioder[q].status) << "period " << q + 1;
  }
  // Every open heading's lessons are the sum of the subject rows shown
  // under it.
  Plan *p = P();
  uint32_t hovedRaekke = 0, raekker = 0, hoveder = 0;
  auto Tjek = [&] {
    if (hovedRaekke) {
      EXPECT_EQ(p->GrundTab[hovedRaekke].SumLektioner, raekker) << "heading row " << hovedRaekke;
    }
    hoveder += hovedRaekke != 0;
  };
  for (uint32_t i = 1; i <= p->StyrY.Pos.Antal; ++i) {
    const uint32_t r = p->Ens.ObjTab[i];
    if (p->ObjTypeTab[r] == PLAN_FAG) {
      if (p->GrundTab[r].KopiAf == 0) raekker += p->GrundTab[r].SumLektioner;
      continue;
    }
    Tjek();
    hovedRaekke = p->ObjTypeTab[r] == PLAN_AKTI && p->GrundTab[r].Udfoldet ? r : 0;
    raekker = 0;
  }
  Tjek();
  EXPECT_GE(hoveder, 1u);
}

// A plan group deleted while the plan window shows it: told (as the plan
// groups window tells it), the plan goes on with the next group and the
// deleted group's rows leave it; not told, a figure typed on a row of the
// deleted group is still written for no deleted group. Either way the
// tables hold no live row or figure of the deleted group afterwards.
class SlettetGruppe : public PlanVindue {
 protected:
  uint32_t anden = 0;
  void SetUp() override {
    PlanVindue::SetUp();
    anden = NyGruppe("Fag 25/26", kEgen, 20240901, 20250731);
    NyPeriode(anden, 202436, 202526, 0);
    AddPgRel(anden, akti, 'K');
  }
  // The live rows of the deleted group.
  std::vector<uint32_t> Raekker() const {
    std::vector<uint32_t> v;
    for (uint32_t n = 1; n < tvffgrund.wRecCnt; ++n) {
      const FfgrundRec *r = TabRec<FfgrundRec>(tvffgrund, n);
      if (PlanRecIBrug(r->Status) && r->ffpg_id == gruppe) v.push_back(n);
    }
    return v;
  }
  // The live figures of the week typed into.
  static uint32_t Tal() {
    uint32_t tal = 0;
    for (uint32_t n = 1; n < tvfftaltab.wRecCnt; ++n) {
      const FftaltabRec *t = TabRec<FftaltabRec>(tvfftaltab, n);
      tal += PlanRecIBrug(t->Status) && t->Uge == 202447 && t->Lektioner == 70;
    }
    return tal;
  }
  // 7 lessons typed on the activity's subject row in week 47, when the plan
  // shows it.
  void Skriv7() {
    const uint32_t raekke = RaekkePos(PLAN_FAG, akti), kolonne = KolonnePos(33, 202447);
    if (!raekke || !kolonne) return;
    Cursor(raekke, kolonne);
    Skriv("7");
  }
};

TEST_F(SlettetGruppe, FortaltGaarPlanenVidereMedDenNaesteGruppe) {
  Aabn();
  ASSERT_EQ(P()->AktPlanGruppe, gruppe);
  Udfold(akti);
  tavo::test::StartDialogScript(30000);
  Svar(2, IDOK);
  EXPECT_TRUE(SletPlanGruppe(0, gruppe));
  tavo::test::StopDialogScript();
  EXPECT_EQ(P()->AktPlanGruppe, anden) << "the plan did not go on with the next group";
  for (uint32_t r = 1; r <= P()->GrundTabAntal; ++r)
    EXPECT_FALSE(P()->ObjTypeTab[r] && P()->GrundTab[r].ffpg_id == gruppe) << "a row of the deleted group, " << r;
  Skriv7();
  Luk();
  EXPECT_EQ(Raekker(), std::vector<uint32_t>{});
  EXPECT_EQ(Tal(), 0u) << "a figure stored for the deleted group";
}

TEST_F(SlettetGruppe, UfortaltGemmesIntetTalForDen) {
  Aabn();
  Udfold(akti);
  const std::vector<uint32_t> foer = Raekker();
  SletEllerMaerkRec(&tdffpg, &tvffpg, gruppe);
  Skriv7();
  EXPECT_EQ(Raekker(), foer) << "a new row of the deleted group";
  Luk();
  EXPECT_EQ(Tal(), 0u) << "a figure stored for the deleted group";
}

TEST_F(PlanVindue, MedarbejderMedPlanUdenforSinPeriodeAfvises) {
  // Bo's employment ends before the week that holds his lessons.
  Aabn();
  Plan *p = P();
  const uint32_t bosRaekke = static_cast<uint32_t>(SendMessageA(h, VALG_KAN_SKIFTE, 0, bo));
  ASSERT_NE(bosRaekke, 0u);
  p->GrundTab[bosRaekke].TalTab[UgeTilIndeks(kUge)].Lektioner = 20;
  TabRec<AnfoRec>(tvanfo, bo)->Tildato = 20241001;
  const uint32_t raekker = p->GrundTabAntal;
  tavo::test::StartDialogScript(5000);
  SendMessageA(h, VALG_MARKERET, 'M', bo);
  const auto bokse = tavo::test::MessageBoxesShown();
  tavo::test::StopDialogScript();
  ASSERT_EQ(bokse.size(), 1u);
  EXPECT_EQ(bokse[0].caption, "Planer udenfor periode!");
  EXPECT_EQ(bokse[0].text,
            "Der er lagt plan lektioner/timer udenfor medarbejderens periode!\nDem b\xF8r du fjerne f\xF8r "
            "medarbejderen kan v\xE6lges.");
  EXPECT_EQ(p->GrundTabAntal, raekker);
}

// The CSV of the view by employee holds the rows the window lists, in its
// order: here with the stored heading of an employee who is no longer a
// member of the group, which the window shows all the same.
TEST_F(PlanVindue, CsvIMedarbejdervisningHarVinduetsRaekker) {
  const uint32_t cem = NyAnfo("CEM", "1", "Cem Dal");
  FfgrundRec g{};
  g.ffpg_id = gruppe;
  g.ObjType = PLAN_MEDA;
  g.Medarbejder1 = cem;
  g.Minutnorm1 = g.Minutnorm2 = -1.0f;
  g.Ejer = kEgen;
  g.Status = PLANREC_LEVER;
  Ny(tdffgrund, tvffgrund, g);
  Aabn();
  Plan *p = P();
  auto Tast = [&](UINT vk) {
    TastInfo t{};
    t.message = WM_KEYDOWN;
    t.wParam = vk;
    SendMessageA(h, TAST_MODTAG, 0, reinterpret_cast<LPARAM>(&t));
  };
  Tast(VK_NEXT);
  ASSERT_EQ(p->Visning, 'M');
  // Every employee heading open, so their rows are listed too.
  for (uint32_t i = 1; i <= p->StyrY.Pos.Antal; ++i) {
    const uint32_t r = p->Ens.ObjTab[i];
    if (p->ObjTypeTab[r] != PLAN_MEDA || !UdfoldSkift(p, p->ObjTypeTab, r)) continue;
    p->StyrY.Pos.Aktuel = i;
    ASSERT_TRUE(FoldRaekke(p, false));
  }
  snprintf(PlanCsvSti, sizeof PlanCsvSti, "%slog\\Plan.csv", DataMappeNavn(rod).c_str());
  // The normal view, without the scheduled lessons' rows, and marking work.
  for (UINT tast : {0u, UINT('V'), UINT('R')}) {
    SCOPED_TRACE(tast);
    if (tast) Tast(tast);
    ExportPlanCsv(hwndHoved);
    std::ifstream f(rod / "log" / "Plan.csv", std::ios::binary);
    std::vector<std::string> linjer;
    for (std::string l; std::getline(f, l);) linjer.push_back(l);
    // The head's three lines and the captions, then one line per row.
    ASSERT_EQ(linjer.size(), 4u + p->Ens.ObjTabAntal);
    // Each line begins with the name cells of the window's row at its place.
    const uint32_t lf = p->StyrLX.Pos.Foerste + 1, lt = p->StyrLX.Pos.Foerste + p->StyrLX.Pos.Synlige - 1;
    bool cemVist = false;
    for (uint32_t i = 1; i <= p->Ens.ObjTabAntal; ++i) {
      const uint32_t r = p->Ens.ObjTab[i];
      std::string navn;
      PlanCsvVenstreCeller(p, lf, lt, r, navn);
      ASSERT_FALSE(navn.empty());
      EXPECT_EQ(linjer[3 + i].compare(0, navn.size(), navn), 0) << "row " << i << ": " << linjer[3 + i];
      cemVist |= p->ObjTypeTab[r] == PLAN_MEDA && p->GrundTab[r].Medarbejder1 == cem;
    }
    EXPECT_TRUE(cemVist);
  }
  PlanCsvSti[0] = 0;
}

// What is made while the plan is open appears after the refresh (1328),
// as it would after a reopen: activities and an employment numbered past
// the tables the load sized.
TEST_F(PlanVindue, NyeAktiviteterOgAnsaettelserVisesEfterOpdatering) {
  Aabn();
  std::vector<uint32_t> nye;
  for (const char *navn : {"3c Da", "4d Da", "5e Da"}) {
    const uint32_t a = NyAkti(navn, "Dansk");
    AddPgRel(gruppe, a, 'K');
    NytPar(a, dansk);
    nye.push_back(a);
  }
  std::vector<uint32_t> ansatte;
  for (const char *ini : {"CEM", "DOR"}) {
    ansatte.push_back(NyAnfo(ini, "1", ini));
    AddPgRel(gruppe, ansatte.back(), 'M');
  }
  SendMessageA(h, PLAN_GENOPBYG_GRUPPE, 0, 0);
  Plan *p = P();
  VentPaaPlanTraade(p);
  for (uint32_t a : nye) EXPECT_NE(RaekkePos(PLAN_AKTI, a), 0u) << "activity " << a;
  // The employments are in the plan, with the entries their figures go to.
  for (uint32_t m : ansatte) {
    ASSERT_LE(m, p->PlanAnfoAntal) << "employment " << m;
    EXPECT_EQ(p->PlanAnfoTab[m].IPlan, 1u);
    EXPECT_NE(p->PlanAnfoTab[m].SumTalTab, nullptr);
  }
}

// The plan window never keeps the keyboard focus; a click that a pane
// passes on makes the cell under the mouse current, and one on a heading's
// fold mark folds it.
TEST_F(PlanVindue, KlikFlytterCursorenOgFolderOgFokusBliverIHovedvinduet) {
  ShowWindow(hwndHoved, SW_SHOW);
  Aabn();
  Plan *p = P();
  Udfold(akti);
  const uint32_t fagPos = RaekkePos(PLAN_FAG, akti), ugePos = KolonnePos(33, kUge);
  ASSERT_NE(fagPos, 0u);
  ASSERT_NE(ugePos, 0u);
  // The week area scrolls in pixels; the pane reports its own coordinates.
  const int x = PlanKolonneX(p, ugePos, PLAN_OMR_UGER) + 3, y = PlanRaekkeY(p, fagPos) + 3;
  SendMessageA(h, ENS_CELLER_NED, 0, MAKELPARAM(x, y));
  EXPECT_EQ(p->StyrY.Pos.Aktuel, fagPos);
  EXPECT_EQ(p->StyrX.Pos.Aktuel, ugePos);

  const uint32_t hovedPos = RaekkePos(PLAN_AKTI, akti);
  SendMessageA(h, ENS_RAEKKEHOVED_NED, 0, MAKELPARAM(PlanKolonneX(p, 1, PLAN_OMR_VENSTRE) + 3,
                                                       PlanRaekkeY(p, hovedPos) + 3));
  EXPECT_EQ(RaekkePos(PLAN_FAG, akti), 0u);  // folded again
  EXPECT_EQ(p->StyrY.Pos.Aktuel, RaekkePos(PLAN_AKTI, akti));

  SetFocus(h);
  EXPECT_EQ(GetFocus(), hwndHoved);
}

// A window made narrower than its row captions and summary leave room for
// cells, or lower than its headers leave room for rows, keeps no pane at its
// old size over the strip of the horizontal bar: the frame paints the strip
// beside the bar, with no old cells left there.
TEST_F(PlanVindue, EtVindueUdenPladsTilCellerBeholderIngenRuderFraFoer) {
  // Rows enough to fill the cell pane of the first layout to its bottom.
  for (int i = 0; i < 60; ++i) {
    char navn[8];
    snprintf(navn, sizeof navn, "X%02d", i);
    AddPgRel(gruppe, NyAkti(navn, navn), 'K');
  }
  for (const bool smal : {true, false}) {
    SCOPED_TRACE(smal ? "no room for cells" : "no room for rows");
    Aabn();
    const Ens &e = P()->Ens;
    RECT rc;
    GetClientRect(h, &rc);
    const int bredde = smal ? e.RudeX[ENS_CELLER] + static_cast<int>(e.HoejreBredde) : rc.right;
    // Low: the bar right under the headers, where the rows began.
    const int hoejde = smal ? rc.bottom - 100
                            : e.RudeY[ENS_CELLER] + GetSystemMetrics(SM_CYHSCROLL) + 2 + GetSystemMetrics(SM_CYFRAME);
    MoveWindow(h, 0, 0, bredde, hoejde, TRUE);
    tavo::test::PumpUntilIdle();
    ASSERT_EQ(e.RudeB[ENS_CELLER] == 0, smal);
    ASSERT_EQ(e.RudeH[ENS_CELLER] == 0, !smal);
    const int y0 = e.RudeY[ENS_HSCROLL], x0 = e.RudeX[ENS_HSCROLL] + e.RudeB[ENS_HSCROLL];
    int gamle = 0;
    std::string foerste;
    for (int y = y0; y < y0 + e.RudeH[ENS_HSCROLL]; ++y)
      for (int x = x0; x <= e.Areal[2] - 2; ++x)
        if (tavo::test::WindowPixel(h, x, y) != Fylder(0) && gamle++ == 0)
          foerste = std::to_string(x) + "," + std::to_string(y);
    EXPECT_EQ(gamle, 0) << "first at " << foerste;
    Luk();
  }
}

// A saved screen that holds the plan window opens it again through the
// factory, on the desktop as its parent and with the group's plan loaded.
TEST_F(PlanVindue, EnGemtSkaermGenaabnerDenPaaDesktoppen) {
  char gemtSti[sizeof StiTab.szskrm];
  memcpy(gemtSti, StiTab.szskrm, sizeof gemtSti);
  snprintf(StiTab.szskrm, sizeof StiTab.szskrm, "%sini\\skrm.ini", StiTab.szdata);
  const int32_t nul = 0, type = kPlanVindueType;
  const RECT rekt{10, 20, 900, 700};
  ASSERT_TRUE(WritePrivateProfileStringA("skrm3", "navn", "Plan", StiTab.szskrm));
  WritePrivateProfileStructA("skrm3", "skrm_cx", const_cast<int32_t *>(&nul), 4, StiTab.szskrm);
  WritePrivateProfileStructA("skrm3", "skrm_cy", const_cast<int32_t *>(&nul), 4, StiTab.szskrm);
  WritePrivateProfileStructA("skrm3", "desk0_id", const_cast<int32_t *>(&type), 4, StiTab.szskrm);
  WritePrivateProfileStructA("skrm3", "desk0_rect", const_cast<RECT *>(&rekt), sizeof rekt, StiTab.szskrm);

  tavo::test::StartDialogScript(30000);
  Svar(1);
  HentSkaerm(3);
  tavo::test::StopDialogScript();
  memcpy(StiTab.szskrm, gemtSti, sizeof gemtSti);
  h = FindVindueType(kPlanVindueType);
  ASSERT_NE(h, (HWND)0);
  EXPECT_EQ(GetParent(h), hwndDesktop);
  Plan *p = P();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->AktPlanGruppe, gruppe);
  EXPECT_NE(RaekkePos(PLAN_AKTI, akti), 0u);
}

}  // namespace
