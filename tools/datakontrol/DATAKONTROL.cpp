// The integrity check of a data folder: each file read whole with the
// store's record layouts, the calendar worked out apart from the store's.
#include "DATAKONTROL.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "KATALOG.h"
#include "SIDEFIL.h"
#include "SKEREC.h"
#include "TABREG.h"
#include "TAVODATA.h"

// Every fact name a break can carry, with the rule it stands for; each check below passes one of
// these names to Bryd, and the descriptions tell a reader what a break of that name means.
const FaktaBeskrivelse kFakta[] = {
    {"mappe", "the folder holds data/ and ini/ and its settings file can be read"},
    {"rester", "no file a save or a writer leaves while it runs (*.gemny, gemning.jnl, *.tmp, profile copies)"},
    {"tabelfil", "every record file has its header, whole records of its table's size and no empty record at "
                 "its end"},
    {"sidefil", "every event and posting file has its header, and sections of whole rows for weeks or months of "
                "the schedule period in ascending order"},
    {"begivenhed", "an event's rows lie together after its first row and agree on the event's id, day, times "
                   "and owner; a row's day is a weekday"},
    {"begivenhed-periode", "a live event's date lies in the schedule period"},
    {"begivenhed-ref", "a live event row names live records of akti, anfo and loka"},
    {"postering", "a posting's date is a real date of its month bucket and of the schedule period, with its "
                  "day of month"},
    {"postering-ref", "a live posting names live records of akti and anfo"},
    {"eksporttal", "data/CntLokaleBeg.dat holds the own events and postings the next export sends, as a recount "
                   "of the rows finds them"},
    {"plan-ref", "a plan row, period or subject share in use belongs to a plan group in use, and a plan figure "
                 "in use to a plan row in use"},
    {"startkopi", "the start copies equal the event and posting files"},
    {"autoskema", "the AutoSkema job record is readable and the exchange files present are those of its step"},
};
// The entry count comes from sizeof, so it follows the table when a fact is added.
const size_t kAntalFakta = sizeof kFakta / sizeof kFakta[0];

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// ---- Files, found by name without regard to case, as the program finds them ----

std::string Smaa(std::string s) {
  // The cast to unsigned char keeps tolower defined for bytes above 127; Mappe keys and every
  // lookup go through this, so names match without regard to case.
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool EnderPaa(const std::string &s, const char *endelse) {
  const size_t n = strlen(endelse);
  // The size test comes first so that s.size() - n cannot wrap around for a suffix longer than the
  // string.
  return s.size() >= n && s.compare(s.size() - n, n, endelse) == 0;
}

// A snapshot of one folder taken at construction: each entry's lower-cased name maps to its real
// path, and later lookups see only that snapshot. Two names that differ only in case share a key,
// so only one of them is kept.
class Mappe {
 public:
  explicit Mappe(const fs::path &sti) : sti_(sti) {
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(sti, ec)) navne_[Smaa(e.path().filename().string())] = e.path();
    // A folder that cannot be opened sets ec and yields no entries, so Findes reports false and
    // the map stays empty.
    findes_ = !ec;
  }
  bool Findes() const { return findes_; }
  std::optional<fs::path> Fil(const std::string &navn) const {
    auto it = navne_.find(Smaa(navn));
    if (it == navne_.end()) return std::nullopt;
    return it->second;
  }
  const std::map<std::string, fs::path> &Alle() const { return navne_; }

 private:
  fs::path sti_;
  std::map<std::string, fs::path> navne_;
  bool findes_ = false;
};

// Opening at the end makes tellg the file's size; a read that returns fewer bytes gives nullopt,
// while an empty file gives an empty buffer.
std::optional<Bytes> LaesAlt(const fs::path &p) {
  std::ifstream i(p, std::ios::binary | std::ios::ate);
  if (!i) return std::nullopt;
  Bytes b(static_cast<size_t>(i.tellg()));
  i.seekg(0);
  i.read(reinterpret_cast<char *>(b.data()), static_cast<std::streamsize>(b.size()));
  if (static_cast<size_t>(i.gcount()) != b.size()) return std::nullopt;
  return b;
}

template <class T>
T Laes(const uint8_t *p) {
  // memcpy lets a record be read from any byte position in a buffer without alignment or aliasing
  // trouble; the caller must have sizeof(T) bytes there.
  T t;
  memcpy(&t, p, sizeof t);
  return t;
}

// ---- The settings the facts need: [global] of ini\tavo.ini ----

// GetPrivateProfileInt's reading: an optional sign and the digits that follow.
int64_t TalAf(const std::string &v, int64_t standard) {
  // Leading blanks, then one sign, then digits; anything that follows is ignored. "  -12x" gives
  // -12, while "abc" or a lone "+" gives the default. Accumulation stops once the value reaches
  // 2^40, so no int64_t overflow can occur.
  size_t i = 0;
  while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
  bool minus = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) minus = v[i++] == '-';
  if (i >= v.size() || !std::isdigit(static_cast<unsigned char>(v[i]))) return standard;
  int64_t t = 0;
  while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])) && t < (int64_t{1} << 40))
    t = t * 10 + (v[i++] - '0');
  return minus ? -t : t;
}

// Also strips '\r', so lines of a file with CRLF endings read as getline leaves them compare
// cleanly.
std::string Trim(const std::string &s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

// The keys of [global], lower-cased; the first of a key counts.
std::map<std::string, std::string> GlobalSektion(const Bytes &ini) {
  // Section names and keys are trimmed and lower-cased, so "[ Global ]" and "FraDato" match.
  // emplace keeps the first value of a repeated key. Lines before any section header, and lines
  // without '=', are skipped.
  std::map<std::string, std::string> v;
  std::istringstream in(std::string(ini.begin(), ini.end()));
  std::string linje;
  bool global = false;
  while (std::getline(in, linje)) {
    linje = Trim(linje);
    if (linje.empty()) continue;
    if (linje[0] == '[') {
      const size_t slut = linje.find(']');
      // A header with no ']' ends the global section just as a header with another name does.
      global = slut != std::string::npos && Smaa(Trim(linje.substr(1, slut - 1))) == "global";
      continue;
    }
    const size_t lig = linje.find('=');
    if (!global || lig == std::string::npos) continue;
    v.emplace(Smaa(Trim(linje.substr(0, lig))), Trim(linje.substr(lig + 1)));
  }
  return v;
}

// ---- The calendar, from the C++ library's ----

using namespace std::chrono;

std::optional<year_month_day> DatoAf(uint32_t d) {
  // The value is read as YYYYMMDD. ok() rejects dates that do not exist, such as 20190229, and the
  // range test keeps only 1900-01-01 through 2099-12-31.
  const year_month_day ymd{year(static_cast<int>(d / 10000)), month(d / 100 % 100), day(d % 100)};
  if (!ymd.ok() || d < 19000101 || d > 20991231) return std::nullopt;
  return ymd;
}

uint32_t TilDato(const year_month_day &ymd) {
  return static_cast<uint32_t>(static_cast<int>(ymd.year()) * 10000 + static_cast<unsigned>(ymd.month()) * 100 +
                               static_cast<unsigned>(ymd.day()));
}

// The Monday of ISO week 1 of an ISO year.
sys_days Uge1Mandag(int aar) {
  // ISO week 1 is the week that holds January 4, so its Monday lies iso_encoding() - 1 days
  // earlier. For 2020, January 4 is a Saturday (6), which gives Monday 2019-12-30.
  const sys_days jan4 = sys_days{year(aar) / January / 4};
  const weekday w{jan4};
  return jan4 - days((w.iso_encoding() - 1));
}

// ISO week YYYYWW and weekday 1..7 of a date.
std::pair<uint32_t, unsigned> IsoUge(const year_month_day &ymd) {
  const sys_days d{ymd};
  int aar = static_cast<int>(ymd.year());
  // A date on or after next year's week-1 Monday belongs to the next ISO year, and one before this
  // year's belongs to the previous year. For example, 2021-01-01 falls before 2021-01-04, so it
  // counts 368 days from 2019-12-30 and becomes week 202053, weekday 5.
  if (d >= Uge1Mandag(aar + 1)) ++aar;
  else if (d < Uge1Mandag(aar)) --aar;
  const int uge = static_cast<int>((d - Uge1Mandag(aar)).count() / 7) + 1;
  return {static_cast<uint32_t>(aar * 100 + uge), weekday{d}.iso_encoding()};
}

// December 28 always lies in the last ISO week of its year, so its week number is the year's week
// count: 52, or 53 for a year such as 2020.
unsigned UgerIAar(int aar) { return IsoUge(year_month_day{year(aar) / December / 28}).first % 100; }

// The date of a weekday (1..7) of an ISO week; 0 for a week that is none.
uint32_t UgeDag(uint32_t uge, unsigned dag) {
  const int aar = static_cast<int>(uge / 100);
  const unsigned nr = uge % 100;
  // The year, week and day are checked before any date is built; for example, 202053 passes but
  // 201953 does not, because 2019 has 52 weeks.
  if (aar < 1900 || aar > 2099 || nr < 1 || nr > UgerIAar(aar) || dag < 1 || dag > 7) return 0;
  // UgeDag(202001, 1) counts from Monday 2019-12-30 and gives 20191230.
  return TilDato(year_month_day{Uge1Mandag(aar) + days((nr - 1) * 7 + dag - 1)});
}

uint32_t NaesteUge(uint32_t uge) {
  const int aar = static_cast<int>(uge / 100);
  // 201952 becomes 202001 because 2019 has 52 weeks, while 202052 becomes 202053.
  return uge % 100 >= UgerIAar(aar) ? static_cast<uint32_t>((aar + 1) * 100 + 1) : uge + 1;
}

// 201912 becomes 202001; any other month adds one.
uint32_t NaesteMaaned(uint32_t m) { return m % 100 == 12 ? (m / 100 + 1) * 100 + 1 : m + 1; }

// Fra and Til are YYYYMMDD dates, the weeks YYYYWW and the months YYYYMM; Insnr is the low byte of
// the insnr setting and is compared with row owners in Udestaaende.
struct Periode {
  uint32_t Fra = 0, Til = 0;            // dates
  uint32_t FoersteUge = 0, SidsteUge = 0;
  uint32_t FoersteMaaned = 0, SidsteMaaned = 0;
  uint8_t Insnr = 0;
};

// ---- The record files ----

struct Tabel {
  const TabDesc *pTd = nullptr;
  Bytes Data;          // the whole file
  uint32_t Antal = 0;  // records, record 0 included
  bool Laest = false;  // read and whole
  bool Uvis = false;   // there, but not a record file: what it holds is not known
  // Records start after the header, each RecSize bytes long; the pointer is only meaningful for n
  // below Antal on a table that is Laest.
  const uint8_t *Rec(uint32_t n) const { return Data.data() + DATHEADER_NY + size_t{n} * pTd->RecSize; }
  uint8_t Status(uint32_t n) const { return RecStatus(pTd, Rec(n)); }
  // A reference field's record: a current record (status 1..99). A table
  // whose file is broken (a break of its own) names nothing certain.
  bool Aktuel(uint32_t n) const {
    // An absent file has neither flag set, so every id fails. A file that is present but
    // unreadable or malformed is Uvis, so every id passes and its own tabelfil break is not echoed
    // by one reference break per row.
    return Uvis || (Laest && n >= 1 && n < Antal && Status(n) >= 1 && Status(n) <= 99);
  }
};

// ---- The side files ----

struct Afsnit {
  // Raekker points into the bytes kept in Kontrol::filer_. Row 0 is held but never read as an
  // entry: every loop over rows starts at 1.
  uint32_t Vaerdi;                 // YYYYWW or YYYYMM
  std::vector<const uint8_t *> Raekker;
};

// Uger selects ISO-week sections (skemabeg) over month sections; Afsnit_ holds only the sections
// that lie in the period.
struct SideFil {
  const char *Navn;
  const TabDesc *pTd;
  bool Uger;
  std::vector<Afsnit> Afsnit_;
  bool Findes = false;
};

// Koer's order matters. The period must be read before the side files, because sections are judged
// against it. Tabeller and SideFiler must run before the event, posting, plan and export checks,
// which read tab_ and the sections. Each instance is meant for one run.
class Kontrol {
 public:
  explicit Kontrol(const fs::path &mappe) : data_(mappe / "data"), ini_(mappe / "ini"), log_(mappe / "log") {}

  // The events and postings a user sees, from the side files alone.
  bool Fakta(Brugerfakta *ud, std::string *pFejl) {
    // Without tavo.ini the default period is used, as in Koer; only an unreadable file or a bad
    // period fails here.
    if (!data_.Findes() || !ini_.Findes() || !LaesPeriode()) {
      *pFejl = "no folder, or no period in its settings";
      return false;
    }
    SideFiler();
    // At this point brud_ holds only breaks from the period and the side files, since nothing else
    // has run.
    if (!brud_.empty()) {
      *pFejl = BrudTekst(brud_);
      return false;
    }
    for (const Afsnit &a : ske_.Afsnit_)
      for (uint32_t r = 1; r < a.Raekker.size(); ++r) {
        const SkeRec s = Laes<SkeRec>(a.Raekker[r]);
        // One line is made per live event, built from its first row. The following rows belong to
        // it while they carry the same Forste: empty rows inside are passed over, and the first
        // row with another Forste ends the event.
        if (s.Status == 0 || s.Forste != r || !SkeRaekkeLever(s.Status)) continue;
        std::vector<uint32_t> akti, anfo, loka;
        for (uint32_t q = r; q < a.Raekker.size(); ++q) {
          const SkeRec d = Laes<SkeRec>(a.Raekker[q]);
          if (d.Forste != r) break;
          if (d.Status == 0) continue;
          if (d.akti_id) akti.push_back(d.akti_id);
          if (d.anfo_id) anfo.push_back(d.anfo_id);
          if (d.loka_id) loka.push_back(d.loka_id);
        }
        ud->Begivenheder.insert(BegivenhedsLinje(a.Vaerdi, s.Dag, s.Lektion, akti, anfo, loka));
      }
    for (const Afsnit &a : tim_.Afsnit_)
      for (uint32_t r = 1; r < a.Raekker.size(); ++r) {
        const TimoakRaekke t = Laes<TimoakRaekke>(a.Raekker[r]);
        // 72 is 0x48. A posting counts only with bit 0x40 set and bit 0x08 clear, the same live
        // and not-deleted test that Posteringer applies.
        if ((t.Status & 72) == 64) ud->Posteringer.insert(PosteringsLinje(t.akti_id, t.anfo_id, t.Dato, t.Timer));
      }
    return true;
  }

  std::vector<Brud> Koer() {
    if (!data_.Findes() || !ini_.Findes()) {
      // Without both folders nothing further can be read, so this is the only break reported.
      Bryd("mappe", "no data/ or ini/ folder");
      return brud_;
    }
    // Leftover files are listed before the period is read, so they are reported even when the
    // settings are broken.
    Rester();
    if (!LaesPeriode()) return brud_;
    Tabeller();
    SideFiler();
    Begivenheder();
    Posteringer();
    Plan();
    Eksporttal();
    Startkopier();
    AutoSkema();
    return brud_;
  }

 private:
  Mappe data_, ini_, log_;
  Periode p_;
  std::map<std::string, Tabel> tab_;
  // Rows point into these buffers. When the vector grows it moves its Bytes objects, but a moved
  // vector keeps its heap buffer, so pointers taken earlier stay valid.
  std::vector<Bytes> filer_;  // the side files' bytes, which the rows point into
  SideFil ske_{"skemabeg.dat", &tdske, true}, tim_{"timoak.dat", &tdtimoak, false},
      udp_{"udplatim.dat", &tdudplatim, false}, hon_{"hontim.dat", &tdhontim, false};
  std::vector<Brud> brud_;
  // The number of breaks noted so far for each fact, including those that were not stored.
  std::map<std::string, size_t> antal_;

  // At most a few breaks of a fact are told in full; the rest are counted.
  void Noter(const char *fakta, std::string tekst) {
    // The first 25 breaks of a fact are stored in full. The 26th is replaced by one "... and more
    // of the same" entry, and later ones are only counted.
    if (++antal_[fakta] > 25) {
      if (antal_[fakta] == 26) brud_.push_back({fakta, "... and more of the same"});
      return;
    }
    brud_.push_back({fakta, std::move(tekst)});
  }
  template <class... A>
  void Bryd(const char *fakta, const char *format, A... a) {
    // With no arguments the format is stored verbatim, so a '%' in it is never read as a
    // conversion. Formatted text longer than 511 characters is cut short by snprintf.
    if constexpr (sizeof...(A) == 0) {
      Noter(fakta, format);
    } else {
      char tekst[512];
      snprintf(tekst, sizeof tekst, format, a...);
      Noter(fakta, tekst);
    }
  }

  void Rester() {
    for (const Mappe *m : {&data_, &ini_, &log_})
      for (const auto &[lille, sti] : m->Alle()) {
        const std::string n = sti.filename().string();
        // A profile copy is a name of more than 8 bytes that begins with '.', has a '.' seventh
        // from the end and does not end in ".lock".
        const bool profilKopi = n.size() > 8 && n[0] == '.' && n[n.size() - 7] == '.' && !EnderPaa(lille, ".lock");
        if (EnderPaa(lille, ".gemny") || lille == "gemning.jnl" || EnderPaa(lille, ".tmp") ||
            EnderPaa(lille, ".gemtmp") || EnderPaa(lille, ".konv") || lille == "kopi.ini" ||
            lille == "kopiskph.ini" || profilKopi)
          Bryd("rester", "%s is left in %s", n.c_str(), sti.parent_path().filename().c_str());
      }
  }

  bool LaesPeriode() {
    std::map<std::string, std::string> g;
    // When tavo.ini is missing, g stays empty and every setting takes its default below. Only a
    // file that is present but cannot be read is a break.
    if (auto sti = ini_.Fil("tavo.ini")) {
      auto b = LaesAlt(*sti);
      if (!b) {
        Bryd("mappe", "ini/tavo.ini cannot be read");
        return false;
      }
      g = GlobalSektion(*b);
    }
    auto tal = [&g](const char *n, int64_t standard) {
      auto it = g.find(n);
      return it == g.end() ? standard : TalAf(it->second, standard);
    };
    p_.Fra = static_cast<uint32_t>(tal("fradato", 20170801));
    p_.Til = static_cast<uint32_t>(tal("tildato", 20191231));
    // Only the low byte is kept, so an insnr of 257 compares as 1.
    p_.Insnr = static_cast<uint8_t>(tal("insnr", 0) & 0xFF);
    auto fra = DatoAf(p_.Fra), til = DatoAf(p_.Til);
    // A negative setting wraps to a large unsigned value, which DatoAf refuses.
    if (!fra || !til || p_.Fra > p_.Til) {
      Bryd("mappe", "the schedule period %u..%u in ini/tavo.ini is no period", p_.Fra, p_.Til);
      return false;
    }
    // For the default start, 20170801 (a Tuesday), the first week is 201731 and the first month is
    // 201708.
    p_.FoersteUge = IsoUge(*fra).first;
    p_.SidsteUge = IsoUge(*til).first;
    p_.FoersteMaaned = p_.Fra / 100;
    p_.SidsteMaaned = p_.Til / 100;
    return true;
  }

  // ---- record files ----

  void Tabeller() {
    for (const TabRegEntry *e = TabRegister; e->Navn; ++e) {
      // An entry is made for every registered table, even one whose file is absent, so later
      // lookups through T find its description.
      Tabel &t = tab_[e->Navn];
      t.pTd = e->pTabDesc;
      auto sti = data_.Fil(std::string(e->Navn) + ".dat");
      if (!sti) continue;
      auto b = LaesAlt(*sti);
      const std::string navn = sti->filename().string();
      // Uvis is set as soon as the file is found and cleared only once the whole file has parsed,
      // so any failure below leaves the table unknown rather than empty.
      t.Uvis = true;
      if (!b) {
        Bryd("tabelfil", "%s cannot be read", navn.c_str());
        continue;
      }
      t.Data = std::move(*b);
      if (!Hoved(t.Data, t.pTd->RecSize, navn)) continue;
      const size_t krop = t.Data.size() - DATHEADER_NY;
      // With 100-byte records, 1050 bytes after the header leave 50 over, and the file is refused.
      if (krop % t.pTd->RecSize != 0) {
        Bryd("tabelfil", "%s: %zu bytes after the header are no whole number of %u-byte records", navn.c_str(),
             krop, t.pTd->RecSize);
        continue;
      }
      t.Antal = static_cast<uint32_t>(krop / t.pTd->RecSize);
      if (t.Antal == 0) {
        Bryd("tabelfil", "%s holds no records, not even record 0", navn.c_str());
        continue;
      }
      t.Laest = true;
      t.Uvis = false;
      // A file that holds only record 0 is not checked for an empty last record.
      if (t.Antal > 1 && t.Status(t.Antal - 1) == 0)
        Bryd("tabelfil", "%s ends with an empty record (%u)", navn.c_str(), t.Antal - 1);
    }
  }

  bool Hoved(const Bytes &b, uint32_t recSize, const std::string &navn) {
    if (b.size() < DATHEADER_NY) {
      Bryd("tabelfil", "%s is %zu bytes, shorter than its header", navn.c_str(), b.size());
      return false;
    }
    const DatHeader h = Laes<DatHeader>(b.data());
    // The 8-byte comparison includes the text's terminating NUL.
    if (memcmp(h.RecSizeTekst, "RecSize", 8) != 0 || h.Nul != 0) {
      Bryd("tabelfil", "%s has no \"RecSize\" header", navn.c_str());
      return false;
    }
    if (h.RecSize != recSize) {
      Bryd("tabelfil", "%s: record size %u in its header, %u in its table", navn.c_str(), h.RecSize, recSize);
      return false;
    }
    return true;
  }

  // operator[] creates an empty Tabel for a name it has not seen; being neither Laest nor Uvis,
  // such a table treats every id as absent.
  const Tabel &T(const char *navn) { return tab_[navn]; }

  // ---- side files ----

  void SideFiler() {
    for (SideFil *s : {&ske_, &tim_, &udp_, &hon_}) LaesSideFil(*s);
  }

  // Layout after the header: repeated text lines "VALUE COUNT\n", each followed by COUNT rows of
  // RecSize bytes. The first break in the framing stops the file, but sections read before it are
  // kept.
  void LaesSideFil(SideFil &s) {
    auto sti = data_.Fil(s.Navn);
    if (!sti) return;
    auto b = LaesAlt(*sti);
    if (!b) {
      Bryd("sidefil", "%s cannot be read", s.Navn);
      return;
    }
    // The bytes are kept even when the header below is refused, so that Findes can still report
    // the file as present.
    filer_.push_back(std::move(*b));
    const Bytes &f = filer_.back();
    s.Findes = true;
    const uint32_t rs = s.pTd->RecSize;
    if (f.size() < DATHEADER_NY) {
      Bryd("sidefil", "%s is %zu bytes, shorter than its header", s.Navn, f.size());
      return;
    }
    const DatHeader h = Laes<DatHeader>(f.data());
    if (memcmp(h.RecSizeTekst, "RecSize", 8) != 0 || h.Nul != 0 || h.RecSize != rs) {
      Bryd("sidefil", "%s: not a header of %u-byte rows", s.Navn, rs);
      return;
    }
    const uint32_t foerste = s.Uger ? p_.FoersteUge : p_.FoersteMaaned;
    const uint32_t sidste = s.Uger ? p_.SidsteUge : p_.SidsteMaaned;
    // The period's weeks or months in order; each section names the next
    // one it may, never one before.
    uint32_t naeste = foerste;
    size_t pos = DATHEADER_NY;
    while (pos < f.size()) {
      const size_t nl = static_cast<size_t>(std::find(f.begin() + static_cast<long>(pos), f.end(), '\n') - f.begin());
      // A line without a newline, or one longer than 40 bytes, cannot be a section line.
      if (nl >= f.size() || nl - pos > 40) {
        Bryd("sidefil", "%s: no section line at byte %zu", s.Navn, pos);
        return;
      }
      const std::string linje(f.begin() + static_cast<long>(pos), f.begin() + static_cast<long>(nl));
      unsigned long vaerdi = 0, antal = 0;
      char rest = 0;
      // The trailing %c makes any extra character a failure. "201731 5" gives 2 and passes, while
      // "201731 5 " or a line ending in '\r' gives 3 and is refused.
      if (sscanf(linje.c_str(), "%lu %lu%c", &vaerdi, &antal, &rest) != 2) {
        Bryd("sidefil", "%s: \"%s\" at byte %zu is no section line", s.Navn, linje.c_str(), pos);
        return;
      }
      pos = nl + 1;
      // An empty section is reported but still read, and it may still be kept.
      if (antal == 0) Bryd("sidefil", "%s: section %lu has no rows", s.Navn, vaerdi);
      // The remaining bytes are divided instead of multiplying antal by rs, which avoids overflow.
      // With 64-byte rows and 200 bytes left, at most 3 rows fit.
      if (antal > (f.size() - pos) / rs) {
        Bryd("sidefil", "%s: section %lu claims %lu rows, the file holds %zu more bytes", s.Navn, vaerdi, antal,
             f.size() - pos);
        return;
      }
      // A section of the period is read by the load wherever it stands;
      // one of no week or month of the period is passed over.
      const bool iPerioden = vaerdi >= foerste && vaerdi <= sidste &&
                             (s.Uger ? vaerdi % 100 >= 1 && vaerdi % 100 <= UgerIAar(static_cast<int>(vaerdi / 100))
                                     : vaerdi % 100 >= 1 && vaerdi % 100 <= 12);
      if (!iPerioden) {
        Bryd("sidefil", "%s: section %lu is no %s of the period %u..%u", s.Navn, vaerdi, s.Uger ? "week" : "month",
             foerste, sidste);
      } else if (vaerdi < naeste) {
        Bryd("sidefil", "%s: section %lu comes after a later one", s.Navn, vaerdi);
      } else {
        naeste = s.Uger ? NaesteUge(static_cast<uint32_t>(vaerdi)) : NaesteMaaned(static_cast<uint32_t>(vaerdi));
      }
      Afsnit a{static_cast<uint32_t>(vaerdi), {}};
      for (unsigned long r = 0; r < antal; ++r) a.Raekker.push_back(f.data() + pos + r * rs);
      pos += antal * rs;
      // A section that holds only row 0 is not checked for an empty last row.
      if (antal > 1 && RecStatus(s.pTd, a.Raekker.back()) == 0)
        Bryd("sidefil", "%s: section %lu ends with an empty row", s.Navn, vaerdi);
      // Sections outside the period have their rows passed over but are not kept.
      if (iPerioden) s.Afsnit_.push_back(std::move(a));
    }
  }

  // ---- events ----

  void Begivenheder() {
    const Tabel &akti = T("akti"), &anfo = T("anfo"), &loka = T("loka");
    for (const Afsnit &a : ske_.Afsnit_) {
      const uint32_t uge = a.Vaerdi;
      const uint32_t n = static_cast<uint32_t>(a.Raekker.size());
      auto rk = [&a](uint32_t r) { return Laes<SkeRec>(a.Raekker[r]); };
      for (uint32_t r = 1; r < n; ++r) {
        const SkeRec s = rk(r);
        if (s.Status == 0) continue;
        if (s.Dag < 1 || s.Dag > 7) Bryd("begivenhed", "week %u row %u: day %u", uge, r, unsigned{s.Dag});
        const uint32_t f = s.Forste;
        // A row may only name itself or an earlier row as its first row.
        if (f < 1 || f > r) {
          Bryd("begivenhed", "week %u row %u: its first row is %u", uge, r, f);
          continue;
        }
        const SkeRec h = rk(f);
        if (h.Status == 0 || h.Forste != f) {
          Bryd("begivenhed", "week %u row %u: its first row %u is %s", uge, r, f,
               h.Status == 0 ? "empty" : "no first row");
          continue;
        }
        if (f != r) {
          if (s.id != h.id || s.Dag != h.Dag || s.Starttid != h.Starttid || s.Sluttid != h.Sluttid ||
              s.Ejer != h.Ejer || s.Lektion != h.Lektion)
            Bryd("begivenhed",
                 "week %u row %u differs from its first row %u: id %u/%u day %u/%u lesson %u/%u time %u-%u/%u-%u "
                 "owner %u/%u",
                 uge, r, f, s.id, h.id, unsigned{s.Dag}, unsigned{h.Dag}, unsigned{s.Lektion},
                 unsigned{h.Lektion}, s.Starttid, s.Sluttid, h.Starttid, h.Sluttid, unsigned{s.Ejer},
                 unsigned{h.Ejer});
          // Between the first row and this one, every non-empty row must belong to the same event;
          // only the first intruding row is reported.
          for (uint32_t q = f + 1; q < r; ++q) {
            const SkeRec m = rk(q);
            if (m.Status != 0 && m.Forste != f) {
              Bryd("begivenhed", "week %u row %u of the event at %u lies after row %u of another event", uge, r, f,
                   q);
              break;
            }
          }
        }
        if (!SkeRaekkeLever(s.Status)) continue;
        if (f == r && s.Dag >= 1 && s.Dag <= 7) {
          // The weeks here passed iPerioden, so UgeDag gives a real date. The first or last week
          // can still hold days outside the period: with Fra at 20170801, day 1 of week 201731 is
          // 20170731 and is reported.
          const uint32_t d = UgeDag(uge, s.Dag);
          if (d < p_.Fra || d > p_.Til)
            Bryd("begivenhed-periode", "week %u row %u: the event's date %u lies outside %u..%u", uge, r, d, p_.Fra,
                 p_.Til);
        }
        const struct {
          const char *navn;
          const Tabel &t;
          uint32_t nr;
        } refs[] = {{"akti", akti, s.akti_id}, {"anfo", anfo, s.anfo_id}, {"loka", loka, s.loka_id}};
        // An id of 0 means no reference and is not checked.
        for (const auto &ref : refs)
          if (ref.nr != 0 && !ref.t.Aktuel(ref.nr))
            Bryd("begivenhed-ref", "week %u row %u (status %u): %s_id %u names no live %s record", uge, r,
                 s.Status, ref.navn, ref.nr, ref.navn);
      }
    }
  }

  // ---- postings ----

  void Posteringer() {
    const Tabel &akti = T("akti"), &anfo = T("anfo");
    for (const Afsnit &a : tim_.Afsnit_)
      for (uint32_t r = 1; r < a.Raekker.size(); ++r) {
        const TimoakRaekke t = Laes<TimoakRaekke>(a.Raekker[r]);
        // Every non-empty timoak row has its date checked; only live, undeleted ones have their
        // references checked.
        if (t.Status == 0) continue;
        Dato("timoak", a.Vaerdi, r, t.Dato, t.Maaneddag);
        if ((t.Status & 72) != 64) continue;
        // Unlike the event references, an id of 0 fails here unless the table is Uvis.
        if (!akti.Aktuel(t.akti_id) || !anfo.Aktuel(t.anfo_id))
          Bryd("postering-ref", "timoak month %u row %u (status %u): akti %u, anfo %u, not both live records",
               a.Vaerdi, r, unsigned{t.Status}, t.akti_id, t.anfo_id);
      }
    for (const Afsnit &a : udp_.Afsnit_)
      for (uint32_t r = 1; r < a.Raekker.size(); ++r) {
        const UdplatimRaekke u = Laes<UdplatimRaekke>(a.Raekker[r]);
        if (u.Status != 0) Dato("udplatim", a.Vaerdi, r, u.Dato, u.mnddag);
      }
    for (const Afsnit &a : hon_.Afsnit_)
      for (uint32_t r = 1; r < a.Raekker.size(); ++r) {
        const HontimRaekke h = Laes<HontimRaekke>(a.Raekker[r]);
        if (h.Status != 0) Dato("hontim", a.Vaerdi, r, h.Dato, h.mnddag);
      }
  }

  void Dato(const char *fil, uint32_t maaned, uint32_t r, uint32_t dato, uint8_t dag) {
    // The date must exist, lie in the section's month, match the row's day-of-month field and fall
    // within the period. For example, in section 201709, a date of 20170915 with a day field of 14
    // is reported.
    if (!DatoAf(dato) || dato / 100 != maaned || dag != dato % 100 || dato < p_.Fra || dato > p_.Til)
      Bryd("postering", "%s month %u row %u: date %u, day of month %u (period %u..%u)", fil, maaned, r, dato,
           unsigned{dag}, p_.Fra, p_.Til);
  }

  // ---- the plan ----

  // A plan record's status: free (0), deleted and waiting for export (both
  // bits 0x48), else in use; a group's delete takes its rows and figures
  // with it.
  static bool PlanIBrug(uint8_t s) { return s != 0 && (s & 0x48) != 0x48; }

  void Plan() {
    const Tabel &pg = T("ffpg"), &grund = T("ffgrund");
    // Mirrors Tabel::Aktuel, with the plan's status rule in place of 1..99.
    auto iBrug = [](const Tabel &t, uint32_t n) {
      return t.Uvis || (t.Laest && n >= 1 && n < t.Antal && PlanIBrug(t.Status(n)));
    };
    // Each table's records in use, with the field naming their owner.
    auto tjek = [&](const char *navn, size_t felt, const Tabel &ejer, const char *ejerNavn) {
      const Tabel &t = T(navn);
      if (!t.Laest) return;
      for (uint32_t n = 1; n < t.Antal; ++n) {
        const uint8_t status = t.Status(n);
        if (!PlanIBrug(status)) continue;
        // The owner id is read as 4 bytes at the field's offset within the record.
        const uint32_t id = Laes<uint32_t>(t.Rec(n) + felt);
        if (!iBrug(ejer, id))
          Bryd("plan-ref", "%s record %u (status %u) names %s record %u, which is not in use", navn, n,
               unsigned{status}, ejerNavn, id);
      }
    };
    // Rows, periods and subject shares must belong to a plan group in use; the two figure tables
    // must belong to a plan row in use.
    tjek("ffgrund", offsetof(FfgrundRec, ffpg_id), pg, "ffpg");
    tjek("ffpp", offsetof(FfppRec, ffpg_id), pg, "ffpg");
    tjek("fffagfordl", offsetof(FffagfordlRec, ffpg_id), pg, "ffpg");
    tjek("fftaltab", offsetof(FftaltabRec, ffgrund_id), grund, "ffgrund");
    tjek("ffpertab", offsetof(FfpertabRec, ffgrund_id), grund, "ffgrund");
  }

  // ---- the export count ----

  // What the next export sends of one row: the own live rows deleted and
  // not sent, changed, or new (neither exported nor sent).
  bool Udestaaende(uint32_t status, uint8_t ejer, uint8_t maerke) const {
    // Only rows whose owner is this installation's Insnr and that carry bit 0x40 can wait. A
    // deleted row (0x08) waits until it is sent (0x10). A row with a nonzero mark waits. Any other
    // row waits only while neither 0x20 nor 0x10 is set. For example, 0x40 waits, 0x60 does not,
    // 0x48 waits and 0x58 does not.
    if (ejer != p_.Insnr || !(status & 0x40)) return false;
    const bool sendt = status & 0x10;
    if (status & 0x08) return !sendt;
    if (maerke) return true;
    return !(status & 0x20) && !sendt;
  }

  void Eksporttal() {
    auto sti = data_.Fil("CntLokaleBeg.dat");
    // Without the count file there is nothing to compare, and this is not a break.
    if (!sti) return;
    auto b = LaesAlt(*sti);
    unsigned long beg = 0, post = 0;
    unsigned long long tid = 0;
    // The text must start with three numbers separated by commas; only the first two are compared
    // below.
    if (!b || sscanf(std::string(b->begin(), b->end()).c_str(), "%lu, %lu, %llu", &beg, &post, &tid) != 3) {
      Bryd("eksporttal", "data/CntLokaleBeg.dat holds no count line");
      return;
    }
    unsigned long talBeg = 0, talPost = 0;
    for (const Afsnit &a : ske_.Afsnit_)
      for (uint32_t r = 1; r < a.Raekker.size(); ++r) {
        const SkeRec s = Laes<SkeRec>(a.Raekker[r]);
        // Events are counted once, at their first row; postings are counted row by row, and empty
        // rows fail the 0x40 test.
        if (s.Status != 0 && s.Forste == r && Udestaaende(s.Status, s.Ejer, s.Fejl)) ++talBeg;
      }
    for (const Afsnit &a : tim_.Afsnit_)
      for (uint32_t r = 1; r < a.Raekker.size(); ++r) {
        const TimoakRaekke t = Laes<TimoakRaekke>(a.Raekker[r]);
        if (Udestaaende(t.Status, t.Ejer, t.Fejl)) ++talPost;
      }
    if (beg != talBeg || post != talPost)
      Bryd("eksporttal", "data/CntLokaleBeg.dat says %lu events and %lu postings wait to be sent; the rows hold %lu "
                         "and %lu",
           beg, post, talBeg, talPost);
  }

  // ---- start copies ----

  void Startkopier() {
    for (const auto &[fil, kopi] : {std::pair{"skemabeg.dat", "skemabegkopi.dat"}, {"timoak.dat", "timoakkopi.dat"}}) {
      auto k = data_.Fil(kopi);
      if (!k) {
        // A missing copy is a break only when StartTid.dat is present.
        if (data_.Fil("StartTid.dat")) Bryd("startkopi", "data/StartTid.dat is there, data/%s is not", kopi);
        continue;
      }
      auto f = data_.Fil(fil);
      auto bk = LaesAlt(*k);
      auto bf = f ? LaesAlt(*f) : std::nullopt;
      if (!bf || !bk) {
        Bryd("startkopi", "data/%s is there, data/%s %s", kopi, fil, f ? "cannot be read" : "is not");
        continue;
      }
      if (*bf != *bk) {
        size_t i = 0;
        while (i < bf->size() && i < bk->size() && (*bf)[i] == (*bk)[i]) ++i;
        Bryd("startkopi", "data/%s (%zu bytes) differs from data/%s (%zu bytes) from byte %zu", kopi, bk->size(),
             fil, bf->size(), i);
      }
    }
  }

  // ---- the AutoSkema job ----

  void AutoSkema() {
    auto job = data_.Fil("as_job.dat");
    // Without a job file no step is claimed, and nothing is checked.
    if (!job) return;
    auto b = LaesAlt(*job);
    unsigned trin = 0, nr = 0, uge = 0;
    // A file that does not begin with three unsigned numbers, or that names step 4 or a step above
    // 5, is refused.
    if (!b || sscanf(std::string(b->begin(), b->end()).c_str(), "%u %u %u", &trin, &nr, &uge) != 3 || trin > 5 ||
        trin == 4) {
      Bryd("autoskema", "data/as_job.dat holds no step the program writes");
      return;
    }
    const bool exp = data_.Fil("as_exp.json").has_value(), expGz = data_.Fil("as_exp.json.gz").has_value(),
               imp = data_.Fil("as_imp.json").has_value(), impGz = data_.Fil("as_imp.json.gz").has_value();
    // The files each step leaves, as the steps of the exchange write them
    // together with the record. A download of the answer is made before
    // its step, so a sent job may have its packed answer beside it.
    bool ok = true;
    switch (trin) {
      case 0:  // no job
      case 5:  // the answer placed and saved
        ok = !exp && !expGz && !imp && !impGz;
        break;
      case 1:  // the document waits to be sent; packed for sending, it is one file or the other
      case 2:  // sent
        // Steps 1 and 2 need exactly one export file, packed or plain. Only step 2 allows the
        // packed answer beside it.
        ok = (exp != expGz) && !imp && (trin == 2 || !impGz);
        break;
      case 3:  // the answer fetched, the document unpacked beside it
        // Step 3 needs the plain answer and neither packed file; a plain export may still lie
        // beside it.
        ok = imp && !impGz && !expGz;
        break;
    }
    if (!ok)
      Bryd("autoskema", "the job record says step %u (export %u, week %u); the files are as_exp.json %s, "
                        "as_exp.json.gz %s, as_imp.json %s, as_imp.json.gz %s",
           trin, nr, uge, exp ? "yes" : "no", expGz ? "yes" : "no", imp ? "yes" : "no", impGz ? "yes" : "no");
  }
};

}  // namespace

// Each call builds a fresh Kontrol, so no breaks or files carry over between calls.
std::vector<Brud> KontrollerDataMappe(const fs::path &mappe) { return Kontrol(mappe).Koer(); }

std::string BrudTekst(const std::vector<Brud> &brud, size_t maks) {
  std::string t;
  // One "fact: text" line for each of the first maks breaks; with 5 breaks and maks 3, the output
  // ends with "... 2 more".
  for (size_t i = 0; i < brud.size() && i < maks; ++i) t += brud[i].Fakta + ": " + brud[i].Tekst + "\n";
  if (brud.size() > maks) t += "... " + std::to_string(brud.size() - maks) + " more\n";
  return t;
}

std::string BegivenhedsLinje(uint32_t uge, uint8_t dag, uint8_t lektion, std::vector<uint32_t> akti,
                             std::vector<uint32_t> anfo, std::vector<uint32_t> loka) {
  std::string l = std::to_string(uge) + " " + std::to_string(dag) + " " + std::to_string(lektion);
  // Each id list is sorted, so the line does not depend on row order; duplicates are kept. Week
  // 201731, day 2, lesson 3, akti {5,2}, no anfo and loka {7} give "201731 2 3 K2,5 M L7".
  for (auto [bogstav, v] : {std::pair{'K', &akti}, {'M', &anfo}, {'L', &loka}}) {
    std::sort(v->begin(), v->end());
    l += ' ';
    l += bogstav;
    for (size_t i = 0; i < v->size(); ++i) l += (i ? "," : "") + std::to_string((*v)[i]);
  }
  return l;
}

std::string PosteringsLinje(uint32_t akti, uint32_t anfo, uint32_t dato, int32_t timer) {
  // The result is "akti anfo date hours", with hours signed.
  return std::to_string(akti) + " " + std::to_string(anfo) + " " + std::to_string(dato) + " " +
         std::to_string(timer);
}

bool LaesBrugerfakta(const fs::path &mappe, Brugerfakta *ud, std::string *pFejl) {
  *ud = Brugerfakta{};
  // The output is cleared first, and Fakta inserts nothing until its checks pass, so a failure
  // leaves it empty.
  return Kontrol(mappe).Fakta(ud, pFejl);
}
