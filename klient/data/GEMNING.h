// The crash-safe save of the data folder: every writer of its data and ini
// folders goes through it. Each file a save changes is written whole under a
// temporary name beside it ("<name>.gemny") and flushed to the disk; then a
// commit record (data\gemning.jnl) naming the renames is written and
// flushed, the files are renamed over the old ones, the folders are
// flushed and the record is removed. After a kill or a power cut at any
// point, GendanAfbrudtGemning finishes the renames when the record is whole
// and removes the temporary files when it is not, so the folder holds every
// file as the last complete save left it or every file as the new save
// wrote it, never a mix inside a file or across files. A save may also
// remove files; the removals are named in the record and done with the
// renames.
//
// A save is a Gemning: the files its thread writes while it runs
// (SaveTab, the side files, the text files, the group files ...) are one
// commit. A writer called without a running save makes a save of its own
// for its one file. One save runs at a time in the process, and one per
// data folder across processes: a save (and the recovery) holds the lock of
// the folder's lock file (gemning.laas) from its start to its end, and
// another program's save waits for it, at most GemningVentetid. A load
// holds the folder's commit lock shared while it reads (DataLaesning), and
// a save holds it alone from its commit record to its last rename, each
// waiting for the other at most GemningVentetid.
//
// The recovery acts only on what a save writes: names below the data
// folder, each file renamed only from its own temporary name. A record that
// names anything else is reported and left where it is, with every file.
// A file outside the data folder (an export where the user chose) is
// replaced on its own before the commit, and never named in the record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "STITAB.h"
#include "windows.h"

#define TAVO_GEM_PRINTF(f, a) __attribute__((format(printf, f, a)))

// What made a save fail.
struct GemFejl {
  char Fil[kStiLaengde];  // the file as the program names it
  DWORD Fejl;             // the Windows error
  // The save had been committed when it failed: its files become the
  // folder's when the next start (or the next save) finishes the renames.
  // Otherwise the folder is exactly as before the save.
  bool Besluttet;
  // A commit record naming what no save writes (Fil: the record, Navn: its
  // line) was refused: nothing was done after it.
  bool Afvist;
  char Navn[kStiLaengde];
};

struct GemTilstand;

class Gemning {
 public:
  // Starts a save on this thread, or joins the save the thread already
  // runs. A save started here waits while another thread's save runs, or
  // another program's on the same data folder; with vent false it gives up
  // at once (Aktiv() is then false). When the other program's save does not
  // end within GemningVentetid, the save is active but failed from the
  // start (ERROR_LOCK_VIOLATION on the lock file): it writes nothing and
  // its caller reports it. A commit record left by an interrupted save is
  // finished first.
  explicit Gemning(bool vent = true);
  // A save started here and not committed is abandoned: its temporary
  // files are removed and the folder stays as it was.
  ~Gemning();
  Gemning(const Gemning &) = delete;
  Gemning &operator=(const Gemning &) = delete;

  bool Aktiv() const { return t_ != nullptr; }
  // Commits a save started here; a joined save only answers whether it
  // has failed so far. False when any step failed (see GemFejl).
  bool Fuldfoer();
  // After Fuldfoer of a save started here: whether it was decided, so that
  // its files are the folder's, now or (when finishing the renames failed)
  // from the next start or save.
  bool Besluttet() const;
  // Hands a running save to another thread: Slip here, Tag there, before
  // the other thread writes its files.
  void Slip();
  void Tag();

 private:
  GemTilstand *t_ = nullptr;
  bool ejer_ = false;
  bool afsluttet_ = false;
  bool laast_ = false;  // holds the process's and the folder's lock
};

// A file as the file system holds it: which file it is (volume and index:
// a file renamed to its name is another), its size and last write. A file
// whose FilId is unchanged holds the bytes it held, unless something wrote
// into it in place keeping both its size and its time.
struct FilId {
  uint32_t Volume = 0;
  uint64_t Indeks = 0;
  uint64_t Stoerrelse = 0;
  uint64_t Skrevet = 0;  // FILETIME
  bool operator==(const FilId &) const = default;
};
// Without reading it; false when it cannot be opened.
bool HentFilId(HANDLE h, FilId *pId);
bool HentFilId(const char *sti, FilId *pId);

// What this process last read of a file: its identity taken before the
// read, and its first bytes (all of them when as many as its size). While
// the file keeps that identity it holds those bytes, so a save that would
// write the same again, or a second reader, need not read it. A file last
// written shortly before it was read is not remembered: a write in place
// within the file system's tick would keep its time. A write begun
// through GemFil forgets the file.
struct KendtFil {
  FilId Id;
  std::string Begyndelse;
  bool Hel() const { return Begyndelse.size() == Id.Stoerrelse; }
};
void HuskFil(const char *sti, const FilId &foer, std::string begyndelse);
// True, with what was remembered, when sti is still that file.
bool FilKendt(const char *sti, KendtFil *pKendt);
void GlemFil(const char *sti);

// One file of the running save, written whole under its temporary name.
// Writes are buffered; the first failure is kept, later calls do nothing
// and answer false, and the save fails. While the bytes match the file
// already there they are only compared: a file that would come out the
// same is left as it is (contents and time), and the save does not name
// it. Its temporary file is made at the first byte that differs.
class GemFil {
 public:
  GemFil();
  // A file not closed is dropped and its save fails.
  ~GemFil();
  GemFil(const GemFil &) = delete;
  GemFil &operator=(const GemFil &) = delete;

  // sti: the file as the program names it. tekst: "\n" is written as CR LF
  // (a file Windows opens in text mode).
  bool Aabn(const char *sti, bool tekst = false);
  bool Skriv(const void *data, size_t n);
  bool Printf(const char *format, ...) TAVO_GEM_PRINTF(2, 3);
  // n bytes of another file from offset pos.
  bool KopierFra(HANDLE kilde, uint64_t pos, uint64_t n);
  // n bytes of the file being replaced (the one at sti when Aabn opened
  // it), from its offset pos. While every byte so far has matched that file
  // and pos is where the new file has got to, they are its own bytes in
  // their own place: passed over without being read or written.
  bool KopierGammel(uint64_t pos, uint64_t n);
  // The bytes given so far (CR LF counted as two in text mode).
  uint64_t Position() const { return pos_ + buf_.size(); }
  // Sets the file's length (the bytes written are kept up to it).
  bool SaetLaengde(uint64_t n);
  // Flushes the file to the disk and adds it to the save; a save of its
  // own is committed here.
  bool Luk();
  // The Windows error of the first failure, 0 while none.
  DWORD Fejl() const { return fejl_; }
  // After a good Luk: whether the file was left as it was.
  bool Uaendret() const { return uaendret_; }
  // After a good Luk: the file the save leaves at sti (its new version,
  // which the commit renames into place keeping its index and time).
  const FilId &NyId() const { return nyId_; }

 private:
  bool Toem();
  bool Mislyk(DWORD fejl);
  bool Ud(const char *p, size_t n);
  bool Sammenlign(const char *p, size_t n);
  bool Afvig();
  bool LavTmp();

  std::unique_ptr<Gemning> egen_;
  GemTilstand *t_ = nullptr;
  std::string sti_, tmp_;
  HANDLE h_;
  HANDLE kilde_;  // the file being replaced, for KopierGammel once opened
  // The file already there while every byte so far matched it, else
  // INVALID_HANDLE_VALUE; pos_ bytes have gone out.
  HANDLE gl_;
  uint64_t pos_ = 0;
  std::vector<char> buf_, sml_;
  bool tekst_ = false;
  bool aaben_ = false;
  bool uaendret_ = false;
  DWORD fejl_ = 0;
  FilId nyId_;
};


// The names below the data folder ("log\\x.log") that a writer of the save
// makes besides the tables, each told by its writer beside the code that
// writes it (a namespace-scope GemNavn), so that the start can refuse a
// data folder whose name leaves no room for the longest of them under its
// temporary name: a save would fail on it halfway.
struct GemNavn {
  GemNavn(std::initializer_list<const char *> navne);
};
const std::vector<std::string> &GemNavne();

// A failure of a writer outside GemFil (a file it must read, a name that
// does not fit): the running save fails with it.
void GemMislykket(const char *fil, DWORD fejl);

// Copies the file fra over til as part of the running save (or as a save
// of its own). A file the running save has written is copied as the save
// leaves it. False when fra cannot be read or til cannot be written. With
// pSkrevet, whether til changed (a copy equal to fra already is kept).
bool GemKopi(const char *fra, const char *til, bool *pSkrevet = nullptr);
// Whether this thread runs a save, and whether that save writes or
// removes the file.
bool GemningKoerer();
bool GemSkriver(const char *sti);
// Whether a file exists as the running save leaves it.
bool GemFindes(const char *sti);
// Removes the file as part of the running save (or as a save of its own):
// it goes when the save is decided, and stays when the save fails, so a
// file that the saved data has consumed goes exactly with that data. A
// file already gone is no failure.
bool GemSlet(const char *sti);

// ---- The start copies ----
//
// data\skemabegkopi.dat and data\timoakkopi.dat hold the event and posting
// files (data\skemabeg.dat, data\timoak.dat) as the last commit that wrote
// them left them, so that a run can be left without saving. Every commit
// that writes or removes one of the two files makes its copy equal to it in
// that same commit, whoever the writer (a second name of the file where the
// file system has links, so that its bytes are neither read nor written
// again, else copied; or removed with it), and then writes
// data\StartTid.dat: the event and posting change sums and the time of the
// copy. A copy that is the file's second name needs no reading to be known
// equal.

// At start-up, after the load: both copies and the time file, in a commit
// of their own. Inside a running save it adds nothing: that save's commit
// copies what it writes. False when it failed; the old copies stay, and the
// next commit copies both files.
bool GemStartKopi();
// Copies the start copies back over the two files in one commit. A copy
// that is missing leaves its file as it is. False when it failed.
bool GendanStartKopi();

// ---- The count of what waits to be sent ----
//
// data\CntLokaleBeg.dat: one line "<events>, <postings>, <time>", the own
// events and postings that the next export would send (new, deleted or
// changed, and not sent), as the event and posting files hold them, and the
// time of the commit that wrote it. The start menu warns by it before it
// deletes the data. Every commit that writes or removes one of the two files
// counts them as it leaves them and writes the count in that same commit,
// whoever the writer.

// Makes the running save (or a commit of its own) write the count whatever
// files it writes: save all's, with the time of the save. False when the
// save of its own failed.
bool GemCntLokaleBeg();

// A load of the data set: while it lives, no save renames a file of the
// folder and none of its files is renamed under an open of the load. A save
// decided and not finished (its renames failed or were cut off) is finished
// first, or the load fails (Afbrudt): a set is never read half renamed. Waits
// for a save's commit at most GemningVentetid; a load on a thread that
// already holds one joins it. A save made on the thread of a load (the
// conversion of an older table) commits inside it.
class DataLaesning {
 public:
  DataLaesning();
  ~DataLaesning();
  DataLaesning(const DataLaesning &) = delete;
  DataLaesning &operator=(const DataLaesning &) = delete;

  // 0, or the Windows error (ERROR_LOCK_VIOLATION when a save kept the
  // folder) on the lock file Fil: the load must not read.
  DWORD Fejl() const { return fejl_; }
  const char *Fil() const { return fil_.c_str(); }
  // The failure is a save of the folder decided and not finished (its
  // commit record Fil), which this run could not finish: its files are
  // half renamed.
  bool Afbrudt() const { return afbrudt_; }

 private:
  HANDLE h_ = INVALID_HANDLE_VALUE;
  DWORD fejl_ = 0;
  bool afbrudt_ = false;
  std::string fil_;
};

// At start-up, before the load, in a run that holds the data folder's lock
// file: finishes or undoes an interrupted save and removes every temporary
// file it left, under the save's folder lock (waiting for another
// program's save to end). False when a committed save could not be
// finished or the folder stayed busy: the folder is then not fit to load
// (SidsteGemFejl says why; show it with VisGemFejl).
bool GendanAfbrudtGemning();

// The last failure of a save or of the recovery in this process, and
// whether there was one.
bool SidsteGemFejl(GemFejl *pFejl);
// The message box of a failed save: caption "Gem", the file, the Windows
// error text, and what became of the data.
void VisGemFejl(HWND hEjer, const GemFejl &fejl);
// The system's text of a Windows error, without its line break.
std::string WindowsFejlTekst(DWORD fejl);
// The text of a box about a file that is no plain file (a folder, a link,
// a pipe, a socket or a device at its name; ERROR_CANT_ACCESS_FILE): which
// file, and what to do about it.
std::string IkkeFilTekst(const char *sti);
// The first name below the data folder that the program reads or replaces
// and that is no plain file: an entry of its data or ini folder that is a
// link, a pipe, a socket or a device, or anything but a plain file at the
// save's lock file or commit record. Empty when there is none.
std::string FoersteIkkeFil();

// The temporary name of a file the save writes, and the commit record.
extern const char kGemTmpEndelse[];  // ".gemny"
// The ending of a writer's scratch file beside its file (SkrabeSti), which
// the recovery removes from the data, ini and log folders.
extern const char kSkrabeEndelse[];  // ".gemtmp"
bool GemJournalSti(char *buf, size_t n);
// The lock file of the data folder's savers. It is never removed: a
// program waiting on it must lock the same file as the one holding it.
bool GemLaasSti(char *buf, size_t n);
// How long a save waits for another program's save on the same data
// folder, in milliseconds.
extern DWORD GemningVentetid;

// Whether files and folders are flushed to the disk (always in the
// programs; the save benchmark turns it off to show what durability costs).
extern bool GemningFsync;
