// A school's folders shared by a group, as a school shares them on a
// server: folders 0770 and files 0660 of the school's group, no setgid bit,
// and users whose primary groups are their own. Each user's run, one after
// the other, must leave every file the others read and write usable by
// them: no run locks another out, and none changes what another loads.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "../../barn.h"
#include "DATO.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "TABOPER.h"
#include "opstart_support.h"

namespace opstarttest {
namespace {

constexpr gid_t kSkolen = 4242;

class DeltMappe : public OpstartTest {
 protected:
  // The folders as the school shares them; the lock file of the savers is
  // not there yet, so the first save makes it.
  void Del() {
    fs::remove(Data() / "gemning.laas");
    chmod(rod_.c_str(), 0755);
    for (const fs::path &top : {Prog(), Data()}) {
      ASSERT_EQ(chown(top.c_str(), 0, kSkolen), 0);
      chmod(top.c_str(), 0770);
      for (auto &e : fs::recursive_directory_iterator(top)) {
        ASSERT_EQ(lchown(e.path().c_str(), 0, kSkolen), 0) << e.path();
        chmod(e.path().c_str(), e.is_directory() ? 0770 : 0660);
      }
    }
  }

  // A start, the name of the first activity changed from the one expected
  // to a new one, and the close with its save, as the user (a member of the
  // school's group, umask 022), in a process of its own. What went wrong,
  // or empty.
  std::string KoerSom(uid_t bruger, const std::string &ventet, const std::string &ny) {
    const uint8_t insnr = static_cast<uint8_t>(GetPrivateProfileIntA("global", "insnr", 0, Ini().c_str()));
    const uint32_t fra = GetPrivateProfileIntA("global", "fradato", 0, Ini().c_str());
    const uint32_t til = GetPrivateProfileIntA("global", "tildato", 0, Ini().c_str());
    const barn::Udfald u = barn::Koer([&](int ud) {
      std::string fejl;
      const gid_t grupper[] = {static_cast<gid_t>(bruger), kSkolen};
      if (setgroups(2, grupper) != 0 || setgid(bruger) != 0 || setuid(bruger) != 0) fejl = "no such user";
      umask(022);
      const int kode = fejl.empty() ? Start() : -1;
      if (fejl.empty() && kode != kOpstartFortsaet) fejl = "the start ended with " + std::to_string(kode);
      if (kode == kOpstartFortsaet) {
        if (GlobalIndstillinger.insnr != insnr) fejl += " the installation read as " + std::to_string(GlobalIndstillinger.insnr);
        if (SkemaPeriode.FraDato != fra || SkemaPeriode.TilDato != til) fejl += " the period read otherwise";
        auto *akti = reinterpret_cast<AktiRec *>(GetRec(&tdakti, &tvakti, 1));
        if (std::string(akti->Aktivitet) != ventet) fejl += " the activity read as " + std::string(akti->Aktivitet);
        std::snprintf(akti->Aktivitet, sizeof akti->Aktivitet, "%s", ny.c_str());
        SetRecStatus(&tdakti, &tvakti, 1, akti->Status);
        ++AendringsTaellere[AENDRING_RETTEDE_BEGIVENHEDER];
        GlobalIndstillinger.autogem = 1;
        if (Luk() != 0) fejl += " the close failed";
      }
      for (const auto &b : Bokse()) fejl += " box " + b;
      (void)!write(ud, fejl.data(), fejl.size());
      return 0;
    });
    std::string svar = u.data;
    if (u.kode != 0) svar += " the run did not end normally " + u.fejl;
    return svar;
  }
};

TEST_F(DeltMappe, NoUsersRunLocksAnotherOutOrChangesWhatItLoads) {
  if (geteuid() != 0) GTEST_SKIP() << "other users need root to be made";
  for (fs::path p = rod_.parent_path(); p != p.root_path(); p = p.parent_path())
    if ((fs::status(p).permissions() & fs::perms::others_exec) == fs::perms::none) GTEST_SKIP() << p << " is closed to other users";
  ASSERT_EQ(Start(), kOpstartFortsaet);
  const std::string foerste = reinterpret_cast<const AktiRec *>(GetRec(&tdakti, &tvakti, 1))->Aktivitet;
  ASSERT_EQ(Luk(), 0);
  Del();
  const struct {
    uid_t bruger;
    const char *navn;
  } koersler[] = {{4301, "ANNA"}, {4302, "BENT"}, {4301, "ANNA IGEN"}};
  std::string ventet = foerste;
  for (const auto &k : koersler) {
    SCOPED_TRACE(std::to_string(k.bruger) + " writes " + k.navn);
    EXPECT_EQ(KoerSom(k.bruger, ventet, k.navn), "");
    ventet = k.navn;
  }
}

}  // namespace
}  // namespace opstarttest
