// A program that only reads beside one that saves: the reader never loads
// half of one save and half of the next, and no save fails because a
// reader holds a file open. Each waits for the other a bounded time and
// says so when the wait runs out.
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "nedbrud_fixture.h"

namespace nedbrud {
namespace {

class GemningLaeser : public NedbrudSkole {
 protected:
  // The tables a save marks: the last byte of a record in the middle of
  // each carries the save's number.
  struct Tabel {
    const TabDesc *pTd;
    TabVar *pTv;
  };
  static std::vector<Tabel> Tabeller() {
    return {{&tdakti, &tvakti}, {&tdanfo, &tvanfo}, {&tdmeda, &tvmeda},
            {&tdloka, &tvloka}, {&tdskfa, &tvskfa}, {&tdskph, &tvskph}};
  }
  static uint8_t *Maerke(const Tabel &t) {
    return GetRec(t.pTd, t.pTv, t.pTv->wRecCnt / 2) + t.pTd->RecSize - 1;
  }

  static void Marker(uint8_t n) {
    for (const auto &t : Tabeller()) {
      *Maerke(t) = n;
      t.pTv->pfSave[(t.pTv->wRecCnt / 2) / t.pTd->RecPrBlok] = 1;
    }
    DataAendret = 1;
  }

  static void Vent(int fd) {
    char c = 0;
    EXPECT_EQ(read(fd, &c, 1), 1) << "a program ended early";
  }
  static void Signal(int fd) {
    const char c = 'x';
    (void)!write(fd, &c, 1);
  }
  static int Afslut(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Whether the other end of the pipe has closed.
  static bool Lukket(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
  }

  // The load as a start runs it, with the group files.
  static bool Laes() {
    storetest::TomAlleTabeller();
    FreePlanTalTabeller();
    HentGemKrog.HentGruppeValgStjerne = HentGruppeValgStjerne;
    return HentAlleData(0) == 0 && AlleDataHentet();
  }
};

TEST_F(GemningLaeser, SavesBesideAReadingProgramAllSucceedAndNoLoadIsMixed) {
  constexpr int kGemninger = 100;
  KopierMappe(ren_, arbejde_);
  // Every mark 0 to begin with.
  tavo::SetFakeClock(kUr);
  ASSERT_TRUE(Hent(arbejde_));
  Marker(0);
  ASSERT_TRUE(Gem(Art::Forgrund));
  storetest::TomAlleTabeller();
  FreePlanTalTabeller();
  int klar[2], stop[2], fraLaeser[2], fraSkriver[2];
  ASSERT_EQ(pipe(klar), 0);
  ASSERT_EQ(pipe(stop), 0);
  ASSERT_EQ(pipe(fraLaeser), 0);
  ASSERT_EQ(pipe(fraSkriver), 0);

  // The reader loads the folder again and again until told to stop, and
  // counts its loads and those whose marks differ.
  const pid_t laeser = fork();
  if (laeser == 0) {
    close(stop[1]);
    tavo::SetFakeClock(kUr);
    tavo::test::StartDialogScript();
    PegPaa(arbejde_);
    GlobalIndstillinger.skemalaast = 1;
    uint32_t tal[2] = {0, 0};  // loads, mixed loads
    bool ok = Laes();
    Signal(klar[1]);
    while (ok && !Lukket(stop[0])) {
      std::set<uint8_t> maerker;
      for (const auto &t : Tabeller()) maerker.insert(*Maerke(t));
      ++tal[0];
      if (maerker.size() != 1) ++tal[1];
      ok = Laes();
    }
    (void)!write(fraLaeser[1], tal, sizeof tal);
    _exit(ok ? 0 : 1);
  }
  close(fraLaeser[1]);
  close(stop[0]);
  Vent(klar[0]);

  // The writer loads once, then marks and saves kGemninger times.
  const pid_t skriver = fork();
  if (skriver == 0) {
    tavo::SetFakeClock(kUr);
    tavo::test::StartDialogScript();
    uint32_t fejlet = kGemninger;
    if (Hent(arbejde_)) {
      fejlet = 0;
      for (int n = 1; n <= kGemninger; ++n) {
        Marker(static_cast<uint8_t>(n));
        if (!Gem(Art::Forgrund)) ++fejlet;
      }
    }
    (void)!write(fraSkriver[1], &fejlet, sizeof fejlet);
    _exit(0);
  }
  close(fraSkriver[1]);
  uint32_t fejlet = kGemninger;
  EXPECT_EQ(read(fraSkriver[0], &fejlet, sizeof fejlet), static_cast<ssize_t>(sizeof fejlet));
  EXPECT_EQ(Afslut(skriver), 0);
  close(stop[1]);
  uint32_t tal[2] = {0, 0};
  EXPECT_EQ(read(fraLaeser[0], tal, sizeof tal), static_cast<ssize_t>(sizeof tal));
  EXPECT_EQ(Afslut(laeser), 0) << "a load failed";
  for (int fd : {klar[0], klar[1], fraLaeser[0], fraSkriver[0]}) close(fd);

  EXPECT_EQ(fejlet, 0u) << "saves that failed";
  EXPECT_EQ(tal[1], 0u) << "mixed loads of " << tal[0];
  EXPECT_GT(tal[0], 1u) << "loads";
  std::cout << "   " << kGemninger << " saves beside " << tal[0] << " loads\n";
  ASSERT_TRUE(Hent(arbejde_));
  for (const auto &t : Tabeller()) EXPECT_EQ(*Maerke(t), kGemninger) << t.pTd->Navn;
  EXPECT_TRUE(Rester(Foto(arbejde_)).empty());
}

// Another program holds the folder past the wait: a load reports it and
// ends before it reads or writes anything, a save reports the busy folder
// as it does for a second saver and leaves the folder as it was.
TEST_F(GemningLaeser, AWaitThatRunsOutIsReportedAndChangesNothing) {
  KopierMappe(ren_, arbejde_);
  const Billede foer = Foto(arbejde_);
  const struct {
    const char *hvad;
    bool holderLaeser;  // the holder is a load (else a save's commit)
  } tabel[] = {{"a save beside a load", true}, {"a load beside a save's commit", false}};
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.hvad);
    int roer[2];
    ASSERT_EQ(pipe(roer), 0);
    const pid_t holder = fork();
    if (holder == 0) {
      PegPaa(arbejde_);
      bool ok;
      if (t.holderLaeser) {
        static DataLaesning *laesning;
        laesning = new DataLaesning;
        ok = laesning->Fejl() == 0;
      } else {
        // As a save holds the folder from its record to its last rename.
        char sti[kStiLaengde];
        GemLaasSti(sti, sizeof sti);
        HANDLE h = CreateFileA(sti, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_ALWAYS, 0, 0);
        OVERLAPPED ov{};
        ov.Offset = 1;
        ok = h != INVALID_HANDLE_VALUE && LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &ov);
      }
      Signal(roer[1]);
      if (ok) pause();
      _exit(1);
    }
    Vent(roer[0]);

    int bokse[2];
    ASSERT_EQ(pipe(bokse), 0);
    const pid_t anden = fork();
    if (anden == 0) {
      close(bokse[0]);
      tavo::test::StartDialogScript();
      tavo::test::AnswerNextDialog([fd = bokse[1]](const tavo::test::ShownDialog &d) -> INT_PTR {
        const std::string s = d.caption + "|" + d.text;
        (void)!write(fd, s.data(), s.size());
        return IDOK;
      });
      PegPaa(arbejde_);
      GemningVentetid = 300;
      if (t.holderLaeser) {
        GemFil f;
        const std::string sti = std::string(StiTab.szdata) + "ini\\andenskriver.ini";
        const bool gemt = f.Aabn(sti.c_str()) && f.Printf("[anden]\n") && f.Luk();
        GemFejl fejl{};
        if (!gemt && SidsteGemFejl(&fejl)) VisGemFejl(0, fejl);
        _exit(!gemt && fejl.Fejl == ERROR_LOCK_VIOLATION && !fejl.Besluttet ? 0 : 1);
      }
      HentAlleData(0);
      _exit(1);
    }
    close(bokse[1]);
    std::string boks;
    char buf[512];
    ssize_t n;
    while ((n = read(bokse[0], buf, sizeof buf)) > 0) boks.append(buf, static_cast<size_t>(n));
    close(bokse[0]);
    const int kode = Afslut(anden);
    kill(holder, SIGKILL);
    Afslut(holder);
    close(roer[0]);
    close(roer[1]);

    EXPECT_EQ(kode, t.holderLaeser ? 0 : kDataFejlExitKode);
    const std::string titel = t.holderLaeser ? "Gem|" : "Hent|";
    EXPECT_EQ(boks.substr(0, titel.size()), titel) << boks;
    EXPECT_NE(boks.find("et andet program gemmer i datamappen"), std::string::npos) << boks;
    EXPECT_NE(boks.find("gemning.laas"), std::string::npos) << boks;
    EXPECT_EQ(Foto(arbejde_), foer);
  }
}

// A run that may not write in the folder, where no save has made the lock
// file yet, loads as it did before there was one: there is no save to share
// the folder with. Any other failure to open the lock file stops the load.
TEST_F(GemningLaeser, ALockFileThatCannotBeMadeInAFolderOnlyReadIsNoHindrance) {
  const struct {
    DWORD fejl;
    DWORD forventet;
  } tabel[] = {{ERROR_ACCESS_DENIED, 0}, {ERROR_WRITE_PROTECT, 0}, {ERROR_DISK_FULL, ERROR_DISK_FULL}};
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.fejl);
    KopierMappe(ren_, arbejde_);
    PegPaa(arbejde_);
    char sti[kStiLaengde];
    ASSERT_TRUE(GemLaasSti(sti, sizeof sti));
    DeleteFileA(sti);
    tavo::test::FileFault f;
    f.kinds = tavo::test::kFileOpenForWrite;
    f.nth = 1;
    f.error = t.fejl;
    f.under = arbejde_.string();
    tavo::test::SetFileFault(f);
    {
      DataLaesning laesning;
      EXPECT_EQ(laesning.Fejl(), t.forventet);
    }
    EXPECT_TRUE(tavo::test::LastFileFaultHit().kind != 0) << "the lock file was not made";
    tavo::test::ClearFileFault();
    EXPECT_EQ(GetFileAttributesA(sti), INVALID_FILE_ATTRIBUTES);
  }
}

}  // namespace
}  // namespace nedbrud
