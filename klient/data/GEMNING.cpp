// The crash-safe save: temporary files, one commit record, renames; and the
// recovery that finishes or undoes an interrupted save before the load.
#include "GEMNING.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <semaphore>
#include <thread>

#include "INDSTIL.h"
#include "LOGFIL.h"
#include "VEDLIGE.h"
#include "tavo/linuxpath.h"
#include "tavo/rettigheder.h"

const char kGemTmpEndelse[] = ".gemny";
const char kSkrabeEndelse[] = ".gemtmp";
bool GemningFsync = true;
DWORD GemningVentetid = 30000;

struct GemTilstand {
  // A file written (Tmp renamed over Endelig) or, with Tmp empty, removed.
  struct Fil {
    std::string Tmp, Endelig;
    bool Fjernes() const { return Tmp.empty(); }
  };
  std::vector<Fil> Filer;
  bool Fejlet = false;
  GemFejl Fejl{};
  // The data folder's lock file, locked while the save runs, and whether
  // the save holds its commit's lock too.
  HANDLE Laas = INVALID_HANDLE_VALUE;
  bool Commit = false;
  // The commit makes both start copies and the time file (the start's
  // copy), not only the copies of the files it writes.
  bool StartKopierAlle = false;
  // The commit writes the count of what waits to be sent whatever files it
  // writes (save all's, with the time of the save).
  bool CntLokaleBegAltid = false;
};

namespace {

constexpr size_t kBufferStoerrelse = 1 << 18;
constexpr size_t kKopiBlok = 1 << 20;
constexpr size_t kSammenlignBlok = 1 << 18;
constexpr DWORD kMaxSkriv = 1u << 30;
constexpr char kJournalHoved[] = "TAVOGEMNING 1\n";
constexpr uint64_t kMaxJournal = 16u << 20;

// One save at a time in the process. A semaphore, not a mutex: the
// background save is started on the main thread and ended on its own.
// Between processes the lock file does the same (MappeLaas).
std::binary_semaphore GemLaas{1};
thread_local GemTilstand *Aktuel = nullptr;

std::mutex SidsteLaas;
GemFejl Sidste{};
bool HarSidste = false;

std::string FejlTekst(DWORD fejl) {
  char buf[256];
  if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, fejl, 0, buf,
                      sizeof buf, nullptr))
    return "Ukendt fejl.";
  std::string t = buf;
  while (!t.empty() && (t.back() == '\r' || t.back() == '\n' || t.back() == ' ')) t.pop_back();
  return t;
}

// Keeps the first failure of a save, and the last of the process for the
// message box; the log gets its line when the log's disk takes it.
bool NoterFejl(GemTilstand *t, const GemFejl &f) {
  if (t && t->Fejlet) return false;
  if (t) {
    t->Fejlet = true;
    t->Fejl = f;
  }
  std::lock_guard<std::mutex> g(SidsteLaas);
  Sidste = f;
  HarSidste = true;
  return true;
}

void NoterFejl(GemTilstand *t, const std::string &fil, DWORD fejl, bool besluttet) {
  if (fejl == 0) fejl = ERROR_GEN_FAILURE;
  GemFejl f{};
  snprintf(f.Fil, sizeof f.Fil, "%s", fil.c_str());
  f.Fejl = fejl;
  f.Besluttet = besluttet;
  if (!NoterFejl(t, f)) return;
  LogPrintf("** Fejl: Gem(%s): %s (%lu)\n", f.Fil, FejlTekst(fejl).c_str(),
            static_cast<unsigned long>(fejl));
}

// A commit record that names what no save writes: nothing is done after it
// (the files and the record stay as they are), so it is told as it is.
void NoterAfvist(GemTilstand *t, const char *jnl, const std::string &linje) {
  GemFejl f{};
  snprintf(f.Fil, sizeof f.Fil, "%s", jnl);
  snprintf(f.Navn, sizeof f.Navn, "%s", linje.c_str());
  f.Fejl = ERROR_BAD_PATHNAME;
  f.Afvist = true;
  NoterFejl(t, f);
  LogPrintf("** Fejl: Gem(%s): linjen \"%s\" nævner en fil uden for datamappen eller en omdøbning fra et "
            "fremmed navn; intet er ændret, og filen er ladt, hvor den er\n",
            f.Fil, f.Navn);
}

bool Findes(const std::string &sti) { return GetFileAttributesA(sti.c_str()) != INVALID_FILE_ATTRIBUTES; }

// What is no plain file: a folder, a link, a pipe, a socket or a device.
constexpr DWORD kIkkeFil = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;

// Whether a name is there and no plain file.
bool IkkeFil(const std::string &sti) {
  const DWORD a = GetFileAttributesA(sti.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & kIkkeFil);
}

std::string Mappe(const std::string &sti) {
  const size_t k = sti.find_last_of("\\/");
  return k == std::string::npos ? std::string(".") : sti.substr(0, k);
}

// A folder's entries to the disk, so that the names created or renamed in
// it survive a power cut.
bool FlushMappe(const std::string &mappe, DWORD *pFejl) {
  if (!GemningFsync) return true;
  HANDLE h = CreateFileA(mappe.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, 0);
  if (h == INVALID_HANDLE_VALUE) {
    *pFejl = GetLastError();
    return false;
  }
  const bool ok = FlushFileBuffers(h) != FALSE;
  if (!ok) *pFejl = GetLastError();
  CloseHandle(h);
  return ok;
}

// The folders of the files, each once.
std::vector<std::string> Mapper(const std::vector<GemTilstand::Fil> &filer) {
  std::vector<std::string> m;
  for (const auto &f : filer) {
    const std::string d = Mappe(f.Endelig);
    bool kendt = false;
    for (const auto &x : m) kendt = kendt || x == d;
    if (!kendt) m.push_back(d);
  }
  return m;
}

bool FlushMapper(GemTilstand *t, const std::vector<GemTilstand::Fil> &filer, bool besluttet) {
  for (const auto &m : Mapper(filer)) {
    DWORD fejl = 0;
    if (!FlushMappe(m, &fejl)) {
      NoterFejl(t, m, fejl, besluttet);
      return false;
    }
  }
  return true;
}

// The commit's lock of the data folder (below).
bool TagCommit(GemTilstand *t, bool besluttet);
void SlipCommit(GemTilstand *t);

// The start copies a commit makes, and its count of what waits to be sent
// (below).
void StartKopierIGemning(GemTilstand *t, bool alle);
extern std::atomic<bool> KopiUsikker;
void CntLokaleBegIGemning(GemTilstand *t);

// ---- The commit record ----
//
// "TAVOGEMNING 1", one line "R<tab><temporary><tab><file>" per file written
// and "S<tab><file>" per file removed, then "SLUT <hash>" over everything
// before it. The names are those below the data folder ("D" + the rest), so
// a folder moved after a crash is still recovered. Windows names hold no
// tab or line break.
//
// The hash only tells a record cut short from a whole one: anybody can
// compute it. So the recovery acts on nothing a save could not have
// written: names below the data folder, each file renamed only from its
// own temporary name. A record that names anything else is left where it
// is, with every file.

uint64_t Fnv(const char *p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) {
    h ^= static_cast<uint8_t>(p[i]);
    h *= 1099511628211ull;
  }
  return h;
}

// Whether a name relative to the data folder stays inside it: no absolute
// or drive form, no step up, no empty step (which would name a folder).
bool IMappen(const std::string &rel) {
  if (rel.empty() || rel.find(':') != std::string::npos) return false;
  size_t start = 0;
  for (;;) {
    const size_t k = rel.find_first_of("\\/", start);
    const std::string trin = rel.substr(start, k == std::string::npos ? std::string::npos : k - start);
    if (trin.empty() || trin == "..") return false;
    if (k == std::string::npos) return true;
    start = k + 1;
  }
}

// A file of a save as the record names it: its path below the data folder,
// or false for a file outside it.
bool Relativ(const std::string &sti, std::string *pRel) {
  const size_t n = strlen(StiTab.szdata);
  if (sti.compare(0, n, StiTab.szdata) != 0 || !IMappen(sti.substr(n))) return false;
  *pRel = sti.substr(n);
  return true;
}

// Whether no step of a name below the data folder is a link: a rename, a
// removal or a new file through one would land outside the folder, however
// plain the name reads. Steps not there yet are no links.
bool UdenLink(const std::string &sti) {
  const size_t n = strlen(StiTab.szdata);
  if (sti.compare(0, n, StiTab.szdata) != 0) return true;
  for (size_t k = n;; ++k) {
    k = sti.find_first_of("\\/", k);
    const DWORD a = GetFileAttributesA(sti.substr(0, k).c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    if (k == std::string::npos) return true;
  }
}

std::string Kod(const std::string &sti) {
  std::string rel;
  Relativ(sti, &rel);
  return "D" + rel;
}

bool Afkod(const std::string &s, std::string *pSti) {
  if (s.size() < 2 || s[0] != 'D' || !IMappen(s.substr(1))) return false;
  *pSti = std::string(StiTab.szdata) + s.substr(1);
  return UdenLink(*pSti);
}

std::string JournalTekst(const std::vector<GemTilstand::Fil> &filer) {
  std::string t = kJournalHoved;
  for (const auto &f : filer)
    t += f.Fjernes() ? "S\t" + Kod(f.Endelig) + "\n" : "R\t" + Kod(f.Tmp) + "\t" + Kod(f.Endelig) + "\n";
  char slut[40];
  snprintf(slut, sizeof slut, "SLUT %016llx\n", static_cast<unsigned long long>(Fnv(t.data(), t.size())));
  return t + slut;
}

enum class Journal { Hel, Afkortet, Ulaeselig, Afvist, IkkeFil };

// The files of a whole record. A record cut short or damaged means that no
// rename was done. One that cannot be opened (held by a writer that this
// process does not know of) is neither: it must be left alone. A whole one
// that names what no save writes is refused (*pAfvist: the line).
Journal LaesJournal(const char *sti, std::vector<GemTilstand::Fil> *pFiler, DWORD *pFejl, std::string *pAfvist) {
  // No save writes its record as anything but a plain file: a folder or a
  // link there is no record, and nothing was decided by it.
  if (IkkeFil(sti)) return Journal::IkkeFil;
  HANDLE h = CreateFileA(sti, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
  if (h == INVALID_HANDLE_VALUE) {
    *pFejl = GetLastError();
    return Journal::Ulaeselig;
  }
  LARGE_INTEGER stoerrelse{};
  std::string t;
  bool ok = GetFileSizeEx(h, &stoerrelse) && stoerrelse.QuadPart > 0 &&
            static_cast<uint64_t>(stoerrelse.QuadPart) <= kMaxJournal;
  if (ok) {
    t.resize(static_cast<size_t>(stoerrelse.QuadPart));
    DWORD fik = 0;
    ok = ReadFile(h, t.data(), static_cast<DWORD>(t.size()), &fik, nullptr) && fik == t.size();
  }
  CloseHandle(h);
  if (!ok || t.compare(0, strlen(kJournalHoved), kJournalHoved) != 0 || t.back() != '\n')
    return Journal::Afkortet;
  const size_t slut = t.rfind("SLUT ");
  if (slut == std::string::npos || (slut > 0 && t[slut - 1] != '\n')) return Journal::Afkortet;
  char forventet[40];
  snprintf(forventet, sizeof forventet, "SLUT %016llx\n", static_cast<unsigned long long>(Fnv(t.data(), slut)));
  if (t.compare(slut, std::string::npos, forventet) != 0) return Journal::Afkortet;
  size_t pos = strlen(kJournalHoved);
  while (pos < slut) {
    const size_t nl = t.find('\n', pos);
    const std::string linje = t.substr(pos, nl - pos);
    pos = nl + 1;
    const size_t a = linje.find('\t'), b = linje.find('\t', a + 1);
    GemTilstand::Fil f;
    bool god;
    if (linje.compare(0, 2, "S\t") == 0) {
      god = b == std::string::npos && Afkod(linje.substr(2), &f.Endelig);
    } else {
      god = linje.compare(0, 2, "R\t") == 0 && b != std::string::npos &&
            linje.find('\t', b + 1) == std::string::npos && Afkod(linje.substr(a + 1, b - a - 1), &f.Tmp) &&
            Afkod(linje.substr(b + 1), &f.Endelig) && f.Tmp == f.Endelig + kGemTmpEndelse;
    }
    if (!god) {
      *pAfvist = linje;
      pFiler->clear();
      return Journal::Afvist;
    }
    pFiler->push_back(f);
  }
  return Journal::Hel;
}

bool SkrivJournal(GemTilstand *t, const std::vector<GemTilstand::Fil> &filer, const char *sti) {
  const std::string tekst = JournalTekst(filer);
  HANDLE h = CreateFileA(sti, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, 0);
  if (h == INVALID_HANDLE_VALUE) {
    NoterFejl(t, sti, GetLastError(), false);
    return false;
  }
  DWORD skrevet = 0;
  bool ok = WriteFile(h, tekst.data(), static_cast<DWORD>(tekst.size()), &skrevet, nullptr) &&
            skrevet == tekst.size();
  if (ok && GemningFsync) ok = FlushFileBuffers(h) != FALSE;
  const DWORD fejl = ok ? 0 : GetLastError();
  CloseHandle(h);
  if (!ok) NoterFejl(t, sti, fejl, false);
  return ok;
}

// Temporary files of this program's earlier versions, which wrote beside
// the file under these names outside the save, and could be killed before
// their rename.
const char *const kGamleTmpData[] = {"skemabeg.tmp", "timoak.tmp", "udplatim.tmp", "hontim.tmp",
                                     "CntLokaleBeg.tmp", "aktiprioriteter.tmp", "akti.konv",
                                     "skemabegkopi.dat.tmp", "timoakkopi.dat.tmp", "*.gemtmp"};
const char *const kGamleTmpIni[] = {"ElvRelLokal.tmp", "group.ini.tmp", "huskgrp.ini.tmp", "kopi.ini",
                                    "kopiskph.ini",    "pp.tmp",        "lap.tmp",         "ValgtSwt.tmp"};

void SletMoenster(const std::string &mappe, const char *moenster) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((mappe + moenster).c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> navne;
  do {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) navne.push_back(fd.cFileName);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  for (const auto &n : navne) DeleteFileA((mappe + n).c_str());
}

// The new copy a profile rewrite leaves when it is ended before its rename
// (".<name>.XXXXXX") is removed by the profile layer under that file's own
// lock, which the cache flush of the file asks for.
void RydProfiler(const std::string &mappe) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((mappe + ".*.??????").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> navne;
  do {
    const std::string n = fd.cFileName;
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && n.size() > 8 && n[n.size() - 7] == '.')
      navne.push_back(n.substr(1, n.size() - 8));
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  for (const auto &n : navne) WritePrivateProfileStringA(nullptr, nullptr, nullptr, (mappe + n).c_str());
}

void SletRester() {
  const std::string data = std::string(StiTab.szdata) + "data\\";
  const std::string ini = std::string(StiTab.szdata) + "ini\\";
  const std::string log = std::string(StiTab.szdata) + "log\\";
  for (const std::string *m : {&data, &ini, &log}) {
    SletMoenster(*m, "*.gemny");
    SletMoenster(*m, (std::string("*") + kSkrabeEndelse).c_str());
  }
  for (const char *n : kGamleTmpData) SletMoenster(data, n);
  for (const char *n : kGamleTmpIni) SletMoenster(ini, n);
  RydProfiler(ini);
}

// The record is gone, and its removal on the disk.
bool SletJournal(GemTilstand *t, const char *jnl) {
  DWORD fejl = 0;
  if (!DeleteFileA(jnl)) {
    NoterFejl(t, jnl, GetLastError(), true);
    return false;
  }
  if (!FlushMappe(Mappe(jnl), &fejl)) {
    NoterFejl(t, Mappe(jnl), fejl, true);
    return false;
  }
  return true;
}

// The second half of a commit, after its record is on the disk: the
// renames and removals, the folders flushed, the record removed. Run by the
// save itself and, after an interruption, by the recovery (where a
// temporary file already gone was renamed before the interruption, and a
// file to be removed that is gone was removed); a failure leaves the record
// for the next try.
bool FuldfoerBesluttet(GemTilstand *t, const std::vector<GemTilstand::Fil> &filer, const char *jnl,
                       bool efterAfbrydelse) {
  for (const auto &f : filer) {
    if (f.Fjernes()) {
      if (!DeleteFileA(f.Endelig.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND &&
          GetLastError() != ERROR_PATH_NOT_FOUND) {
        NoterFejl(t, f.Endelig, GetLastError(), true);
        return false;
      }
      continue;
    }
    if (efterAfbrydelse && !Findes(f.Tmp)) continue;
    if (!MoveFileExA(f.Tmp.c_str(), f.Endelig.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      NoterFejl(t, f.Endelig, GetLastError(), true);
      return false;
    }
  }
  return FlushMapper(t, filer, true) && SletJournal(t, jnl);
}

// Finishes a save whose record is whole and drops a record cut short; with
// ryd, every temporary file goes too. False when a committed save could
// not be finished (the failure is noted on t).
bool Gendan(GemTilstand *t, bool ryd) {
  char jnl[kStiLaengde];
  if (!GemJournalSti(jnl, sizeof jnl)) return true;
  if (Findes(jnl)) {
    std::vector<GemTilstand::Fil> filer;
    DWORD fejl = 0;
    bool ok = false;
    std::string afvist;
    switch (LaesJournal(jnl, &filer, &fejl, &afvist)) {
      case Journal::Hel:
        // The renames change the data set that loads read: alone on it.
        if (TagCommit(t, true)) {
          ok = FuldfoerBesluttet(t, filer, jnl, true);
          SlipCommit(t);
        }
        break;
      case Journal::Afkortet: ok = SletJournal(t, jnl); break;
      case Journal::Ulaeselig: NoterFejl(t, jnl, fejl, true); break;
      case Journal::IkkeFil: NoterFejl(t, jnl, ERROR_CANT_ACCESS_FILE, false); break;
      case Journal::Afvist: NoterAfvist(t, jnl, afvist); break;
    }
    if (!ok) return false;
  }
  if (ryd) SletRester();
  return true;
}

// Files outside the data folder, each replaced or removed on its own.
bool ErstatUdenfor(GemTilstand *t, const std::vector<GemTilstand::Fil> &filer) {
  if (!FlushMapper(t, filer, false)) return false;
  for (const auto &f : filer) {
    bool ok;
    if (f.Fjernes()) {
      ok = DeleteFileA(f.Endelig.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND ||
           GetLastError() == ERROR_PATH_NOT_FOUND;
    } else {
      ok = MoveFileExA(f.Tmp.c_str(), f.Endelig.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    if (!ok) {
      NoterFejl(t, f.Endelig, GetLastError(), false);
      return false;
    }
  }
  return FlushMapper(t, filer, false);
}

void Afbryd(GemTilstand *t) {
  for (const auto &f : t->Filer)
    if (!f.Fjernes()) DeleteFileA(f.Tmp.c_str());
  t->Filer.clear();
}

// The commit: the new files and their names on the disk, the record on the
// disk (from here on the save has happened), the renames, the record gone.
bool Beslut(GemTilstand *t) {
  if (t->Fejlet) {
    Afbryd(t);
    return false;
  }
  if (t->Filer.empty()) return true;
  // A file that cannot be replaced or removed, or whose new version is
  // gone, fails the save before anything is decided, so the folder stays
  // as it was: after the commit the recovery would take a missing
  // temporary file for one already renamed and leave the old file beside
  // the new ones.
  // Nor is anything decided about a name that is not a plain file of this
  // save: a link at a file, at its temporary name or on the way to them
  // would carry the save's bytes or its rename out of the folder.
  std::string rel;
  for (const auto &f : t->Filer) {
    const DWORD a = GetFileAttributesA(f.Endelig.c_str());
    const DWORD ny = f.Fjernes() ? 0 : GetFileAttributesA(f.Tmp.c_str());
    if ((a != INVALID_FILE_ATTRIBUTES && (a & (FILE_ATTRIBUTE_READONLY | kIkkeFil))) ||
        (ny != INVALID_FILE_ATTRIBUTES && (ny & kIkkeFil)) || (Relativ(f.Endelig, &rel) && !UdenLink(f.Endelig))) {
      NoterFejl(t, f.Endelig, ERROR_ACCESS_DENIED, false);
      Afbryd(t);
      return false;
    }
    if (ny == INVALID_FILE_ATTRIBUTES) {
      NoterFejl(t, f.Endelig, ERROR_FILE_NOT_FOUND, false);
      Afbryd(t);
      return false;
    }
  }
  // A file outside the data folder (an export where the user chose) is
  // none of its data set, and the record names nothing outside the folder:
  // such a file is replaced on its own, before the commit.
  std::vector<GemTilstand::Fil> inde, ude;
  for (const auto &f : t->Filer) (Relativ(f.Endelig, &rel) ? inde : ude).push_back(f);
  if (!ude.empty() && !ErstatUdenfor(t, ude)) {
    Afbryd(t);
    return false;
  }
  if (inde.empty()) {
    t->Filer.clear();
    return true;
  }
  char jnl[kStiLaengde];
  if (!GemJournalSti(jnl, sizeof jnl)) {
    NoterFejl(t, StiTab.szdata, ERROR_FILENAME_EXCED_RANGE, false);
    Afbryd(t);
    return false;
  }
  // No load reads the data set from the record on to the last rename.
  if (!TagCommit(t, false)) {
    Afbryd(t);
    return false;
  }
  DWORD fejl = 0;
  bool skrevet = FlushMapper(t, inde, false) && SkrivJournal(t, inde, jnl);
  if (skrevet && !FlushMappe(Mappe(jnl), &fejl)) {
    NoterFejl(t, Mappe(jnl), fejl, false);
    skrevet = false;
  }
  if (!skrevet) {
    DeleteFileA(jnl);
    SlipCommit(t);
    Afbryd(t);
    return false;
  }
  // Decided: from here on a failure leaves the record, so the next start or
  // save finishes the renames.
  const bool ok = FuldfoerBesluttet(t, inde, jnl, false);
  SlipCommit(t);
  if (!ok) return false;
  t->Filer.clear();
  return true;
}

// ---- One saver per data folder, and its loads ----
//
// Another program on the same data folder (a second instance, a read-only
// run writing its group names, the start menu moving the folder) saves
// through this module too: while one holds the lock file's lock, no other
// writes a temporary file, reads the commit record or cleans up. The lock
// ends with the process, so a killed saver never blocks the next.
//
// The lock file holds three locks, a byte each:
//   byte 0  the savers': held alone by a save or a recovery from its start
//           to its end;
//   byte 1  the commit's: held shared by a load while it reads the data
//           set, and alone by a save from its commit record to its last
//           rename, so that a load never reads a set half renamed and a
//           save never meets a file that a load holds open (a file open
//           for reading cannot be renamed over, as on Windows);
//   byte 2  the gate: held alone by a save from before it asks for byte 1
//           to its end, and passed (taken shared and let go) by a load
//           before it asks for byte 1, so that loads one after another
//           cannot keep a save out.
// A load never asks for the savers' lock, so a save waiting for loads
// while it holds that lock waits for nothing that waits for it.

constexpr DWORD kSkriverByte = 0, kCommitByte = 1, kSluseByte = 2;

using Ur = std::chrono::steady_clock;

Ur::time_point Frist(bool vent) { return Ur::now() + std::chrono::milliseconds(vent ? GemningVentetid : 0); }

// One byte of the lock file, waited for until frist in steps rather than
// blocking, so that the wait is bounded; a steady clock, since tests may
// stop the wall clock. 0, or the Windows error (ERROR_LOCK_VIOLATION when
// another held the byte to the end).
DWORD LaasByte(HANDLE h, DWORD byte, bool alene, Ur::time_point frist) {
  for (;;) {
    OVERLAPPED ov{};
    ov.Offset = byte;
    if (LockFileEx(h, (alene ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov)) return 0;
    const DWORD fejl = GetLastError();
    if (fejl != ERROR_LOCK_VIOLATION || Ur::now() >= frist) return fejl ? fejl : ERROR_GEN_FAILURE;
    // A commit is short: its waiters look more often than the savers'.
    std::this_thread::sleep_for(std::chrono::milliseconds(byte == kSkriverByte ? 20 : 2));
  }
}

void SlipByte(HANDLE h, DWORD byte) {
  OVERLAPPED ov{};
  ov.Offset = byte;
  UnlockFileEx(h, 0, 1, 0, &ov);
}

// The lock file of this thread's load while it reads (DataLaesning), its
// commit byte held shared.
thread_local HANDLE Laesning = INVALID_HANDLE_VALUE;

// A load on this thread takes its share back after the commit of a save
// made inside it. No other save can hold the commit's byte while this one
// holds the savers' lock, so it comes at once.
void GenoptagLaesning() {
  if (Laesning == INVALID_HANDLE_VALUE) return;
  const DWORD fejl = LaasByte(Laesning, kCommitByte, false, Frist(true));
  if (fejl) LogPrintf("** Fejl: Hent: datamappens lås kunne ikke tages igen (%lu)\n", static_cast<unsigned long>(fejl));
}

// The commit's lock alone, for the renames of a save or of the recovery;
// false (the busy folder noted on t) when loads keep it past
// GemningVentetid. A load on this thread (a save inside a load: the
// conversion of an older table) lets go of its share meanwhile: the
// savers' lock this save holds keeps every other save out, so nothing
// changes under that load but what its own thread writes.
bool TagCommit(GemTilstand *t, bool besluttet) {
  if (t->Laas == INVALID_HANDLE_VALUE) return true;
  if (Laesning != INVALID_HANDLE_VALUE) SlipByte(Laesning, kCommitByte);
  const auto frist = Frist(true);
  DWORD fejl = LaasByte(t->Laas, kSluseByte, true, frist);
  if (!fejl) {
    fejl = LaasByte(t->Laas, kCommitByte, true, frist);
    if (fejl) SlipByte(t->Laas, kSluseByte);
  }
  if (!fejl) {
    t->Commit = true;
    return true;
  }
  GenoptagLaesning();
  char sti[kStiLaengde];
  NoterFejl(t, GemLaasSti(sti, sizeof sti) ? sti : StiTab.szdata, fejl, besluttet);
  return false;
}

void SlipCommit(GemTilstand *t) {
  if (!t->Commit) return;
  SlipByte(t->Laas, kCommitByte);
  SlipByte(t->Laas, kSluseByte);
  t->Commit = false;
  GenoptagLaesning();
}

enum class Laast { Ja, Optaget, Fejl };

// A lock file just made: every user who may save in the folder must be able
// to open it for writing and lock it, and every reader to lock it shared,
// whatever the umask of the user whose save happened to make it.
void LaasFilForAlle(HANDLE h) {
  const DWORD fejl = GetLastError();
  tavo_arv_rettigheder(h, nullptr);
  SetLastError(fejl);
}

Laast TagMappeLaas(GemTilstand *t, bool vent) {
  char sti[kStiLaengde];
  // Without a data folder there is nothing another program could share.
  if (!StiTab.szdata[0]) return Laast::Ja;
  if (!GemLaasSti(sti, sizeof sti)) {
    NoterFejl(t, StiTab.szdata, ERROR_FILENAME_EXCED_RANGE, false);
    return Laast::Fejl;
  }
  HANDLE h = CreateFileA(sti, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, 0);
  if (h == INVALID_HANDLE_VALUE) {
    NoterFejl(t, sti, GetLastError(), false);
    return Laast::Fejl;
  }
  if (GetLastError() != ERROR_ALREADY_EXISTS) LaasFilForAlle(h);
  const DWORD fejl = LaasByte(h, kSkriverByte, true, Frist(vent));
  if (!fejl) {
    t->Laas = h;
    return Laast::Ja;
  }
  CloseHandle(h);
  if (fejl != ERROR_LOCK_VIOLATION) {
    NoterFejl(t, sti, fejl, false);
    return Laast::Fejl;
  }
  return Laast::Optaget;
}

void SlipMappeLaas(GemTilstand *t) {
  if (t->Laas == INVALID_HANDLE_VALUE) return;
  SlipCommit(t);
  SlipByte(t->Laas, kSkriverByte);
  CloseHandle(t->Laas);
  t->Laas = INVALID_HANDLE_VALUE;
}

// The process's and the folder's lock for a save or a recovery; false (the
// failure noted on t when vent) when the folder stays busy or the lock file
// cannot be opened.
bool TagLaase(GemTilstand *t, bool vent) {
  if (vent) {
    GemLaas.acquire();
  } else if (!GemLaas.try_acquire()) {
    return false;
  }
  switch (TagMappeLaas(t, vent)) {
    case Laast::Ja: return true;
    case Laast::Optaget: {
      char sti[kStiLaengde];
      if (vent && GemLaasSti(sti, sizeof sti)) NoterFejl(t, sti, ERROR_LOCK_VIOLATION, false);
      break;
    }
    case Laast::Fejl: break;
  }
  GemLaas.release();
  return false;
}

void SlipLaase(GemTilstand *t) {
  SlipMappeLaas(t);
  GemLaas.release();
}

}  // namespace

bool GemLaasSti(char *buf, size_t n) {
  const int r = snprintf(buf, n, "%sgemning.laas", StiTab.szdata);
  return r > 0 && static_cast<size_t>(r) < n;
}

bool GemJournalSti(char *buf, size_t n) {
  const int r = snprintf(buf, n, "%sdata/gemning.jnl", StiTab.szdata);
  return r > 0 && static_cast<size_t>(r) < n;
}

// ---- The save ----

Gemning::Gemning(bool vent) {
  if (Aktuel) {
    t_ = Aktuel;
    return;
  }
  auto *t = new GemTilstand;
  if (!TagLaase(t, vent)) {
    if (!vent) {
      delete t;
      return;
    }
    // The folder stays busy (or its lock file cannot be had): this save
    // fails as a whole and writes nothing; the caller reports it and keeps
    // its changes.
    t_ = t;
    ejer_ = true;
    afsluttet_ = true;
    laast_ = false;
    Aktuel = t_;
    return;
  }
  t_ = t;
  ejer_ = true;
  laast_ = true;
  Aktuel = t_;
  // A save interrupted in this run or in another program's (its record
  // kept after a failed rename or a kill) is finished before anything new
  // is written.
  char jnl[kStiLaengde];
  if (GemJournalSti(jnl, sizeof jnl) && Findes(jnl) && !Gendan(t_, false) && t_->Fejl.Besluttet) {
    // That earlier save stays decided (the next start finishes it), but
    // this one fails before it writes anything: nothing of it is decided,
    // and its changes are still only in the program.
    t_->Fejl.Besluttet = false;
    NoterFejl(nullptr, t_->Fejl);
  }
}

Gemning::~Gemning() {
  if (!ejer_) return;
  if (Aktuel == t_) Aktuel = nullptr;
  if (laast_) {
    Afbryd(t_);
    SlipLaase(t_);
  }
  delete t_;
}

bool Gemning::Fuldfoer() {
  if (!t_) return false;
  if (!ejer_) return !t_->Fejlet;
  if (afsluttet_) {
    if (Aktuel == t_) Aktuel = nullptr;
    return !t_->Fejlet;
  }
  // The start copies of what the save writes are part of its commit; a
  // save made on the thread of another (its own Aktuel) writes them on t_.
  const bool alle = t_->StartKopierAlle || KopiUsikker;
  if (!t_->Fejlet) {
    GemTilstand *foer = Aktuel;
    Aktuel = t_;
    StartKopierIGemning(t_, alle);
    CntLokaleBegIGemning(t_);
    Aktuel = foer;
  }
  const bool ok = Beslut(t_);
  if (alle && ok) KopiUsikker = false;
  afsluttet_ = true;
  if (Aktuel == t_) Aktuel = nullptr;
  SlipLaase(t_);
  laast_ = false;
  return ok;
}

bool Gemning::Besluttet() const {
  return t_ && ejer_ && afsluttet_ && (!t_->Fejlet || t_->Fejl.Besluttet);
}

void Gemning::Slip() {
  if (t_ && Aktuel == t_) Aktuel = nullptr;
}

void Gemning::Tag() {
  if (t_ && !afsluttet_) Aktuel = t_;
}

// ---- One file ----

GemFil::GemFil() : h_(INVALID_HANDLE_VALUE), kilde_(INVALID_HANDLE_VALUE), gl_(INVALID_HANDLE_VALUE) {}

GemFil::~GemFil() {
  if (aaben_) Mislyk(ERROR_OPERATION_ABORTED);
}

bool GemFil::Mislyk(DWORD fejl) {
  if (fejl == 0) fejl = ERROR_GEN_FAILURE;
  if (!fejl_) fejl_ = fejl;
  NoterFejl(t_, sti_, fejl, false);
  if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  h_ = INVALID_HANDLE_VALUE;
  // While the bytes matched, no temporary file was made.
  const bool tmp = gl_ == INVALID_HANDLE_VALUE;
  if (!tmp) CloseHandle(gl_);
  gl_ = INVALID_HANDLE_VALUE;
  if (kilde_ != INVALID_HANDLE_VALUE) CloseHandle(kilde_);
  kilde_ = INVALID_HANDLE_VALUE;
  if (aaben_ && tmp) DeleteFileA(tmp_.c_str());
  aaben_ = false;
  buf_.clear();
  return false;
}

bool GemFil::Aabn(const char *sti, bool tekst) {
  if (aaben_) return false;
  if (!Aktuel) egen_ = std::make_unique<Gemning>(true);
  t_ = Aktuel;
  sti_ = sti;
  tmp_ = sti_ + kGemTmpEndelse;
  tekst_ = tekst;
  GlemFil(sti);
  if (t_->Fejlet) {
    // An earlier file of the save failed: the save cannot succeed.
    fejl_ = t_->Fejl.Fejl;
    return false;
  }
  // On the way to the file no link may lead out of the data folder.
  if (!UdenLink(Mappe(sti_))) return Mislyk(ERROR_ACCESS_DENIED);
  pos_ = 0;
  uaendret_ = false;
  // A file this save has written or removed already is written again;
  // another is compared with what is there until a byte differs.
  const bool iGemningen = std::any_of(t_->Filer.begin(), t_->Filer.end(),
                                      [&](const GemTilstand::Fil &f) { return f.Endelig == sti_ || f.Tmp == tmp_; });
  if (!iGemningen)
    gl_ = CreateFileA(sti_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
  if (gl_ == INVALID_HANDLE_VALUE && !LavTmp()) return Mislyk(GetLastError());
  aaben_ = true;
  buf_.clear();
  buf_.reserve(kBufferStoerrelse);
  return true;
}

bool GemFil::Toem() {
  if (!aaben_) return false;
  if (!Ud(buf_.data(), buf_.size())) return false;
  buf_.clear();
  return true;
}

// n bytes out: compared while the old file matches, else written.
bool GemFil::Ud(const char *p, size_t n) {
  if (gl_ != INVALID_HANDLE_VALUE && !Sammenlign(p, n) && !Afvig()) return false;
  if (gl_ != INVALID_HANDLE_VALUE) {
    pos_ += n;
    return true;
  }
  size_t gjort = 0;
  while (gjort < n) {
    const DWORD del = static_cast<DWORD>(std::min<size_t>(n - gjort, kMaxSkriv));
    DWORD skrevet = 0;
    if (!WriteFile(h_, p + gjort, del, &skrevet, nullptr) || skrevet != del)
      return Mislyk(GetLastError() ? GetLastError() : ERROR_DISK_FULL);
    gjort += del;
  }
  pos_ += n;
  return true;
}

// Whether the old file's next n bytes are these; a read that fails counts
// as a difference, so the file is written.
bool GemFil::Sammenlign(const char *p, size_t n) {
  while (n > 0) {
    // Pieces that stay in the processor's cache between the read and the
    // comparison.
    const DWORD del = static_cast<DWORD>(std::min<size_t>(n, kSammenlignBlok));
    sml_.resize(del);
    DWORD fik = 0;
    if (!ReadFile(gl_, sml_.data(), del, &fik, nullptr) || fik != del || memcmp(sml_.data(), p, del) != 0)
      return false;
    p += del;
    n -= del;
  }
  return true;
}

// The temporary file, made new, so that a link planted at its name (or a
// file left by another) is never written through; the new version may be
// used by whoever could use the old one, whatever this user's umask.
bool GemFil::LavTmp() {
  if (GetFileAttributesA(tmp_.c_str()) != INVALID_FILE_ATTRIBUTES && !DeleteFileA(tmp_.c_str())) return false;
  h_ = CreateFileA(tmp_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, 0);
  if (h_ == INVALID_HANDLE_VALUE) return false;
  tavo_arv_rettigheder(h_, sti_.c_str());
  return true;
}

// The first difference: the temporary file is made and given the pos_
// bytes that matched, from the old file.
bool GemFil::Afvig() {
  HANDLE gl = gl_;
  gl_ = INVALID_HANDLE_VALUE;
  DWORD fejl = LavTmp() ? 0 : (GetLastError() ? GetLastError() : ERROR_GEN_FAILURE);
  LARGE_INTEGER nul{};
  if (!fejl && !SetFilePointerEx(gl, nul, nullptr, FILE_BEGIN)) fejl = GetLastError();
  std::vector<char> blok(static_cast<size_t>(std::min<uint64_t>(pos_, kKopiBlok)));
  for (uint64_t rest = pos_; !fejl && rest > 0;) {
    const DWORD del = static_cast<DWORD>(std::min<uint64_t>(rest, blok.size()));
    DWORD fik = 0, skrevet = 0;
    if (!ReadFile(gl, blok.data(), del, &fik, nullptr))
      fejl = GetLastError();
    else if (fik != del)
      fejl = ERROR_HANDLE_EOF;
    else if (!WriteFile(h_, blok.data(), del, &skrevet, nullptr) || skrevet != del)
      fejl = GetLastError() ? GetLastError() : ERROR_DISK_FULL;
    rest -= del;
  }
  CloseHandle(gl);
  sml_.clear();
  sml_.shrink_to_fit();
  return fejl ? Mislyk(fejl) : true;
}

bool GemFil::Skriv(const void *data, size_t n) {
  if (!aaben_) return false;
  const char *p = static_cast<const char *>(data);
  if (tekst_) {
    for (size_t i = 0; i < n; ++i) {
      if (buf_.size() + 2 > kBufferStoerrelse && !Toem()) return false;
      if (p[i] == '\n') buf_.push_back('\r');
      buf_.push_back(p[i]);
    }
    return true;
  }
  if (buf_.size() + n > kBufferStoerrelse && !Toem()) return false;
  if (n < kBufferStoerrelse) {
    buf_.insert(buf_.end(), p, p + n);
    return true;
  }
  // A large piece goes out directly, without a copy.
  return Ud(p, n);
}

bool GemFil::Printf(const char *format, ...) {
  if (!aaben_) return false;
  char kort[512];
  va_list args;
  va_start(args, format);
  const int n = vsnprintf(kort, sizeof kort, format, args);
  va_end(args);
  if (n < 0) return Mislyk(ERROR_INVALID_DATA);
  if (static_cast<size_t>(n) < sizeof kort) return Skriv(kort, static_cast<size_t>(n));
  std::string lang(static_cast<size_t>(n) + 1, '\0');
  va_start(args, format);
  vsnprintf(lang.data(), lang.size(), format, args);
  va_end(args);
  return Skriv(lang.data(), static_cast<size_t>(n));
}

bool GemFil::KopierFra(HANDLE kilde, uint64_t pos, uint64_t n) {
  if (!aaben_) return false;
  LARGE_INTEGER p;
  p.QuadPart = static_cast<LONGLONG>(pos);
  if (!SetFilePointerEx(kilde, p, nullptr, FILE_BEGIN)) return Mislyk(GetLastError());
  std::vector<char> blok(static_cast<size_t>(std::min<uint64_t>(n, kKopiBlok)));
  while (n > 0) {
    const DWORD del = static_cast<DWORD>(std::min<uint64_t>(n, blok.size()));
    DWORD fik = 0;
    if (!ReadFile(kilde, blok.data(), del, &fik, nullptr)) return Mislyk(GetLastError());
    if (fik != del) return Mislyk(ERROR_HANDLE_EOF);
    if (!Skriv(blok.data(), fik)) return false;
    n -= fik;
  }
  return true;
}

bool GemFil::KopierGammel(uint64_t pos, uint64_t n) {
  if (!aaben_) return false;
  if (n == 0) return true;
  if (!Toem()) return false;
  if (gl_ != INVALID_HANDLE_VALUE && pos == pos_) {
    LARGE_INTEGER st{}, p{};
    p.QuadPart = static_cast<LONGLONG>(pos + n);
    // A file too short for them differs here, which the comparison finds.
    if (GetFileSizeEx(gl_, &st) && static_cast<uint64_t>(st.QuadPart) >= pos + n &&
        SetFilePointerEx(gl_, p, nullptr, FILE_BEGIN)) {
      pos_ += n;
      return true;
    }
  }
  if (kilde_ == INVALID_HANDLE_VALUE) {
    kilde_ = CreateFileA(sti_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    if (kilde_ == INVALID_HANDLE_VALUE) return Mislyk(GetLastError());
  }
  return KopierFra(kilde_, pos, n);
}

bool GemFil::SaetLaengde(uint64_t n) {
  if (!Toem()) return false;
  if (gl_ != INVALID_HANDLE_VALUE) {
    if (n == pos_) return true;
    if (!Afvig()) return false;
  }
  LARGE_INTEGER p;
  p.QuadPart = static_cast<LONGLONG>(n);
  if (!SetFilePointerEx(h_, p, nullptr, FILE_BEGIN) || !SetEndOfFile(h_)) return Mislyk(GetLastError());
  return true;
}

bool GemFil::Luk() {
  if (!aaben_) {
    if (egen_) egen_.reset();
    return false;
  }
  if (!Toem()) return false;
  // The file being replaced is let go before a save of its own commits.
  if (kilde_ != INVALID_HANDLE_VALUE) CloseHandle(kilde_);
  kilde_ = INVALID_HANDLE_VALUE;
  if (gl_ != INVALID_HANDLE_VALUE) {
    LARGE_INTEGER st{};
    if (GetFileSizeEx(gl_, &st) && static_cast<uint64_t>(st.QuadPart) == pos_) {
      // The file already holds every byte: it stays, and the save leaves it.
      HentFilId(gl_, &nyId_);
      CloseHandle(gl_);
      gl_ = INVALID_HANDLE_VALUE;
      aaben_ = false;
      uaendret_ = true;
      if (!egen_) return true;
      const bool ok = egen_->Fuldfoer();
      egen_.reset();
      return ok;
    }
    if (!Afvig()) return false;
  }
  if (GemningFsync && !FlushFileBuffers(h_)) return Mislyk(GetLastError());
  HentFilId(h_, &nyId_);
  if (!CloseHandle(h_)) {
    h_ = INVALID_HANDLE_VALUE;
    return Mislyk(GetLastError());
  }
  h_ = INVALID_HANDLE_VALUE;
  aaben_ = false;
  // Written after a removal of the same file in this save: written it is.
  std::erase_if(t_->Filer, [&](const GemTilstand::Fil &f) { return f.Fjernes() && f.Endelig == sti_; });
  bool kendt = false;
  for (const auto &f : t_->Filer) kendt = kendt || f.Tmp == tmp_;
  if (!kendt) t_->Filer.push_back({tmp_, sti_});
  if (!egen_) return true;
  const bool ok = egen_->Fuldfoer();
  egen_.reset();
  return ok;
}

namespace {

std::vector<std::string> &NavneListe() {
  static std::vector<std::string> navne;
  return navne;
}

}  // namespace

// Made while the program's static objects are, before main: one thread.
GemNavn::GemNavn(std::initializer_list<const char *> navne) {
  for (const char *n : navne) NavneListe().push_back(n);
}

const std::vector<std::string> &GemNavne() { return NavneListe(); }

void GemMislykket(const char *fil, DWORD fejl) { NoterFejl(Aktuel, fil, fejl, false); }

bool GemSlet(const char *sti) {
  Gemning g;
  GemTilstand *t = Aktuel;
  // Removed after being written in this save: its new version goes too.
  for (auto it = t->Filer.begin(); it != t->Filer.end();) {
    if (it->Endelig != sti) {
      ++it;
      continue;
    }
    if (!it->Fjernes()) DeleteFileA(it->Tmp.c_str());
    it = t->Filer.erase(it);
  }
  t->Filer.push_back({std::string(), sti});
  return g.Fuldfoer();
}

namespace {

// A file as the running save leaves it: its new version when the save has
// written one, nothing when the save removes it.
std::string SomGemt(const char *sti) {
  if (Aktuel)
    for (const auto &f : Aktuel->Filer)
      if (f.Endelig == sti) return f.Tmp;
  return sti;
}

}  // namespace

bool GemFindes(const char *sti) {
  const std::string s = SomGemt(sti);
  return !s.empty() && Findes(s);
}

bool GemningKoerer() { return Aktuel != nullptr; }

bool GemSkriver(const char *sti) {
  if (!Aktuel) return false;
  for (const auto &f : Aktuel->Filer)
    if (f.Endelig == sti) return true;
  return false;
}

bool GemKopi(const char *fra, const char *til, bool *pSkrevet) {
  Gemning g;
  HANDLE h = CreateFileA(SomGemt(fra).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
  if (h == INVALID_HANDLE_VALUE) {
    NoterFejl(Aktuel, fra, GetLastError(), false);
    return false;
  }
  LARGE_INTEGER stoerrelse{};
  GemFil f;
  bool ok = GetFileSizeEx(h, &stoerrelse);
  if (!ok) NoterFejl(Aktuel, fra, GetLastError(), false);
  ok = ok && f.Aabn(til) && f.KopierFra(h, 0, static_cast<uint64_t>(stoerrelse.QuadPart)) && f.Luk();
  if (pSkrevet) *pSkrevet = ok && !f.Uaendret();
  CloseHandle(h);
  return g.Fuldfoer() && ok;
}

// ---- The start copies ----

namespace {

// The two files and their copies, below the data folder.
constexpr struct {
  const char *Fil, *Kopi;
} kStartKopier[] = {{"data/skemabeg.dat", "data/skemabegkopi.dat"}, {"data/timoak.dat", "data/timoakkopi.dat"}};
constexpr char kStartTid[] = "data/StartTid.dat";

const GemNavn kStartKopiNavne{"data\\skemabegkopi.dat", "data\\timoakkopi.dat", "data\\StartTid.dat"};

std::string IDataMappen(const char *rel) { return std::string(StiTab.szdata) + rel; }

// Whether two names are one file: the file layer matches a name without
// regard to case and takes either slash.
bool EnsNavn(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] == '\\' ? '/' : a[i], y = b[i] == '\\' ? '/' : b[i];
    if (tolower(static_cast<unsigned char>(x)) != tolower(static_cast<unsigned char>(y))) return false;
  }
  return true;
}

// A file below the data folder (rel) as the save names it: as the save
// spells it when it writes or removes it (*pSkrives), else by its own name.
std::string SomNavngivet(const GemTilstand *t, const char *rel, bool *pSkrives) {
  const std::string fil = IDataMappen(rel);
  *pSkrives = false;
  for (const auto &f : t->Filer)
    if (EnsNavn(f.Endelig, fil)) {
      *pSkrives = true;
      return f.Endelig;
    }
  return fil;
}

// Whether two names lead to one file (a link made below): its bytes are
// the same without a read. An index of 0 says nothing.
bool SammeFil(const std::string &a, const std::string &b) {
  FilId x{}, y{};
  return HentFilId(a.c_str(), &x) && HentFilId(b.c_str(), &y) && x.Indeks != 0 && x.Volume == y.Volume &&
         x.Indeks == y.Indeks;
}

// Makes til, in the running save t, a second name of the file kilde (the
// new version the save has written, or a file as it stands): its commit
// renames the name into place with the rest, and no byte is read or written
// again. Every save writes a file under a new name and renames it over the
// old one, never into the old file, so the next commit that writes kilde's
// name leaves til holding this version (a program that wrote into the file
// in place would change both names). False where the file system has no
// links (a network share, FAT, a file another user may only read): the
// caller copies. Any other failure fails the save, as a copy's would.
bool LinkIGemning(GemTilstand *t, const std::string &kilde, const std::string &til) {
  if (!t) return false;
  if (t->Fejlet) return true;
  const std::string tmp = til + kGemTmpEndelse;
  if (Findes(tmp) && !DeleteFileA(tmp.c_str())) {
    NoterFejl(t, til, GetLastError(), false);
    return true;
  }
  if (!CreateHardLinkA(tmp.c_str(), kilde.c_str(), nullptr)) {
    const DWORD fejl = GetLastError();
    if (fejl == ERROR_NOT_SUPPORTED || fejl == ERROR_NOT_SAME_DEVICE || fejl == ERROR_INVALID_FUNCTION) return false;
    NoterFejl(t, til, fejl, false);
    return true;
  }
  // A version of til this save wrote before had this temporary name.
  std::erase_if(t->Filer, [&](const GemTilstand::Fil &f) { return f.Endelig == til; });
  t->Filer.push_back({tmp, til});
  return true;
}

// Makes the file til equal to the file fra as the running save leaves it:
// a second name of it where the file system allows, else copied when the
// two differ; removed when fra is gone. Whether til changed.
bool LavLigeMed(const std::string &fra, const std::string &til) {
  if (!GemFindes(fra.c_str())) {
    if (!GemFindes(til.c_str())) return false;
    GemSlet(til.c_str());
    return true;
  }
  const std::string kilde = SomGemt(fra.c_str());
  if (SammeFil(kilde, SomGemt(til.c_str()))) return false;
  if (LinkIGemning(Aktuel, kilde, til)) return true;
  bool skrevet = false;
  GemKopi(fra.c_str(), til.c_str(), &skrevet);
  return skrevet;
}

// Whether a start copy may differ from its file: a copy or restore of its
// own that failed leaves the pair unknown until a commit copies both. The
// background save reads it on its own thread.
std::atomic<bool> KopiUsikker{false};

// Run on the save's thread as its commit begins. The file as the save
// names it is copied (it may spell the name otherwise); with alle, each
// file whatever the save does. The time file comes with a copy that
// changed, and always with the start's copy.
void StartKopierIGemning(GemTilstand *t, bool alle) {
  bool skrevet = false;
  for (const auto &p : kStartKopier) {
    bool skrives = false;
    const std::string fil = SomNavngivet(t, p.Fil, &skrives);
    if (skrives || alle) skrevet = LavLigeMed(fil, IDataMappen(p.Kopi)) || skrevet;
  }
  if (!skrevet && !t->StartKopierAlle) return;
  GemFil tid;
  if (tid.Aabn(IDataMappen(kStartTid).c_str(), true))
    tid.Printf("%lu, %lu, %" PRIu64, static_cast<unsigned long>(AendringerFoersteFire()),
               static_cast<unsigned long>(AendringerSidsteFire()), static_cast<uint64_t>(time(nullptr)));
  tid.Luk();
}

}  // namespace

bool GemStartKopi() {
  // A running save's commit copies what it writes.
  if (Aktuel) return !Aktuel->Fejlet;
  Gemning g;
  if (Aktuel) Aktuel->StartKopierAlle = true;
  const bool ok = g.Fuldfoer();
  KopiUsikker = !ok;
  return ok;
}

bool GendanStartKopi() {
  const bool egen = !Aktuel;
  Gemning g;
  for (const auto &p : kStartKopier) {
    const std::string kopi = IDataMappen(p.Kopi);
    if (GemFindes(kopi.c_str())) LavLigeMed(kopi, IDataMappen(p.Fil));
  }
  const bool ok = g.Fuldfoer();
  if (egen) KopiUsikker = !ok;
  return ok;
}

bool HentFilId(HANDLE h, FilId *pId) {
  BY_HANDLE_FILE_INFORMATION i{};
  if (!GetFileInformationByHandle(h, &i)) return false;
  pId->Volume = i.dwVolumeSerialNumber;
  pId->Indeks = (static_cast<uint64_t>(i.nFileIndexHigh) << 32) | i.nFileIndexLow;
  pId->Stoerrelse = (static_cast<uint64_t>(i.nFileSizeHigh) << 32) | i.nFileSizeLow;
  pId->Skrevet = (static_cast<uint64_t>(i.ftLastWriteTime.dwHighDateTime) << 32) | i.ftLastWriteTime.dwLowDateTime;
  return true;
}

bool HentFilId(const char *sti, FilId *pId) {
  // No access asked for: the open takes no part in the share modes.
  HANDLE h = CreateFileA(sti, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, 0);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = HentFilId(h, pId);
  CloseHandle(h);
  return ok;
}

namespace {

std::mutex HuskLaas;
std::map<std::string, KendtFil> Huskede;

// Two seconds: far beyond the tick of any file system's times.
constexpr uint64_t kSikkerAlder = 20'000'000;

uint64_t Nu() {
  FILETIME ft{};
  GetSystemTimeAsFileTime(&ft);
  return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

}  // namespace

void HuskFil(const char *sti, const FilId &foer, std::string begyndelse) {
  if (begyndelse.size() > foer.Stoerrelse) return;
  const uint64_t nu = Nu();
  std::lock_guard<std::mutex> l(HuskLaas);
  if (foer.Skrevet + kSikkerAlder > nu) {
    Huskede.erase(sti);
    return;
  }
  KendtFil &k = Huskede[sti];
  k.Id = foer;
  k.Begyndelse = std::move(begyndelse);
}

bool FilKendt(const char *sti, KendtFil *pKendt) {
  {
    std::lock_guard<std::mutex> l(HuskLaas);
    const auto i = Huskede.find(sti);
    if (i == Huskede.end()) return false;
    *pKendt = i->second;
  }
  FilId nu;
  return HentFilId(sti, &nu) && nu == pKendt->Id;
}

void GlemFil(const char *sti) {
  std::lock_guard<std::mutex> l(HuskLaas);
  Huskede.erase(sti);
}

// ---- The count of what waits to be sent ----

namespace {

constexpr char kCntLokaleBeg[] = "data/CntLokaleBeg.dat";
const GemNavn kCntLokaleBegNavn{"data\\CntLokaleBeg.dat"};

// The counts the last commit wrote, when the count file is no older than
// either file: every commit that writes one of them counts it, so the
// numbers still hold, and a save all of a large school need not read both
// files again to write the same numbers with its time. A file another
// program wrote since is newer than the count, and is counted; one it
// deleted since holds nothing to send, whatever the count said of it.
bool KendteAntal(const std::array<std::string, 2> &filer, std::array<uint32_t, 2> &antal) {
  HANDLE h =
      CreateFileA(IDataMappen(kCntLokaleBeg).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
  if (h == INVALID_HANDLE_VALUE) return false;
  // Its time and its text from the one open: a count written between the
  // two cannot pass for the older one's. A time that cannot be read stays
  // zero, older than any file, and a text nothing was read into is no
  // count; the line holds at most 44 characters.
  FilId c{};
  std::string tekst(63, '\0');
  DWORD n = 0;
  HentFilId(h, &c);
  ReadFile(h, tekst.data(), static_cast<DWORD>(tekst.size()), &n, nullptr);
  CloseHandle(h);
  std::array<bool, 2> borte{};
  for (size_t i = 0; i < filer.size(); ++i) {
    FilId f{};  // stays zero, older than any count, for a file deleted since
    borte[i] = !HentFilId(filer[i].c_str(), &f);
    if (f.Skrevet > c.Skrevet) return false;
  }
  unsigned long a = 0, b = 0;
  int brugt = 0;
  if (sscanf(tekst.c_str(), "%lu, %lu,%n", &a, &b, &brugt) != 2 || brugt == 0 || a > UINT32_MAX || b > UINT32_MAX)
    return false;
  antal[0] = borte[0] ? 0 : static_cast<uint32_t>(a);
  antal[1] = borte[1] ? 0 : static_cast<uint32_t>(b);
  return true;
}

// Run on the save's thread as its commit begins. The two files are counted
// as the save leaves them, whoever wrote them and from what: the program's
// rows, a snapshot of them, or the start copies put back. A file that
// cannot be counted fails the save, as a copy that cannot be made does: the
// count never disagrees with the files beside it.
void CntLokaleBegIGemning(GemTilstand *t) {
  std::array<std::string, 2> filer;
  bool enSkrives = false;
  for (size_t i = 0; i < filer.size(); ++i) {
    bool s = false;
    filer[i] = SomNavngivet(t, kStartKopier[i].Fil, &s);
    enSkrives = enSkrives || s;
  }
  if (!enSkrives && !t->CntLokaleBegAltid) return;
  int (*const tael[2])(const char *, uint32_t *) = {TaelIkkeSendteBegivenheder, TaelIkkeSendtePosteringer};
  std::array<uint32_t, 2> antal{};
  const bool kendt = !enSkrives && KendteAntal(filer, antal);
  for (size_t i = 0; i < 2 && !kendt; ++i) {
    const std::string sti = SomGemt(filer[i].c_str());
    if (sti.empty()) continue;  // removed: no rows
    const int fejl = tael[i](sti.c_str(), &antal[i]);
    if (fejl != 0) {
      NoterFejl(t, filer[i], fejl < 0 ? ERROR_INVALID_DATA : tavo::WinErrorFromErrno(fejl), false);
      return;
    }
  }
  GemFil f;
  if (f.Aabn(IDataMappen(kCntLokaleBeg).c_str()))
    f.Printf("%lu, %lu, %" PRIu64, static_cast<unsigned long>(antal[0]), static_cast<unsigned long>(antal[1]),
             static_cast<uint64_t>(time(nullptr)));
  f.Luk();
}

}  // namespace

bool GemCntLokaleBeg() {
  Gemning g;
  if (Aktuel) Aktuel->CntLokaleBegAltid = true;
  return g.Fuldfoer();
}

// ---- Loads ----

namespace {

// Whether a commit record may have had renames done: one cut short never
// had, nor a folder or link at its name (no save writes that); any other
// (whole, refused, unreadable) cannot be shown not to.
bool JournalBesluttet(const char *jnl) {
  std::vector<GemTilstand::Fil> filer;
  DWORD fejl = 0;
  std::string afvist;
  if (!Findes(jnl)) return false;
  const Journal j = LaesJournal(jnl, &filer, &fejl, &afvist);
  return j != Journal::Afkortet && j != Journal::IkkeFil;
}

// A decided record that the load finds under its share is a save whose
// renames failed or were cut off: the set is half renamed. It is finished
// here under the savers' lock, as the start's recovery does; a load that
// cannot finish it (in a folder it may only read) must not read. laas: the
// load's lock file with the commit's byte held shared (or none). 0, or the
// Windows error (*pFil: what it was about; *pAfbrudt: the save stayed
// unfinished, rather than the folder staying busy).
DWORD FuldfoerFoerHentning(HANDLE laas, std::string *pFil, bool *pAfbrudt) {
  char jnl[kStiLaengde];
  if (Aktuel || !GemJournalSti(jnl, sizeof jnl) || !JournalBesluttet(jnl)) return 0;
  if (laas != INVALID_HANDLE_VALUE) SlipByte(laas, kCommitByte);
  {
    Gemning g;
    g.Fuldfoer();
  }
  DWORD fejl = 0;
  if (laas != INVALID_HANDLE_VALUE) {
    const auto frist = Frist(true);
    fejl = LaasByte(laas, kSluseByte, false, frist);
    if (!fejl) {
      fejl = LaasByte(laas, kCommitByte, false, frist);
      SlipByte(laas, kSluseByte);
    }
    if (fejl) {
      *pFil = jnl;
      return fejl;
    }
  }
  if (!JournalBesluttet(jnl)) return 0;
  GemFejl f{};
  fejl = SidsteGemFejl(&f) && f.Fejl ? f.Fejl : ERROR_ACCESS_DENIED;
  *pFil = jnl;
  *pAfbrudt = true;
  LogPrintf("** Fejl: Hent(%s): en afbrudt gemning kunne ikke gøres færdig; data hentes ikke\n", jnl);
  return fejl;
}

}  // namespace

DataLaesning::DataLaesning() {
  // Inside a load of this thread, or without a data folder that another
  // program could share: nothing to wait for.
  if (Laesning != INVALID_HANDLE_VALUE || !StiTab.szdata[0]) return;
  char sti[kStiLaengde];
  if (!GemLaasSti(sti, sizeof sti)) {
    fejl_ = ERROR_FILENAME_EXCED_RANGE;
    fil_ = StiTab.szdata;
  } else {
    fil_ = sti;
    // Read access is enough for a shared lock: a run that may not write in
    // the folder loads too.
    HANDLE h = CreateFileA(sti, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, 0);
    if (h != INVALID_HANDLE_VALUE && GetLastError() != ERROR_ALREADY_EXISTS) LaasFilForAlle(h);
    if (h == INVALID_HANDLE_VALUE) {
      fejl_ = GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
      // A folder this run may not write in, where no save has made the lock
      // file yet: there is nothing to share, and the load reads as before.
      if ((fejl_ == ERROR_ACCESS_DENIED || fejl_ == ERROR_WRITE_PROTECT) &&
          GetFileAttributesA(sti) == INVALID_FILE_ATTRIBUTES) {
        LogPrintf("** Info: Hent(%s): findes ikke og kan ikke oprettes; data hentes uden l\xE5s\n", sti);
        fejl_ = 0;
      }
    } else {
      const auto frist = Frist(true);
      fejl_ = LaasByte(h, kSluseByte, false, frist);
      if (!fejl_) {
        fejl_ = LaasByte(h, kCommitByte, false, frist);
        SlipByte(h, kSluseByte);
      }
      if (fejl_) {
        CloseHandle(h);
      } else {
        h_ = h;
      }
    }
  }
  if (!fejl_) {
    fejl_ = FuldfoerFoerHentning(h_, &fil_, &afbrudt_);
    if (fejl_ && h_ != INVALID_HANDLE_VALUE) {
      SlipByte(h_, kCommitByte);
      CloseHandle(h_);
      h_ = INVALID_HANDLE_VALUE;
    }
    Laesning = h_;
  }
  if (fejl_)
    LogPrintf("** Fejl: Hent(%s): %s (%lu)\n", fil_.c_str(), FejlTekst(fejl_).c_str(),
              static_cast<unsigned long>(fejl_));
}

DataLaesning::~DataLaesning() {
  if (h_ == INVALID_HANDLE_VALUE) return;
  SlipByte(h_, kCommitByte);
  CloseHandle(h_);
  Laesning = INVALID_HANDLE_VALUE;
}

// ---- Start-up and messages ----

std::string WindowsFejlTekst(DWORD fejl) { return FejlTekst(fejl); }

std::string IkkeFilTekst(const char *sti) {
  return std::string("Filen\n") + sti +
         "\ner ikke en almindelig fil (men en mappe, et link, en kanal eller en enhed), så programmet hverken "
         "læser eller skriver den.\n\nFlyt den ud af datamappen, eller slet den, og prøv så igen.";
}

std::string FoersteIkkeFil() {
  char sti[kStiLaengde];
  if (GemLaasSti(sti, sizeof sti) && IkkeFil(sti)) return sti;
  if (GemJournalSti(sti, sizeof sti) && IkkeFil(sti)) return sti;
  for (const char *under : {"data\\", "ini\\"}) {
    const std::string mappe = std::string(StiTab.szdata) + under;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((mappe + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) continue;
    std::string fundet;
    do {
      if (fd.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) fundet = mappe + fd.cFileName;
    } while (fundet.empty() && FindNextFileA(h, &fd));
    FindClose(h);
    if (!fundet.empty()) return fundet;
  }
  return "";
}

bool GendanAfbrudtGemning() {
  GemTilstand t;
  // Only under the folder's lock: another program's save in progress is
  // neither finished nor undone here, it is waited for.
  if (!TagLaase(&t, true)) return false;
  const bool ok = Gendan(&t, true);
  SlipLaase(&t);
  return ok;
}

bool SidsteGemFejl(GemFejl *pFejl) {
  std::lock_guard<std::mutex> g(SidsteLaas);
  if (HarSidste && pFejl) *pFejl = Sidste;
  return HarSidste;
}

void VisGemFejl(HWND hEjer, const GemFejl &fejl) {
  char tekst[2 * kStiLaengde + 512];
  const std::string fejlTekst = FejlTekst(fejl.Fejl);
  if (fejl.Fejl == ERROR_CANT_ACCESS_FILE) {
    snprintf(tekst, sizeof tekst, "%s\n\n%s", fejl.Besluttet ? "Gemningen kunne ikke gøres helt færdig." :
             "Data blev ikke gemt; de sidst gemte data er uændrede.", IkkeFilTekst(fejl.Fil).c_str());
  } else if (fejl.Afvist) {
    snprintf(tekst, sizeof tekst,
             "Datamappen har en journal over en afbrudt gemning, som programmet ikke kan have skrevet: "
             "den nævner en fil uden for datamappen eller en omdøbning fra et fremmed navn.\n\n"
             "Fil: %s\nLinje: %s\n\nIntet er ændret, og journalen er ladt, hvor den er. Kontakt TAVO-support!",
             fejl.Fil, fejl.Navn);
  } else if (fejl.Fejl == ERROR_LOCK_VIOLATION) {
    snprintf(tekst, sizeof tekst,
             "Data blev ikke gemt: et andet program gemmer i datamappen.\n\nFil: %s\nFejl: %s (%lu)\n\n"
             "De sidst gemte data er uændrede. Ændringerne er stadig i programmet "
             "og gemmes ved næste gemning.",
             fejl.Fil, fejlTekst.c_str(), static_cast<unsigned long>(fejl.Fejl));
  } else if (fejl.Besluttet) {
    snprintf(tekst, sizeof tekst,
             "Gemningen kunne ikke gøres helt færdig.\n\nFil: %s\nFejl: %s (%lu)\n\n"
             "Den gøres færdig, næste gang programmet starter.",
             fejl.Fil, fejlTekst.c_str(), static_cast<unsigned long>(fejl.Fejl));
  } else {
    snprintf(tekst, sizeof tekst,
             "Data blev ikke gemt.\n\nFil: %s\nFejl: %s (%lu)\n\n"
             "De sidst gemte data er uændrede. Ændringerne er stadig i programmet "
             "og gemmes ved næste gemning.",
             fejl.Fil, fejlTekst.c_str(), static_cast<unsigned long>(fejl.Fejl));
  }
  MessageBoxA(hEjer, tekst, "Gem", MB_OK | MB_ICONERROR);
}
