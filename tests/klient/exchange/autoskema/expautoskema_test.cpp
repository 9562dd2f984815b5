// The AutoSkema export: the whole document of a fixture week against a
// hand-written file, the format's edge cases, the refusals, the stops that
// must leave no file and no deleted event, the deletion of the week's
// earlier results that reaches the disk only with the document, the group
// dialog, and the command from the menu as the user gives it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ExpAutoSkema.h"
#include "FOELGEFIL.h"
#include "HENTGEM.h"
#include "LOGFIL.h"
#include "TABOPER.h"
#include "MENUKOMMANDO.h"
#include "autoskema_fixture.h"
#include "eksportdlg.h"
#include "tavo/test_file.h"
#include "tavo/test_gdi.h"
#include "tavo/test_user.h"
#include "win/controls.h"

namespace {

using namespace autotest;
using tavo::test::ShownDialog;

struct Boks {
  std::string tekst, titel;
};

std::vector<Boks> Bokse() {
  std::vector<Boks> v;
  for (const auto &m : tavo::test::MessageBoxesShown()) v.push_back({m.text, m.caption});
  return v;
}

class ExpAutoSkemaTest : public AutoSkole {
 public:
  uint32_t akti1 = 0, akti2 = 0, anfo1 = 0, anfo2 = 0, fag1 = 0, fag2 = 0, risy = 0, loka1 = 0, loka3 = 0;
  uint32_t gruppeA = 0, gruppeB = 0, autoBeg = 0;

  // The fixture week: one ordinary event, one earlier AutoSkema event and
  // one deleted event; a plan row of the current group that shares its
  // teacher with a row of another group.
  void Skolen() {
    risy = Ring(401, "STD", {{800, 845, 1.0f}, {845, 945, 1.5f}});
    akti1 = Aktivitet(101, "1a", risy);
    akti2 = Aktivitet(102, "2b", 0);
    const uint32_t m1 = Meda(501, "AB"), m2 = Meda(502, "CD");
    anfo1 = AnfoMed(601, m1);
    anfo2 = AnfoMed(602, m2);
    fag1 = Fag(301, "DAN", "Dansk");
    fag2 = Fag(302, "MAT", "Matematik");
    loka1 = Lokale(701, 1, "28");
    const uint32_t arkiv = Lokale(702, 0x80000001u, "30");
    loka3 = Lokale(703, 2, "");
    const uint32_t p1 = Person(801), p2 = Person(802);
    Tilmeld(p1, akti1, 20240801, 20250731);
    Tilmeld(p2, akti1, 20250101, 20250731);

    Begivenhed(9001, 0x50, 1, 1, 800, 845, risy, fag1, {{akti1, anfo1, 0}, {0, 0, loka1}});
    autoBeg = Begivenhed(9002, 128, 2, 1, 800, 845, risy, fag1, {{akti1, anfo1, 0}});
    Begivenhed(9003, 0x48, 2, 2, 845, 945, risy, fag1, {{akti1, anfo1, 0}});

    gruppeA = Gruppe(1, "Gruppe A");
    gruppeB = Gruppe(2, "Gruppe B");
    // 4 lessons planned, 1 scheduled: 3 to place.
    PlanRaekke(gruppeA, akti1, fag1, anfo1, 0, 0, 400, 40);
    PlanRaekke(gruppeB, akti2, fag2, anfo1, anfo2, 1, 200, 20);

    Prioritet(anfo1, 1, 1000, 1200, 1);
    Prioritet(anfo1, 1, 800, 1000, 1);
    Prioritet(anfo1, 2, 800, 900, 2);
    Prioritet(anfo2, 3, 900, 1000, 1);
    Prioritet(anfo2, 4, 900, 1000, 1, 0x48);  // a deletion not yet sent
    AktiLokale(akti1, loka1);
    AktiLokale(akti1, arkiv);
    AktiLokale(akti2, loka3);
    FagLokale(fag1, loka1);
    FagLokale(fag2, loka3);
  }

  // Answers the group dialog: the groups left selected, then OK, or
  // Annuller; the lines it showed are kept.
  std::vector<std::string> viste;
  void SvarGrupper(bool ok, std::function<void(HWND liste)> vaelg = nullptr) {
    tavo::test::AnswerNextDialog([this, ok, vaelg](const ShownDialog &d) -> INT_PTR {
      EXPECT_EQ(d.caption, "Medarbejder i andre plan grupper");
      HWND liste = GetDlgItem(d.hwnd, IDC_ANDRE_GRUPPER);
      const LRESULT n = SendMessageA(liste, LB_GETCOUNT, 0, 0);
      for (LRESULT i = 0; i < n; ++i) {
        char linje[300] = {};
        SendMessageA(liste, LB_GETTEXT, i, reinterpret_cast<LPARAM>(linje));
        viste.push_back(std::string(linje) + (SendMessageA(liste, LB_GETSEL, i, 0) > 0 ? " [valgt]" : ""));
      }
      if (const char *ud = std::getenv("TAVO_SNAPSHOT_DIR")) {
        tavo::test::PumpUntilIdle();
        tavo::test::SaveWindowPng(d.hwnd, (std::string(ud) + "/andre_plan_grupper.png").c_str());
      }
      if (vaelg) vaelg(liste);
      SendMessageA(d.hwnd, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
      return 0;
    });
  }
};

TEST_F(ExpAutoSkemaTest, TheFixtureWeekIsWrittenByteForByte) {
  Skolen();
  AabnPlan(gruppeA);
  SvarGrupper(true);
  ExpAutoSkema();
  const std::string forventet = LaesFil(fs::path(TAVO_FIXTURES) / "exchange" / "as_exp_uge52.json");
  const std::string skrevet = LaesFil(Eksport());
  EXPECT_EQ(skrevet, forventet);
  EXPECT_TRUE(GyldigJson(skrevet));
  // The group line: the name, a blank and the number in a field of 200.
  ASSERT_EQ(viste.size(), 1u);
  EXPECT_EQ(viste[0], "Gruppe B " + std::string(199, ' ') + "2 [valgt]");
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
  // The obsolete parameter is gone from the parameters file.
  WritePrivateProfileStringA("straffaktorer", "undervisning_i_lektion_7_eller_8", "5", StiTab.szautoske);
  SvarGrupper(false);
  ExpAutoSkema();
  char buf[16];
  GetPrivateProfileStringA("straffaktorer", "undervisning_i_lektion_7_eller_8", "", buf, sizeof buf,
                           StiTab.szautoske);
  EXPECT_STREQ(buf, "");
}

TEST_F(ExpAutoSkemaTest, ParametersAreReadEachTime) {
  AabnPlan(0);
  WritePrivateProfileStringA("global", "antalkoersler", "5", StiTab.szautoske);
  WritePrivateProfileStringA("global", "regn_i_minutter", "0", StiTab.szautoske);
  WritePrivateProfileStringA("straffaktorer", "sene_lektioner", "9", StiTab.szautoske);
  ExpAutoSkema();
  const std::string d = LaesFil(Eksport());
  EXPECT_NE(d.find("\"antalkoersler\":5,"), std::string::npos) << d;
  EXPECT_NE(d.find("\"regn_i_minutter\":false,"), std::string::npos) << d;
  EXPECT_NE(d.find(",\"sene_lektioner\":9,"), std::string::npos) << d;
}

// The document's edge cases and the bounds of what it takes in, each on a
// fixture of its own.
TEST_F(ExpAutoSkemaTest, EdgeCasesOfTheFormat) {
  struct Tilfaelde {
    const char *navn;
    std::function<void(ExpAutoSkemaTest &)> skole;
    std::string forventet;
  };
  const std::vector<Tilfaelde> tabel = {
      {"a week without events", [](ExpAutoSkemaTest &) {}, "\"skemabegivenheder\":[\n]\n,\n"},
      {"a first lesson starting at 0",
       [](ExpAutoSkemaTest &t) {
         const uint32_t r = t.Ring(402, "NUL", {{0, 845, 1.0f}});
         const uint32_t a = t.Aktivitet(103, "3c", r);
         t.Begivenhed(9100, 0x50, 3, 1, 0, 845, r, 0, {{a, 0, 0}});
       },
       "\"lektioner\":[{\"lektion\":1,\"antal_std_lektioner\":1.00,\"starttid\":0,\"sluttid\":845}]}\n]\n"},
      {"a name with a quote, a backslash, a tab and a blank",
       [](ExpAutoSkemaTest &t) {
         const uint32_t a = t.Aktivitet(104, "4\"d\\e\tf g", 0);
         t.Begivenhed(9101, 0x50, 1, 2, 845, 930, 0, 0, {{a, 0, 0}});
       },
       "\"aktivitet\":\"4\\\"d\\\\e\\u0009f g\""},
      {"a name that fills its field",
       [](ExpAutoSkemaTest &t) {
         const uint32_t a = t.Aktivitet(107, "", 0);
         memcpy(reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, a))->Aktivitet, "ABCDEFGHIJKLMNOP", 16);
         t.Begivenhed(9109, 0x50, 1, 2, 845, 930, 0, 0, {{a, 0, 0}});
       },
       "\"aktivitet\":\"ABCDEFGHIJKLMNOP\","},
      {"a ring system of 48 lessons",
       [](ExpAutoSkemaTest &t) {
         std::vector<std::tuple<uint32_t, uint32_t, float>> lektioner;
         for (uint32_t l = 0; l < 48; ++l) lektioner.push_back({700 + l, 730 + l, 1.0f});
         const uint32_t r = t.Ring(403, "48", lektioner);
         t.Begivenhed(9110, 0x50, 1, 1, 700, 730, r, 0, {{t.Aktivitet(108, "8h", r), 0, 0}});
       },
       "{\"lektion\":48,\"antal_std_lektioner\":1.00,\"starttid\":747,\"sluttid\":777}]}\n]\n"},
      {"events whose first row has only a teacher or only a room",
       [](ExpAutoSkemaTest &t) {
         t.Begivenhed(9103, 0x50, 2, 1, 800, 845, 0, 0, {{0, t.AnfoMed(606, t.Meda(506, "EF")), 0}});
         t.Begivenhed(9104, 0x50, 2, 2, 845, 930, 0, 0, {{0, 0, t.Lokale(716, 1, "")}});
       },
       "\"skemabegivenheder\":[\n"
       "{\"skemabeg_id\":9103,\"dato\":20241224,\"lektion\":1,\"start\":800,\"slut\":845,\"risy_id\":0,\"skfa_id\":0,"
       "\"akti\":[],\n\"undervisere\":[{\"anfo_id\":606,\"meda_id\":506}],\"loka\":[],\n\"elever\":[]},\n"
       "{\"skemabeg_id\":9104,\"dato\":20241224,\"lektion\":2,\"start\":845,\"slut\":930,\"risy_id\":0,\"skfa_id\":0,"
       "\"akti\":[],\n\"undervisere\":[],\"loka\":[716],\n\"elever\":[]}\n]\n"},
      {"rooms at the ends of the live statuses and of the period",
       [](ExpAutoSkemaTest &t) {
         auto rum = [&t](uint32_t id, uint8_t status, Dato fra, Dato til) {
           LokaRec *l = reinterpret_cast<LokaRec *>(GetRec(&tdloka, &tvloka, t.Lokale(id, 1, "5")));
           l->Status = status;
           l->Fradato = fra;
           l->Tildato = til;
         };
         rum(712, 29, 20240801, 20250731);
         rum(713, 30, 20240801, 20250731);
         rum(714, 10, 20250731, 20251231);
         rum(715, 10, 20240101, 20240801);
       },
       "\"lokaler\":[\n{\"loka_id\":712,\"undervisningspladser\":5},\n{\"loka_id\":714,\"undervisningspladser\":5},\n"
       "{\"loka_id\":715,\"undervisningspladser\":5}\n]\n"},
      // The period runs from Thursday 1 August 2024 to Thursday 31 July 2025.
      {"the period's first week", [](ExpAutoSkemaTest &) { SaetAktuelDato(20240801); }, "\"ugenr\":202431"},
      {"the period's last week", [](ExpAutoSkemaTest &) { SaetAktuelDato(20250731); }, "\"ugenr\":202531"},
      {"holidays on a Thursday and a Friday", [](ExpAutoSkemaTest &) { SaetAktuelDato(20250416); },
       "\"skolefridage\":[\n{\"dagnr\":4},\n{\"dagnr\":5}\n]\n"},
      {"an activity's rooms in record order",
       [](ExpAutoSkemaTest &t) {
         const uint32_t a = t.Aktivitet(122, "12l", 0);
         t.AktiLokale(a, t.Lokale(718, 1, ""));
         t.AktiLokale(a, t.Lokale(717, 1, ""));
         t.Begivenhed(9113, 0x50, 1, 1, 800, 845, 0, 0, {{a, 0, 0}});
       },
       "{\"akti_id\":122, \"lokaler\":[{\"loka_id\":718,\"prioritet\":1},{\"loka_id\":717,\"prioritet\":1}]}"},
      {"working periods of a day with the same start in record order",
       [](ExpAutoSkemaTest &t) {
         const uint32_t g = t.Gruppe(1, "Gruppe A");
         const uint32_t l = t.AnfoMed(610, t.Meda(510, "OP"));
         t.PlanRaekke(g, t.Aktivitet(123, "13m", 0), t.Fag(309, "KEM", "Kemi"), l, 0, 2, 20, 20);
         t.Prioritet(l, 1, 800, 900, 1);
         t.Prioritet(l, 1, 800, 1000, 2);
         t.AabnPlan(g);
       },
       "{\"meda_id\":510, \"perioder\":[\n{\"ugedag\":1,\"starttid\":800,\"sluttid\":900,\"prioritet\":1},\n"
       "{\"ugedag\":1,\"starttid\":800,\"sluttid\":1000,\"prioritet\":2}]}"},
      {"a room group not selected",
       [](ExpAutoSkemaTest &t) {
         HuskGruppe[GRP_LOKA] = 2;
         t.Lokale(710, 1, "10");
         t.Lokale(711, 2, "abc");
       },
       "\"lokaler\":[\n{\"loka_id\":711,\"undervisningspladser\":0}\n]\n"},
      {"empty relation and period arrays",
       [](ExpAutoSkemaTest &) {},
       "\"medaarbejdsperioder\":[\n]\n,\n\"skolefag_lokale\":[\n]\n,\n\"aktivitet_lokale\":[\n]\n,\n"},
      {"enrolments that end or start on the event's date",
       [](ExpAutoSkemaTest &t) {
         const uint32_t a = t.Aktivitet(105, "5e", 0);
         t.Tilmeld(t.Person(811), a, 20240801, 20241223);
         t.Tilmeld(t.Person(812), a, 20240801, 20241222);
         t.Tilmeld(t.Person(813), a, 20241223, 20250731);
         t.Tilmeld(t.Person(814), a, 20241224, 20250731);
         t.Begivenhed(9102, 0x50, 1, 1, 800, 845, 0, 0, {{a, 0, 0}});
       },
       "\"elever\":[811,813]}"},
      {"exactly five blocks of lessons",
       [](ExpAutoSkemaTest &t) {
         const uint32_t g = t.Gruppe(1, "Gruppe A");
         t.PlanRaekke(g, t.Aktivitet(106, "6f", 0), t.Fag(306, "ENG", "Engelsk"), t.AnfoMed(606, t.Meda(506, "EF")),
                      0, 2, 100, 100);
         t.AabnPlan(g);
       },
       "\"lektionsblok\":2,\"lektionsafstand\":0,\n\"undervisere\":[{\"anfo_id\":606,\"meda_id\":506}],\n"
       "\"uger\":[{\"ugenr\":202452,\"lektioner\":10}]}"},
      {"a plan row with only a second teacher, of an activity of this week alone",
       [](ExpAutoSkemaTest &t) {
         const uint32_t g = t.Gruppe(1, "Gruppe A");
         const uint32_t a = t.Aktivitet(109, "9i", 0);
         AktiRec *r = reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, a));
         r->StartUge = r->SlutUge = kUge;
         t.PlanRaekke(g, a, t.Fag(307, "TYS", "Tysk"), 0, t.AnfoMed(607, t.Meda(507, "GH")), 2, 20, 20);
         t.AabnPlan(g);
       },
       "{\"akti_id\":109,\"skfa_id\":307,\"loka_id\":0,\"antalelever\":0,\"lektionerialt\":2,\"lektionsblok\":2,"
       "\"lektionsafstand\":0,\n\"undervisere\":[{\"anfo_id\":607,\"meda_id\":507}],\n"},
      // The lessons scheduled count those of the first teacher: a row they
      // fill is left out, another gives what is left.
      {"lessons already scheduled for the first teacher",
       [](ExpAutoSkemaTest &t) {
         const uint32_t g = t.Gruppe(1, "Gruppe A");
         const uint32_t fag = t.Fag(308, "FYS", "Fysik");
         const uint32_t a = t.AnfoMed(608, t.Meda(508, "IJ")), b = t.AnfoMed(609, t.Meda(509, "KL"));
         const uint32_t fyldt = t.Aktivitet(110, "10j", 0), rest = t.Aktivitet(111, "11k", 0);
         t.PlanRaekke(g, fyldt, fag, a, b, 2, 10, 10);
         t.PlanRaekke(g, rest, fag, a, b, 2, 30, 30);
         t.Begivenhed(9111, 0x50, 1, 1, 800, 845, 0, fag, {{fyldt, a, 0}});
         t.Begivenhed(9112, 0x50, 1, 2, 845, 930, 0, fag, {{rest, a, 0}});
         t.AabnPlan(g);
       },
       "\"planbegivenheder\":[\n{\"akti_id\":111,\"skfa_id\":308,\"loka_id\":0,\"antalelever\":0,\"lektionerialt\":3,"
       "\"lektionsblok\":2,\"lektionsafstand\":0,\n\"undervisere\":[{\"anfo_id\":608,\"meda_id\":508},"
       "{\"anfo_id\":609,\"meda_id\":509}],\n\"uger\":[{\"ugenr\":202452,\"lektioner\":2}]}]\n"},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    TearDown();
    SetUp();
    t.skole(*this);
    if (!planVindue) AabnPlan(0);
    ExpAutoSkema();
    const std::string d = LaesFil(Eksport());
    EXPECT_NE(d.find(t.forventet), std::string::npos) << d;
    EXPECT_TRUE(GyldigJson(d)) << d;
  }
}

// Each refusal shows its box and changes no file and no event.
TEST_F(ExpAutoSkemaTest, RefusalsLeaveEverythingAsItWas) {
  struct Tilfaelde {
    const char *navn;
    bool plan;
    std::vector<const char *> filer;  // in data/, each holding "gammel"
    Boks boks;
    const char *job = nullptr;  // data/as_job.dat, where the job has its record
  };
  const std::vector<Tilfaelde> tabel = {
      {"no plan window", false, {},
       {"Planmodul skal være åbent for at kunne eksportere til autoskema", "Planmodul ikke åbent!"}},
      // No contact of this run has seen the job at the server: the box says
      // what the program knows.
      {"the export is at the server", true, {"as_exp.json", "as_exp.json.gz"},
       {"Der er allerede sendt en eksportfil til AutoSkema.\nSvaret hentes ved næste kontakt med serveren; har "
        "serveren ikke eksportfilen, sendes den igen.\nDu kan ikke lave en ny eksport, før svaret er hentet.",
        "AutoSkema Eksport!"}},
      {"only the packed export is left, at the server", true, {"as_exp.json.gz"},
       {"Der er allerede sendt en eksportfil til AutoSkema.\nSvaret hentes ved næste kontakt med serveren; har "
        "serveren ikke eksportfilen, sendes den igen.\nDu kan ikke lave en ny eksport, før svaret er hentet.",
        "AutoSkema Eksport!"}},
      // The record says the export of week 202452 was sent: the box says
      // whether the folder still holds the document.
      {"the sent export is left unpacked only", true, {"as_exp.json"},
       {"Der er allerede sendt en eksportfil for uge 202452 til AutoSkema.\nSvaret hentes ved næste kontakt med "
        "serveren; har serveren ikke eksportfilen, sendes den igen.\nDu kan ikke lave en ny eksport, før svaret er "
        "hentet.",
        "AutoSkema Eksport!"},
       "2 3 202452 0\n"},
      {"the sent export is gone from the folder", true, {},
       {"Der er allerede sendt en eksportfil for uge 202452 til AutoSkema.\nEksportfilen findes ikke længere i "
        "datamappen. Ved næste kontakt med serveren hentes svaret, eller jobbet opgives, hvis serveren ikke har "
        "det.\nDu kan ikke lave en ny eksport, før svaret er hentet.",
        "AutoSkema Eksport!"},
       "2 3 202452 0\n"},
      {"an answer waits", true, {"as_imp.json"},
       {"Der ligger et svar fra AutoSkema, som endnu ikke er indlæst.\nIndlæs det med \"Import fra AutoSkema\", "
        "før du laver en ny eksport.",
        "AutoSkema Eksport!"}},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    TearDown();
    SetUp();
    Skolen();
    if (t.plan) AabnPlan(gruppeA);
    for (const char *f : t.filer) std::ofstream(rod / "data" / f) << "gammel";
    if (t.job) std::ofstream(rod / "data" / "as_job.dat", std::ios::binary) << t.job;
    const std::vector<uint32_t> foer = Statusser();
    ExpAutoSkema();
    const auto b = Bokse();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].tekst, t.boks.tekst);
    EXPECT_EQ(b[0].titel, t.boks.titel);
    std::set<std::string> filer;
    for (const auto &e : fs::directory_iterator(rod / "data"))
      if (e.path().filename().string().rfind("as_", 0) == 0) filer.insert(e.path().filename().string());
    std::set<std::string> forventet(t.filer.begin(), t.filer.end());
    if (t.job) forventet.insert("as_job.dat");
    EXPECT_EQ(filer, forventet);
    for (const char *f : t.filer) EXPECT_EQ(LaesFil(rod / "data" / f), "gammel");
    if (t.job) {
      EXPECT_EQ(LaesFil(rod / "data" / "as_job.dat"), t.job);
    }
    EXPECT_EQ(Statusser(), foer);
  }
}

// An export that stops leaves no file, and the week's AutoSkema events stay.
TEST_F(ExpAutoSkemaTest, StopsLeaveNoFileAndKeepTheAutoSkemaEvents) {
  struct Tilfaelde {
    const char *navn;
    std::function<void(ExpAutoSkemaTest &)> forbered;
    Boks boks;  // empty: none
  };
  const std::vector<Tilfaelde> tabel = {
      {"too many lessons for the block",
       [](ExpAutoSkemaTest &t) {
         // 12 lessons in blocks of 2 with 1 scheduled: 11 > 10.
         const uint32_t g = t.Gruppe(3, "Gruppe C");
         t.PlanRaekke(g, t.akti1, t.fag1, t.anfo1, 0, 2, 120, 120);
         t.AabnPlan(g);
         t.SvarGrupper(true);
       },
       {"Antal af lektioner (11) med pågældende lektionsblok-størrelse (2), kan ikke placeres på en uge, med en blok "
        "pr. dag.\r\n\r\nAktivitet: 1a Skolefag:DAN - Dansk\r\n\r\nTilpas og lav derefter eksporten på ny.",
        "Kan ikke placere lektioner!"}},
      {"Annuller in the group dialog",
       [](ExpAutoSkemaTest &t) {
         t.AabnPlan(t.gruppeA);
         t.SvarGrupper(false);
       },
       {}},
      {"the group dialog closed with its close box",
       [](ExpAutoSkemaTest &t) {
         t.AabnPlan(t.gruppeA);
         tavo::test::AnswerNextDialog([](const ShownDialog &d) -> INT_PTR {
           SendMessageA(d.hwnd, WM_CLOSE, 0, 0);
           return 0;
         });
       },
       {}},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    TearDown();
    SetUp();
    Skolen();
    std::ofstream(Eksport()) << "gammel";  // an unsent old export is replaced, never sent
    const std::vector<uint32_t> foer = Statusser();
    t.forbered(*this);
    ExpAutoSkema();
    const auto b = Bokse();
    if (t.boks.titel.empty()) {
      EXPECT_TRUE(b.empty());
    } else {
      ASSERT_EQ(b.size(), 1u);
      EXPECT_EQ(b[0].tekst, t.boks.tekst);
      EXPECT_EQ(b[0].titel, t.boks.titel);
    }
    EXPECT_FALSE(fs::exists(Eksport()));
    EXPECT_EQ(Statusser(), foer);
    EXPECT_EQ(Ske(kUge, autoBeg).Status, 128u);
    EXPECT_TRUE(KontaktNu().empty());
    EXPECT_TRUE(tavo::test::DialogFailures().empty());
  }
}

// An event with another installation's rows of an OVAK activity is left out
// unless one of those rows brings a teacher in use; our own OVAK events and
// their other activities are written.
TEST_F(ExpAutoSkemaTest, AnotherInstallationsOvakEventsNeedOneOfItsTeachers) {
  AabnPlan(0);
  const uint32_t ovak = Aktivitet(120, "OV", 0), andet = Aktivitet(121, "AN", 0);
  Tekst(reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, ovak))->Type, "OVAK");
  const uint32_t laerer = AnfoMed(620, Meda(520, "MN"));
  Begivenhed(9120, 0x50, 1, 1, 800, 845, 0, 0, {{ovak, 0, 0, kAnden}});
  Begivenhed(9121, 0x50, 1, 2, 845, 930, 0, 0, {{ovak, 0, 0, kAnden}, {0, laerer, 0, kAnden}});
  Begivenhed(9122, 0x50, 2, 1, 800, 845, 0, 0, {{ovak, 0, 0, kEgen}});
  Begivenhed(9123, 0x50, 2, 2, 845, 930, 0, 0, {{andet, 0, 0, kAnden}});
  ExpAutoSkema();
  const std::string d = LaesFil(Eksport());
  std::vector<std::string> skrevet;
  const std::regex id("\"skemabeg_id\":(\\d+)");
  for (auto m = std::sregex_iterator(d.begin(), d.end(), id); m != std::sregex_iterator(); ++m)
    skrevet.push_back((*m)[1]);
  EXPECT_EQ(skrevet, (std::vector<std::string>{"9121", "9122", "9123"})) << d;
}

// Another group is offered when one of its rows with lessons in the week
// shares a teacher, first or second, with a row of the current group that
// has lessons in the week.
TEST_F(ExpAutoSkemaTest, TheGroupDialogOffersTheGroupsThatShareATeacherInTheWeek) {
  struct Tilfaelde {
    const char *navn;
    uint32_t andenLaerer1, andenLaerer2, andenLektioner;  // the other group's row
    bool tilbydes;
  };
  // The current group's row has teachers x and y; z is the other group's own.
  enum { x = 1, y, z };
  const Tilfaelde tabel[] = {
      {"y as the other's second teacher", z, y, 10, true},
      {"x, but the other has no lessons in the week", x, 0, 0, false},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    TearDown();
    SetUp();
    viste.clear();
    const uint32_t laerer[] = {0, AnfoMed(631, Meda(531, "X")), AnfoMed(632, Meda(532, "Y")),
                               AnfoMed(633, Meda(533, "Z"))};
    const uint32_t fag = Fag(331, "DAN", "Dansk");
    const uint32_t a = Gruppe(1, "Gruppe A"), b = Gruppe(2, "Gruppe B");
    PlanRaekke(a, Aktivitet(131, "A", 0), fag, laerer[x], laerer[y], 2, 20, 20);
    PlanRaekke(b, Aktivitet(132, "B", 0), fag, laerer[t.andenLaerer1], laerer[t.andenLaerer2], 2, 20,
               t.andenLektioner);
    AabnPlan(a);
    if (t.tilbydes) SvarGrupper(true);
    ExpAutoSkema();
    EXPECT_EQ(viste.size(), t.tilbydes ? 1u : 0u);
    EXPECT_TRUE(tavo::test::DialogFailures().empty());
  }
}

// Record numbers that point past the end of their tables are passed over.
TEST_F(ExpAutoSkemaTest, NumbersPastTheEndOfATableArePassedOver) {
  const uint32_t fag = Fag(341, "DAN", "Dansk");
  const uint32_t x = AnfoMed(641, Meda(541, "X"));
  const uint32_t a = Gruppe(1, "Gruppe A"), b = Gruppe(2, "Gruppe B");
  const uint32_t akti = Aktivitet(141, "A", 0);
  const uint32_t forbi = tvanfo.wRecCnt + 1;
  PlanRaekke(a, akti, fag, x, forbi, 2, 20, 20);
  PlanRaekke(b, Aktivitet(142, "B", 0), fag, forbi, 0, 2, 20, 20);
  Prioritet(forbi, 1, 800, 900, 1);
  FftaltabRec t{};
  t.ffgrund_id = tvffgrund.wRecCnt + 1;
  t.Uge = kUge;
  t.Lektioner = 20;
  t.Status = 10;
  Ny(tdfftaltab, tvfftaltab, t);
  Begivenhed(9140, 0x50, 1, 1, 800, 845, tvrisy.wRecCnt + 1, 0, {{akti, 0, 0}});
  AabnPlan(a);
  ExpAutoSkema();
  const std::string d = LaesFil(Eksport());
  EXPECT_TRUE(GyldigJson(d)) << d;
  EXPECT_TRUE(tavo::test::DialogFailures().empty());
}

// A piece of the document as long as the writer's buffer, or longer, is
// written whole.
TEST(AutoSkemaDokTest, PiecesAroundTheBuffersLengthAreWrittenWhole) {
  for (size_t n : {511u, 512u, 513u, 5000u}) {
    SCOPED_TRACE(n);
    AutoSkemaDok dok;
    const std::string s(n, 'x');
    dok.Printf("<%s>", s.c_str() + 2);
    EXPECT_EQ(dok.tekst, "<" + s.substr(2) + ">");
  }
}

// A document that cannot be written leaves no file, says why, and asks the
// server for nothing.
TEST_F(ExpAutoSkemaTest, ADocumentThatCannotBeWrittenLeavesNoFileAndNoContact) {
  AabnPlan(0);
  FuldDiskIDataMappen();
  ExpAutoSkema();
  tavo::test::ClearFileFault();
  EXPECT_FALSE(fs::exists(Eksport()));
  EXPECT_TRUE(KontaktNu().empty());
  const auto b = Bokse();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].titel, "Gem");
  EXPECT_NE(b[0].tekst.find("as_exp.json"), std::string::npos) << b[0].tekst;
}

TEST_F(ExpAutoSkemaTest, WithoutMemoryForTheSelectionNothingIsWritten) {
  Skolen();
  AabnPlan(gruppeA);
  const std::vector<uint32_t> foer = Statusser();
  // The selection's bytes are the only single-byte allocations.
  TabAlloc.Calloc = [](size_t antal, size_t stoerrelse) -> void * {
    return stoerrelse == 1 ? nullptr : calloc(antal, stoerrelse);
  };
  ExpAutoSkema();
  TabAlloc = {calloc, realloc};
  const auto b = Bokse();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].titel, "AutoSkema Eksport!");
  EXPECT_EQ(b[0].tekst, "Der er ikke hukommelse nok til eksporten til AutoSkema.\nDer er ikke lavet nogen eksportfil.");
  EXPECT_FALSE(fs::exists(Eksport()));
  EXPECT_EQ(Statusser(), foer);
  EXPECT_TRUE(KontaktNu().empty());
}

TEST_F(ExpAutoSkemaTest, OnlyTheChosenGroupsRowsAreWritten) {
  Skolen();
  const uint32_t gruppeC = Gruppe(3, "Gruppe C");
  const uint32_t akti3 = Aktivitet(103, "3c", 0);
  PlanRaekke(gruppeC, akti3, fag2, anfo1, 0, 2, 100, 10);
  AabnPlan(gruppeA);
  // Gruppe B deselected, Gruppe C kept.
  SvarGrupper(true, [](HWND liste) { SendMessageA(liste, LB_SETSEL, FALSE, 0); });
  ExpAutoSkema();
  ASSERT_EQ(viste.size(), 2u);
  EXPECT_EQ(viste[0].substr(0, 9), "Gruppe B ");
  EXPECT_EQ(viste[1].substr(0, 9), "Gruppe C ");
  const std::string d = LaesFil(Eksport());
  EXPECT_NE(d.find("{\"akti_id\":101,\"skfa_id\":301,"), std::string::npos) << d;
  EXPECT_NE(d.find("{\"akti_id\":103,\"skfa_id\":302,"), std::string::npos) << d;
  EXPECT_EQ(d.find("\"akti_id\":102"), std::string::npos) << d;
  // Gruppe B's second teacher is in no chosen row: no working periods.
  EXPECT_EQ(d.find("\"meda_id\":502, \"perioder\""), std::string::npos) << d;
  EXPECT_TRUE(GyldigJson(d));
}

TEST_F(ExpAutoSkemaTest, FromTheMenuAsTheUserGivesIt) {
  Skolen();
  const uint32_t andenUge = Begivenhed(9200, 128, 1, 1, 800, 845, risy, fag1, {{akti1, anfo1, 0}}, 202451);
  AabnPlan(gruppeA);
  SvarGrupper(true);
  std::vector<uint32_t> foer = Statusser();
  ASSERT_EQ(AabnLog(), 1);
  MainMenuCommand(hwndHoved, 40282, 0);
  LukLog();
  EXPECT_TRUE(fs::exists(Eksport()));
  const auto b = Bokse();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].titel, "Eksport afsluttet!");
  EXPECT_EQ(b[0].tekst, "Data for uge 202452 er nu eksporteret til " + std::string(StiTab.szasexp) + ".");
  EXPECT_EQ(KontaktNu(), std::vector<LPARAM>{1});
  const std::string log = LaesFil(rod / "log" / "tavo.log");
  EXPECT_NE(log.find("   " + b[0].tekst), std::string::npos) << log;
  // The earlier AutoSkema event of the week is gone; nothing else changed.
  const std::vector<uint32_t> efter = Statusser();
  ASSERT_EQ(efter.size(), foer.size());
  for (size_t i = 0; i < foer.size(); ++i) {
    if (i + 1 == autoBeg)
      EXPECT_NE(efter[i] & 448, 128u) << "row " << i + 1;
    else
      EXPECT_EQ(efter[i], foer[i]) << "row " << i + 1;
  }
  EXPECT_EQ(Ske(202451, andenUge).Status, 128u);
}

// The week's earlier AutoSkema event leaves the disk in the commit that
// writes the document: read back as a start after a crash or a close
// without saving would read them, the folder holds both or neither. A save
// that fails leaves both to the next one.
TEST_F(ExpAutoSkemaTest, TheDeletionReachesTheDiskWithTheDocument) {
  // The AutoSkema events of the week as the disk holds them.
  auto paaDisken = [] {
    TomSkemabeg();
    EXPECT_EQ(LoadSkemabeg(), 0);
    int n = 0;
    const TabVar *b = SkemabegBucket(kUge);
    for (uint32_t r = 1; b && r < b->wRecCnt; ++r) {
      const SkeRec s = Ske(kUge, r);
      if (s.Forste == r && s.Status && (s.Status & 448) == 128) ++n;
    }
    return n;
  };
  struct Tilfaelde {
    const char *navn;
    bool fejler;   // the export's save fails
    bool gemIgen;  // then a save of all; else a new start
    int auto_;     // AutoSkema events on the disk after that
    bool dokument;
  };
  const Tilfaelde tabel[] = {
      {"the export's save", false, false, 0, true},
      {"a failed save, then a start without saving", true, false, 1, false},
      {"a failed save, then the next save", true, true, 0, true},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    TearDown();
    SetUp();
    Skolen();
    ASSERT_EQ(SaveSkemabeg(), 0);
    ASSERT_EQ(paaDisken(), 1);
    AabnPlan(gruppeA);
    SvarGrupper(true);
    if (t.fejler) FuldDiskIDataMappen();
    ExpAutoSkema();
    tavo::test::ClearFileFault();
    EXPECT_EQ(KontaktNu().empty(), t.fejler);
    EXPECT_EQ(fs::exists(Eksport()), !t.fejler);
    if (t.gemIgen) {
      ASSERT_TRUE(GemAlleData(0, 0));
    }
    // A new start reads the tables from their files and forgets what was
    // to go with them.
    if (t.fejler && !t.gemIgen) GlemFoelgeFiler();
    EXPECT_EQ(paaDisken(), t.auto_);
    EXPECT_EQ(fs::exists(Eksport()), t.dokument);
    if (t.dokument) {
      EXPECT_TRUE(GyldigJson(LaesFil(Eksport())));
    }
  }
}

}  // namespace
