// The integrity check of a data folder: a small folder made by hand holds
// every fact, and each case of the table breaks one fact of it and must be
// found as that fact alone; a made-up school holds them as made and as the
// store saves it; the program says which.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../barn.h"
#include "../../klient/data/store_fixture.h"
#include "DATAKONTROL.h"
#include "GEMNING.h"
#include "HENTGEM.h"
#include "KATALOG.h"
#include "SKOLEDATA.h"
#include "SKEREC.h"
#include "SIDEFIL.h"
#include "TALTAB.h"
#include "TIMOAK.h"
#include "tavo/test_dialog.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

template <class T>
void Tilfoej(Bytes &b, const T &t) {
  const auto *p = reinterpret_cast<const uint8_t *>(&t);
  b.insert(b.end(), p, p + sizeof t);
}

Bytes Hoved(uint32_t recSize) {
  DatHeader h{};
  h.Version = 10413;
  memcpy(h.RecSizeTekst, "RecSize", 8);
  h.RecSize = recSize;
  Bytes b;
  Tilfoej(b, h);
  return b;
}

void SkrivFil(const fs::path &p, const Bytes &b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char *>(b.data()),
                                           static_cast<std::streamsize>(b.size()));
}
void SkrivFil(const fs::path &p, const std::string &s) { std::ofstream(p, std::ios::binary) << s; }

// A school of two activities, an employee and a room, with an event of
// three rows and an exported one in week 2026-40, and a new and an
// exported posting in October 2026, as the program would leave it after a
// complete save: the export count, the start copies and an AutoSkema
// document waiting to be sent. The period starts on a Monday, a week after
// the first of its month.
struct MiniSkole {
  uint32_t fra = 20260810, til = 20270730;
  // Status per record, record 0 first.
  std::vector<uint8_t> akti = {0, 10, 10}, anfo = {0, 10}, loka = {0, 10};
  // Rows by week or month, row 0 first.
  std::map<uint32_t, std::vector<SkeRec>> uger;
  std::map<uint32_t, std::vector<TimoakRaekke>> maaneder;
  // Plan records, record 0 first: their status and the record their
  // owner field names (a group's rows, a row's figures). The second group
  // is deleted, and its row and figure with it.
  struct PlanRec {
    uint8_t status;
    uint32_t ejer;
  };
  std::vector<PlanRec> ffpg = {{0, 0}, {0x40, 0}, {0x48, 0}}, ffgrund = {{0, 0}, {0x40, 1}, {0x48, 2}},
                       fftaltab = {{0, 0}, {0x40, 1}, {0x48, 2}}, ffpertab = {{0, 0}, {0x40, 1}};
  std::string cnt = "1, 1, 1767268800";
  std::string job = "1 3 202640\n";
  std::vector<std::string> jobFiler = {"as_exp.json"};

  static SkeRec Ske(uint32_t forste, uint32_t status) {
    SkeRec s{};
    s.id = 0;
    s.Status = status;
    s.Dag = 2;
    s.Lektion = 1;
    s.Starttid = 800;
    s.Sluttid = 845;
    s.Ejer = 1;
    s.Forste = forste;
    return s;
  }
  static TimoakRaekke Post(uint32_t dato, uint32_t status) {
    TimoakRaekke t{};
    t.Status = static_cast<uint8_t>(status);
    t.Type = 'A';
    t.akti_id = 1;
    t.anfo_id = 1;
    t.Dato = dato;
    t.Timer = 150;
    t.Maaneddag = static_cast<uint8_t>(dato % 100);
    t.Ejer = 1;
    return t;
  }

  MiniSkole() {
    auto &u = uger[202640];
    u.push_back(SkeRec{});
    for (int k = 0; k < 3; ++k) u.push_back(Ske(1, SKE_EGEN));
    u[1].akti_id = 1, u[2].anfo_id = 1, u[3].loka_id = 1;
    // The exported event, which the count leaves out.
    u.push_back(Ske(4, SKE_EGEN | SKE_KENDT));
    u.push_back(Ske(4, SKE_EGEN | SKE_KENDT));
    u[4].akti_id = 2, u[5].loka_id = 1;
    auto &m = maaneder[202610];
    m.push_back(TimoakRaekke{});
    m.push_back(Post(20261007, 64));
    m.push_back(Post(20261014, 64 | 32));
  }

  static Bytes Tabel(const TabDesc &td, const std::vector<uint8_t> &status) {
    Bytes b = Hoved(td.RecSize);
    for (size_t r = 0; r < status.size(); ++r) {
      Bytes rec(td.RecSize, 0);
      const uint32_t id = static_cast<uint32_t>(r * 100);
      memcpy(rec.data(), &id, 4);
      rec[td.FeltTab[td.StatusFelt].Offset] = status[r];
      b.insert(b.end(), rec.begin(), rec.end());
    }
    return b;
  }
  static Bytes PlanTabel(const TabDesc &td, const std::vector<PlanRec> &recs, size_t ejerFelt) {
    std::vector<uint8_t> status;
    for (const PlanRec &r : recs) status.push_back(r.status);
    Bytes b = Tabel(td, status);
    for (size_t r = 0; r < recs.size(); ++r)
      if (ejerFelt) memcpy(b.data() + DATHEADER_NY + r * td.RecSize + ejerFelt, &recs[r].ejer, 4);
    return b;
  }
  template <class R>
  static Bytes SideFil(uint32_t recSize, const std::map<uint32_t, std::vector<R>> &afsnit) {
    Bytes b = Hoved(recSize);
    for (const auto &[vaerdi, raekker] : afsnit) {
      const std::string linje = std::to_string(vaerdi) + " " + std::to_string(raekker.size()) + "\n";
      b.insert(b.end(), linje.begin(), linje.end());
      for (const R &r : raekker) Tilfoej(b, r);
    }
    return b;
  }

  void Skriv(const fs::path &mappe) const {
    for (const char *under : {"data", "ini", "log"}) fs::create_directories(mappe / under);
    SkrivFil(mappe / "ini" / "tavo.ini", "[global]\r\ninsnr=1\r\nfradato=" + std::to_string(fra) +
                                             "\r\ntildato=" + std::to_string(til) + "\r\nautogem=ja\r\n");
    SkrivFil(mappe / "data" / "akti.DAT", Tabel(tdakti, akti));
    SkrivFil(mappe / "data" / "anfo.DAT", Tabel(tdanfo, anfo));
    SkrivFil(mappe / "data" / "loka.DAT", Tabel(tdloka, loka));
    SkrivFil(mappe / "data" / "ffpg.DAT", PlanTabel(tdffpg, ffpg, 0));
    SkrivFil(mappe / "data" / "ffgrund.DAT", PlanTabel(tdffgrund, ffgrund, offsetof(FfgrundRec, ffpg_id)));
    SkrivFil(mappe / "data" / "fftaltab.DAT", PlanTabel(tdfftaltab, fftaltab, offsetof(FftaltabRec, ffgrund_id)));
    SkrivFil(mappe / "data" / "ffpertab.DAT", PlanTabel(tdffpertab, ffpertab, offsetof(FfpertabRec, ffgrund_id)));
    const Bytes ske = SideFil(sizeof(SkeRec), uger), tim = SideFil(sizeof(TimoakRaekke), maaneder);
    SkrivFil(mappe / "data" / "skemabeg.dat", ske);
    SkrivFil(mappe / "data" / "skemabegkopi.dat", ske);
    SkrivFil(mappe / "data" / "timoak.dat", tim);
    SkrivFil(mappe / "data" / "timoakkopi.dat", tim);
    SkrivFil(mappe / "data" / "StartTid.dat", "1, 1, 1767268800");
    SkrivFil(mappe / "data" / "CntLokaleBeg.dat", cnt);
    SkrivFil(mappe / "data" / "as_job.dat", job);
    for (const std::string &f : jobFiler) SkrivFil(mappe / "data" / f, "{}");
  }
};

class DataKontrolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char skabelon[] = "/tmp/datakontrol_XXXXXX";
    ASSERT_NE(mkdtemp(skabelon), nullptr);
    rod_ = skabelon;
  }
  void TearDown() override { fs::remove_all(rod_); }
  fs::path rod_;
};

std::set<std::string> Fakta(const std::vector<Brud> &brud) {
  std::set<std::string> f;
  for (const Brud &b : brud) f.insert(b.Fakta);
  return f;
}

// What each case does: to the school before it is written, and to the
// folder after.
struct Tilfaelde {
  const char *navn;
  const char *fakta;
  std::function<void(MiniSkole &)> skole;
  std::function<void(const fs::path &data)> filer;
};

SkeRec &Raekke(MiniSkole &s, uint32_t uge, uint32_t r) { return s.uger[uge][r]; }
TimoakRaekke &Post(MiniSkole &s, uint32_t r) { return s.maaneder[202610][r]; }
void Intet(MiniSkole &) {}
void IntetPaaDisk(const fs::path &) {}
void Afkort(const fs::path &p, uintmax_t minus) { fs::resize_file(p, fs::file_size(p) - minus); }

const Tilfaelde kTilfaelde[] = {
    {"a save's temporary file", "rester", Intet, [](const fs::path &d) { SkrivFil(d / "akti.DAT.gemny", "x"); }},
    {"a save's commit record", "rester", Intet, [](const fs::path &d) { SkrivFil(d / "gemning.jnl", "x"); }},
    {"a writer's temporary file", "rester", Intet,
     [](const fs::path &d) { SkrivFil(d / "as_exp.json.gz.tmp", "x"); }},
    {"a profile rewrite's copy", "rester", Intet,
     [](const fs::path &d) { SkrivFil(d / ".." / "ini" / ".tavo.ini.Ab12Cd", "x"); }},

    {"a period that ends before it starts", "mappe", [](MiniSkole &s) { s.til = 20250101; }, IntetPaaDisk},

    {"a record file's header of another record size", "tabelfil", Intet,
     [](const fs::path &d) {
       Bytes b = MiniSkole::Tabel(tdakti, {0, 10, 10});
       b[18] ^= 1;
       SkrivFil(d / "akti.DAT", b);
     }},
    {"a record file cut inside a record", "tabelfil", Intet, [](const fs::path &d) { Afkort(d / "loka.DAT", 1); }},
    {"a record file that ends with an empty record", "tabelfil", [](MiniSkole &s) { s.akti.push_back(0); },
     IntetPaaDisk},

    {"a week before the period", "sidefil",
     [](MiniSkole &s) { s.uger[202631] = {SkeRec{}, MiniSkole::Ske(1, SKE_EGEN | SKE_KENDT)}; }, IntetPaaDisk},
    {"weeks out of order", "sidefil", Intet,
     [](const fs::path &d) {
       // The next year's first week before this year's week 40.
       MiniSkole s;
       Bytes b = Hoved(sizeof(SkeRec));
       for (uint32_t uge : {202701u, 202640u}) {
         std::vector<SkeRec> raekker = uge == 202640 ? s.uger[202640]
                                                     : std::vector<SkeRec>{SkeRec{}, MiniSkole::Ske(1, SKE_EGEN | SKE_KENDT)};
         const std::string l = std::to_string(uge) + " " + std::to_string(raekker.size()) + "\n";
         b.insert(b.end(), l.begin(), l.end());
         for (const SkeRec &r : raekker) Tilfoej(b, r);
       }
       SkrivFil(d / "skemabeg.dat", b);
       SkrivFil(d / "skemabegkopi.dat", b);
     }},
    {"a section longer than the file", "sidefil", Intet,
     [](const fs::path &d) {
       Bytes b = MiniSkole::SideFil(sizeof(TimoakRaekke), MiniSkole().maaneder);
       const std::string l = "202611 5\n";
       b.insert(b.end(), l.begin(), l.end());
       Tilfoej(b, TimoakRaekke{});
       SkrivFil(d / "timoak.dat", b);
       SkrivFil(d / "timoakkopi.dat", b);
     }},
    {"a section that ends with an empty row", "sidefil",
     [](MiniSkole &s) { s.maaneder[202610].push_back(TimoakRaekke{}); }, IntetPaaDisk},

    {"a row whose day differs from its first row's", "begivenhed", [](MiniSkole &s) { Raekke(s, 202640, 3).Dag = 3; },
     IntetPaaDisk},
    {"a row whose time differs from its first row's", "begivenhed",
     [](MiniSkole &s) { Raekke(s, 202640, 2).Sluttid = 930; }, IntetPaaDisk},
    {"a first row that names a later row", "begivenhed", [](MiniSkole &s) { Raekke(s, 202640, 4).Forste = 5; },
     IntetPaaDisk},
    {"an event's rows with another event's row between", "begivenhed",
     [](MiniSkole &s) {
       SkeRec &r = Raekke(s, 202640, 2);
       r = MiniSkole::Ske(2, SKE_EGEN | SKE_KENDT);
       r.akti_id = 2;
     },
     IntetPaaDisk},
    {"a row after its emptied first row", "begivenhed", [](MiniSkole &s) { Raekke(s, 202640, 4).Status = 0; },
     IntetPaaDisk},
    {"a day that is no weekday", "begivenhed",
     [](MiniSkole &s) {
       for (uint32_t r : {4u, 5u}) Raekke(s, 202640, r).Dag = 8;
     },
     IntetPaaDisk},

    {"an event on the Monday before the period's first day", "begivenhed-periode",
     [](MiniSkole &s) {
       // The period's first week starts on Monday the 10th: the 3rd lies
       // in the week before, Sunday the 9th too.
       s.fra = 20260811;
       s.uger[202633] = {SkeRec{}, MiniSkole::Ske(1, SKE_EGEN | SKE_KENDT)};
       s.uger[202633][1].Dag = 1;
     },
     IntetPaaDisk},
    {"an event after the period's last day", "begivenhed-periode",
     [](MiniSkole &s) {
       s.uger[202730] = {SkeRec{}, MiniSkole::Ske(1, SKE_EGEN | SKE_KENDT)};
       s.uger[202730][1].Dag = 6;
     },
     IntetPaaDisk},

    {"a live row naming an employment past the table", "begivenhed-ref",
     [](MiniSkole &s) { Raekke(s, 202640, 2).anfo_id = 2; }, IntetPaaDisk},
    {"a live row naming an emptied room", "begivenhed-ref", [](MiniSkole &s) { s.loka = {0, 0, 10}; },
     IntetPaaDisk},
    {"a live row naming a deleted old version", "begivenhed-ref", [](MiniSkole &s) { s.akti[2] = 110; },
     IntetPaaDisk},

    {"a posting in another month's bucket", "postering",
     [](MiniSkole &s) {
       Post(s, 2).Dato = 20261114;
       Post(s, 2).Maaneddag = 14;
     },
     IntetPaaDisk},
    {"a posting whose day of month is not its date's", "postering", [](MiniSkole &s) { Post(s, 2).Maaneddag = 15; },
     IntetPaaDisk},
    {"a posting before the period's first day", "postering",
     [](MiniSkole &s) {
       s.maaneder[202608] = {TimoakRaekke{}, MiniSkole::Post(20260803, 64 | 32)};
     },
     IntetPaaDisk},
    {"a posting on a date that is none", "postering",
     [](MiniSkole &s) {
       Post(s, 2).Dato = 20261032;
       Post(s, 2).Maaneddag = 32;
     },
     IntetPaaDisk},

    {"a live posting without its activity", "postering-ref", [](MiniSkole &s) { Post(s, 2).akti_id = 0; },
     IntetPaaDisk},
    {"a live posting naming an employment past the table", "postering-ref",
     [](MiniSkole &s) { Post(s, 2).anfo_id = 5; }, IntetPaaDisk},

    {"one event too many in the export count", "eksporttal", [](MiniSkole &s) { s.cnt = "2, 1, 1767268800"; },
     IntetPaaDisk},
    {"an export count that misses a new posting", "eksporttal",
     [](MiniSkole &s) { Post(s, 2).Status = 64; }, IntetPaaDisk},
    {"an export count with no numbers", "eksporttal", [](MiniSkole &s) { s.cnt = ""; }, IntetPaaDisk},

    {"a start copy that differs from its file", "startkopi", Intet,
     [](const fs::path &d) {
       Bytes b = MiniSkole::SideFil(sizeof(SkeRec), MiniSkole().uger);
       b.back() ^= 1;
       SkrivFil(d / "skemabegkopi.dat", b);
     }},
    {"a start time without its copy", "startkopi", Intet, [](const fs::path &d) { fs::remove(d / "timoakkopi.dat"); }},

    {"a plan row of a deleted group", "plan-ref", [](MiniSkole &s) { s.ffgrund[2].status = 0x40; }, IntetPaaDisk},
    {"a plan figure of a deleted plan row", "plan-ref", [](MiniSkole &s) { s.fftaltab[2].status = 0x40; },
     IntetPaaDisk},
    {"a period's figure naming a row past the table", "plan-ref", [](MiniSkole &s) { s.ffpertab[1].ejer = 3; },
     IntetPaaDisk},

    {"a document waiting with no file", "autoskema", [](MiniSkole &s) { s.jobFiler = {}; }, IntetPaaDisk},
    {"a document waiting both packed and unpacked", "autoskema",
     [](MiniSkole &s) { s.jobFiler = {"as_exp.json", "as_exp.json.gz"}; }, IntetPaaDisk},
    {"an answer fetched with no answer", "autoskema", [](MiniSkole &s) { s.job = "3 3 202640\n"; },
     IntetPaaDisk},
    {"no job beside an answer", "autoskema",
     [](MiniSkole &s) {
       s.job = "0 3 202640\n";
       s.jobFiler = {"as_imp.json"};
     },
     IntetPaaDisk},
    {"a record the program never writes", "autoskema", [](MiniSkole &s) { s.job = "4 3 202640\n"; },
     IntetPaaDisk},
};

TEST_F(DataKontrolTest, AFolderMadeByHandHoldsAndEachBrokenFactIsFoundAlone) {
  MiniSkole().Skriv(rod_ / "ren");
  const std::vector<Brud> ren = KontrollerDataMappe(rod_ / "ren");
  EXPECT_TRUE(ren.empty()) << BrudTekst(ren);

  for (const Tilfaelde &t : kTilfaelde) {
    SCOPED_TRACE(t.navn);
    const fs::path mappe = rod_ / "tilfaelde";
    fs::remove_all(mappe);
    MiniSkole s;
    t.skole(s);
    s.Skriv(mappe);
    t.filer(mappe / "data");
    const std::vector<Brud> brud = KontrollerDataMappe(mappe);
    EXPECT_EQ(Fakta(brud), std::set<std::string>{t.fakta}) << BrudTekst(brud);
  }
}

// Every fact a case breaks is a fact the check names, and every fact it
// names is broken by some case.
TEST_F(DataKontrolTest, EveryFactHasItsCase) {
  std::set<std::string> navne, brudt;
  for (size_t i = 0; i < kAntalFakta; ++i) navne.insert(kFakta[i].Navn);
  for (const Tilfaelde &t : kTilfaelde) brudt.insert(t.fakta);
  EXPECT_EQ(navne, brudt);
}

// A made-up school holds every fact as made, and after the store has
// loaded it, made its start copies and saved a change with them and the
// export count.
TEST_F(DataKontrolTest, AMadeUpSchoolHoldsAsMadeAndAsTheStoreSavesIt) {
  SkoleStoerrelse st;
  ASSERT_TRUE(SkoleStoerrelseFraNavn("small", &st));
  std::string fejl;
  ASSERT_EQ(LavSkoleData(rod_.c_str(), st, 3, &fejl), 0) << fejl;
  std::vector<Brud> brud = KontrollerDataMappe(rod_);
  EXPECT_TRUE(brud.empty()) << BrudTekst(brud);

  storetest::TomAlleTabeller();
  FreePlanTalTabeller();
  ASSERT_TRUE(SaetSkoleMappe((rod_.string() + "/").c_str()));
  VenteDialogLukPause = 0;
  HentGemKrog = HentGemKroge{};
  tavo::test::StartDialogScript();
  ASSERT_EQ(HentAlleData(0), 0);
  // As the start makes them; then a change to every event and posting row
  // (its time of change, its conflict mark), so that the save writes both
  // files and their copies anew, and the last employee freed, so that the
  // save drops an empty record at the end of its table.
  ASSERT_TRUE(GemStartKopi());
  for (const TabVar &l : SkemabegUgeTab) {
    TabVar *b = SkrivbarBucket(&tdske, &l);
    for (uint32_t r = 1; r < b->wRecCnt; ++r) GetRec(&tdske, b, r)[sizeof(SkeRec) - 1] ^= 0x33;
  }
  for (const TabVar &l : TimoakMndTab) {
    TabVar *b = SkrivbarBucket(&tdtimoak, &l);
    for (uint32_t r = 1; r < b->wRecCnt; ++r) GetRec(&tdtimoak, b, r)[sizeof(TimoakRaekke) - 1] ^= 0x33;
  }
  memset(GetRec(&tdmeda, &tvmeda, tvmeda.wRecCnt - 1), 0, tdmeda.RecSize);
  tvmeda.pfSave[(tvmeda.wRecCnt - 1) / tdmeda.RecPrBlok] = 1;
  DataAendret = 1;
  ASSERT_TRUE(GemAlleData(0, 0));
  tavo::test::StopDialogScript();
  HentGemKrog = HentGemKroge{};
  storetest::TomAlleTabeller();
  FreePlanTalTabeller();
  ASSERT_TRUE(fs::exists(rod_ / "data" / "CntLokaleBeg.dat"));
  ASSERT_TRUE(fs::exists(rod_ / "data" / "skemabegkopi.dat"));
  brud = KontrollerDataMappe(rod_);
  EXPECT_TRUE(brud.empty()) << BrudTekst(brud);
}

// The program as the roads run it: 0 and a word when the folder holds, 1
// and each broken fact by name when it does not.
TEST_F(DataKontrolTest, TheProgramEndsWithOneAndNamesTheFactsBroken) {
  const auto koer = [](const fs::path &mappe, std::string *ud) {
    const std::string kmd = std::string(TAVO_DATAKONTROL) + " " + mappe.string() + " 2>&1";
    barn::Udfald u = barn::Kommando(kmd);
    *ud = std::move(u.data);
    return u.kode;
  };
  std::string ud;
  MiniSkole().Skriv(rod_);
  EXPECT_EQ(koer(rod_, &ud), 0) << ud;
  SkrivFil(rod_ / "data" / "CntLokaleBeg.dat", "5, 1, 0");
  SkrivFil(rod_ / "data" / "loka.DAT.gemny", "");
  EXPECT_EQ(koer(rod_, &ud), 1);
  EXPECT_NE(ud.find("eksporttal: "), std::string::npos) << ud;
  EXPECT_NE(ud.find("rester: "), std::string::npos) << ud;
}

}  // namespace
