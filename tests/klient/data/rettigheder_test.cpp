// A data folder shared by a group: a save keeps what every user may do with
// the files it replaces, whatever the umask of the user who saves, a file
// it makes new gets what the folder gives its files, and the folder's lock
// file can be locked by every user who may save.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../../barn.h"
#include "GEMNING.h"
#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;

class GemningRettigheder : public storetest::DataMappe {
 protected:
  mode_t gammelMaske_ = 0;
  void SetUp() override {
    DataMappe::SetUp();
    // The folder as a group shares it; the user who saves keeps his files
    // to himself.
    for (const fs::path &m : {rod, rod / "data", rod / "ini"}) chmod(m.c_str(), 02775);
    gammelMaske_ = umask(077);
  }
  void TearDown() override {
    umask(gammelMaske_);
    DataMappe::TearDown();
  }
  static struct stat Stat(const fs::path &p) {
    struct stat st {};
    EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
    return st;
  }
  static void Fil(const fs::path &p, mode_t mode) {
    std::ofstream(p, std::ios::binary) << "gammel";
    chmod(p.c_str(), mode);
  }
  bool Gem(const std::vector<std::string> &filer) const {
    Gemning g;
    for (const std::string &f : filer) {
      GemFil x;
      const std::string sti = std::string(StiTab.szdata) + f;
      if (!(x.Aabn(sti.c_str()) && x.Printf("ny") && x.Luk())) return false;
    }
    return g.Fuldfoer();
  }
};

TEST_F(GemningRettigheder, ASaveKeepsEachFilesModeAndGroup) {
  Fil(rod / "data" / "akti.DAT", 0664);
  Fil(rod / "data" / "meda.DAT", 0640);
  Fil(rod / "ini" / "grupper.ini", 0666);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown((rod / "data" / "meda.DAT").c_str(), static_cast<uid_t>(-1), 65534), 0);
  }
  ASSERT_TRUE(Gem({"data\\akti.DAT", "data\\meda.DAT", "ini\\grupper.ini", "data\\ny.DAT"}));
  const struct {
    fs::path fil;
    mode_t mode;
  } tabel[] = {
      {rod / "data" / "akti.DAT", 0664},
      {rod / "data" / "meda.DAT", 0640},
      {rod / "ini" / "grupper.ini", 0666},
      // New: the folder's read and write bits.
      {rod / "data" / "ny.DAT", 0664},
      // Made by this save: every user of the folder locks it.
      {rod / "gemning.laas", 0664},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.fil.string());
    EXPECT_EQ(Stat(t.fil).st_mode & 07777, t.mode);
  }
  const storetest::Bytes ny = Laes("akti.DAT");
  EXPECT_EQ(std::string(ny.begin(), ny.end()), "ny");
  if (root) {
    EXPECT_EQ(Stat(rod / "data" / "meda.DAT").st_gid, 65534u);
  }
}

// Another user of the group, in a process of its own: after a save by a
// user with umask 077 it can still open the tables and take the savers'
// lock, so its start neither stops on a table nor finds the folder busy.
TEST_F(GemningRettigheder, AnotherUserOfTheGroupCanStillUseTheFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "another user needs root to be made";
  Fil(rod / "data" / "akti.DAT", 0664);
  ASSERT_EQ(chown(rod.c_str(), 0, 4242), 0);
  for (const fs::path &p : {rod / "data", rod / "ini", rod / "data" / "akti.DAT"})
    ASSERT_EQ(chown(p.c_str(), 0, 4242), 0);
  // The parents of the folder must let the other user through.
  for (fs::path p = rod.parent_path(); p != p.root_path(); p = p.parent_path()) {
    const mode_t m = Stat(p).st_mode;
    if (!(m & S_IXOTH)) GTEST_SKIP() << p << " is closed to other users";
  }
  ASSERT_TRUE(Gem({"data\\akti.DAT"}));
  const std::string laas = (rod / "gemning.laas").string(), akti = (rod / "data" / "akti.DAT").string();
  const barn::Udfald u = barn::Koer([&](int) {
    const gid_t gruppe = 4242;
    if (setgroups(1, &gruppe) != 0 || setgid(gruppe) != 0 || setuid(65534) != 0) return 10;
    const int fa = open(akti.c_str(), O_RDWR);
    if (fa < 0) return 11;
    const int fl = open(laas.c_str(), O_RDWR);
    if (fl < 0) return 12;
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_start = 0;
    l.l_len = 1;
    if (fcntl(fl, F_OFD_SETLK, &l) != 0) return 13;
    return 0;
  });
  ASSERT_EQ(u.fejl, "");
  EXPECT_EQ(u.kode, 0) << "10: no other user, 11: the table, 12 or 13: the lock file";
}

}  // namespace
