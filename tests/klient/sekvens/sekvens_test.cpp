// Random sequences of a user's operations on a small school, each from a
// seed: sessions of the running program (each a process of its own, so a
// kill is a kill and a start a start), operations given as keys to its
// windows, and beside them a model of what the user can check: every live
// event (its week, day, lesson and participants) and every live posting,
// both as the user left them in the program and as the last save left them
// on the disk. After every step the program's memory must hold what the
// model holds, the folder what was last saved, and the folder must pass the
// integrity check (which holds, among its facts, that a deleted plan group
// left no rows or figures behind). A failing seed is printed; it runs alone
// with TAVO_SEKVENS_FROE=<seed>, and TAVO_SEKVENS_ANTAL=<n> runs n seeds (the
// test command runs a few, and the seeds that once failed),
// TAVO_SEKVENS_MINUTTER=<m> stops starting seeds after m minutes;
// TAVO_SEKVENS_VIS=1 prints every seed's steps. A session that gives no
// answer, takes no line or does not end within TAVO_SEKVENS_FRIST seconds
// (120) fails its seed with what its threads were doing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "../../barn.h"
#include "../data/store_fixture.h"
#include "DATAKONTROL.h"
#include "SKOLEDATA.h"
#include "TALTAB.h"
#include "bruger.h"

namespace sekvens {
namespace {

// One answer of the session: its outcome line, the lines of the
// operation, and what the program holds.
struct Svar {
  std::string udfald, tekst;
  std::vector<std::string> plus, minus, vist;
  uint32_t kolonner = 0, raekker = 0;
  std::vector<std::pair<uint32_t, uint32_t>> celler;  // cells that show an event
  Brugerfakta hukommelse;
  bool lukket = false;  // the pipe closed before the answer ended
  std::string haengt;   // not empty: the answer did not come within the limit, and why
  bool gemtPosteringer = false;  // the operation saved the postings
};

// How long a session may take over one answer, one line or its end.
std::chrono::milliseconds Frist() {
  const char *v = std::getenv("TAVO_SEKVENS_FRIST");
  return std::chrono::seconds(v && *v ? std::strtoull(v, nullptr, 10) : 120);
}

using Barn = std::unique_ptr<barn::Barn>;

Barn StartBarn(const Session &s) {
  return std::make_unique<barn::Barn>(
      [&s](int ind, int ud) {
        // A test stopped from outside (a timeout) takes its session with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        Bruger b(fdopen(ind, "r"), fdopen(ud, "w"), s);
        return b.Koer();
      },
      Frist());
}

Svar LaesSvar(barn::Barn &b) {
  Svar s;
  bool foerste = true;
  const auto graense = std::chrono::steady_clock::now() + Frist();
  for (;;) {
    const auto tilbage =
        std::chrono::duration_cast<std::chrono::milliseconds>(graense - std::chrono::steady_clock::now());
    const std::optional<std::string> linje = b.LaesLinje(std::max(tilbage, std::chrono::milliseconds(0)));
    if (!linje) {
      if (std::chrono::steady_clock::now() >= graense) {
        s.haengt = "no whole answer within " +
                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(Frist()).count()) + " s (" +
                   b.Stop() + "); its threads:" + barn::Traade(b.Pid());
        return s;
      }
      break;
    }
    const std::string &l = *linje;
    if (l == ".") return s;
    if (foerste) {
      const size_t sp = l.find(' ');
      s.udfald = l.substr(0, sp);
      s.tekst = sp == std::string::npos ? "" : l.substr(sp + 1);
      foerste = false;
      continue;
    }
    const std::string rest = l.size() > 2 ? l.substr(2) : "";
    switch (l[0]) {
      case '+': s.plus.push_back(rest); break;
      case '-': s.minus.push_back(rest); break;
      case '=': s.vist.push_back(rest); break;
      case '!': s.gemtPosteringer = true; break;
      case 'S': sscanf(rest.c_str(), "%u %u", &s.kolonner, &s.raekker); break;
      case 'C': {
        unsigned c = 0, r = 0;
        sscanf(rest.c_str(), "%u %u", &c, &r);
        s.celler.emplace_back(c, r);
        break;
      }
      case 'B': s.hukommelse.Begivenheder.insert(rest); break;
      case 'P': s.hukommelse.Posteringer.insert(rest); break;
    }
  }
  s.lukket = true;
  return s;
}

// The session's exit code, once, within the limit; -1 with why in fejl
// when it did not end (it is killed).
int VentPaa(barn::Barn &b, std::string *fejl = nullptr) {
  const barn::Udfald u = b.Vent(Frist());
  if (!u.fejl.empty()) {
    if (fejl) *fejl = u.fejl;
    return -1;
  }
  return u.kode >= 0 ? u.kode : 128 + u.signal;
}

// What differs between two sets of lines: "-x" only in a, "+x" only in b.
std::string Forskel(const std::multiset<std::string> &a, const std::multiset<std::string> &b) {
  std::string t;
  std::multiset<std::string> kunA, kunB;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(kunA, kunA.end()));
  std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::inserter(kunB, kunB.end()));
  for (const auto &x : kunA) t += "\n    expected, missing: " + x;
  for (const auto &x : kunB) t += "\n    unexpected: " + x;
  return t;
}

std::string Forskel(const Brugerfakta &model, const Brugerfakta &fundet) {
  return Forskel(model.Begivenheder, fundet.Begivenheder) + Forskel(model.Posteringer, fundet.Posteringer);
}

bool Ens(const Brugerfakta &a, const Brugerfakta &b) {
  return a.Begivenheder == b.Begivenheder && a.Posteringer == b.Posteringer;
}

class Sekvenser : public ::testing::Test {
 protected:
  static inline fs::path base_, skole_;

  static void SetUpTestSuite() {
    std::string skabelon = (fs::temp_directory_path() / "sekvensXXXXXX").string();
    ASSERT_NE(mkdtemp(skabelon.data()), nullptr);
    base_ = skabelon;
    skole_ = base_ / "skole";
    SkoleStoerrelse st;
    ASSERT_TRUE(SkoleStoerrelseFraNavn("small", &st));
    std::string fejl;
    ASSERT_EQ(LavSkoleData(skole_.c_str(), st, 11, &fejl), 0) << fejl;
    // The user saves when they say so: no background save.
    const std::string ini = (skole_ / "ini" / "tavo.ini").string();
    ASSERT_TRUE(WritePrivateProfileStringA("global", "autogem", "nej", ini.c_str()));
    // The school's own field layouts, as a new data folder gets them.
    fs::copy_file(TAVO_BINARY_DIR "/ini/TavoSwt.ini", skole_ / "ini" / "TavoSwt.ini",
                  fs::copy_options::overwrite_existing);
    storetest::TomAlleTabeller();
    FreePlanTalTabeller();
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  // One seed's run; "" when every step held, else what broke, where.
  struct Koersel {
    std::string fejl;
    uint64_t sessioner = 0, skridt = 0;
  };

  static Koersel KoerFroe(uint64_t froe, int sessioner, int skridtPrSession) {
    Koersel k;
    std::mt19937_64 rng(froe);
    auto tal = [&rng](uint32_t n) { return n ? static_cast<uint32_t>(rng() % n) : 0u; };
    const fs::path rod = base_ / ("froe" + std::to_string(froe));
    fs::remove_all(rod);
    fs::create_directories(rod / "prog");
    fs::copy(skole_, rod / "data", fs::copy_options::recursive);
    Session s{rod / "prog", rod / "data", 0};

    std::string historie;  // the steps so far, for the failure's text
    Barn b;                // the session running, if any
    auto fejl = [&](const std::string &t) {
      k.fejl = "seed " + std::to_string(froe) + " (rerun alone: TAVO_SEKVENS_FROE=" + std::to_string(froe) +
               "), after the steps:" + historie + "\n  " + t;
      // The session is ended, so that the next seed runs beside no
      // program waiting for its next line.
      b.reset();
      return k;
    };
    // What the user can check: as saved (on the disk) and as left in the
    // program.
    Brugerfakta gemt, arbejde;
    std::string laesFejl;
    if (!LaesBrugerfakta(s.data, &gemt, &laesFejl)) return fejl("the school cannot be read: " + laesFejl);
    // A kill in a save leaves the folder as before it or as after it.
    bool draebt = false;
    Brugerfakta draebtEfter;

    auto tjekMappe = [&](const char *hvornaar) -> std::string {
      const std::vector<Brud> brud = KontrollerDataMappe(s.data);
      if (!brud.empty()) return std::string(hvornaar) + ": the integrity check:\n" + BrudTekst(brud);
      Brugerfakta disk;
      if (!LaesBrugerfakta(s.data, &disk, &laesFejl)) return std::string(hvornaar) + ": unreadable: " + laesFejl;
      if (!Ens(disk, gemt)) return std::string(hvornaar) + ": the folder is not as last saved:" + Forskel(gemt, disk);
      return "";
    };

    for (int n = 0; n < sessioner; ++n) {
      // A day in the school year at noon: the week the program opens on;
      // more often one of the weeks the made-up school has lessons in.
      const uint32_t dag = tal(100) < 60 ? 3 + tal(63) : tal(300);
      s.ur = 1786104000 + static_cast<int64_t>(dag) * 86400;  // 2026-08-07 + dag
      historie += "\n  session " + std::to_string(n + 1) + " on day " + std::to_string((s.ur - 1786104000) / 86400);
      // Now and then the user has moved the school's folder elsewhere and
      // starts the program on it there; it goes back when the session ends.
      const bool flyttet = tal(100) < 15;
      if (flyttet) {
        fs::create_directories(rod / "andetsted");
        fs::rename(s.data, rod / "andetsted" / "skole");
        s.data = rod / "andetsted" / "skole";
        historie += ", the folder moved elsewhere";
      }
      // A killed program leaves its lock file: the user removes it as the
      // start menu lets them, so the next start may change the data.
      if (draebt) fs::remove(s.data / "ini" / "tavo.lck");
      b = StartBarn(s);
      if (b->Pid() <= 0) return fejl("no child process: " + b->Fejl());
      Svar sv = LaesSvar(*b);
      ++k.sessioner;
      if (!sv.haengt.empty()) return fejl("the start: " + sv.haengt);
      if (sv.udfald != "OK") return fejl("the start: " + sv.udfald + " " + sv.tekst);
      if (draebt) {
        // The start has recovered the folder: the killed save's data set
        // or the one before it.
        Brugerfakta disk;
        if (!LaesBrugerfakta(s.data, &disk, &laesFejl)) return fejl("after the kill: unreadable: " + laesFejl);
        if (Ens(disk, draebtEfter)) gemt = draebtEfter;
        else if (!Ens(disk, gemt))
          return fejl("after the kill the folder is neither as before the save nor as after it:" +
                      Forskel(gemt, disk));
        draebt = false;
      }
      arbejde = gemt;
      if (!Ens(sv.hukommelse, arbejde)) return fejl("the start did not load what was saved:" + Forskel(arbejde, sv.hukommelse));
      if (std::string f = tjekMappe("after the start"); !f.empty()) return fejl(f);

      bool slut = false;
      for (int t = 0; t < skridtPrSession && !slut; ++t) {
        ++k.skridt;
        // The operation, by the user's choice of cell and list rows.
        std::string op;
        const uint32_t valg = tal(100);
        auto celle = [&]() { return sv.celler.empty() ? std::pair<uint32_t, uint32_t>{1, 1} : sv.celler[tal(sv.celler.size())]; };
        const uint32_t R = std::max(sv.raekker, 1u), K = std::max(sv.kolonner, 1u);
        int slutArt = 0;  // 1 closed with a save, 2 without, 3 killed
        if (valg < 30 || (valg < 68 && sv.celler.empty())) {
          op = "placer " + std::to_string(1 + tal(K)) + " " + std::to_string(1 + tal(R)) + " " +
               std::to_string(tal(10)) + " " + std::to_string(tal(10));
        } else if (valg < 45) {
          const auto [c, r] = celle();
          op = "slet " + std::to_string(c) + " " + std::to_string(r);
        } else if (valg < 58) {
          const auto [c, r] = celle();
          op = "flyt " + std::to_string(c) + " " + std::to_string(r) + " " + std::to_string(1 + tal(R));
        } else if (valg < 68) {
          const auto [c, r] = celle();
          op = "kopier " + std::to_string(c) + " " + std::to_string(r) + " " + std::to_string(1 + tal(R));
        } else if (valg < 76) {
          // Hours on a day: the partner, the month and the day by number,
          // in quarters of an hour.
          op = "poster " + std::to_string(tal(10) < 7 ? 0 : 1) + " " + std::to_string(1 + tal(8)) + " " +
               std::to_string(1 + tal(12)) + " " + std::to_string(1 + tal(31)) + " " + std::to_string(25 * (1 + tal(32)));
        } else if (valg < 80) {
          op = std::string(tal(2) ? "sletpost " : "flytpost ") + std::to_string(tal(10) < 7 ? 0 : 1) + " " +
               std::to_string(1 + tal(8)) + " " + std::to_string(1 + tal(12)) + " " + std::to_string(tal(20)) + " " +
               std::to_string(1 + tal(31));
        } else if (valg < 82) {
          op = "vip " + std::to_string(tal(20));
        } else if (valg < 84) {
          op = "sletgruppe " + std::to_string(tal(20));
        } else if (valg < 87) {
          op = "gem";
        } else if (valg < 91) {
          op = "luk 1";
          slutArt = 1;
        } else if (valg < 94) {
          op = "luk 0";
          slutArt = 2;
        } else {
          // A kill: in a save (1), in closing with a save (2), or between
          // two operations (0); at a file call of the first sixty.
          op = "draeb " + std::to_string(1 + tal(60)) + " " + std::to_string(tal(3));
          slutArt = 3;
        }
        historie += "\n    " + op;
        if (!b->Skriv(op + "\n", Frist())) return fejl("\"" + op + "\" was not taken: " + b->Stop());
        sv = LaesSvar(*b);
        if (!sv.haengt.empty()) return fejl("\"" + op + "\": " + sv.haengt);
        std::string vent;
        if (slutArt == 3) {
          const int kode = VentPaa(*b, &vent);
          if (kode != kDraebt) return fejl("the kill: exit code " + std::to_string(kode) + " " + vent);
          draebt = true;
          draebtEfter = op.back() == '0' ? gemt : arbejde;
          slut = true;
          break;
        }
        if (sv.lukket)
          return fejl("the program ended in \"" + op + "\": exit code " + std::to_string(VentPaa(*b, &vent)) + " " + vent);
        historie += " -> " + sv.udfald + (sv.tekst.empty() ? "" : " (" + sv.tekst + ")");
        for (const std::string &m : sv.minus) historie += "\n      - " + m;
        for (const std::string &p : sv.plus) historie += "\n      + " + p;
        if (sv.udfald == "FEJL") return fejl("\"" + op + "\" failed: " + sv.tekst);
        // The user's changes as the user made them: events, or postings.
        const bool post =
            op.compare(0, 6, "poster") == 0 || op.find("post ") != std::string::npos || op.compare(0, 3, "vip") == 0;
        std::multiset<std::string> &liste = post ? arbejde.Posteringer : arbejde.Begivenheder;
        if (op.compare(0, 6, "poster") == 0) {
          // Typed hours: the day shows them, and they replace what it
          // showed; a refusal leaves the day as it shows it.
          if (sv.udfald == "OK" && sv.vist != sv.plus)
            return fejl("\"" + op + "\": the day shows other hours than typed: " +
                        (sv.vist.empty() ? std::string("none") : sv.vist[0]));
          if (sv.udfald != "OK") sv.plus = sv.vist;
        } else if (sv.udfald != "OK") {
          sv.minus.clear(), sv.plus.clear();
        }
        for (const std::string &m : sv.minus) {
          auto it = liste.find(m);
          if (it == liste.end())
            return fejl("\"" + op + "\": the window showed what the user never left there: " + m);
          liste.erase(it);
        }
        for (const std::string &p : sv.plus) liste.insert(p);
        // The plan's posting saves every posting as the program holds it.
        if (sv.gemtPosteringer) gemt.Posteringer = arbejde.Posteringer;
        if (slutArt == 1 || slutArt == 2) {
          const int kode = VentPaa(*b, &vent);
          if (kode != 0) return fejl("closing: exit code " + std::to_string(kode) + " " + sv.tekst + vent);
          if (slutArt == 1) gemt = arbejde;
          slut = true;
          if (std::string f = tjekMappe(slutArt == 1 ? "after closing with a save" : "after closing without saving");
              !f.empty())
            return fejl(f);
          break;
        }
        if (op == "gem") gemt = arbejde;
        if (!Ens(sv.hukommelse, arbejde))
          return fejl("after \"" + op + "\" the program holds other than the user left:" +
                      Forskel(arbejde, sv.hukommelse));
        if (std::string f = tjekMappe(("after \"" + op + "\"").c_str()); !f.empty()) return fejl(f);
      }
      if (!slut) {
        const bool medGem = tal(2);
        const std::string op = std::string("luk ") + (medGem ? "1" : "0");
        historie += "\n    " + op;
        if (!b->Skriv(op + "\n", Frist())) return fejl("\"" + op + "\" was not taken: " + b->Stop());
        sv = LaesSvar(*b);
        if (!sv.haengt.empty()) return fejl("\"" + op + "\": " + sv.haengt);
        std::string vent;
        const int kode = VentPaa(*b, &vent);
        if (kode != 0) return fejl("closing: exit code " + std::to_string(kode) + " " + sv.tekst + vent);
        if (medGem) gemt = arbejde;
        if (std::string f = tjekMappe("after closing"); !f.empty()) return fejl(f);
      }
      b.reset();
      if (flyttet) {
        fs::rename(s.data, rod / "data");
        s.data = rod / "data";
        // A killed session's folder is whole only after the next start.
        if (!draebt)
          if (std::string f = tjekMappe("after the folder moved back"); !f.empty()) return fejl(f);
      }
    }
    // A last start sees what the last session left (and recovers a kill).
    if (draebt) {
      fs::remove(s.data / "ini" / "tavo.lck");
      b = StartBarn(s);
      historie += "\n  the last start\n    luk 0";
      Svar sv = LaesSvar(*b);
      if (!sv.haengt.empty()) return fejl("the last start: " + sv.haengt);
      if (!b->Skriv("luk 0\n", Frist())) return fejl("\"luk 0\" was not taken: " + b->Stop());
      sv = LaesSvar(*b);
      if (!sv.haengt.empty()) return fejl("\"luk 0\": " + sv.haengt);
      std::string vent;
      if (const int kode = VentPaa(*b, &vent); kode != 0)
        return fejl("closing after the last start: exit code " + std::to_string(kode) + " " + vent);
      b.reset();
      Brugerfakta disk;
      if (!LaesBrugerfakta(s.data, &disk, &laesFejl)) return fejl("after the last kill: unreadable: " + laesFejl);
      if (!Ens(disk, gemt) && !Ens(disk, draebtEfter))
        return fejl("after the last kill the folder is neither as before the save nor as after it:" +
                    Forskel(gemt, disk));
      gemt = disk;
      if (std::string f = tjekMappe("after the last start"); !f.empty()) return fejl(f);
    }
    fs::remove_all(rod);
    if (std::getenv("TAVO_SEKVENS_VIS")) std::cout << "seed " << froe << ":" << historie << "\n";
    return k;
  }
};

uint64_t Tal(const char *navn, uint64_t standard) {
  const char *v = std::getenv(navn);
  return v && *v ? std::strtoull(v, nullptr, 10) : standard;
}

// Seeds that once failed, run beside the numbered ones by every run that
// names no seed, each with what it found.
struct FaldetFroe {
  uint64_t froe;
  const char *fandt;
};
constexpr FaldetFroe kFaldneFroe[] = {
    {20003, "Ctrl+plus on one lesson copied the rest of its day too, so the paste made two copies"},
};

TEST_F(Sekvenser, EveryStepHoldsWhatTheUserLeftAndTheFolderItsFacts) {
  const uint64_t alene = Tal("TAVO_SEKVENS_FROE", 0);
  const uint64_t foerste = alene ? alene : Tal("TAVO_SEKVENS_START", 1);
  const uint64_t antal = alene ? 1 : Tal("TAVO_SEKVENS_ANTAL", 3);
  const int sessioner = static_cast<int>(Tal("TAVO_SEKVENS_SESSIONER", 4));
  const int skridt = static_cast<int>(Tal("TAVO_SEKVENS_SKRIDT", 8));
  uint64_t alleSessioner = 0, alleSkridt = 0;
  const auto t0 = std::chrono::steady_clock::now();
  // A long run may be bounded by minutes instead: no seed starts after.
  const uint64_t minutter = Tal("TAVO_SEKVENS_MINUTTER", 0);
  uint64_t koert = 0;
  if (!alene)
    for (const FaldetFroe &f : kFaldneFroe) {
      const Koersel k = KoerFroe(f.froe, sessioner, skridt);
      alleSessioner += k.sessioner;
      alleSkridt += k.skridt;
      ++koert;
      EXPECT_EQ(k.fejl, "") << "once found: " << f.fandt;
    }
  for (uint64_t froe = foerste; froe < foerste + antal; ++froe, ++koert) {
    if (minutter && std::chrono::steady_clock::now() - t0 > std::chrono::minutes(minutter)) break;
    const Koersel k = KoerFroe(froe, sessioner, skridt);
    alleSessioner += k.sessioner;
    alleSkridt += k.skridt;
    EXPECT_EQ(k.fejl, "");
  }
  const auto sek = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - t0).count();
  std::cout << "   " << koert << " sequences, " << alleSessioner << " sessions, " << alleSkridt << " steps in " << sek
            << " s\n";
}

}  // namespace
}  // namespace sekvens
