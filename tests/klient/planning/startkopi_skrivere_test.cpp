// Every writer of the event and posting files keeps their start copies equal
// to them in its own commit, so that leaving a run without saving puts back
// exactly what was last written, and the count of what waits to be sent
// (data\CntLokaleBeg.dat, by which the start menu warns before it deletes
// the data) true to them, as the integrity check recounts it: the plan's
// flip into postings, save all, the background save, the restore, a new
// schedule period and the emptying of the data set, one after another on a
// small plan.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DATAKONTROL.h"
#include "FF_PlanPost.h"
#include "GEMNING.h"
#include "HENTGEM.h"
#include "KROGE.h"
#include "LOGVISNING.h"
#include "NULSTIL.h"
#include "PERIODE.h"
#include "PROGVINDUER.h"
#include "SIDEFIL.h"
#include "SKEREC.h"
#include "TIMOAK.h"
#include "VEDLIGE.h"
#include "plan_fixtur.h"
#include "ressourcer.h"
#include "tavo/test_dialog.h"

namespace {

namespace fs = std::filesystem;
namespace tt = tavo::test;
using plantest::PlanFixtur;

constexpr Uge kUge46 = 202446;

class StartKopiSkrivere : public PlanFixtur {
 protected:
  HWND gemtHoved = 0;
  TimoakKroge gemtTimoak{};
  VedligeKroge gemtVedlige{};
  HentGemKroge gemtHentGem{};
  uint32_t akti = 0, anne = 0, opg = 0;

  void SetUp() override {
    PlanFixtur::SetUp();
    gemtHoved = hwndHoved;
    hwndHoved = 0;
    RegistrerOrvaneRessourcer();
    std::snprintf(NotepadWindowsMappe, sizeof NotepadWindowsMappe, "%s", (rod / "ingen").c_str());
    gemtTimoak = TimoakKrog;
    gemtVedlige = VedligeKrog;
    gemtHentGem = HentGemKrog;
    HentGemKrog = HentGemKroge{};
    VenteDialogLukPause = 0;
    // The data store's and the postings' slots as the program wires them.
    InstallerDataKroge();
    InstallerImportKroge();
    EksportPlanTal = 0;
    // The installation and the period as the integrity check reads them.
    SkrivIni("[global]\r\ninsnr=7\r\nfradato=20240801\r\ntildato=20250731\r\n");
    plan.Visning = 'M';
    akti = NyAkti("Kursus", "K");
    anne = NyAnfo("ABE", "1", "Anne Berg");
    const uint32_t hoved = Raekke(PLAN_MEDA, 0, 0, anne);
    opg = Raekke(PLAN_OPG_TIMER, akti, 0, anne);
    Orden({hoved, opg});
    Kolonner({{31}, {33, 0, kUge46}});
    T(opg, kUge46).Timer = 2.0f;
    T(opg, kUge46).PlanStatus = PS_UGE;
    tt::StartDialogScript(10000);
  }
  void TearDown() override {
    tt::StopDialogScript();
    TimoakKrog = gemtTimoak;
    VedligeKrog = gemtVedlige;
    HentGemKrog = gemtHentGem;
    NotepadWindowsMappe[0] = '\0';
    hwndHoved = gemtHoved;
    EksportPlanTal = 0;
    PlanFixtur::TearDown();
  }

  // An event row of the own installation in the week.
  void Begivenhed(Uge uge, uint32_t id) {
    TabVar *b = SkemabegBucket(uge);
    ASSERT_NE(b, nullptr);
    b->FoersteLedige = b->wRecCnt;
    const uint32_t n = NewRec(&tdske, b);
    ASSERT_NE(n, 0u);
    SkeRec *s = reinterpret_cast<SkeRec *>(GetRec(&tdske, b, n));
    s->id = id;
    s->Status = 0x40;
    s->akti_id = akti;
    s->anfo_id = anne;
    s->Dag = 3;
    s->Starttid = 800;
    s->Sluttid = 845;
    s->Ejer = plantest::kEgen;
    s->Forste = n;
  }
  std::string Indhold(const std::string &navn) const {
    std::ifstream i(Fil(navn), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(i), std::istreambuf_iterator<char>());
  }
};

TEST_F(StartKopiSkrivere, EveryWriterOfTheEventFilesCopiesThemInItsCommit) {
  // The folder as a start leaves it: the files saved, their copies made.
  Begivenhed(202440, 9001);
  ASSERT_TRUE(GemAlleData(0, 0));
  ASSERT_TRUE(GemStartKopi());
  ASSERT_TRUE(Findes("skemabegkopi.dat"));
  ASSERT_TRUE(Findes("timoakkopi.dat"));

  // Each writer after what it needs: changes in the program, or files
  // changed behind its back.
  const struct {
    const char *navn;
    std::function<void()> forbered, skriv;
  } skrivere[] = {
      {"the plan's flip into postings", [] {},
       [&] {
         const uint32_t alle[3] = {0, 0, 1};
         tt::AnswerNextDialog([](const tt::ShownDialog &) { return INT_PTR{IDYES}; });
         tt::AnswerNextDialog([](const tt::ShownDialog &) { return INT_PTR{IDOK}; });
         plan.StyrY.Pos.Aktuel = 1;
         plan.StyrX.Pos.Aktuel = 2;
         VipPlanposter(&plan, alle);
         ASSERT_NE(FindTimoak(akti, anne, 20241113), nullptr);
       }},
      {"save all",
       [&] {
         Begivenhed(202441, 9002);
         ASSERT_EQ(AddTimoakPost(akti, anne, 20241120, 150, 0), 1);
         DataAendret = 1;
       },
       [] { ASSERT_TRUE(GemAlleData(0, 0)); }},
      {"the background save",
       [&] {
         Begivenhed(202442, 9003);
         ASSERT_EQ(AddTimoakPost(akti, anne, 20241127, 250, 0), 1);
         DataAendret = 1;
       },
       [] {
         AutoGemBlok blok{};
         HANDLE h = StartAutoGemAlleData(&blok);
         ASSERT_NE(h, HANDLE{});
         ASSERT_EQ(WaitForSingleObject(h, 30000), WAIT_OBJECT_0);
         CloseHandle(h);
         ASSERT_EQ(blok.Fejlet.load(), 0u);
       }},
      {"quit without saving, the files changed behind the program's back",
       [&] {
         // As another program's save writes them: new files renamed over
         // the old ones.
         for (const char *n : {"skemabeg.dat", "timoak.dat"}) {
           const fs::path ny = fs::path(Fil(n)).string() + ".anden";
           std::ofstream(ny, std::ios::binary) << Indhold(n) << "rørt";
           fs::rename(ny, Fil(n));
         }
       },
       [] { ASSERT_TRUE(GendanStartKopi()); }},
      {"a new schedule period, a month shorter",
       [&] {
         Begivenhed(202528, 9004);
         ASSERT_EQ(AddTimoakPost(akti, anne, 20250709, 300, 0), 1);
         DataAendret = 1;
         ASSERT_TRUE(GemAlleData(0, 0));
       },
       [] { SkiftPeriode(SkemaPeriode.FraDato, 20250630, SkemaPeriode.LaasDato); }},
      {"the data set emptied", [] {}, [] { ResetAllData(); }},
  };
  for (const auto &s : skrivere) {
    SCOPED_TRACE(s.navn);
    s.forbered();
    const std::string foer = Indhold("skemabeg.dat") + "|" + Indhold("timoak.dat");
    s.skriv();
    EXPECT_NE(Indhold("skemabeg.dat") + "|" + Indhold("timoak.dat"), foer) << "the writer wrote nothing";
    for (const char *n : {"skemabeg", "timoak"}) {
      const std::string fil = std::string(n) + ".dat", kopi = std::string(n) + "kopi.dat";
      EXPECT_EQ(Findes(fil), Findes(kopi)) << fil;
      EXPECT_TRUE(Indhold(fil) == Indhold(kopi))
          << fil << " holds " << Indhold(fil).size() << " bytes, its copy " << Indhold(kopi).size();
    }
    EXPECT_TRUE(Findes("CntLokaleBeg.dat"));
    std::vector<Brud> taelling;
    for (const Brud &b : KontrollerDataMappe(rod))
      if (b.Fakta == "eksporttal") taelling.push_back(b);
    EXPECT_TRUE(taelling.empty()) << BrudTekst(taelling);
  }
}

}  // namespace
