// The exchange road: F11 writes the export, "Eksportfil oprettet. Skal
// serveren kontaktes?" is answered OK, the login is given, and the
// job-server stand-in receives the export: it was sent every own posting
// and event waiting to be sent, whole (date, month or week, row, hours or
// lesson, the central ids of the activity, employment and rooms), and
// nothing else. Its central system's answer is fetched and imported: the
// exchange files are gone, and each posting and event the export carried
// holds the central id the stand-in's receipt gave it, marked known.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "skema_skridt.h"
#include "tabel_fil.h"
#include "vej.h"
#include "vej_sendt.h"

namespace {

using veje::Vej;

std::map<int, int> PosteringsStatus(const Vej &v) {
  std::map<int, int> ud;
  for (const auto &r : veje::LaesSideFil<TimoakRaekke>(v.Data() / "data" / "timoak.dat"))
    if (r.r.Ejer == 1) ++ud[r.r.Status];
  return ud;
}

// The own postings waiting to be sent (status 64: own, neither sent nor
// known), each as an export must send it: its date, month, row in the
// month, hours x 100 and the central ids of its activity and employment.
std::multiset<std::string> Ventende(const Vej &v) {
  const auto akti = veje::Tabel<AktiRec>(v, "akti");
  const auto anfo = veje::Tabel<AnfoRec>(v, "anfo");
  std::multiset<std::string> ud;
  for (const auto &r : veje::LaesSideFil<TimoakRaekke>(v.Data() / "data" / "timoak.dat"))
    if (r.r.Ejer == 1 && r.r.Status == 64)
      ud.insert(std::to_string(r.r.Dato) + " month " + std::to_string(r.spand % 100) + " row " + std::to_string(r.nr) +
                " hours " + std::to_string(r.r.Timer) + " activity " +
                std::to_string(r.r.akti_id < akti.size() ? akti[r.r.akti_id].id : 0) + " employment " +
                std::to_string(r.r.anfo_id < anfo.size() ? anfo[r.r.anfo_id].id : 0));
  return ud;
}

std::multiset<std::string> Sendte(const veje::Eksport &e) {
  std::multiset<std::string> ud;
  for (const veje::SendtPostering &p : e.timer)
    ud.insert(std::to_string(p.dato) + " month " + std::to_string(p.maaned) + " row " + std::to_string(p.raekke) +
              " hours " + std::to_string(p.timer) + " activity " + std::to_string(p.akti) + " employment " +
              std::to_string(p.anfo));
  return ud;
}

TEST(UdvekslingVej, AnExportIsSentToTheJobServerAndItsAnswerImported) {
  VEJ_MED_SKOLE(v, "udveksling");
  const auto foer = PosteringsStatus(v);
  const auto ventende = Ventende(v);
  std::multiset<std::string> begivenheder;
  for (const veje::Begivenhed &b : veje::Levende(v.Data()))
    if (b.ejer == 1 && (b.status & (SKE_EGEN | SKE_KENDT | SKE_SLETTET | SKE_UROERT)) == SKE_EGEN)
      begivenheder.insert(veje::Vis(veje::SomSendt(v, b)));
  ASSERT_TRUE(v.Koer(std::string(veje::kPlacer) + R"VEJ(
vej_start
xdotool mousemove 640 600 click 1
rolig 5
eksporter
vej_luk
)VEJ")) << v.log;
  const std::string log = veje::Laes(v.rod / "standins" / "jobserver" / "log");
  EXPECT_NE(log.find("recv job/"), std::string::npos) << log;
  for (const char *f : {"exp.dat", "imp.dat", "imp.dat.gz"}) EXPECT_FALSE(veje::fs::exists(v.Data() / "data" / f)) << f;
  const auto eksporter = veje::SendteEksporter(v);
  ASSERT_EQ(eksporter.size(), 1u) << "not one export sent";
  ASSERT_FALSE(ventende.empty()) << "the made-up school has no own posting to send";
  EXPECT_EQ(Sendte(eksporter[0]), ventende) << "the export did not send the own postings as they lie";
  std::multiset<std::string> sendteBeg;
  for (const veje::SendtBegivenhed &s : eksporter[0].skema) sendteBeg.insert(veje::Vis(s));
  EXPECT_EQ(sendteBeg, begivenheder) << "the export did not send the own events as they lie";
  EXPECT_TRUE(eksporter[0].timerSlet.empty() && eksporter[0].skemaSlet.empty()) << "the export sent deletions";
  // Status 64: an own posting not yet known to the server; 64 + 32: known,
  // with the central id its receipt gave.
  const auto efter = PosteringsStatus(v);
  auto antal = [](const std::map<int, int> &m, int s) { return m.count(s) ? m.at(s) : 0; };
  ASSERT_GT(antal(foer, 64), 0);
  EXPECT_EQ(antal(efter, 64), 0) << "own postings left unconfirmed";
  EXPECT_EQ(antal(efter, 96), antal(foer, 64) + antal(foer, 96));
  for (const auto &r : veje::LaesSideFil<TimoakRaekke>(v.Data() / "data" / "timoak.dat"))
    if (r.r.Ejer == 1 && r.r.Status == 96) {
      EXPECT_NE(r.r.id, 0u) << "a confirmed posting without its central id";
    }
  // Each receipt the stand-in served is stored on the posting or event it
  // names by its place: the central id it gave, and the mark of a record
  // known to the server.
  const auto svar = veje::ServeredeSvar(v);
  ASSERT_EQ(svar.size(), 1u) << "not one answer served";
  EXPECT_EQ(svar[0].timer.size(), eksporter[0].timer.size()) << "not a receipt for every posting sent";
  EXPECT_EQ(svar[0].skema.size(), eksporter[0].skema.size()) << "not a receipt for every event sent";
  const auto poster = veje::LaesSideFil<TimoakRaekke>(v.Data() / "data" / "timoak.dat");
  for (const veje::Kvittering &k : svar[0].timer) {
    SCOPED_TRACE("the receipt of month " + std::to_string(k.aar) + "-" + std::to_string(k.spand) + " row " +
                 std::to_string(k.raekke));
    ASSERT_EQ(k.kode, 0) << "the central system refused a posting";
    const auto p = std::find_if(poster.begin(), poster.end(), [&](const auto &r) {
      return r.spand == static_cast<unsigned long>(k.aar * 100 + k.spand) && r.nr == static_cast<unsigned>(k.raekke);
    });
    ASSERT_NE(p, poster.end()) << "no posting in that place";
    EXPECT_EQ(p->r.id, static_cast<uint32_t>(k.id)) << "not the central id served";
    EXPECT_EQ(p->r.Status, 96) << "not marked as known to the server";
  }
  const auto levende = veje::Levende(v.Data());
  for (const veje::Kvittering &k : svar[0].skema) {
    SCOPED_TRACE("the receipt of week " + std::to_string(k.aar) + "-" + std::to_string(k.spand) + " row " +
                 std::to_string(k.raekke));
    ASSERT_EQ(k.kode, 0) << "the central system refused an event";
    const auto b = std::find_if(levende.begin(), levende.end(), [&](const veje::Begivenhed &x) {
      return x.uge == static_cast<uint32_t>(k.aar * 100 + k.spand) && x.nr == static_cast<uint32_t>(k.raekke);
    });
    ASSERT_NE(b, levende.end()) << "no live event in that place";
    EXPECT_EQ(b->id, static_cast<uint32_t>(k.id)) << "not the central id served";
    EXPECT_EQ(b->status & (SKE_EGEN | SKE_KENDT), SKE_EGEN | SKE_KENDT) << "not marked as known to the server";
  }
  // The next start loads the confirmed postings and keeps them.
  ASSERT_TRUE(v.Koer("vej_start\nvej_luk\n")) << v.log;
  EXPECT_EQ(PosteringsStatus(v), efter);
}

}  // namespace
