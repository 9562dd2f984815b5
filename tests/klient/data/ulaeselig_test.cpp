// A table or side file that is there and cannot be read stops the load, as
// a damaged one does: the box names the file and the system's error, the
// program ends, and nothing of the half-loaded set is ever written.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "../../barn.h"
#include "FINDREC.h"
#include "loadall_fixture.h"
#include "tavo/test_dialog.h"

namespace loadall {
namespace {

namespace fs = std::filesystem;

class UlaeseligTabel : public HentGemMappe {
 protected:
  struct Udfald {
    int kode = -1;
    std::string bokse;  // "caption|text" and a record separator per box
  };

  // The load in a process of its own, as a start runs it.
  static Udfald HentIBarn() {
    const barn::Udfald b = barn::Koer([](int fd) {
      tavo::test::StartDialogScript(5000);
      tavo::test::AnswerNextDialog([fd](const tavo::test::ShownDialog &d) -> INT_PTR {
        const std::string s = d.caption + "|" + d.text + "\x1e";
        (void)!write(fd, s.data(), s.size());
        return IDOK;
      });
      HentAlleData(0);
      return 0;
    });
    EXPECT_EQ(b.fejl, "");
    return {b.kode, b.data};
  }

  std::map<std::string, std::string> Foto() const {
    std::map<std::string, std::string> b;
    for (const char *u : {"data", "ini"})
      for (auto &e : fs::recursive_directory_iterator(rod / u))
        b[e.path().string()] = e.is_regular_file() ? LaesTekst(e.path().string()) : "<mappe>";
    return b;
  }
};

TEST_F(UlaeseligTabel, AFileThatCannotBeReadStopsTheLoadBeforeAnythingIsWritten) {
  // A school saved whole: every table and side file there.
  ASSERT_EQ(HentAlleData(0), 0);
  NyAkti(4711);
  ASSERT_TRUE(GemAlleData(0, 0));
  storetest::TomAlleTabeller();
  // A table with tables after it, the first side file and the last, each a
  // folder; a link or a FIFO in a file's place is no file, and the box says
  // what to do with it.
  const auto mappe = [](const fs::path &p) { fs::create_directory(p); };
  const auto link = [this](const fs::path &p) { fs::create_symlink(rod / "intet", p); };
  const auto fifo = [](const fs::path &p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); };
  const struct {
    const char *navn;
    std::function<void(const fs::path &)> plant;
    const char *grund;  // in the box
  } tabel[] = {
      {"skfa.DAT", mappe, "Adgang nægtet"},
      {"skemabeg.dat", mappe, "Adgang nægtet"},
      {"hontim.dat", mappe, "Adgang nægtet"},
      {"skfa.DAT", link, "Flyt den ud af datamappen, eller slet den"},
      {"hontim.dat", fifo, "Flyt den ud af datamappen, eller slet den"},
  };
  for (const auto &t : tabel) {
    const char *navn = t.navn;
    SCOPED_TRACE(std::string(navn) + ": " + t.grund);
    const std::string gemt = LaesTekst(Fil(navn).string());
    fs::remove(Fil(navn));
    t.plant(Fil(navn));
    const auto foer = Foto();
    const Udfald u = HentIBarn();
    EXPECT_EQ(u.kode, kDataFejlExitKode);
    EXPECT_EQ(u.bokse.substr(0, u.bokse.find('|')), "OBS! Data fejl") << u.bokse;
    EXPECT_NE(u.bokse.find(navn), std::string::npos) << u.bokse;
    EXPECT_NE(u.bokse.find(t.grund), std::string::npos) << u.bokse;
    EXPECT_EQ(std::count(u.bokse.begin(), u.bokse.end(), '\x1e'), 1) << u.bokse;
    EXPECT_EQ(Foto(), foer);
    fs::remove(Fil(navn));
    SkrivTekst(Fil(navn).string(), gemt);
  }
  // Whole again, the school loads.
  ASSERT_EQ(HentAlleData(0), 0);
  EXPECT_TRUE(AlleDataHentet());
  uint32_t id = 4711;
  EXPECT_NE(FindRec(&tdakti, &tvakti, &id, KLASSE_AKTUEL), 0u);
}

}  // namespace
}  // namespace loadall
