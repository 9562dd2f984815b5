// The plan jobs' recount protocol on the plan-data mutex and the plan
// window's wait dialogs, driven through the dialog hook and the message log.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>
#include <thread>

#include "../data/pred_tabeller.h"
#include "../data/store_fixture.h"
#include "FF_PlanFyld.h"
#include "FF_PlanRec.h"
#include "ImpBehandl.h"
#include "KATALOG.h"
#include "OPTAEL.h"
#include "SKOLEDATA.h"
#include "TABOPER.h"
#include "HENTGEM.h"
#include "INDSTIL.h"
#include "PLAN.h"
#include "PLANIDX.h"
#include "PlanOpfTal.h"
#include "PlanTraad.h"
#include "RECPRED.h"
#include "TALTAB.h"
#include "UdskrivValg.h"
#include "smaadialoger.h"
#include "tavo/test_dialog.h"
#include "tavo/test_user.h"
#include "win/controls.h"
#include "../../vent.h"

namespace {

using Klok = std::chrono::steady_clock;

class PlanTraadeBase : public storetest::DataMappe {
 protected:
  Plan plan{};
  HANDLE gemtMutex = 0;
  void SetUp() override {
    storetest::DataMappe::SetUp();
    predtest::TommeTabeller();
    OpretTalMutex();
    gemtMutex = hPlanMutex;
    hPlanMutex = CreateMutexA(nullptr, FALSE, nullptr);
    ASSERT_NE(hPlanMutex, HANDLE{0});
    AllokerPlanTabeller(&plan);
    PlanOpdaterVenter.store(0);
    RegistrerPlanVenteSkabeloner();
  }
  void TearDown() override {
    VentPaaPlanTraade(&plan);
    tavo::test::StopDialogScript();
    if (hPlanMutex) CloseHandle(hPlanMutex);
    hPlanMutex = gemtMutex;
    TomPlan(&plan);
    TomPlanTabeller(&plan);
    FreePlanTab();
    PlanIndeksNulstil();
    PlanOpdaterVenter.store(0);
    storetest::DataMappe::TearDown();
  }
};

// A thread that holds a mutex until told to let go.
class Holder {
 public:
  explicit Holder(HANDLE h, bool somPlanJob = false) {
    t_ = std::thread([this, h, somPlanJob] {
      if (somPlanJob) {
        PlanLaas laas;
        taget_ = true;
        vent::Til([this] { return slip_.load(); });
      } else {
        WaitForSingleObject(h, INFINITE);
        taget_ = true;
        vent::Til([this] { return slip_.load(); });
        ReleaseMutex(h);
      }
    });
    EXPECT_TRUE(vent::Til([this] { return taget_.load(); })) << "the holder never took its mutex";
  }
  void Slip() {
    slip_ = true;
    if (t_.joinable()) t_.join();
  }
  ~Holder() { Slip(); }

 private:
  std::thread t_;
  std::atomic<bool> taget_{false}, slip_{false};
};

DWORD Udgangskode(HANDLE h) {
  WaitForSingleObject(h, INFINITE);
  DWORD kode = 99;
  GetExitCodeThread(h, &kode);
  return kode;
}

// ---- Job 3 ----

class PlanTraadeOptael : public PlanTraadeBase {};

TEST_F(PlanTraadeOptael, AnmodningerUnderEtHoldSamlesTilEnOptaelling) {
  // An entry no recount makes: it stays while the recount has not run.
  NyPlanTabPost()->akti = 4711;
  ASSERT_EQ(PlanTal.Antal, 1u);
  const uint32_t foer = PlanOptaellinger();
  {
    Holder job(hPlanMutex, true);
    for (int i = 0; i < 3; ++i) {
      const HANDLE h = StartPlanTraad(&plan, 3);
      ASSERT_NE(h, HANDLE{0});
      EXPECT_EQ(Udgangskode(h), 0u) << i;
      EXPECT_EQ(PlanOpdaterVenter.load(), 1u) << i;
      EXPECT_EQ(PlanTal.Antal, 1u) << i;
      EXPECT_EQ(PlanTal.PlanTab[1].akti, 4711u) << i;
    }
    EXPECT_EQ(PlanOptaellinger(), foer);
  }  // the job lets go: the pending recount runs
  VentPaaPlanTraade(&plan);
  EXPECT_EQ(PlanOptaellinger(), foer + 1);
  EXPECT_EQ(PlanOpdaterVenter.load(), 0u);
  EXPECT_EQ(PlanTal.Antal, 0u);
  EXPECT_EQ(plan.hPlanTraad, HANDLE{0});
}

TEST_F(PlanTraadeOptael, EfterladtMutexGiverResultat0OgRoerIkkeFlaget) {
  for (uint32_t flag : {0u, 1u}) {
    SCOPED_TRACE(flag);
    const HANDLE h = hPlanMutex;
    const HANDLE doed = CreateThread(
        nullptr, 0, [](LPVOID p) -> DWORD { return WaitForSingleObject(static_cast<HANDLE>(reinterpret_cast<uintptr_t>(p)), INFINITE); },
        reinterpret_cast<LPVOID>(static_cast<uintptr_t>(h)), 0, nullptr);
    ASSERT_NE(doed, HANDLE{0});
    WaitForSingleObject(doed, INFINITE);
    CloseHandle(doed);
    PlanOpdaterVenter.store(flag);
    const uint32_t foer = PlanOptaellinger();
    EXPECT_EQ(Udgangskode(StartPlanTraad(&plan, 3)), 0u);
    EXPECT_EQ(PlanOpdaterVenter.load(), flag);
    EXPECT_EQ(PlanOptaellinger(), foer);
    // The job gave the mutex back: it is free now.
    ASSERT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
    ReleaseMutex(h);
    PlanOpdaterVenter.store(0);
    VentPaaPlanTraade(&plan);
  }
}

// ---- The wait dialogs ----

class PlanTraadeDialoger : public PlanTraadeBase {};

// The positions the bar took, from the PBM messages it received.
std::vector<int> BarPositioner(const std::vector<tavo::test::LoggedMessage> &log, HWND bar) {
  std::vector<int> pos;
  int p = 0, skridt = 10;
  for (const auto &m : log) {
    if (m.hwnd != bar) continue;
    if (m.msg == PBM_SETPOS) p = static_cast<int>(m.wParam);
    else if (m.msg == PBM_SETSTEP) skridt = static_cast<int>(m.wParam);
    else if (m.msg == PBM_STEPIT) p = std::min(100, p + skridt);
    else continue;
    pos.push_back(p);
  }
  return pos;
}

TEST_F(PlanTraadeDialoger, OpdaterUdenVentetidVisesIkke) {
  for (bool nul : {false, true}) {
    SCOPED_TRACE(nul);
    tavo::test::StartDialogScript(2000);
    bool vist = false;
    tavo::test::AnswerNextDialog([&](const tavo::test::ShownDialog &) -> INT_PTR {
      vist = true;
      return IDCANCEL;
    });
    EXPECT_EQ(VentPaaMutex(nul ? HANDLE{0} : hPlanMutex), 1);
    EXPECT_FALSE(vist);
    tavo::test::StopDialogScript();
    // A free mutex is left free.
    ASSERT_EQ(WaitForSingleObject(hPlanMutex, 0), WAIT_OBJECT_0);
    ReleaseMutex(hPlanMutex);
  }
}

// The bar of a shown wait dialog, watched from its own thread: the time of
// each step, and at the second step the holder is told to let go and the
// step returns only once it has, so that the dialog's next wait finds the
// mutex free however late the threads run.
struct BarVagt {
  static inline WNDPROC gammel = nullptr;
  static inline std::vector<Klok::time_point> *tider = nullptr;
  static inline HANDLE toSkridt = 0, sluppet = 0;
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    const LRESULT r = CallWindowProcA(gammel, hwnd, msg, w, l);
    if (msg == PBM_SETSTEP || msg == PBM_STEPIT) tider->push_back(Klok::now());
    if (msg == PBM_STEPIT && tider->size() == 3) {
      SetEvent(toSkridt);
      WaitForSingleObject(sluppet, 60000);  // only a guard against a hang
    }
    return r;
  }
};

TEST_F(PlanTraadeDialoger, OpdaterVenterISkridtPaa700ms) {
  std::atomic<bool> taget{false};
  const HANDLE h = hPlanMutex;
  BarVagt::toSkridt = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  BarVagt::sluppet = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::vector<Klok::time_point> tider;
  BarVagt::tider = &tider;
  std::thread holder([&] {
    WaitForSingleObject(h, INFINITE);
    taget = true;
    WaitForSingleObject(BarVagt::toSkridt, 60000);  // only a guard against a hang
    ReleaseMutex(h);
    SetEvent(BarVagt::sluppet);
  });
  EXPECT_TRUE(vent::Til([&] { return taget.load(); })) << "the holder never took the plan mutex";
  tavo::test::StartDialogScript(10000);
  HWND bar = 0;
  std::string caption;
  tavo::test::AnswerNextDialog([&](const tavo::test::ShownDialog &d) -> INT_PTR {
    caption = d.caption;
    if (const auto *c = d.Control(IDC_VENTE_BAR)) bar = c->hwnd;
    if (bar)
      BarVagt::gammel = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BarVagt::Proc)));
    return 0;
  });
  tavo::test::StartMessageLog();
  const INT_PTR r = VentPaaMutex(h);
  const auto log = tavo::test::StopMessageLog();
  SetEvent(BarVagt::toSkridt);  // a holder still waiting lets go
  holder.join();
  CloseHandle(BarVagt::toSkridt);
  CloseHandle(BarVagt::sluppet);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(caption, "Opdater data");
  ASSERT_NE(bar, HWND{0});
  EXPECT_EQ(BarPositioner(log, bar), (std::vector<int>{10, 10, 20, 30, 100}));
  // Each step came after a wait of 700 ms that found the mutex taken.
  ASSERT_EQ(tider.size(), 3u);
  for (size_t i = 1; i < tider.size(); ++i)
    EXPECT_GE(tider[i] - tider[i - 1], std::chrono::milliseconds(700)) << "step " << i;
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
  // The dialog let the mutex go again.
  ASSERT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
  ReleaseMutex(h);
}

TEST_F(PlanTraadeDialoger, LukLukkerMutexOgEnRapportVenterIkkeBagefter) {
  for (bool optaget : {false, true}) {
    SCOPED_TRACE(optaget);
    if (!hPlanMutex) hPlanMutex = CreateMutexA(nullptr, FALSE, nullptr);
    tavo::test::StartDialogScript(5000);
    // The holder lets go 300 ms after the dialog shows.
    std::atomic<bool> taget{false}, vist{false};
    std::thread holder;
    if (optaget) {
      const HANDLE h = hPlanMutex;
      holder = std::thread([&, h] {
        WaitForSingleObject(h, INFINITE);
        taget = true;
        vent::Til([&] { return vist.load(); });  // no dialog: the test fails on its answer
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ReleaseMutex(h);
      });
      EXPECT_TRUE(vent::Til([&] { return taget.load(); })) << "the holder never took the plan mutex";
      tavo::test::AnswerNextDialog([&](const tavo::test::ShownDialog &) -> INT_PTR {
        vist = true;
        return 0;
      });
    }
    EXPECT_EQ(DialogBoxParamA(0, MAKEINTRESOURCE(IDD_PLAN_VENTE), 0, LukPlanDlgProc, reinterpret_cast<LPARAM>(&plan)),
              1);
    if (holder.joinable()) holder.join();
    EXPECT_EQ(hPlanMutex, HANDLE{0});
    // A report's wait on the plan mutex now ends at once, unseen.
    const auto t0 = Klok::now();
    EXPECT_EQ(VentPaaMutex(hPlanMutex), 1);
    EXPECT_LT(Klok::now() - t0, std::chrono::milliseconds(500));
    EXPECT_TRUE(tavo::test::DialogFailures().empty());
    tavo::test::StopDialogScript();
  }
}

TEST_F(PlanTraadeDialoger, GemTrinSkridtene) {
  tavo::test::StartDialogScript(10000);
  HWND bar = 0;
  tavo::test::AnswerNextDialog([&](const tavo::test::ShownDialog &d) -> INT_PTR {
    if (const auto *c = d.Control(IDC_VENTE_BAR)) bar = c->hwnd;
    return 0;
  });
  plan.GemAlt = 7;  // the save clears it
  tavo::test::StartMessageLog();
  const INT_PTR r =
      DialogBoxParamA(0, MAKEINTRESOURCE(IDD_PLAN_VENTE), 0, GemPlanTrinDlgProc, reinterpret_cast<LPARAM>(&plan));
  const auto log = tavo::test::StopMessageLog();
  EXPECT_EQ(r, 1);
  ASSERT_NE(bar, HWND{0});
  const std::vector<int> pos = BarPositioner(log, bar);
  ASSERT_GE(pos.size(), 6u);
  EXPECT_EQ(pos[0], 10);
  EXPECT_EQ(std::vector<int>(pos.end() - 5, pos.end()), (std::vector<int>{30, 30, 60, 90, 100}));
  EXPECT_EQ(plan.GemAlt, 0u);  // the save ran
}

// The support package's packing dialog is template 127 too: whichever of
// the two registers it last, the plan's save dialog has its text line and
// its bar.
TEST_F(PlanTraadeDialoger, SkabelonenDelesMedPakkedialogen) {
  for (bool smaaSidst : {false, true}) {
    SCOPED_TRACE(smaaSidst ? "the small dialogs registered last" : "the wait dialogs registered last");
    if (smaaSidst) {
      RegistrerPlanVenteSkabeloner();
      RegistrerSmaaDialoger();
    } else {
      RegistrerSmaaDialoger();
      RegistrerPlanVenteSkabeloner();
    }
    tavo::test::StartDialogScript(10000);
    bool tekst = false, bar = false;
    tavo::test::AnswerNextDialog([&](const tavo::test::ShownDialog &d) -> INT_PTR {
      tekst = d.Control(IDC_VENTE_TEKST) != nullptr;
      bar = d.Control(IDC_VENTE_BAR) != nullptr;
      return 0;
    });
    EXPECT_EQ(DialogBoxParamA(0, MAKEINTRESOURCE(IDD_PLAN_VENTE), 0, GemPlanDlgProc, reinterpret_cast<LPARAM>(&plan)), 1);
    tavo::test::StopDialogScript();
    EXPECT_TRUE(tekst);
    EXPECT_TRUE(bar);
  }
}

TEST_F(PlanTraadeDialoger, EscFoerFoersteMalingGoerIntet) {
  struct Tilfaelde {
    const char *navn;
    DLGPROC proc;
    int skabelon;
    bool mutexParam;
  };
  const Tilfaelde tabel[] = {{"hent", HentPlanDlgProc, IDD_VENTE, false},
                             {"gem", GemPlanDlgProc, IDD_PLAN_VENTE, false},
                             {"gemtrin", GemPlanTrinDlgProc, IDD_PLAN_VENTE, false},
                             {"opdater", OpdaterPlanDlgProc, IDD_PLAN_VENTE, true},
                             {"luk", LukPlanDlgProc, IDD_PLAN_VENTE, false}};
  Holder holder(hPlanMutex);  // the waiting dialogs have something to wait for
  const HANDLE h = hPlanMutex;
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    tavo::test::StartDialogScript(5000);
    tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &) -> INT_PTR {
      tavo::test::PressKey(VK_ESCAPE);
      return 0;
    });
    plan.GemAlt = 7;  // a save would clear it
    const LPARAM param = t.mutexParam ? static_cast<LPARAM>(h) : reinterpret_cast<LPARAM>(&plan);
    EXPECT_EQ(DialogBoxParamA(0, MAKEINTRESOURCE(t.skabelon), 0, t.proc, param), 2);
    EXPECT_EQ(plan.GemAlt, 7u);
    EXPECT_EQ(hPlanMutex, h);  // not closed
    EXPECT_TRUE(tavo::test::DialogFailures().empty());
    tavo::test::StopDialogScript();
  }
}

// ---- Lock order under load ----

// The plan of the made small school's first group, as the window holds it.
class PlanTraadeLaasorden : public ::testing::Test {
 protected:
  std::string mappe;
  Plan plan{};
  uint32_t gruppeTab[2] = {0, 1};
  HANDLE gemtMutex = 0;
  void SetUp() override {
    std::string skabelon = (std::filesystem::temp_directory_path() / "plantraadeXXXXXX").string();
    ASSERT_NE(mkdtemp(skabelon.data()), nullptr);
    mappe = skabelon;
    SkoleStoerrelse st;
    ASSERT_TRUE(SkoleStoerrelseFraNavn("small", &st));
    std::string fejl;
    ASSERT_EQ(LavSkoleData(mappe.c_str(), st, 1, &fejl), 0) << fejl;
    OpretTalMutex();
    BehandlData();
    ASSERT_GE(tvffpg.wRecCnt, 2u);
    gemtMutex = hPlanMutex;
    hPlanMutex = 0;
    AllokerPlanTabeller(&plan);
    const FfpgRec *g = TabRec<FfpgRec>(tvffpg, 1);
    plan.AktPlanGruppe = 1;
    plan.Fradato = g->Fradato;
    plan.Tildato = g->Tildato;
    plan.Visning = 'A';
    plan.StyrZ.ObjTab = gruppeTab;
    plan.StyrZ.Pos.Antal = 1;
    LavPeriodeTab(&plan, 1);
    for (uint32_t n = 1; n < tvffgrund.wRecCnt; ++n) {
      const FfgrundRec *r = TabRec<FfgrundRec>(tvffgrund, n);
      if (!PlanRecIBrug(r->Status) || r->ffpg_id != 1) continue;
      const uint32_t raekke = NyPlanRaekke(&plan, r, 0, false);
      plan.GrundTab[raekke].GrundRec = n;
    }
    OpretOverskrifter(&plan);
  }
  void TearDown() override {
    VentPaaPlanTraade(&plan);
    tavo::test::StopDialogScript();
    if (hPlanMutex) CloseHandle(hPlanMutex);
    hPlanMutex = gemtMutex;
    TomPlan(&plan);
    TomPlanTabeller(&plan);
    free(plan.PeriodeTab);
    free(plan.PeriodeSort);
    PlanOpdaterVenter.store(0);
    std::error_code ec;
    std::filesystem::remove_all(mappe, ec);
  }
  struct Billede {
    std::vector<std::vector<double>> poster;
    std::vector<double> mnd;
  };
  static Billede Tag() {
    Billede b;
    for (uint32_t n = 1; n <= PlanTal.Antal; ++n) {
      const PlanTabPost &p = PlanTal.PlanTab[n];
      b.poster.push_back({double(p.ffgrund), double(p.akti), double(p.skfa), double(p.anfo), double(p.UgeIdx),
                          double(p.MndIdx), double(p.SkemaLektioner), double(p.PlanLektioner), p.PlanUndervisning,
                          p.PlanTimer, p.PlanRettearbejde, p.PlanEksamen, p.Aktuel, p.Minutnorm, double(p.Art),
                          double(p.Ugedag), double(p.Kilde)});
    }
    const size_t celler = (size_t(PlanTalMndM) + 1) * (PlanTalMndF + 1);
    for (size_t i = 0; PlanTalMndTab && i < celler; ++i) {
      const PlanTalMndCelle &c = PlanTalMndTab[i];
      b.mnd.insert(b.mnd.end(), {c.Undervisning, c.Timer, c.Rettearbejde, c.Eksamen});
    }
    return b;
  }
};

// The data step leaves the actual figures out of the plan list; the
// follow-up's entries, the employee's report entries and the report
// dialogs' list of employees ask for them, and get what the planning
// window's own rebuild gives.
TEST_F(PlanTraadeLaasorden, DeAktuelleTalHentesNaarEnLaeserSpoergerEfterDem) {
  ASSERT_TRUE(HarEgenPlan);
  const Dato fra = SkemaPeriode.FraDato, til = SkemaPeriode.TilDato;
  auto Opfoelgning = [&] {
    std::vector<double> v;
    for (uint32_t f = 1; f < tvanfo.wRecCnt; ++f) {
      double sum = 0;
      for (const PlanOpfPost &p : PlanOpfPoster(f, fra, til, til, false)) sum += p.Aktuel;
      v.push_back(sum);
    }
    return v;
  };
  auto Rapport = [&] {
    std::vector<double> v;
    for (uint32_t f = 1; f < tvanfo.wRecCnt; ++f) {
      double sum = 0;
      for (const PlanTabPost &p : AnfoPlanPoster(f)) sum += p.Aktuel;
      v.push_back(sum);
    }
    return v;
  };
  // The report dialogs' list of employees: the ones whose events or
  // postings alone made an entry too.
  auto Liste = [] {
    HWND l = CreateWindowExA(0, WC_LISTBOX, "", WS_POPUP, 0, 0, 200, 200, 0, 0, 0, nullptr);
    FyldAnfoListe(l);
    std::vector<double> v{static_cast<double>(SendMessageA(l, LB_GETCOUNT, 0, 0))};
    DestroyWindow(l);
    return v;
  };
  ByggPlanAktuel();
  const std::vector<double> opf = Opfoelgning(), rap = Rapport(), liste = Liste();
  ASSERT_GT(std::count_if(opf.begin(), opf.end(), [](double x) { return x != 0; }), 0);
  const struct {
    const char *navn;
    std::function<std::vector<double>()> laes;
    const std::vector<double> &forventet;
  } laesere[] = {{"the follow-up", Opfoelgning, opf}, {"the employee's report", Rapport, rap}, {"the list", Liste, liste}};
  for (const auto &l : laesere) {
    SCOPED_TRACE(l.navn);
    BehandlData();
    EXPECT_FALSE(PlanAktuelTaelles());
    EXPECT_EQ(l.laes(), l.forventet);
    EXPECT_TRUE(PlanAktuelTaelles());
  }
}

TEST_F(PlanTraadeLaasorden, MangeJobUnderVentedialogerneEnderSomEnOptaelling) {
  // One recount on the quiet plan is the answer.
  CountPlanTal();
  TagTalMutex();
  CountSkemaTal();
  CountTimoakTal();
  CountPlanTalMnd();
  SlipTalMutex();
  const Billede stille = Tag();
  ASSERT_GT(stille.poster.size(), 0u);
  FreePlanTab();
  PlanIndeksNulstil();
  if (PlanTalMndTab) memset(PlanTalMndTab, 0, sizeof(PlanTalMndCelle) * (size_t(PlanTalMndM) + 1) * (PlanTalMndF + 1));

  hPlanMutex = CreateMutexA(nullptr, FALSE, nullptr);
  tavo::test::StartDialogScript(20000);
  for (int i = 0; i < 400; ++i) tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &) -> INT_PTR { return 0; });
  const auto t0 = Klok::now();
  std::atomic<bool> faerdig{false};
  std::thread starter([&] {
    const int andre[] = {1, 2, 4, 5};
    for (int i = 0; i < 50; ++i) {
      StartPlanTraad(&plan, 3);
      if (i % 5 == 0) StartPlanTraad(&plan, andre[(i / 5) % 4]);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    faerdig = true;
  });
  // The main thread waits as a report does: the plan mutex, then the count
  // mutex, again and again while the jobs run.
  while (!faerdig.load() && Klok::now() - t0 < std::chrono::seconds(60)) {
    EXPECT_EQ(VentPaaMutex(hPlanMutex), 1);
    EXPECT_EQ(VentPaaMutex(TalMutex), 1);
  }
  starter.join();
  EXPECT_EQ(VentPaaMutex(hPlanMutex), 1);
  VentPaaPlanTraade(&plan);
  EXPECT_LT(Klok::now() - t0, std::chrono::seconds(60));
  EXPECT_EQ(PlanOpdaterVenter.load(), 0u);
  const Billede slut = Tag();
  EXPECT_EQ(slut.poster, stille.poster);
  EXPECT_EQ(slut.mnd, stille.mnd);
}

}  // namespace
