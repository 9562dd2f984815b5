// The recovery trusts no commit record further than a save could have
// written it: names below the data folder, each file renamed only from its
// own temporary name. A record planted with a check word that matches (any
// writer can compute it) changes nothing, inside the folder or out.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GEMNING.h"
#include "LOGFIL.h"
#include "store_fixture.h"
#include "tavo/test_dialog.h"
#include "tavo/test_file.h"

namespace {

namespace fs = std::filesystem;

using Billede = std::map<std::string, std::string>;

std::string LaesAlt(const fs::path &p) {
  std::ifstream i(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(i), std::istreambuf_iterator<char>());
}

// A record with its check word, formed as a save forms it (an FNV-1a hash
// of 64 bits from the save's own start value): any writer can make one.
std::string Journal(const std::vector<std::string> &linjer) {
  std::string t = "TAVOGEMNING 1\n";
  for (const auto &l : linjer) t += l + "\n";
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : t) h = (h ^ c) * 0x100000001b3ull;
  char slut[40];
  snprintf(slut, sizeof slut, "SLUT %016llx\n", static_cast<unsigned long long>(h));
  return t + slut;
}

class GemningJournalTillid : public storetest::DataMappe {
 protected:
  fs::path ude_;  // a folder beside the data folder

  void SetUp() override {
    DataMappe::SetUp();
    ude_ = rod.string() + "_ude";
    fs::create_directories(ude_);
    snprintf(StiTab.szprog, sizeof StiTab.szprog, "%s", StiTab.szdata);
  }
  void TearDown() override {
    tavo::test::ClearFileFault();
    tavo::test::StopDialogScript();
    LukLog();
    StiTab.szprog[0] = 0;
    std::error_code ec;
    fs::remove_all(ude_, ec);
    DataMappe::TearDown();
  }

  void Tekst(const fs::path &p, const std::string &t) const { std::ofstream(p, std::ios::binary) << t; }

  // Every file of data\, ini\ and the folder beside, with its bytes.
  Billede Foto() const {
    Billede b;
    for (const fs::path &m : {rod / "data", rod / "ini", ude_})
      for (auto &e : fs::directory_iterator(m)) {
        const auto art = e.symlink_status().type();
        b[e.path().string()] = art == fs::file_type::regular     ? LaesAlt(e.path())
                               : art == fs::file_type::directory ? "<mappe>"
                                                                 : "<andet>";
      }
    return b;
  }

  // A folder with an old and a new loka (a rename a save would make), and
  // files a planted record could aim at, inside and outside.
  void Filer() const {
    Tekst(rod / "data" / "loka.DAT", "loka");
    Tekst(rod / "data" / "loka.DAT.gemny", "ny loka");
    Tekst(rod / "data" / "akti.DAT", "akti");
    Tekst(rod / "data" / "skfa.DAT.gemny", "ny skfa");
    Tekst(rod / "data" / "fremmed.bin", "fremmed");
    Tekst(ude_ / "offer.txt", "offer");
    Tekst(ude_ / "offer.txt.gemny", "plantet");
  }

  // A name outside the data folder, in the form the folder is named in.
  std::string Ude(const std::string &navn) const { return DataMappeNavn(ude_) + navn; }
  std::string Op(const std::string &navn) const { return "..\\" + ude_.filename().string() + "\\" + navn; }
};

TEST_F(GemningJournalTillid, ARecordNamingAnythingASaveDoesNotWriteChangesNothing) {
  const std::string gyldig = "R\tDdata\\loka.DAT.gemny\tDdata\\loka.DAT";
  const struct {
    const char *hvad;
    std::string linje;
  } tabel[] = {
      {"a removal of an absolute name", "S\tA" + Ude("offer.txt")},
      {"a removal that climbs out", "S\tD" + Op("offer.txt")},
      {"a removal in drive form", "S\tD" + WindowsMappe(ude_) + "offer.txt"},
      {"a rename of absolute names", "R\tA" + Ude("offer.txt.gemny") + "\tA" + Ude("offer.txt")},
      {"a rename that climbs out", "R\tD" + Op("offer.txt.gemny") + "\tD" + Op("offer.txt")},
      {"a rename from outside into the folder", "R\tA" + Ude("offer.txt.gemny") + "\tDdata\\akti.DAT"},
      {"a rename from a foreign name", "R\tDdata\\fremmed.bin\tDdata\\akti.DAT"},
      {"a rename from another file's temporary name", "R\tDdata\\skfa.DAT.gemny\tDdata\\akti.DAT"},
  };
  ASSERT_EQ(AabnLog(), 1);
  for (const auto &t : tabel) {
    SCOPED_TRACE(std::string(t.hvad) + ": " + t.linje);
    Filer();
    Tekst(rod / "data" / "gemning.jnl", Journal({gyldig, t.linje}));
    const Billede foer = Foto();

    // The start's recovery.
    EXPECT_FALSE(GendanAfbrudtGemning());
    EXPECT_EQ(Foto(), foer);
    GemFejl fejl{};
    ASSERT_TRUE(SidsteGemFejl(&fejl));
    EXPECT_TRUE(fejl.Afvist);
    EXPECT_FALSE(fejl.Besluttet);
    EXPECT_EQ(std::string(fejl.Navn), t.linje);
    tavo::test::StartDialogScript();
    VisGemFejl(0, fejl);
    const auto bokse = tavo::test::MessageBoxesShown();
    tavo::test::StopDialogScript();
    ASSERT_EQ(bokse.size(), 1u);
    EXPECT_EQ(bokse[0].caption, "Gem");
    EXPECT_NE(bokse[0].text.find(t.linje), std::string::npos) << bokse[0].text;
    EXPECT_NE(bokse[0].text.find("Intet er ændret"), std::string::npos) << bokse[0].text;

    // A save, which finishes a record before it writes, fails before it
    // writes anything.
    GemFil x;
    EXPECT_FALSE(x.Aabn((std::string(StiTab.szdata) + "data\\x.dat").c_str()) && x.Printf("x") && x.Luk());
    ASSERT_TRUE(SidsteGemFejl(&fejl));
    EXPECT_TRUE(fejl.Afvist);
    EXPECT_EQ(Foto(), foer);
  }
  LukLog();
  const std::string log = LaesAlt(rod / "log" / "tavo.log");
  for (const auto &t : tabel) EXPECT_NE(log.find(t.linje), std::string::npos) << t.linje;

  // The same record without the line that breaks the rules is a save's,
  // as is a line of a file with a one-letter name in the folder itself.
  Filer();
  Tekst(rod / "a.gemny", "ny a");
  Tekst(rod / "data" / "gemning.jnl", Journal({gyldig, "R\tDa.gemny\tDa"}));
  EXPECT_TRUE(GendanAfbrudtGemning());
  EXPECT_EQ(LaesAlt(rod / "data" / "loka.DAT"), "ny loka");
  EXPECT_EQ(LaesAlt(rod / "a"), "ny a");
  EXPECT_FALSE(fs::exists(rod / "data" / "gemning.jnl"));
  EXPECT_EQ(LaesAlt(ude_ / "offer.txt"), "offer");
}

// A file outside the data folder (an export where the user chose) is
// replaced by its save too, but never named in a record, so a save whose
// renames were cut off after its commit leaves a record the next start
// finishes.
TEST_F(GemningJournalTillid, AFileOutsideTheFolderIsReplacedOnItsOwnAndTheRecordStaysTrusted) {
  Tekst(ude_ / "plan.csv", "gammel");
  Tekst(rod / "data" / "x.dat", "gammel x");
  tavo::test::FileFault f;
  f.kinds = tavo::test::kFileRename;
  f.nth = 2;
  f.error = ERROR_SHARING_VIOLATION;
  tavo::test::SetFileFault(f);
  {
    Gemning g;
    GemFil ud, x;
    ASSERT_TRUE(ud.Aabn(Ude("plan.csv").c_str()) && ud.Printf("ny") && ud.Luk());
    ASSERT_TRUE(x.Aabn((std::string(StiTab.szdata) + "data\\x.dat").c_str()) && x.Printf("ny x") && x.Luk());
    EXPECT_FALSE(g.Fuldfoer());
    EXPECT_TRUE(g.Besluttet());
  }
  tavo::test::ClearFileFault();
  EXPECT_EQ(LaesAlt(ude_ / "plan.csv"), "ny");
  EXPECT_EQ(LaesAlt(rod / "data" / "x.dat"), "gammel x");
  ASSERT_TRUE(fs::exists(rod / "data" / "gemning.jnl"));
  EXPECT_EQ(LaesAlt(rod / "data" / "gemning.jnl").find(ude_.filename().string()), std::string::npos);
  EXPECT_TRUE(GendanAfbrudtGemning());
  EXPECT_EQ(LaesAlt(rod / "data" / "x.dat"), "ny x");
  EXPECT_FALSE(fs::exists(ude_ / "plan.csv.gemny"));
  EXPECT_FALSE(fs::exists(rod / "data" / "gemning.jnl"));

  // Saved alone, such a file needs no record.
  GemFil ud;
  EXPECT_TRUE(ud.Aabn(Ude("plan.csv").c_str()) && ud.Printf("nyere") && ud.Luk());
  EXPECT_EQ(LaesAlt(ude_ / "plan.csv"), "nyere");
  EXPECT_FALSE(fs::exists(ude_ / "plan.csv.gemny"));
}

}  // namespace

namespace {

// A link inside the data folder leads a name that reads as the folder's out
// of it: a record through one is refused like any other foreign record, in
// either folder form, and nothing outside changes.
TEST_F(GemningJournalTillid, ARecordThroughALinkInTheFolderIsRefused) {
  const struct {
    const char *hvad;
    std::string linje;
  } tabel[] = {
      {"a removal through a linked folder", "S\tDdata\\lnk\\offer.txt"},
      {"a removal through a linked folder, slashes", "S\tDdata/lnk/offer.txt"},
      {"a rename through a linked folder", "R\tDdata\\lnk\\offer.txt.gemny\tDdata\\lnk\\offer.txt"},
      {"a rename through a linked folder, slashes", "R\tDdata/lnk/offer.txt.gemny\tDdata/lnk/offer.txt"},
      {"a rename onto a linked file", "R\tDdata\\loka.DAT.gemny\tDdata\\peger.DAT"},
  };
  ASSERT_EQ(AabnLog(), 1);
  for (const auto &t : tabel) {
    SCOPED_TRACE(std::string(t.hvad) + ": " + t.linje);
    Filer();
    fs::remove(rod / "data" / "lnk");
    fs::create_directory_symlink(ude_, rod / "data" / "lnk");
    fs::remove(rod / "data" / "peger.DAT");
    fs::create_symlink(ude_ / "offer.txt", rod / "data" / "peger.DAT");
    Tekst(rod / "data" / "gemning.jnl", Journal({t.linje}));
    const Billede foer = Foto();

    EXPECT_FALSE(GendanAfbrudtGemning());
    EXPECT_EQ(Foto(), foer);
    EXPECT_EQ(LaesAlt(ude_ / "offer.txt"), "offer");
    EXPECT_TRUE(fs::exists(rod / "data" / "gemning.jnl"));
    GemFejl fejl{};
    ASSERT_TRUE(SidsteGemFejl(&fejl));
    EXPECT_TRUE(fejl.Afvist);
    EXPECT_EQ(std::string(fejl.Navn), t.linje);
  }
  LukLog();
  const std::string log = LaesAlt(rod / "log" / "tavo.log");
  for (const auto &t : tabel) EXPECT_NE(log.find(t.linje), std::string::npos) << t.linje;
}

// The save never writes through a link: one planted at a temporary name is
// replaced by a new file of the save's own; a file that is a link, or a
// folder on the way that is one, fails the save before anything is decided;
// and a temporary file swapped for a link after it was written fails it too.
TEST_F(GemningJournalTillid, TheSaveWritesThroughNoLink) {
  const std::string meda = std::string(StiTab.szdata) + "data\\meda.DAT";
  Tekst(rod / "data" / "meda.DAT", "gammel meda");
  Tekst(ude_ / "offer.txt", "offer");
  fs::create_symlink(ude_ / "offer.txt", rod / "data" / "meda.DAT.gemny");
  GemFil f;
  ASSERT_TRUE(f.Aabn(meda.c_str()) && f.Printf("ny meda") && f.Luk());
  EXPECT_EQ(LaesAlt(ude_ / "offer.txt"), "offer");
  EXPECT_FALSE(fs::is_symlink(rod / "data" / "meda.DAT"));
  EXPECT_EQ(LaesAlt(rod / "data" / "meda.DAT"), "ny meda");

  const struct {
    const char *hvad;
    const char *fil;                  // below the data folder
    std::function<void()> plant;      // before the file is opened
    std::function<void()> efterLuk;   // between its close and the commit
  } tabel[] = {
      {"the file itself a link", "data\\akti.DAT",
       [&] { fs::create_symlink(ude_ / "offer.txt", rod / "data" / "akti.DAT"); }, [] {}},
      {"a folder on the way a link", "data\\lnk\\akti.DAT",
       [&] { fs::create_directory_symlink(ude_, rod / "data" / "lnk"); }, [] {}},
      {"the temporary file swapped for a link", "data\\loka.DAT", [] {},
       [&] {
         fs::remove(rod / "data" / "loka.DAT.gemny");
         fs::create_symlink(ude_ / "offer.txt", rod / "data" / "loka.DAT.gemny");
       }},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.hvad);
    for (const char *n : {"akti.DAT", "lnk", "loka.DAT.gemny"}) fs::remove(rod / "data" / n);
    Tekst(rod / "data" / "loka.DAT", "gammel loka");
    t.plant();
    const Billede foer = Foto();
    {
      Gemning g;
      GemFil x;
      const std::string sti = std::string(StiTab.szdata) + t.fil;
      if (x.Aabn(sti.c_str()) && x.Printf("ny") && x.Luk()) t.efterLuk();
      EXPECT_FALSE(g.Fuldfoer());
      EXPECT_FALSE(g.Besluttet());
    }
    EXPECT_EQ(LaesAlt(ude_ / "offer.txt"), "offer");
    EXPECT_EQ(LaesAlt(rod / "data" / "loka.DAT"), "gammel loka");
    EXPECT_FALSE(fs::exists(rod / "data" / "gemning.jnl"));
    EXPECT_FALSE(fs::exists(ude_ / "akti.DAT.gemny"));
    GemFejl fejl{};
    ASSERT_TRUE(SidsteGemFejl(&fejl));
    EXPECT_EQ(fejl.Fejl, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
}

// No save makes its record or its lock file as anything but a plain file:
// a folder, a link or a FIFO at the record's name is no decided save (so no
// start is told that a save will be finished), and one at the lock file's
// name makes no file outside the folder and no save waits on it. Each is a
// bad file, named in the box with what to do, for the start, a save and a
// load alike.
TEST_F(GemningJournalTillid, ANameThatIsNoPlainFileIsABadFileNotASave) {
  const fs::path jnl = rod / "data" / "gemning.jnl", laas = rod / "gemning.laas";
  const struct {
    const char *hvad;
    fs::path sti;
    std::function<void()> plant;
    bool laesning;  // a load still reads
  } tabel[] = {
      {"the record a link to nothing", jnl, [&] { fs::create_symlink(ude_ / "jnl", jnl); }, true},
      {"the record a folder", jnl, [&] { fs::create_directory(jnl); }, true},
      {"the record a FIFO", jnl, [&] { ASSERT_EQ(mkfifo(jnl.c_str(), 0644), 0); }, true},
      {"the lock file a link to nothing", laas, [&] { fs::create_symlink(ude_ / "laas", laas); }, false},
      {"the lock file a FIFO", laas, [&] { ASSERT_EQ(mkfifo(laas.c_str(), 0644), 0); }, false},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.hvad);
    for (const fs::path &p : {jnl, laas}) fs::remove_all(p);
    Tekst(rod / "data" / "loka.DAT", "loka");
    t.plant();
    const Billede foer = Foto();
    const std::string navn = DataMappeNavn(rod) + (t.sti == jnl ? "data/gemning.jnl" : "gemning.laas");
    EXPECT_EQ(FoersteIkkeFil(), navn);

    EXPECT_FALSE(GendanAfbrudtGemning());
    GemFejl fejl{};
    ASSERT_TRUE(SidsteGemFejl(&fejl));
    EXPECT_EQ(fejl.Fejl, static_cast<DWORD>(ERROR_CANT_ACCESS_FILE));
    EXPECT_FALSE(fejl.Besluttet);
    EXPECT_EQ(std::string(fejl.Fil), navn);
    tavo::test::StartDialogScript();
    VisGemFejl(0, fejl);
    const auto bokse = tavo::test::MessageBoxesShown();
    tavo::test::StopDialogScript();
    ASSERT_EQ(bokse.size(), 1u);
    EXPECT_EQ(bokse[0].text, "Data blev ikke gemt; de sidst gemte data er uændrede.\n\n" + IkkeFilTekst(navn.c_str()));
    EXPECT_NE(bokse[0].text.find("Flyt den ud af datamappen, eller slet den"), std::string::npos);

    {
      Gemning g;
      GemFil f;
      const std::string loka = std::string(StiTab.szdata) + "data\\loka.DAT";
      if (f.Aabn(loka.c_str()) && f.Printf("ny")) f.Luk();
      EXPECT_FALSE(g.Fuldfoer());
      EXPECT_FALSE(g.Besluttet());
    }
    {
      DataLaesning l;
      EXPECT_EQ(l.Fejl(), t.laesning ? 0u : static_cast<DWORD>(ERROR_CANT_ACCESS_FILE));
      EXPECT_FALSE(l.Afbrudt());
    }
    EXPECT_EQ(Foto(), foer);
    EXPECT_FALSE(fs::exists(ude_ / "jnl"));
    EXPECT_FALSE(fs::exists(ude_ / "laas"));
  }
}

}  // namespace
