// Long texts in the columns of the three plan reports, read back with
// pdftotext -layout. Free text (names, descriptions) is shortened to the
// room of its column, which ends 5 points before the next column's x, so it
// never runs into the next column's text; identifiers (initials, run
// numbers, subject codes, levels) are printed whole, the columns after them
// moved right when the longest needs the room. The shortened forms are
// worked out by hand from Helvetica's character widths at 10 points.
#include <functional>

#include "PlanNorm.h"
#include "PlanOpf.h"
#include "plan_rapport_fixture.h"

namespace plantest {
namespace {

class RapportKolonner : public PlanRapportTest {};

TEST_F(RapportKolonner, LongTextsAreCutToTheRoomOfTheirColumn) {
  // 28.89 points of initials, whole; 145.01 of name in 135.
  const uint32_t anfo = Ansat("MABR", "MARIA MØLLER WØRMSTRUP");
  // 95.02 points in 85; the short name's 15 characters 72.80 in 65.
  const uint32_t hold = Akti("MEKANIKERHOLD 2", "Grundforløb 2 mek");
  // 35.56 points of subject code, whole; the name's 14 characters 74.46 in
  // 70 (in the follow-up its 15 characters, 80.02 points, fit the 125 there).
  const uint32_t fag = Fag("MEKAN", 'C', "Virksomhedsøkonomi");
  PlanTabPost &p = Post(anfo, hold, fag, 20240905, 'U');
  p.PlanLektioner = 30;
  p.PlanUndervisning = 2.5f;
  BuildMedPer();
  PlanOpfValgRec opf;
  opf.PerDato = 20241016;
  opf.Fra = 20240801;
  opf.Til = 20250731;
  const struct {
    const char *rapport;
    std::function<int()> print;
    std::vector<std::string> ord;  // the line's first words
  } tab[] = {
      {"employee plan",
       [&] { return PrintMedaPlan(anfo, 20240801, 20250731); },
       {"MEKANIKERHOL", U8(u8"Grundforløb"), "2", "MEKAN", "C", U8(u8"Virksomhedsøk"), "U", "01.08.2024", "31.07.2025",
        "3", "2,50"}},
      {"plan follow-up",
       [&] { return PrintPlanOpfEmployee(anfo, opf); },
       {"MEKANIKERHOL", "MEKAN", "C", U8(u8"Virksomhedsøkon"), "2,50"}},
      {"plan/norm follow-up",
       [&] { return PrintPlanNormOpfolgning({anfo}, 20241031); },
       {"MABR", "-", "01", "MARIA", U8(u8"MØLLER"), U8(u8"WØRMSTR")}},
  };
  for (const auto &c : tab) {
    SCOPED_TRACE(c.rapport);
    TomTemp();
    ASSERT_EQ(c.print(), 0);
    const std::string t = pdftest::Tekst(EnRapport(), 0, "-layout");
    const std::vector<std::string> ord = Ord(Linje(t, c.ord[0]));
    ASSERT_GE(ord.size(), c.ord.size()) << t;
    EXPECT_EQ(std::vector<std::string>(ord.begin(), ord.begin() + c.ord.size()), c.ord) << t;
  }
}

// Identifiers that read alike when cut, at the widest their fields hold:
// four W of initials (37.8 points) with a three-digit run number, five W of
// subject code (47.2 points). Each is printed whole and apart from the next
// column's text in every report, and the name or description after them is
// still cut to what is left of its column.
TEST_F(RapportKolonner, IdentifiersArePrintedWholeEvenAtTheirWidest) {
  const struct {
    const char *ini, *loebenr, *navn, *fag;
    std::string fagUd;  // as pdftotext gives it
  } ansatte[] = {{"LODA", "01", "LONE DAHL", "SMEDC", "SMEDC"},
                 {"LODR", "01", "LOUISE DRESCHER", "FØRHC", U8(u8"FØRHC")},
                 {"WWWW", "999", "WILHELM WAGNER-WESTERGAARD", "WWWWW", "WWWWW"}};
  std::vector<uint32_t> anfo;
  for (const auto &a : ansatte) {
    anfo.push_back(Ansat(a.ini, a.navn, a.loebenr));
    PlanTabPost &p = Post(anfo.back(), Akti("HOLD"), Fag(a.fag, 'C', "Virksomhedsøkonomi"), 20240905, 'U');
    p.PlanLektioner = 30;
    p.PlanUndervisning = 2.5f;
  }
  BuildMedPer();
  PlanOpfValgRec opf;
  opf.PerDato = 20241016;
  opf.Fra = 20240801;
  opf.Til = 20250731;
  for (size_t i = 0; i < std::size(ansatte); ++i) {
    SCOPED_TRACE(ansatte[i].ini);
    const std::string &fag = ansatte[i].fagUd;
    TomTemp();
    ASSERT_EQ(PrintMedaPlan(anfo[i], 20240801, 20250731), 0);
    std::string t = pdftest::Tekst(EnRapport(), 0, "-layout");
    std::vector<std::string> ord = Ord(Linje(t, "HOLD"));
    ASSERT_GE(ord.size(), 5u) << t;
    EXPECT_EQ(ord[2], fag) << t;
    EXPECT_EQ(ord[3], "C") << t;
    EXPECT_EQ(ord[4].rfind("Virksomhed", 0), 0u) << t;

    TomTemp();
    ASSERT_EQ(PrintPlanOpfEmployee(anfo[i], opf), 0);
    t = pdftest::Tekst(EnRapport(), 0, "-layout");
    ord = Ord(Linje(t, "HOLD"));
    ASSERT_GE(ord.size(), 4u) << t;
    EXPECT_EQ(ord[1], fag) << t;
    EXPECT_EQ(ord[2], "C") << t;
    EXPECT_EQ(ord[3].rfind("Virksomhed", 0), 0u) << t;
  }
  TomTemp();
  ASSERT_EQ(PrintPlanNormOpfolgning(anfo, 20241031), 0);
  const std::string t = pdftest::Tekst(EnRapport(), 0, "-layout");
  for (const auto &a : ansatte) {
    const std::vector<std::string> ord = Ord(Linje(t, std::string(a.ini) + " "));
    ASSERT_GE(ord.size(), 4u) << t;
    EXPECT_EQ(ord[0], a.ini) << t;
    EXPECT_EQ(ord[1], "-") << t;
    EXPECT_EQ(ord[2], a.loebenr) << t;
    EXPECT_EQ(ord[3].substr(0, 2), std::string(a.navn).substr(0, 2)) << t;
  }
  // The widest name is cut before the norm column.
  EXPECT_EQ(t.find("WESTERGAARD"), std::string::npos) << t;
}

}  // namespace
}  // namespace plantest
