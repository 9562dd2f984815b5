// Long texts in the columns of the three plan reports, read back with
// pdftotext -layout: each text is shortened to the room of its column,
// which ends 5 points before the next column's x, so it never runs into
// the next column's text. The shortened forms are worked out by hand from
// Helvetica's character widths at 10 points.
#include <functional>

#include "PlanNorm.h"
#include "PlanOpf.h"
#include "plan_rapport_fixture.h"

namespace plantest {
namespace {

class RapportKolonner : public PlanRapportTest {};

TEST_F(RapportKolonner, LongTextsAreCutToTheRoomOfTheirColumn) {
  // 28.89 points of initials in a room of 25, 145.01 of name in 135.
  const uint32_t anfo = Ansat("MABR", "MARIA MØLLER WØRMSTRUP");
  // 95.02 points in 85; the short name's 15 characters 72.80 in 65.
  const uint32_t hold = Akti("MEKANIKERHOLD 2", "Grundforløb 2 mek");
  // 35.56 in 35; the name's 14 characters 74.46 in 70 (in the follow-up
  // its 15 characters, 80.02 points, fit the 125 there).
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
       {"MEKANIKERHOL", U8(u8"Grundforløb"), "2", "MEKA", "C", U8(u8"Virksomhedsøk"), "U", "01.08.2024", "31.07.2025",
        "3", "2,50"}},
      {"plan follow-up",
       [&] { return PrintPlanOpfEmployee(anfo, opf); },
       {"MEKANIKERHOL", "MEKA", "C", U8(u8"Virksomhedsøkon"), "2,50"}},
      {"plan/norm follow-up",
       [&] { return PrintPlanNormOpfolgning({anfo}, 20241031); },
       {"MAB", "-", "01", "MARIA", U8(u8"MØLLER"), U8(u8"WØRMSTR")}},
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

}  // namespace
}  // namespace plantest
