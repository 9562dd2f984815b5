// The AutoSkema export. The document is built in memory and written whole
// through the crash-safe save; nothing in the tables changes before it is
// complete, so a stop at any point leaves the schedule and the folder as
// they were. The week's earlier AutoSkema events are deleted in the commit
// that writes it: on the disk there is never the document beside those
// events, nor the deletion without the document.
#include "ExpAutoSkema.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ASJOB.h"
#include "BESKEDER.h"
#include "FF_PlanFyld.h"
#include "FOELGEFIL.h"
#include "GEMNING.h"
#include "GRUPPER.h"
#include "HENTGEM.h"
#include "INDSTIL.h"
#include "KATALOG.h"
#include "LOGFIL.h"
#include "PLAN.h"
#include "PROGVINDUER.h"
#include "SIDEFIL.h"
#include "SKEREC.h"
#include "SLETBEG.h"
#include "STATUSBAR.h"
#include "STITAB.h"
#include "TABOPER.h"
#include "VINDUER.h"
#include "eksportdlg.h"
#include "win/controls.h"
#include "win/dlg.h"

namespace {

constexpr char kEksportTitel[] = "AutoSkema Eksport!";
constexpr uint32_t kReserveretAkti = 999999999;

// Returns record nr of the table as type R, or null for record 0, for a number at or past wRecCnt,
// or when the table has no memory. Record 0 is never returned, so 0 acts as "none" in every
// reference field read through here.
template <class R>
const R *Post(const TabDesc &td, const TabVar &tv, uint32_t nr) {
  if (nr == 0 || nr >= tv.wRecCnt || !tv.pbTab) return nullptr;
  return reinterpret_cast<const R *>(GetRec(&td, &tv, nr));
}

// Takes the first four bytes of the record as its id, copying them with memcpy so the record needs
// no uint32_t alignment. It returns 0 in the same cases where Post returns null, so a missing
// reference is written to the document as 0.
unsigned long Id(const TabDesc &td, const TabVar &tv, uint32_t nr) {
  const uint8_t *p = nr && nr < tv.wRecCnt && tv.pbTab ? GetRec(&td, &tv, nr) : nullptr;
  uint32_t id = 0;
  if (p) memcpy(&id, p, sizeof id);
  return id;
}

// These per-table shortcuts turn a record number into the id that is written out. They have the
// function-pointer shape that SkrivRelation takes.
unsigned long AktiId(uint32_t n) { return Id(tdakti, tvakti, n); }
unsigned long AnfoId(uint32_t n) { return Id(tdanfo, tvanfo, n); }
unsigned long SkfaId(uint32_t n) { return Id(tdskfa, tvskfa, n); }
unsigned long RisyId(uint32_t n) { return Id(tdrisy, tvrisy, n); }
unsigned long LokaId(uint32_t n) { return Id(tdloka, tvloka, n); }

// Takes an anfo record number, not a meda one, and follows that record's meda_id into the meda
// table. It yields 0 when either record is missing.
unsigned long MedaId(uint32_t anfo) {
  const AnfoRec *a = Post<AnfoRec>(tdanfo, tvanfo, anfo);
  return a ? Id(tdmeda, tvmeda, a->meda_id) : 0;
}

// True only for statuses 10 through 29 inclusive; for example, 9 and 30 both fail.
bool Levende(uint8_t status) { return status >= 10 && status <= 29; }

// Not free, and not a deletion of this installation's.
bool RaekkeLever(uint32_t status) { return status != 0 && (status & 0x48) != 0x48; }

// Masks the status with 448 (bits 6 to 8) and compares the result with SKE_AUTOSKEMA, so only
// those three bits decide.
bool AutoSkemaRaekke(uint32_t status) { return (status & 448) == SKE_AUTOSKEMA; }

// Both overloads set a flag only when n is inside the array; out-of-range numbers are ignored.
// Markeret answers false for them, so a stray reference can neither write past the end nor be
// selected.
void Marker(std::vector<uint8_t> &v, uint32_t n) {
  if (n < v.size()) v[n] = 1;
}
bool Markeret(const std::vector<uint8_t> &v, uint32_t n) { return n < v.size() && v[n]; }
void Marker(AutoSkemaMaerker &v, uint32_t n) {
  if (n < v.antal) v.data[n] = 1;
}
bool Markeret(const AutoSkemaMaerker &v, uint32_t n) { return n < v.antal && v.data[n]; }

// Packs three record numbers into 21-bit slots with akti highest. For example, (1,2,3) gives 1<<42
// | 2<<21 | 3. Sorting the keys therefore orders them by akti, then skfa, then anfo, and bits
// above 20 are dropped.
uint64_t Noegle(uint32_t akti, uint32_t skfa, uint32_t anfo) {
  // Record numbers of these tables stay far below 2^21.
  return (uint64_t(akti & 0x1FFFFF) << 42) | (uint64_t(skfa & 0x1FFFFF) << 21) | (anfo & 0x1FFFFF);
}

// The parameters file's integer, read fresh for every export.
int Param(const char *sektion, const char *noegle, int standard) {
  // GetPrivateProfileIntA returns standard when the section or key is absent from the file named
  // by StiTab.szautoske.
  return static_cast<int>(GetPrivateProfileIntA(sektion, noegle, standard, StiTab.szautoske));
}

// Shows a modal box owned by the main window and returns once the user has pressed OK.
void Boks(const char *tekst, const char *titel, UINT ikon) { MessageBoxA(hwndHoved, tekst, titel, MB_OK | ikon); }

// The person ids of an activity's enrolment rows that overlap [fra, til].
void Elever(AutoSkemaDok *dok, uint32_t akti, Dato fra, Dato til, bool *foerste) {
  for (uint32_t n = 1; n < tvakpl.wRecCnt && tvakpl.pbTab; ++n) {
    const AkplRec *p = Post<AkplRec>(tdakpl, tvakpl, n);
    if (!p || p->akti_id != akti || p->Startdato > til || p->Slutdato < fra) continue;
    dok->Printf("%s%lu", *foerste ? "" : ",", Id(tdpers, tvpers, p->pers_id));
    *foerste = false;
  }
}

// The box of a document at the server says what this run knows: that the
// server works on it when the last contact saw its job there, else that it
// was sent and what the next contact does with it.
std::string SendtTekst(const AsJob &job) {
  // A job the last contact saw at the server gets its own text; every other job is described as
  // sent.
  if (AsJobPaaServeren(job))
    return "Der er allerede oprettet en eksportfil.\nOg serveren behandler den i øjeblikket, vent til serveren har "
           "færdigbehandlet exporten.\nDu kan ikke lave en ny eksport før den eksistende er behandlet færdig.";
  // The week stays out of the text when job.Uge is 0.
  char uge[32] = "";
  if (job.Uge) snprintf(uge, sizeof uge, " for uge %u", static_cast<unsigned>(job.Uge));
  // The document counts as present when either the plain file or its gz form exists.
  const bool dokument = GetFileAttributesA(StiTab.szasexp) != INVALID_FILE_ATTRIBUTES ||
                        GetFileAttributesA(AsEksportGz().c_str()) != INVALID_FILE_ATTRIBUTES;
  return std::string("Der er allerede sendt en eksportfil") + uge + " til AutoSkema.\n" +
         (dokument ? "Svaret hentes ved næste kontakt med serveren; har serveren ikke eksportfilen, sendes den "
                     "igen.\n"
                   : "Eksportfilen findes ikke længere i datamappen. Ved næste kontakt med serveren hentes svaret, "
                     "eller jobbet opgives, hvis serveren ikke har det.\n") +
         "Du kan ikke lave en ny eksport, før svaret er hentet.";
}

}  // namespace

// Formats into a 512-byte stack buffer first. vsnprintf returns the full length it needed, so a
// result of 512 or more is formatted again into a string of exactly that size. va_start must be
// called again because the first pass used up the list. A negative result (format error) appends
// nothing.
void AutoSkemaDok::Printf(const char *format, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, format);
  const int n = vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof buf) {
    tekst.append(buf, static_cast<size_t>(n));
    return;
  }
  // One extra byte is for the terminator vsnprintf writes; only the n characters are appended.
  std::string stor(static_cast<size_t>(n) + 1, '\0');
  va_start(ap, format);
  vsnprintf(stor.data(), stor.size(), format, ap);
  va_end(ap);
  tekst.append(stor.data(), static_cast<size_t>(n));
}

// Writes a fixed-width field as a quoted JSON string. It stops at the first NUL or after
// stoerrelse bytes, so a field that fills its width with no terminator still ends correctly. Quote
// and backslash get a backslash, and bytes from 0x80 up are copied unchanged.
void AutoSkemaDok::Tekst(const char *felt, size_t stoerrelse) {
  tekst += '"';
  for (size_t i = 0; i < stoerrelse && felt[i]; ++i) {
    const unsigned char c = static_cast<unsigned char>(felt[i]);
    if (c == '"' || c == '\\') {
      tekst += '\\';
      tekst += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      char esc[8];
      snprintf(esc, sizeof esc, "\\u%04x", c);
      tekst += esc;
    } else {
      tekst += static_cast<char>(c);
    }
  }
  tekst += '"';
}

AutoSkemaMaerker::~AutoSkemaMaerker() { free(data); }

// Gives each of the four mark arrays wRecCnt+1 zeroed bytes, so every record number of its table
// can be marked. The && stops at the first failed allocation; a failed array has antal 0, so
// Markeret is false for it. ExpAutoSkema treats false as out of memory.
bool AutoSkemaValg::Alloker() {
  auto alloker = [](AutoSkemaMaerker &m, uint32_t antal) {
    m.data = static_cast<uint8_t *>(TabAlloc.Calloc(antal + 1u, 1));
    m.antal = m.data ? antal + 1u : 0;
    return m.data != nullptr;
  };
  return alloker(akti, tvakti.wRecCnt) && alloker(anfo, tvanfo.wRecCnt) && alloker(risy, tvrisy.wRecCnt) &&
         alloker(skfa, tvskfa.wRecCnt);
}

// Binary search in skemalagt, which must be sorted by key with one entry per key;
// SkrivSkemabegivenheder builds it that way. Searching for (k,0) finds the first entry with key >=
// k. The result is the number of event rows counted for the triple, or 0 if there are none, so it
// only means something after that section has run.
uint32_t AutoSkemaEksport::Skemalagt(uint32_t akti, uint32_t skfa, uint32_t anfo) const {
  const uint64_t k = Noegle(akti, skfa, anfo);
  auto it = std::lower_bound(skemalagt.begin(), skemalagt.end(), std::make_pair(k, uint32_t{0}));
  return it != skemalagt.end() && it->first == k ? it->second : 0;
}

// ---- The sections ----

void SkrivParametre(AutoSkemaDok *dok, const AutoSkemaEksport &e) {
  // A key of older parameter files that the module no longer takes.
  WritePrivateProfileStringA("straffaktorer", "undervisning_i_lektion_7_eller_8", nullptr, StiTab.szautoske);
  // The call above deletes that key, since a null value removes it; the section itself opens with
  // no leading comma because the caller writes the separators.
  dok->Printf("\"parametre\":{");
  dok->Printf("\"instnr\":%i,\"ugenr\":%lu", static_cast<int>(GlobalIndstillinger.insnr),
              static_cast<unsigned long>(e.uge));
  dok->Printf(",\"antalkoersler\":%d", Param("global", "antalkoersler", 3));
  dok->Printf(",\"sene_lektioner_for_undervisning\":%d", Param("global", "sene_lektioner_for_undervisning", 7));
  // Any nonzero value in the file is written as true.
  dok->Printf(",\"regn_i_minutter\":%s", Param("global", "regn_i_minutter", 1) ? "true" : "false");
  dok->Printf(",\"antal_minutter_der_ikke_giver_mellemtid\":%d",
              Param("global", "antal_minutter_der_ikke_giver_mellemtid", 35));
  dok->Printf(",\"straffaktorer\": {");
  dok->Printf("\"mellemtime_elev\":%d", Param("straffaktorer", "mellemtime_elev", 6));
  dok->Printf(",\"mellemtime_medarbejder\":%d", Param("straffaktorer", "mellemtime_medarbejder", 3));
  dok->Printf(",\"lektioner_med_for_faa_dages_mellemrum\":%d",
              Param("straffaktorer", "lektioner_med_for_faa_dages_mellemrum", 3));
  dok->Printf(",\"usammenhaengende_blok\":%d", Param("straffaktorer", "usammenhaengende_blok", 4));
  dok->Printf(",\"sene_lektioner\":%d", Param("straffaktorer", "sene_lektioner", 6));
  dok->Printf(",\"undervisning_uden_for_stamlokale\":%d",
              Param("straffaktorer", "undervisning_uden_for_stamlokale", 1));
  dok->Printf(",\"undervisning_i_sene_lektioner\":%d", Param("straffaktorer", "undervisning_i_sene_lektioner", 1));
  dok->Printf(",\"daarlige_lektioner_medarbejder\":%d",
              Param("straffaktorer", "daarlige_lektioner_medarbejder", 3));
  // Closes straffaktorer first, then parametre.
  dok->Printf("} }");
}

// Walks the week's events. Each event is a run of rows whose Forste points back to its first row.
// The walk collects earlier AutoSkema events into gamleAuto, marks akti and risy for later
// sections, and finally fills skemalagt, which SkrivPlanbegivenheder reads. It must therefore run
// before the plan section.
void SkrivSkemabegivenheder(AutoSkemaDok *dok, AutoSkemaEksport *e) {
  dok->Printf("\"skemabegivenheder\":[");
  // The week may have no bucket; the loop guard then writes an empty array.
  const TabVar *b = SkemabegBucketLaes(e->uge);
  std::vector<std::pair<uint64_t, uint32_t>> taelling;
  bool foersteBeg = true;
  // The installation number is cut to 8 bits to compare with the rows' Ejer field.
  const uint8_t insnr = static_cast<uint8_t>(GlobalIndstillinger.insnr);
  for (uint32_t r = 1; b && b->pbTab && r < b->wRecCnt; ++r) {
    const SkeRec &f = *Post<SkeRec>(tdske, *b, r);
    // Only a row whose Forste equals its own number starts an event; rows pointing elsewhere
    // belong to an earlier one. An event whose first row fails RaekkeLever (status 0, or both bits
    // of 0x48 set) is skipped with all its rows.
    if (f.Forste != r || !RaekkeLever(f.Status)) continue;
    // The rows of the event: the run behind its first row.
    uint32_t slut = r + 1;
    while (slut < b->wRecCnt && Post<SkeRec>(tdske, *b, slut)->Forste == r) ++slut;
    // Earlier results of the module go when this document is complete;
    // until then they are neither written nor counted.
    if (AutoSkemaRaekke(f.Status)) {
      // Only first-row numbers are kept; ExpAutoSkema passes each to SletBegivenhed once the
      // document is complete.
      e->gamleAuto.push_back(r);
      continue;
    }
    // Only rows owned by another installation are checked. The event is left out when such a row
    // has an OVAK activity and none of those rows has an anfo or loka with status 10 to 29.
    bool fremmedOvak = false, fremmedDeltager = false;
    for (uint32_t k = r; k < slut; ++k) {
      const SkeRec &s = *Post<SkeRec>(tdske, *b, k);
      if (s.Ejer == insnr) continue;
      if (const AktiRec *a = Post<AktiRec>(tdakti, tvakti, s.akti_id)) {
        // The zeroed extra byte terminates the fixed field, so strcmp matches only a Type that is
        // exactly OVAK within the field.
        char type[sizeof a->Type + 1] = {};
        memcpy(type, a->Type, sizeof a->Type);
        if (strcmp(type, "OVAK") == 0) fremmedOvak = true;
      }
      const AnfoRec *af = Post<AnfoRec>(tdanfo, tvanfo, s.anfo_id);
      const LokaRec *lo = Post<LokaRec>(tdloka, tvloka, s.loka_id);
      if ((af && Levende(af->Status)) || (lo && Levende(lo->Status))) fremmedDeltager = true;
    }
    if (fremmedOvak && !fremmedDeltager) continue;
    // UgeDagTilDato turns the week and the first row's Dag into the date used for the pupil
    // lookup.
    const Dato dato = UgeDagTilDato(e->uge, f.Dag);
    // The bell system is marked even when the next line skips the event, so ringetider still holds
    // it for an event with no akti, anfo or loka.
    Marker(e->valg.risy, f.risy_id);
    if (f.akti_id == 0 && f.anfo_id == 0 && f.loka_id == 0) continue;

    std::string akti, undervisere, loka;
    std::vector<uint32_t> aktiviteter;
    for (uint32_t k = r; k < slut; ++k) {
      const SkeRec &s = *Post<SkeRec>(tdske, *b, k);
      char buf[64];
      // An akti with id 0 (missing record) is neither listed nor passed to Elever.
      if (const unsigned long id = AktiId(s.akti_id)) {
        snprintf(buf, sizeof buf, "%s%lu", akti.empty() ? "" : ",", id);
        akti += buf;
        // Record numbers, not ids, are kept, because Elever compares them with akpl's akti_id.
        aktiviteter.push_back(uint32_t{s.akti_id});
        Marker(e->valg.akti, s.akti_id);
      }
      const AnfoRec *af = Post<AnfoRec>(tdanfo, tvanfo, s.anfo_id);
      // A teacher is listed only when the anfo has a meda_id and a status from 10 to 29.
      if (af && af->meda_id && Levende(af->Status)) {
        snprintf(buf, sizeof buf, "%s{\"anfo_id\":%lu,\"meda_id\":%lu}", undervisere.empty() ? "" : ",",
                 static_cast<unsigned long>(af->id), MedaId(s.anfo_id));
        undervisere += buf;
      }
      // Every row adds one count, keyed on its own akti (or the first row's when it has none), the
      // first row's skfa, and its own anfo. For example, three rows with the same akti and anfo
      // add three entries that later merge into a count of 3.
      taelling.emplace_back(Noegle(s.akti_id ? s.akti_id : f.akti_id, f.skfa_id, s.anfo_id), 1);
      if (const unsigned long id = LokaId(s.loka_id)) {
        snprintf(buf, sizeof buf, "%s%lu", loka.empty() ? "" : ",", id);
        loka += buf;
      }
    }
    // The first event is preceded only by a newline, and later ones by a comma.
    dok->Printf("%s{", foersteBeg ? "\n" : ",\n");
    foersteBeg = false;
    dok->Printf("\"skemabeg_id\":%lu,\"dato\":%lu,\"lektion\":%lu,\"start\":%lu,\"slut\":%lu,\"risy_id\":%lu,"
                "\"skfa_id\":%lu,",
                static_cast<unsigned long>(f.id), static_cast<unsigned long>(dato),
                static_cast<unsigned long>(f.Lektion), static_cast<unsigned long>(f.Starttid),
                static_cast<unsigned long>(f.Sluttid), RisyId(f.risy_id), SkfaId(f.skfa_id));
    dok->Printf("\"akti\":[%s],\n\"undervisere\":[%s],\"loka\":[%s],\n", akti.c_str(), undervisere.c_str(),
                loka.c_str());
    dok->Printf("\"elever\":[");
    bool foerste = true;
    // Pupils of every listed activity enrolled on the event's date, which serves as both ends of
    // the range.
    for (uint32_t a : aktiviteter) Elever(dok, a, dato, dato, &foerste);
    dok->Printf("]}");
  }
  dok->Printf("\n]\n");
  // Sorting and then merging equal keys turns, for example, (k1,1),(k1,1),(k2,1) into
  // (k1,2),(k2,1), which is the sorted, unique form Skemalagt searches.
  std::sort(taelling.begin(), taelling.end());
  for (const auto &t : taelling) {
    if (!e->skemalagt.empty() && e->skemalagt.back().first == t.first)
      ++e->skemalagt.back().second;
    else
      e->skemalagt.push_back(t);
  }
}

namespace {

// A base row that may be exported at all.
const FfgrundRec *PlanRaekke(uint32_t n) {
  // Rejects rows of another installation, rows without Skolefag, rows with status 0 or 30, and
  // rows with neither teacher.
  const FfgrundRec *g = Post<FfgrundRec>(tdffgrund, tvffgrund, n);
  if (!g || g->Ejer != static_cast<uint8_t>(GlobalIndstillinger.insnr) || g->Skolefag == 0 || g->Status == 30 ||
      (g->Medarbejder1 == 0 && g->Medarbejder2 == 0) || g->Status == 0)
    return nullptr;
  return g;
}

// The same test as RaekkeLever, applied to the week rows' Status.
bool UgeRaekkeLever(const FftaltabRec &t) { return t.Status != 0 && (t.Status & 0x48) != 0x48; }

// For each base row, whether it has a week row of the week with lessons.
std::vector<uint8_t> HarLektionerIUgen(Uge uge) {
  // One flag per base row number; week rows whose ffgrund_id falls outside the array are ignored.
  std::vector<uint8_t> har(tvffgrund.wRecCnt + 1, 0);
  for (uint32_t n = 1; n < tvfftaltab.wRecCnt && tvfftaltab.pbTab; ++n) {
    const FftaltabRec *t = Post<FftaltabRec>(tdfftaltab, tvfftaltab, n);
    if (t && t->Uge == uge && t->Lektioner > 0 && UgeRaekkeLever(*t) && t->ffgrund_id < har.size())
      har[t->ffgrund_id] = 1;
  }
  return har;
}

}  // namespace

// Two passes over the base rows, counting only rows with lessons this week. The first marks the
// teachers of the current group. The second collects other groups whose rows share one of those
// teachers. For example, if group 4 has anfo 12 and a row of group 7 has Medarbejder2 12, then 7
// is returned. Groups come out in ascending order, and only those with an existing ffpg record.
std::vector<uint32_t> FindAndrePlanGrupper(const AutoSkemaEksport &e) {
  const std::vector<uint8_t> har = HarLektionerIUgen(e.uge);
  std::vector<uint8_t> anfo(tvanfo.wRecCnt + 1, 0);
  for (uint32_t n = 1; n < tvffgrund.wRecCnt; ++n) {
    const FfgrundRec *g = PlanRaekke(n);
    // har has wRecCnt+1 entries, so every n of this loop indexes it.
    if (!g || g->ffpg_id != e.gruppe || !har[n]) continue;
    Marker(anfo, g->Medarbejder1);
    Marker(anfo, g->Medarbejder2);
  }
  std::vector<uint8_t> grupper(tvffpg.wRecCnt + 1, 0);
  for (uint32_t n = 1; n < tvffgrund.wRecCnt; ++n) {
    const FfgrundRec *g = PlanRaekke(n);
    if (!g || g->ffpg_id == e.gruppe || !har[n]) continue;
    if (Markeret(anfo, g->Medarbejder1) || Markeret(anfo, g->Medarbejder2)) Marker(grupper, g->ffpg_id);
  }
  std::vector<uint32_t> ud;
  for (uint32_t n = 1; n < grupper.size(); ++n)
    if (grupper[n] && Post<FfpgRec>(tdffpg, tvffpg, n)) ud.push_back(n);
  return ud;
}

// lParam is SkrivPlanbegivenheder's vector. It is kept in DWLP_USER so that IDOK can overwrite it
// with the groups still selected. Every group starts selected.
INT_PTR CALLBACK AndrePlanGrupperDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
      const auto *grupper = reinterpret_cast<std::vector<uint32_t> *>(lParam);
      HWND liste = GetDlgItem(hDlg, IDC_ANDRE_GRUPPER);
      for (uint32_t g : *grupper) {
        const FfpgRec *p = Post<FfpgRec>(tdffpg, tvffpg, g);
        char navn[sizeof p->Navn + 1] = {};
        if (p) memcpy(navn, p->Navn, sizeof p->Navn);
        // The number after the last blank names the group; the wide field
        // keeps it out of sight.
        char linje[300];
        // %200lu pads the number with leading blanks to 200 columns. Because the name may itself
        // hold blanks, IDOK reads the number after the last blank; for example, group 7 named
        // "Hold A" shows "Hold A", blanks, then 7.
        snprintf(linje, sizeof linje, "%s %200lu", navn, static_cast<unsigned long>(g));
        const LRESULT i = SendMessageA(liste, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(linje));
        // LB_ADDSTRING returns a negative value on failure; only then is the selection skipped.
        if (i >= 0) SendMessageA(liste, LB_SETSEL, TRUE, i);
      }
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          auto *grupper = reinterpret_cast<std::vector<uint32_t> *>(GetWindowLongPtrA(hDlg, DWLP_USER));
          HWND liste = GetDlgItem(hDlg, IDC_ANDRE_GRUPPER);
          const LRESULT antal = SendMessageA(liste, LB_GETCOUNT, 0, 0);
          std::vector<uint32_t> valgt;
          for (LRESULT i = 0; i < antal; ++i) {
            // LB_GETSEL returns a positive value for a selected line and a negative one on error;
            // both zero and negative values are skipped.
            if (SendMessageA(liste, LB_GETSEL, i, 0) <= 0) continue;
            const LRESULT n = SendMessageA(liste, LB_GETTEXTLEN, i, 0);
            if (n <= 0) continue;
            std::string linje(static_cast<size_t>(n) + 1, '\0');
            SendMessageA(liste, LB_GETTEXT, i, reinterpret_cast<LPARAM>(linje.data()));
            // Trims the string to the text actually copied, dropping the terminator.
            linje.resize(strlen(linje.c_str()));
            const size_t blank = linje.find_last_of(' ');
            if (blank == std::string::npos) continue;
            // strtoul reads the digits after the last blank; a line yielding 0 is dropped.
            const uint32_t g = static_cast<uint32_t>(strtoul(linje.c_str() + blank + 1, nullptr, 10));
            if (g) valgt.push_back(g);
          }
          *grupper = valgt;
          EndDialog(hDlg, IDOK);
          return TRUE;
        }
        // Cancel leaves the vector untouched, and the caller stops on any result other than IDOK.
        case IDCANCEL:
          EndDialog(hDlg, IDCANCEL);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

// If other groups share teachers with the current one, the user chooses which to include;
// cancelling returns false. Week rows of the chosen groups are then gathered, minus lessons
// already placed. Each base row gets one element with its teachers and weeks. The function returns
// false when a week's lessons cannot fit one block per day, and ExpAutoSkema then writes and saves
// nothing.
bool SkrivPlanbegivenheder(AutoSkemaDok *dok, AutoSkemaEksport *e) {
  std::vector<uint32_t> andre = FindAndrePlanGrupper(*e);
  if (!andre.empty()) {
    RegistrerEksportDialoger();
    if (DialogBoxParamA(0, MAKEINTRESOURCE(IDD_ANDREPLANGRUPPER), hwndHoved, AndrePlanGrupperDlgProc,
                        reinterpret_cast<LPARAM>(&andre)) != IDOK)
      return false;
  }
  // The current group plus the groups the dialog left selected.
  std::vector<uint8_t> grupper(tvffpg.wRecCnt + 1, 0);
  Marker(grupper, e->gruppe);
  for (uint32_t g : andre) Marker(grupper, g);

  // Defaults are 2 for lektionsblokke and 0 for lektionsafstand.
  const int standardBlok = Param("global", "lektionsblokke", 2);
  const int afstand = Param("global", "lektionsafstand", 0);

  // The week rows to export, per base row in record order (one week: the
  // base row's number orders them).
  std::vector<std::vector<uint32_t>> uger(tvffgrund.wRecCnt + 1);
  for (uint32_t n = 1; n < tvfftaltab.wRecCnt && tvfftaltab.pbTab; ++n) {
    const FftaltabRec *t = Post<FftaltabRec>(tdfftaltab, tvfftaltab, n);
    // Lektioner is used divided by 10, both in this check and when written out.
    if (!t || t->Uge != e->uge || !UgeRaekkeLever(*t) || t->Lektioner == 0 || t->ffgrund_id >= uger.size()) continue;
    const FfgrundRec *g = Post<FfgrundRec>(tdffgrund, tvffgrund, t->ffgrund_id);
    if (!g || !Markeret(grupper, g->ffpg_id)) continue;
    // For example, Lektioner 40 gives 4. If the event section counted 4 or more rows for
    // (Aktivitet, Skolefag, Medarbejder1), the week row is dropped. Only Medarbejder1 is part of
    // that key.
    if (e->Skemalagt(g->Aktivitet, g->Skolefag, g->Medarbejder1) >= t->Lektioner / 10) continue;
    uger[t->ffgrund_id].push_back(n);
  }

  dok->Printf("\"planbegivenheder\":[\n");
  bool foerste = true;
  for (uint32_t n = 1; n < tvffgrund.wRecCnt; ++n) {
    const FfgrundRec *g = PlanRaekke(n);
    // uger[n] is non-empty only for base rows of a marked group, so the group is not checked again
    // here.
    if (!g || uger[n].empty()) continue;
    const AktiRec *a = Post<AktiRec>(tdakti, tvakti, g->Aktivitet);
    // The activity's StartUge to SlutUge range must contain the week.
    if (!a || a->StartUge > e->uge || a->SlutUge < e->uge) continue;
    // A LektionsBlok of 0 falls back to the parameter's value.
    const unsigned long blok = g->LektionsBlok ? g->LektionsBlok : static_cast<unsigned long>(standardBlok);
    dok->Printf("%s{", foerste ? "" : ",\n");
    foerste = false;
    // loka_id and antalelever are always written as 0; lektionerialt is SumLektioner divided by
    // 10.
    dok->Printf("\"akti_id\":%lu,\"skfa_id\":%lu,\"loka_id\":%lu,\"antalelever\":%lu,\"lektionerialt\":%lu,"
                "\"lektionsblok\":%lu,\"lektionsafstand\":%lu,\n",
                AktiId(g->Aktivitet), SkfaId(g->Skolefag), 0ul, 0ul, static_cast<unsigned long>(g->SumLektioner / 10),
                blok, static_cast<unsigned long>(afstand));
    // These marks make the later sections write this row's akti, its skfa relations, and its
    // teachers' periods.
    Marker(e->valg.akti, g->Aktivitet);
    Marker(e->valg.skfa, g->Skolefag);
    dok->Printf("\"undervisere\":[");
    if (g->Medarbejder1) {
      dok->Printf("{\"anfo_id\":%lu,\"meda_id\":%lu}", AnfoId(g->Medarbejder1), MedaId(g->Medarbejder1));
      Marker(e->valg.anfo, g->Medarbejder1);
    }
    if (g->Medarbejder2) {
      dok->Printf("%s{\"anfo_id\":%lu,\"meda_id\":%lu}", g->Medarbejder1 ? "," : "", AnfoId(g->Medarbejder2),
                  MedaId(g->Medarbejder2));
      Marker(e->valg.anfo, g->Medarbejder2);
    }
    dok->Printf("],\n\"uger\":[");
    bool foersteUge = true;
    for (uint32_t t : uger[n]) {
      const FftaltabRec *u = Post<FftaltabRec>(tdfftaltab, tvfftaltab, t);
      // Lessons still to place: for example, a week row with Lektioner 60 and 2 rows already
      // counted gives 6 - 2 = 4.
      const uint32_t lektioner = u->Lektioner / 10 - e->Skemalagt(g->Aktivitet, g->Skolefag, g->Medarbejder1);
      // blok * 5 allows one block per day on five days; with blok 2, up to 10 lessons fit. More
      // than that shows the box and returns false, and the document built so far is discarded.
      if (lektioner > blok * 5) {
        const SkfaRec *f = Post<SkfaRec>(tdskfa, tvskfa, g->Skolefag);
        char aktivitet[sizeof a->Aktivitet + 1] = {}, fag[sizeof f->Skolefag + 1] = {},
             betegnelse[sizeof f->Betegnelse + 1] = {};
        memcpy(aktivitet, a->Aktivitet, sizeof a->Aktivitet);
        // Without a skfa record, fag and betegnelse stay empty in the message.
        if (f) {
          memcpy(fag, f->Skolefag, sizeof f->Skolefag);
          memcpy(betegnelse, f->Betegnelse, sizeof f->Betegnelse);
        }
        char tekst[600];
        snprintf(tekst, sizeof tekst,
                 "Antal af lektioner (%d) med pågældende lektionsblok-størrelse (%d), kan ikke placeres på en uge, "
                 "med en blok pr. dag.\r\n\r\nAktivitet: %s Skolefag:%s - %s\r\n\r\nTilpas og lav derefter "
                 "eksporten på ny.",
                 static_cast<int>(lektioner), static_cast<int>(blok), aktivitet, fag, betegnelse);
        Boks(tekst, "Kan ikke placere lektioner!", MB_ICONEXCLAMATION);
        return false;
      }
      dok->Printf("%s{\"ugenr\":%lu,\"lektioner\":%lu}", foersteUge ? "" : ",", static_cast<unsigned long>(u->Uge),
                  static_cast<unsigned long>(lektioner));
      foersteUge = false;
    }
    dok->Printf("]}");
  }
  dok->Printf("]\n");
  return true;
}

// Writes every akti that the event and plan sections marked, so it must follow them. Each
// activity's risy is marked here for SkrivRingetider. Pupils are those enrolled on any day from
// the week's day 1 to day 7.
void SkrivAktiviteter(AutoSkemaDok *dok, AutoSkemaEksport *e) {
  dok->Printf("\"aktiviteter\":[\n");
  bool foerste = true;
  for (uint32_t n = 1; n < tvakti.wRecCnt; ++n) {
    const AktiRec *a = Post<AktiRec>(tdakti, tvakti, n);
    // Besides unmarked records, the activity whose id equals kReserveretAkti is never written.
    if (!a || !Markeret(e->valg.akti, n) || a->id == kReserveretAkti) continue;
    dok->Printf("%s{\"akti_id\":%lu,\"aktivitet\":", foerste ? "" : ",\n", static_cast<unsigned long>(a->id));
    foerste = false;
    dok->Tekst(a->Aktivitet, sizeof a->Aktivitet);
    dok->Printf(",\"startdato\":%lu,\"slutdato\":%lu,\"risy_id\":%lu,", static_cast<unsigned long>(a->Fradato),
                static_cast<unsigned long>(a->Tildato), RisyId(a->risy_id));
    Marker(e->valg.risy, a->risy_id);
    dok->Printf("\"elever\":[");
    bool foersteElev = true;
    Elever(dok, n, e->mandag, e->soendag, &foersteElev);
    dok->Printf("]}");
  }
  dok->Printf("]\n");
}

namespace {

// Writes each marked bell system with up to 48 lessons, numbered from 1.
void SkrivRingetider(AutoSkemaDok *dok, const AutoSkemaEksport &e) {
  dok->Printf("\"ringetider\":[\n");
  bool foerste = true;
  for (uint32_t n = 1; n < tvrisy.wRecCnt; ++n) {
    const RisyRec *r = Post<RisyRec>(tdrisy, tvrisy, n);
    if (!r || !Markeret(e.valg.risy, n)) continue;
    dok->Printf("%s\"risy_id\":%lu,\"ringesystem\":", foerste ? "{" : ",{", static_cast<unsigned long>(r->id));
    foerste = false;
    dok->Tekst(r->Ringesystem, sizeof r->Ringesystem);
    dok->Printf(",\"lektioner\":[");
    for (uint32_t l = 0; l < 48; ++l) {
      const uint32_t start = r->Starttid[l], slut = r->Sluttid[l];
      const float std = r->Antal_std_lektioner[l];
      // The first lesson is written even when it starts at 0.
      if (l > 0 && start == 0) break;
      // %2.2f writes antal_std_lektioner with two decimals.
      dok->Printf("%s{\"lektion\":%lu,\"antal_std_lektioner\":%2.2f,\"starttid\":%lu,\"sluttid\":%lu}",
                  l ? "," : "", static_cast<unsigned long>(l + 1), static_cast<double>(std),
                  static_cast<unsigned long>(start), static_cast<unsigned long>(slut));
    }
    dok->Printf("]}\n");
  }
  dok->Printf("]\n");
}

// Rooms are not chosen by marks. A room is written when its status is 10 to 29, its Fradato to
// Tildato overlaps the schedule period, its Gruppe shares a bit with HuskGruppe[GRP_LOKA], and its
// Gruppe has the top bit clear.
void SkrivLokaler(AutoSkemaDok *dok) {
  dok->Printf("\"lokaler\":[\n");
  const uint32_t valg = HuskGruppe[GRP_LOKA];
  bool foerste = true;
  for (uint32_t n = 1; n < tvloka.wRecCnt; ++n) {
    const LokaRec *l = Post<LokaRec>(tdloka, tvloka, n);
    if (!l || !Levende(l->Status) || l->Fradato > SkemaPeriode.TilDato || l->Tildato < SkemaPeriode.FraDato) continue;
    const uint32_t gruppe = l->Gruppe;
    if ((gruppe & valg) == 0 || (gruppe & 0x80000000u) != 0) continue;
    char pladser[sizeof l->Undervisningspladser + 1] = {};
    // Undervisningspladser is a text field; atoi takes its leading number, giving 0 when there is
    // none.
    memcpy(pladser, l->Undervisningspladser, sizeof l->Undervisningspladser);
    dok->Printf("%s{\"loka_id\":%lu,\"undervisningspladser\":%d}", foerste ? "" : ",\n",
                static_cast<unsigned long>(l->id), atoi(pladser));
    foerste = false;
  }
  dok->Printf("\n]\n");
}

// Lists days 1 to 5 of the week, numbered as UgeDagTilDato counts them, for which Helligdag is
// true.
void SkrivSkolefridage(AutoSkemaDok *dok, const AutoSkemaEksport &e) {
  dok->Printf("\"skolefridage\":[\n");
  bool foerste = true;
  for (uint8_t d = 1; d <= 5; ++d) {
    if (!Helligdag(UgeDagTilDato(e.uge, d))) continue;
    dok->Printf("%s{\"dagnr\":%lu}", foerste ? "" : ",\n", static_cast<unsigned long>(d));
    foerste = false;
  }
  dok->Printf("\n]\n");
}

// A relation table of (object, room) records: one element per run of
// records of a marked object, rooms whose group mask has its top bit set
// left out.
template <class R, class Felt>
void SkrivRelation(AutoSkemaDok *dok, const TabDesc &td, const TabVar &tv, const AutoSkemaMaerker &valg,
                   const char *navn, const char *objekt, int prioritet, Felt felt, unsigned long (*id)(uint32_t)) {
  // Keeps records with a nonzero Status whose object record is marked.
  std::vector<uint32_t> liste;
  for (uint32_t n = 1; n < tv.wRecCnt; ++n)
    if (const R *r = Post<R>(td, tv, n); r && r->Status != 0 && Markeret(valg, felt(*r))) liste.push_back(n);
  // The stable sort orders by written id and keeps record order within one object, so its rooms
  // come out in record order.
  std::stable_sort(liste.begin(), liste.end(), [&](uint32_t a, uint32_t b) {
    return id(felt(*Post<R>(td, tv, a))) < id(felt(*Post<R>(td, tv, b)));
  });
  dok->Printf("\"%s\":[\n", navn);
  uint32_t aktuel = 0;
  bool foersteLokale = true;
  for (uint32_t n : liste) {
    const R *r = Post<R>(td, tv, n);
    const LokaRec *l = Post<LokaRec>(tdloka, tvloka, r->loka_id);
    if (!l) continue;
    const uint32_t gruppe = l->Gruppe;
    if (gruppe & 0x80000000u) continue;
    // A new element starts whenever the object changes, closing the previous one unless this is
    // the first (aktuel still 0). For example, (A,L1),(A,L2),(B,L3) give two elements: A with two
    // rooms and B with one.
    if (felt(*r) != aktuel) {
      dok->Printf("%s{\"%s\":%lu, \"lokaler\":[", aktuel ? "]},\n" : "", objekt, id(felt(*r)));
      aktuel = felt(*r);
      foersteLokale = true;
    }
    dok->Printf("%s{\"loka_id\":%lu,\"prioritet\":%d}", foersteLokale ? "" : ",", static_cast<unsigned long>(l->id),
                prioritet);
    foersteLokale = false;
  }
  // If any element was opened, its room list and the element are closed before the array;
  // otherwise only the array is closed.
  dok->Printf(aktuel ? "]}\n]\n" : "]\n");
}

}  // namespace

// Takes periods of marked teachers that have a nonzero Status with bit 3 clear, sorted by anfo id,
// weekday and Starttid. Back-to-back periods on the same day with equal priority merge. For
// example, 100–200 followed by 200–300, both with priority 2, are written as one period from 100
// to 300.
void SkrivMedarbejdsperioder(AutoSkemaDok *dok, const AutoSkemaEksport &e) {
  std::vector<uint32_t> liste;
  for (uint32_t n = 1; n < tvmedaskeprior.wRecCnt; ++n) {
    const MedaskepriorRec *p = Post<MedaskepriorRec>(tdmedaskeprior, tvmedaskeprior, n);
    if (p && p->Status != 0 && (p->Status & 8) == 0 && Markeret(e.valg.anfo, p->anfo_id)) liste.push_back(n);
  }
  // Returns a copy of the record, so the merge below can extend forrige.Sluttid without touching
  // the table.
  auto rec = [](uint32_t n) { return *Post<MedaskepriorRec>(tdmedaskeprior, tvmedaskeprior, n); };
  std::stable_sort(liste.begin(), liste.end(), [&](uint32_t a, uint32_t b) {
    const MedaskepriorRec x = rec(a), y = rec(b);
    const unsigned long ix = AnfoId(x.anfo_id), iy = AnfoId(y.anfo_id);
    if (ix != iy) return ix < iy;
    if (x.Ugedag != y.Ugedag) return x.Ugedag < y.Ugedag;
    return x.Starttid < y.Starttid;
  });
  dok->Printf("\"medaarbejdsperioder\":[\n");
  uint32_t anfo = 0;
  bool aaben = false;  // a period waits for its end
  MedaskepriorRec forrige{};
  // Ends the open period with the end time and priority of the last record merged into it; it does
  // nothing when no period is open.
  auto luk = [&] {
    if (aaben)
      dok->Printf(",\"sluttid\":%lu,\"prioritet\":%li}", static_cast<unsigned long>(forrige.Sluttid),
                  static_cast<long>(forrige.prioritet));
    aaben = false;
  };
  for (uint32_t n : liste) {
    const MedaskepriorRec p = rec(n);
    // A new teacher closes the pending period and, except for the first teacher, the previous
    // teacher's element.
    if (p.anfo_id != anfo) {
      luk();
      dok->Printf("%s{\"meda_id\":%lu, \"perioder\":[\n", anfo ? "]},\n" : "", MedaId(p.anfo_id));
      anfo = p.anfo_id;
    } else if (aaben && p.Ugedag == forrige.Ugedag && p.Starttid == forrige.Sluttid &&
               p.prioritet == forrige.prioritet) {
      // Extends the open period instead of writing a new one.
      forrige.Sluttid = p.Sluttid;
      continue;
    } else {
      luk();
      dok->Printf(",\n");
    }
    dok->Printf("{\"ugedag\":%lu,\"starttid\":%lu", static_cast<unsigned long>(p.Ugedag),
                static_cast<unsigned long>(p.Starttid));
    forrige = p;
    aaben = true;
  }
  // Closes the last period, then the last teacher's element when one was written, and finally the
  // array.
  luk();
  dok->Printf(anfo ? "]}\n]\n" : "]\n");
}

// Skolefag relations are written with a fixed priority of 3, and activity relations with a fixed
// priority of 1.
void SkrivSkolefagLokale(AutoSkemaDok *dok, const AutoSkemaEksport &e) {
  SkrivRelation<SkfalokarelRec>(dok, tdskfalokarel, tvskfalokarel, e.valg.skfa, "skolefag_lokale", "skfa_id", 3,
                                [](const SkfalokarelRec &r) -> uint32_t { return r.skfa_id; }, SkfaId);
}

void SkrivAktivitetLokale(AutoSkemaDok *dok, const AutoSkemaEksport &e) {
  SkrivRelation<AlrelRec>(dok, tdalrel, tvalrel, e.valg.akti, "aktivitet_lokale", "akti_id", 1, [](const AlrelRec &r) -> uint32_t { return r.akti_id; }, AktiId);
}

// ---- The command ----

void ExpAutoSkema() {
  // A locked run changes nothing in the data folder: neither the document
  // and the job's record nor the week's earlier results.
  if (GlobalIndstillinger.skemalaast) {
    // Returns before any table, file or job record is touched.
    Boks("Der kan ikke eksporteres fra et låst skema.", kEksportTitel, MB_ICONINFORMATION);
    return;
  }
  // The plan window must be open, because its state, queried with REL_PLAN_TILSTAND, supplies the
  // current plan group.
  HWND planVindue = FindVindueType(kPlanVindueType);
  const Plan *plan =
      planVindue ? reinterpret_cast<const Plan *>(SendMessageA(planVindue, REL_PLAN_TILSTAND, 0, 0)) : nullptr;
  if (!plan) {
    const char *tekst = "Planmodul skal være åbent for at kunne eksportere til autoskema";
    Boks(tekst, "Planmodul ikke åbent!", MB_ICONEXCLAMATION);
    LogPrintf("%s\n", tekst);
    return;
  }
  AutoSkemaEksport e;
  uint8_t dag = 0;
  // The week comes from AktuelDato; mandag and soendag are days 1 and 7 of it, the range
  // SkrivAktiviteter uses for pupils.
  DatoTilUge(SkemaPeriode.AktuelDato, &e.uge, &dag);
  e.mandag = UgeDagTilDato(e.uge, 1);
  e.soendag = UgeDagTilDato(e.uge, 7);
  e.gruppe = plan->AktPlanGruppe;
  // The current date may lie outside the period (it becomes today when the
  // period changes): a week there has neither events nor plan to send, and
  // its answer could not be placed.
  if (e.uge < SkemaPeriode.FoersteUge || e.uge > SkemaPeriode.SidsteUge) {
    char tekst[200];
    snprintf(tekst, sizeof tekst,
             "Uge %u ligger uden for skemaperioden (uge %u til %u).\nVælg en dato i skemaperioden, før du "
             "eksporterer til AutoSkema.",
             static_cast<unsigned>(e.uge), static_cast<unsigned>(SkemaPeriode.FoersteUge),
             static_cast<unsigned>(SkemaPeriode.SidsteUge));
    Boks(tekst, kEksportTitel, MB_ICONEXCLAMATION);
    LogPrintf("   ExpAutoSkema(): uge %u ligger uden for skemaperioden\n", static_cast<unsigned>(e.uge));
    return;
  }

  // Where the job stands decides: a document at the server is being
  // answered, and an answer not yet placed and saved would be lost; a
  // document that waits to be sent is replaced by the new one.
  const AsJob job = LaesAsJob();
  // A fetched but unimported answer would be lost by a new export.
  if (job.Trin == AsTrin::Hentet) {
    Boks("Der ligger et svar fra AutoSkema, som endnu ikke er indlæst.\nIndlæs det med \"Import fra AutoSkema\", "
         "før du laver en ny eksport.",
         kEksportTitel, MB_ICONEXCLAMATION);
    return;
  }
  // An imported answer that has not yet been saved blocks the export in the same way.
  if (job.Trin == AsTrin::Indlaest) {
    Boks("Svaret fra AutoSkema er allerede indlæst.\nDet gemmes sammen med de øvrige data; gem data, før du laver en "
         "ny eksport.",
         kEksportTitel, MB_ICONEXCLAMATION);
    return;
  }
  if (job.Trin == AsTrin::Sendt) {
    // A sent document is still being answered; SendtTekst explains what the next contact will do.
    Boks(SendtTekst(job).c_str(), kEksportTitel, MB_ICONEXCLAMATION);
    return;
  }
  // A document that waits to be sent is withdrawn: the new one takes its
  // place, or, when the new one stops, none waits.
  if (job.Trin == AsTrin::Eksporteret) TraekAsEksportTilbage(job);
  // Each cleanup is repeated until it returns 0.
  while (FjernPerTabDubletter() != 0) {
  }
  while (FjernTalTabDubletter() != 0) {
  }
  // Allocated after the cleanups, so the mark arrays match the current record counts.
  if (!e.valg.Alloker()) {
    Boks("Der er ikke hukommelse nok til eksporten til AutoSkema.\nDer er ikke lavet nogen eksportfil.",
         kEksportTitel, MB_ICONEXCLAMATION);
    return;
  }
  LogPrintf("   Eksporterer til autoSkema for perioden %d til %d (%s)\n", static_cast<int>(e.mandag),
            static_cast<int>(e.soendag), StiTab.szasexp);

  // The order of the sections matters. The events fill skemalagt and mark akti and risy. The plan
  // reads skemalagt and marks akti, skfa and anfo. Aktiviteter adds risy marks, which ringetider
  // then reads. Each section writes no leading comma, so the separators come from here.
  AutoSkemaDok dok;
  dok.Printf("{\n");
  SkrivParametre(&dok, e);
  dok.Printf(",\n");
  SkrivSkemabegivenheder(&dok, &e);
  dok.Printf(",\n");
  // On false, nothing is registered or saved.
  if (!SkrivPlanbegivenheder(&dok, &e)) return;
  dok.Printf(",\n");
  SkrivAktiviteter(&dok, &e);
  dok.Printf(",\n");
  SkrivRingetider(&dok, e);
  dok.Printf(",\n");
  SkrivLokaler(&dok);
  dok.Printf(",\n");
  SkrivMedarbejdsperioder(&dok, e);
  dok.Printf(",\n");
  SkrivSkolefagLokale(&dok, e);
  dok.Printf(",\n");
  SkrivAktivitetLokale(&dok, e);
  dok.Printf(",\n");
  SkrivSkolefridage(&dok, e);
  dok.Printf("}\n");

  // The document, and the record that it waits to be sent, go in one
  // commit, in place of any document that waits (or waits for its save).
  AsJob ny;
  ny.Trin = AsTrin::Eksporteret;
  // Each new job's number is one more than the last job's.
  ny.Nr = job.Nr + 1;
  ny.Uge = e.uge;
  // The text is moved into the registration together with the job record; the save below writes
  // both.
  RegistrerAsEksport(std::move(dok.tekst), ny);
  bool skrevet;
  // With no earlier AutoSkema events, only the job's files are written now. A failure is shown
  // with the save error that SidsteGemFejl reports.
  if (e.gamleAuto.empty()) {
    skrevet = FoelgeFilerNu(AsJobFiler());
    if (!skrevet) {
      GemFejl fejl{};
      if (SidsteGemFejl(&fejl)) VisGemFejl(hwndHoved, fejl);
    }
  } else {
    // The module books the week's lessons anew, so its earlier results go,
    // and they go on the disk only with the document: the save that writes
    // the deletion writes the document (a failed one leaves both to the
    // next complete save).
    const uint8_t aarIdx = static_cast<uint8_t>(e.uge / 100 - SkemaPeriode.BaseAar);
    // e.uge holds the year times 100 plus the week. For example, 202437 with BaseAar 2024 gives
    // year index 0 and week 37.
    for (uint32_t forste : e.gamleAuto) SletBegivenhed(aarIdx, static_cast<uint8_t>(e.uge % 100), forste);
    // Tells every window that the data changed, so the deleted events disappear from view before
    // the save.
    SendTilAlleVinduer(DATA_AENDRET, 0, 0, 0);
    // Counts as written only when the full save succeeds and the job file no longer waits to be
    // written.
    skrevet = GemAlleData(hwndHoved, 0) && !FoelgeFilVenter(AsJobSti().c_str());
  }
  if (!skrevet) {
    // No box is shown on failure; only the log records that the document goes out with the next
    // data save.
    LogPrintf("** Fejl: ExpAutoSkema(): %s kunne ikke skrives; den skrives med næste gemning af data\n",
              StiTab.szasexp);
    return;
  }

  char tekst[kStiLaengde + 80];
  snprintf(tekst, sizeof tekst, "Data for uge %u er nu eksporteret til %s.", static_cast<unsigned>(e.uge),
           StiTab.szasexp);
  Boks(tekst, "Eksport afsluttet!", MB_ICONINFORMATION);
  LogPrintf("   %s\n", tekst);
  // When the status bar has a server field, the server is asked to make contact now, so the new
  // document can go out at once.
  if (StatusFelter.Server) SendMessageA(StatusFelter.Server, WM_KONTAKT_NU, 0, 1);
}
