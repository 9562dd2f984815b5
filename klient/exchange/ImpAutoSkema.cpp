// The AutoSkema import. Every element of the answer is placed from an empty
// property set, so a member one element lacks never carries over from the
// element before; events outside the schedule period are logged and passed
// over, and one whose lesson lies outside the ring system is counted as
// unplaced, as is every element that is not placed for any other reason.
// The exchange files and the job's record (ASJOB.h) go only with the save
// that holds the events, whichever save that is, and the import runs only
// while the record says the answer has come; an answer that cannot be read
// is moved aside, and one whose events the schedule holds already (placed
// and saved by an older version, which left it behind) is not placed again.
#include "ImpAutoSkema.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ADDBEG.h"
#include "ASJOB.h"
#include "AVSHJAELP.h"
#include "BESKEDER.h"
#include "BRIKIND.h"
#include "DATO.h"
#include "FOELGEFIL.h"
#include "GEMNING.h"
#include "HENTGEM.h"
#include "INDSTIL.h"
#include "ImpSkema.h"
#include "KATALOG.h"
#include "LOGFIL.h"
#include "LOGVISNING.h"
#include "OPTAEL.h"
#include "PROGVINDUER.h"
#include "SKEREC.h"
#include "STATUSBAR.h"
#include "STITAB.h"
#include "TABOPER.h"
#include "TAVODATA.h"
#include "VINDUER.h"
#include "win/menu.h"

namespace {

// The files this module writes in the save.
const GemNavn kGemNavne{"data\\as_imp.fejl"};

}  // namespace

namespace {

constexpr char kLogNavn[] = "AutoSkemaIkkePlaceret.log";
constexpr uint32_t kAutoSkemaStatus = SKE_AUTOSKEMA;
constexpr UINT kAutoLogKommando = kMenuAutoSkemaLog;

// The members of an object: (name, value) in the file's order.
template <class Fn>
void ForHvertMedlem(const json_node *objekt, Fn fn) {
  if (!objekt || objekt->type != JSON_OBJECT) return;
  for (const json_node *l = objekt->child; l; l = l->next)
    if (l->type == JSON_STRING && l->text && l->child) fn(l->text, l->child);
}

const json_node *Medlem(const json_node *objekt, const char *navn) {
  const json_node *fundet = nullptr;
  ForHvertMedlem(objekt, [&](const char *n, const json_node *v) {
    if (!fundet && strcmp(n, navn) == 0) fundet = v;
  });
  return fundet;
}

const char *Tekst(const json_node *v) { return v && v->text ? v->text : ""; }

bool ErTal(const json_node *v) { return v && v->type == JSON_NUMBER; }
bool ErListe(const json_node *v) { return v && v->type == JSON_ARRAY; }

// A number given as a JSON number or as a text: whole, not negative, and
// within 32 bits; anything else is no number (0), never cut to one.
bool Tal32(const json_node *v, uint32_t *ud) {
  *ud = 0;
  if (!v || (v->type != JSON_NUMBER && v->type != JSON_STRING)) return false;
  const char *t = Tekst(v);
  if (!*t) return false;
  uint64_t n = 0;
  for (; *t; ++t) {
    if (*t < '0' || *t > '9') return false;
    n = n * 10 + static_cast<uint64_t>(*t - '0');
    if (n > UINT32_MAX) return false;
  }
  *ud = static_cast<uint32_t>(n);
  return true;
}

uint32_t Tal(const json_node *v) {
  uint32_t n = 0;
  Tal32(v, &n);
  return n;
}

// A record by the id the answer gives; an id that is no number finds none.
uint32_t FindId(const TabDesc &td, TabVar &tv, const json_node *v) {
  uint32_t id = 0;
  return Tal32(v, &id) ? FindNoegle(td, tv, Tekst(v)) : 0;
}

// The employment of an "undervisere" object: its member "anfo_id", or the
// first member when none has that name.
const json_node *AnfoId(const json_node *objekt) {
  if (const json_node *v = Medlem(objekt, "anfo_id")) return v;
  return objekt && objekt->type == JSON_OBJECT && objekt->child ? objekt->child->child : nullptr;
}

// The text of a value for the log: a number or text as written, else its
// kind.
std::string VaerdiTekst(const json_node *v) {
  switch (v->type) {
    case JSON_STRING:
    case JSON_NUMBER:
      return Tekst(v);
    case JSON_OBJECT:
      return "{...}";
    case JSON_ARRAY:
      return "[...]";
    case JSON_TRUE:
      return "true";
    case JSON_FALSE:
      return "false";
    default:
      return "null";
  }
}

void Ukendt(const char *navn, const json_node *v) {
  LogPrintf("** Fejl: json_behandl_input(): Ukendt (ubehandlet) værdi: %s = %s \n", navn, VaerdiTekst(v).c_str());
}

unsigned long Id(const TabDesc &td, const TabVar &tv, uint32_t nr) {
  const uint8_t *p = nr && nr < tv.wRecCnt && tv.pbTab ? GetRec(&td, &tv, nr) : nullptr;
  uint32_t id = 0;
  if (p) memcpy(&id, p, sizeof id);
  return id;
}

template <class R>
const R *Post(const TabDesc &td, const TabVar &tv, uint32_t nr) {
  if (nr == 0 || nr >= tv.wRecCnt || !tv.pbTab) return nullptr;
  return reinterpret_cast<const R *>(GetRec(&td, &tv, nr));
}

void TilfoejAkti(AVS *avs, uint32_t akti) {
  uint32_t *ny = static_cast<uint32_t *>(realloc(avs->aktiTab, (avs->aktiAntal + 1) * sizeof(uint32_t)));
  if (!ny) return;
  avs->aktiTab = ny;
  avs->aktiTab[avs->aktiAntal++] = akti;
}

// The employment (room) with the role the schedule proposes for it in this
// event, through the import's readers of "id,role".
void TilfoejAnfo(AVS *avs, const char *id) {
  const uint32_t anfo = FindNoegle(tdanfo, tvanfo, id);
  char felt[64];
  snprintf(felt, sizeof felt, "%.20s,%lu", id, Id(tdskemarol, tvskemarol, anfo ? RolleForslag(avs, 'M', anfo) : 0));
  LaesMedarbejderFelt(felt, avs);
}

void TilfoejLoka(AVS *avs, const char *id) {
  const uint32_t loka = FindNoegle(tdloka, tvloka, id);
  char felt[64];
  snprintf(felt, sizeof felt, "%.20s,%lu", id, Id(tdlokrolle, tvlokrolle, loka ? RolleForslag(avs, 'L', loka) : 0));
  LaesLokaleFelt(felt, avs);
}

// One placed element into the set, with its date and its lesson as the
// answer gives them; a member it does not know is logged when log is set.
void LaesBegivenhed(const json_node *element, AVS *avs, Dato *dato, uint32_t *lektion, bool log = true) {
  ForHvertMedlem(element, [&](const char *navn, const json_node *v) {
    if (strcmp(navn, "dato") == 0 && ErTal(v)) {
      *dato = Tal(v);
    } else if (strcmp(navn, "lektion") == 0 && ErTal(v)) {
      // Not a lesson at all (past 32 bits, negative, a fraction): none.
      if (!Tal32(v, lektion)) *lektion = 0;
    } else if (strcmp(navn, "start") == 0 && ErTal(v)) {
      avs->Starttid = Tal(v);
    } else if (strcmp(navn, "slut") == 0 && ErTal(v)) {
      avs->Sluttid = Tal(v);
    } else if (strcmp(navn, "risy_id") == 0 && ErTal(v)) {
      avs->risy_id = FindId(tdrisy, tvrisy, v);
    } else if (strcmp(navn, "skfa_id") == 0 && ErTal(v)) {
      avs->skfa_id = FindId(tdskfa, tvskfa, v);
    } else if (strcmp(navn, "skemabeg_id") == 0 && ErTal(v)) {
      // The module's own number of the event: not kept.
    } else if (strcmp(navn, "akti") == 0 && ErListe(v)) {
      CleanupAVSDel(avs, 'K');
      for (const json_node *a = v->child; a; a = a->next)
        if (const uint32_t r = FindId(tdakti, tvakti, a)) TilfoejAkti(avs, r);
    } else if (strcmp(navn, "undervisere") == 0 && ErListe(v)) {
      CleanupAVSDel(avs, 'M');
      for (const json_node *u = v->child; u; u = u->next)
        if (uint32_t n = 0; Tal32(AnfoId(u), &n)) TilfoejAnfo(avs, Tekst(AnfoId(u)));
    } else if (strcmp(navn, "loka") == 0 && ErListe(v)) {
      CleanupAVSDel(avs, 'L');
      for (const json_node *l = v->child; l; l = l->next)
        if (uint32_t n = 0; Tal32(l, &n)) TilfoejLoka(avs, Tekst(l));
    } else if (log) {
      Ukendt(navn, v);
    }
  });
}

// A placed element that cannot be placed, as the module's own unplaced
// elements are counted: one lesson.
IkkePlaceret SomIkkePlaceret(const AVS &avs) {
  IkkePlaceret ip;
  ip.akti.assign(avs.aktiTab, avs.aktiTab + avs.aktiAntal);
  ip.skfa = avs.skfa_id;
  ip.anfo.assign(avs.anfoTab, avs.anfoTab + avs.anfoAntal);
  ip.lektioner = 1;
  return ip;
}

// A run of unplaced elements with the same activities shares one entry.
void TilfoejIkkePlaceret(std::vector<IkkePlaceret> *ikkePlaceret, IkkePlaceret ip) {
  if (!ikkePlaceret->empty() && ikkePlaceret->back().tekst.empty() && ip.tekst.empty() &&
      ikkePlaceret->back().akti == ip.akti) {
    ++ikkePlaceret->back().antal;
  } else {
    ip.antal = 1;
    ikkePlaceret->push_back(std::move(ip));
  }
}

IkkePlaceret LaesIkkePlaceret(const json_node *element) {
  IkkePlaceret ip;
  ForHvertMedlem(element, [&](const char *navn, const json_node *v) {
    if (strcmp(navn, "akti_id") == 0) {
      if (const uint32_t r = FindNoegle(tdakti, tvakti, Tekst(v))) ip.akti.push_back(r);
    } else if (strcmp(navn, "skfa_id") == 0) {
      ip.skfa = FindNoegle(tdskfa, tvskfa, Tekst(v));
    } else if (strcmp(navn, "undervisere") == 0 && ErListe(v)) {
      for (const json_node *u = v->child; u; u = u->next)
        if (const json_node *id = AnfoId(u))
          if (const uint32_t r = FindNoegle(tdanfo, tvanfo, Tekst(id))) ip.anfo.push_back(r);
    } else if (strcmp(navn, "uger") == 0 && ErListe(v)) {
      // Of several weeks the last one counts.
      for (const json_node *u = v->child; u; u = u->next)
        if (const json_node *l = Medlem(u, "lektioner")) ip.lektioner = Tal(l);
    }
  });
  return ip;
}

void Fremskridt(const char *tekst) {
  if (StatusFelter.Server) SendMessageA(StatusFelter.Server, ENS_HOEJDE, 0, reinterpret_cast<LPARAM>(tekst));
}

void Menu(UINT id, bool til) {
  if (HMENU menu = hwndHoved ? GetMenu(hwndHoved) : 0)
    EnableMenuItem(menu, id, MF_BYCOMMAND | (til ? MF_ENABLED : MF_GRAYED));
}

std::string LogSti() { return std::string(StiTab.szdata) + "log\\" + kLogNavn; }

template <size_t N>
std::string Felt(const char (&f)[N]) {
  return std::string(f, strnlen(f, N));
}

// An answer that cannot be read would block every later export and answer
// while it lies there: it is moved aside (data\as_imp.fejl, for the
// support, replacing an older one) in one commit with the export it
// answered, whose job at the server is done.
void SaetSvarTilSide(const AsJob &job) {
  char fejl[kStiLaengde];
  const int n = snprintf(fejl, sizeof fejl, "%sdata\\as_imp.fejl", StiTab.szdata);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof fejl) return;
  std::string svar;
  if (FILE *f = AabnDataFil(StiTab.szasimp, "rb")) {
    char buf[8192];
    for (size_t k; (k = fread(buf, 1, sizeof buf, f)) > 0;) svar.append(buf, k);
    fclose(f);
  }
  AsJob ingen = job;
  ingen.Trin = AsTrin::Ingen;
  if (SkiftAsJob(job, ingen, {{fejl, svar}}, {StiTab.szasimp, AsSvarGz(), StiTab.szasexp, AsEksportGz()}))
    LogPrintf("** Fejl: %s er ikke indlæst; filen er flyttet til %s\n", StiTab.szasimp, fejl);
  else
    LogPrintf("** Fejl: %s er ikke indlæst, og filen kunne ikke flyttes\n", StiTab.szasimp);
}

// Whether an event of the folder is a placed element of an answer: a live
// AutoSkema event of the element's day and lesson, with its times and its
// activities.
bool HoldesAfSkemaet(const json_node *element) {
  if (!element || element->type != JSON_OBJECT) return false;
  AVS avs{};
  Dato dato = 0;
  uint32_t lektion = 0;
  LaesBegivenhed(element, &avs, &dato, &lektion, false);
  std::vector<uint32_t> aktiviteter(avs.aktiTab, avs.aktiTab + avs.aktiAntal);
  std::sort(aktiviteter.begin(), aktiviteter.end());
  aktiviteter.erase(std::unique(aktiviteter.begin(), aktiviteter.end()), aktiviteter.end());
  const uint32_t start = avs.Starttid, slut = avs.Sluttid;
  CleanupAVS(&avs);
  Uge uge = 0;
  uint8_t dag = 0;
  if (!GyldigDato(dato)) return false;
  DatoTilUge(dato, &uge, &dag);
  const TabVar *b = SkemabegBucket(uge);
  for (uint32_t r = 1; b && b->pbTab && r < b->wRecCnt; ++r) {
    const SkeRec &f = *Post<SkeRec>(tdske, *b, r);
    if (f.Forste != r || f.Status == 0 || (f.Status & 0x48) == 0x48 || (f.Status & 448) != kAutoSkemaStatus ||
        f.Dag != dag || f.Lektion != lektion || f.Starttid != start || f.Sluttid != slut)
      continue;
    std::vector<uint32_t> raekkernes;
    for (uint32_t k = r; k < b->wRecCnt && Post<SkeRec>(tdske, *b, k)->Forste == r; ++k)
      if (const uint32_t a = Post<SkeRec>(tdske, *b, k)->akti_id) raekkernes.push_back(a);
    std::sort(raekkernes.begin(), raekkernes.end());
    raekkernes.erase(std::unique(raekkernes.begin(), raekkernes.end()), raekkernes.end());
    if (raekkernes == aktiviteter) return true;
  }
  return false;
}

// The answer is in the schedule already. The week's next export removes
// every AutoSkema event of the week before its document goes, so an
// element the folder holds was placed from this answer: an older version
// could leave the answer behind after placing and saving it.
bool AlleredeIndlaest(const json_node *rod) {
  if (!SkemaFundet(rod)) return false;
  const json_node *v = Medlem(rod, "skemabegivenheder");
  for (const json_node *e = ErListe(v) ? v->child : nullptr; e; e = e->next)
    if (HoldesAfSkemaet(e)) return true;
  return false;
}

}  // namespace

std::vector<Uge> SvaretsUger(const std::string &svar) {
  std::vector<Uge> uger;
  FILE *f = fmemopen(const_cast<char *>(svar.data()), svar.size(), "r");
  if (!f) return uger;
  json_node *rod = nullptr;
  const int rc = json_laes_fil(f, &rod);
  fclose(f);
  auto tilfoej = [&uger](Uge u) {
    if (std::find(uger.begin(), uger.end(), u) == uger.end()) uger.push_back(u);
  };
  if (rc == JSON_FAERDIG && rod) {
    const json_node *v = Medlem(rod, "skemabegivenheder");
    for (const json_node *e = ErListe(v) ? v->child : nullptr; e; e = e->next) {
      const json_node *d = Medlem(e, "dato");
      uint32_t dato = 0;
      if (!ErTal(d) || !Tal32(d, &dato) || !GyldigDato(dato)) continue;
      Uge uge = 0;
      uint8_t dag = 0;
      DatoTilUge(dato, &uge, &dag);
      tilfoej(uge);
    }
    v = Medlem(rod, "ikke_placerede_planbegivenheder");
    for (const json_node *e = ErListe(v) ? v->child : nullptr; e; e = e->next) {
      const json_node *u = Medlem(e, "uger");
      for (const json_node *x = ErListe(u) ? u->child : nullptr; x; x = x->next)
        if (uint32_t uge = 0; Tal32(Medlem(x, "ugenr"), &uge)) tilfoej(uge);
    }
  }
  if (rod) json_frigiv(rod);
  return uger;
}

bool SkemaFundet(const json_node *rod) {
  const json_node *v = Medlem(rod, "skema_fundet");
  if (!v) return true;
  return v->type == JSON_TRUE || (v->type == JSON_STRING && strcmp(Tekst(v), "true") == 0);
}

int json_behandl_input(const json_node *rod, std::vector<IkkePlaceret> *ikkePlaceret) {
  const json_node *placerede = nullptr, *uplacerede = nullptr;
  const json_node *v = Medlem(rod, "skemabegivenheder");
  if (ErListe(v) && v->child) placerede = v->child;
  const bool fundet = SkemaFundet(rod);
  if (v && !ErListe(v) && fundet) {
    // Nothing of it can be placed, and the log says so.
    LogPrintf("** Fejl: json_behandl_input(): skemabegivenheder er ikke en liste; intet er placeret\n");
    IkkePlaceret ip;
    ip.tekst = "Svaret har ingen liste af skemabegivenheder (" + VaerdiTekst(v) + "); intet er placeret.";
    ikkePlaceret->push_back(std::move(ip));
  }
  v = Medlem(rod, "ikke_placerede_planbegivenheder");
  if (ErListe(v) && v->child) uplacerede = v->child;

  int antal = 0;
  // What was placed, so that an element given twice books nobody twice.
  std::vector<std::string> placeret;
  if (fundet && placerede) {
    for (const json_node *e = placerede; e; e = e->next) {
      AVS avs{};
      avs.Ejer = static_cast<uint8_t>(GlobalIndstillinger.insnr);
      avs.Antal_std_lektioner = 1;
      avs.Art = 'S';
      avs.Placering = 'L';
      Dato dato = 0;
      uint32_t lektion = 0;
      LaesBegivenhed(e, &avs, &dato, &lektion);
      // Every element not placed is listed with the module's own unplaced
      // ones, so the log tells of every lesson the answer held.
      auto ikkePlaceres = [&](const char *grund) {
        char tekst[160];
        snprintf(tekst, sizeof tekst, grund, static_cast<unsigned long>(dato), static_cast<unsigned long>(lektion));
        LogPrintf("** Fejl: json_behandl_input(): skemabegivenhed den %s\n", tekst);
        TilfoejIkkePlaceret(ikkePlaceret, SomIkkePlaceret(avs));
        CleanupAVS(&avs);
      };
      if (e->type != JSON_OBJECT) {
        ikkePlaceres("%lu (lektion %lu) er ikke et objekt");
        continue;
      }
      if (!GyldigDato(dato)) {
        ikkePlaceres("%lu (lektion %lu) har ingen gyldig dato");
        continue;
      }
      Uge uge = 0;
      uint8_t dag = 0;
      DatoTilUge(dato, &uge, &dag);
      const UgeIndeks idx = uge ? UgeTilIndeks(uge) : 0;
      if (uge < SkemaPeriode.FoersteUge || uge > SkemaPeriode.SidsteUge || idx == 0 ||
          idx > SkemaPeriode.AntalUger) {
        ikkePlaceres("%lu ligger uden for skemaperioden");
        continue;
      }
      // The lesson indexes the ring system's 48 lessons.
      if (lektion < 1 || lektion > MAX_LEKTION) {
        ikkePlaceres("%lu har lektion %lu uden for ringesystemet");
        continue;
      }
      if (avs.Starttid == 0 && avs.Sluttid == 0) {
        ikkePlaceres("%lu (lektion %lu) har hverken start eller slut");
        continue;
      }
      avs.Lektion = static_cast<uint8_t>(lektion);
      avs.Dag = dag;
      std::string noegle = std::to_string(dato) + "/" + std::to_string(lektion) + "/" +
                           std::to_string(avs.Starttid) + "/" + std::to_string(avs.Sluttid) + "/" +
                           std::to_string(avs.skfa_id) + "/" + std::to_string(avs.risy_id);
      for (uint32_t i = 0; i < avs.aktiAntal; ++i) noegle += "a" + std::to_string(avs.aktiTab[i]);
      for (uint32_t i = 0; i < avs.anfoAntal; ++i) noegle += "m" + std::to_string(avs.anfoTab[i]);
      for (uint32_t i = 0; i < avs.lokaAntal; ++i) noegle += "l" + std::to_string(avs.lokaTab[i]);
      if (std::find(placeret.begin(), placeret.end(), noegle) != placeret.end()) {
        ikkePlaceres("%lu (lektion %lu) står to gange i svaret");
        continue;
      }
      const uint8_t aarIdx = static_cast<uint8_t>(uge / 100 - SkemaPeriode.BaseAar);
      if (!AddBegivenhed(&avs, 0, aarIdx, static_cast<uint8_t>(uge % 100), kAutoSkemaStatus, true, nullptr, 0, 0)) {
        ikkePlaceres("%lu (lektion %lu) kunne ikke skrives i skemaet");
        continue;
      }
      placeret.push_back(std::move(noegle));
      ++antal;
      CleanupAVS(&avs);
    }
    LogPrintf("      %d skemabegivenheder er indlæst\n", antal);
  }
  if (uplacerede) {
    for (const json_node *e = uplacerede; e; e = e->next) TilfoejIkkePlaceret(ikkePlaceret, LaesIkkePlaceret(e));
  }
  if (!ikkePlaceret->empty()) {
    LogPrintf("      %d skemabegivenheder der ikke kunne placeres\n", static_cast<int>(ikkePlaceret->size()));
  }
  return antal;
}

void SkrivIkkePlaceretLog(const std::vector<IkkePlaceret> &ikkePlaceret) {
  FILE *f = fopen(LogSti().c_str(), "w");
  if (!f) return;
  fprintf(f, "Planlagte skemabegivenheder, som ikke kunne placeres!\n\n");
  for (const IkkePlaceret &ip : ikkePlaceret) {
    if (!ip.tekst.empty()) {
      fprintf(f, "%s\n", ip.tekst.c_str());
      continue;
    }
    std::string linje;
    if (!ip.akti.empty()) {
      linje += "Aktivitet: ";
      for (size_t i = 0; i < ip.akti.size(); ++i) {
        const AktiRec *a = Post<AktiRec>(tdakti, tvakti, ip.akti[i]);
        linje += (i ? ", " : "") + (a ? Felt(a->Aktivitet) : std::string());
      }
    }
    if (const SkfaRec *s = Post<SkfaRec>(tdskfa, tvskfa, ip.skfa))
      linje += "; Skolefag: " + Felt(s->Skolefag) + " - " + Felt(s->Betegnelse);
    if (!ip.anfo.empty()) {
      linje += "; Underviser: ";
      for (size_t i = 0; i < ip.anfo.size(); ++i) {
        const AnfoRec *a = Post<AnfoRec>(tdanfo, tvanfo, ip.anfo[i]);
        const MedaRec *m = a ? Post<MedaRec>(tdmeda, tvmeda, a->meda_id) : nullptr;
        linje += (i ? ", " : "") + (m ? Felt(m->Initialer) : std::string());
      }
    }
    fprintf(f, "%s;  Antal ikke placerede: %d ud af %d.\n", linje.c_str(), static_cast<int>(ip.antal),
            static_cast<int>(ip.lektioner));
  }
  fclose(f);
}

void ImpAutoSkema() {
  // A locked run changes nothing in the data folder, its log of unplaced
  // lessons included.
  if (GlobalIndstillinger.skemalaast) {
    MessageBoxA(hwndHoved, "Der kan ikke importeres i et låst skema", "Import", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  LogPrintf("   ImpAutoSkema(): Starter import\n");
  // Only an answer that has come and is not placed yet: one placed already
  // (in this run, waiting for its save, or saved) would be placed twice.
  const AsJob job = LaesAsJob();
  if (job.Trin == AsTrin::Indlaest || job.Trin == AsTrin::Faerdig) {
    LogPrintf("** Info: %s er allerede indlæst\n", StiTab.szasimp);
    MessageBoxA(hwndHoved,
                job.Trin == AsTrin::Indlaest ? "Svaret fra AutoSkema er allerede indlæst.\nDet gemmes sammen med de "
                                               "øvrige data."
                                             : "Svaret fra AutoSkema er allerede indlæst.",
                "Import afsluttet!", MB_OK | MB_ICONINFORMATION);
    Menu(kImportAutoSkemaKommando, false);
    return;
  }
  DeleteFileA(LogSti().c_str());

  FILE *fil = job.Trin == AsTrin::Hentet ? fopen(StiTab.szasimp, "r") : nullptr;
  if (!fil) {
    char tekst[kStiLaengde + 64];
    snprintf(tekst, sizeof tekst, "Kunne ikke åbne importfilen %s.", StiTab.szasimp);
    MessageBoxA(hwndHoved, tekst, "Fejl ved filåbning!", MB_OK | MB_ICONEXCLAMATION);
    LogPrintf("   ImpAutoSkema(): %s\n", tekst);
    // The answer the record names is gone from the folder: the job is
    // given up, so that a new export can be made.
    if (job.Trin == AsTrin::Hentet && GetFileAttributesA(StiTab.szasimp) == INVALID_FILE_ATTRIBUTES) {
      AsJob ingen = job;
      ingen.Trin = AsTrin::Ingen;
      SkiftAsJob(job, ingen, {}, {StiTab.szasexp, AsEksportGz(), AsSvarGz()});
      Menu(kImportAutoSkemaKommando, false);
    }
    Fremskridt("");
    SendTilAlleVinduer(DATA_AENDRET, 0, 0, 0);
    return;
  }
  json_node *rod = nullptr;
  const int rc = json_laes_fil(fil, &rod);
  fclose(fil);
  if (rc != JSON_FAERDIG || !rod) {
    const char *tekst = "Importfilen indeholder ugyldige data. Kontakt TAVO support for hjælp";
    LogPrintf("** FEJL: %s\n", tekst);
    SaetSvarTilSide(job);
    MessageBoxA(hwndHoved, tekst, "Fejl i input-data!", MB_OK | MB_ICONEXCLAMATION);
    Menu(kImportAutoSkemaKommando, false);
    Fremskridt("");
    SendTilAlleVinduer(DATA_AENDRET, 0, 0, 0);
    return;
  }

  if (AlleredeIndlaest(rod)) {
    json_frigiv(rod);
    LogPrintf("** Info: %s er allerede indlæst i skemaet; det indlæses ikke igen\n", StiTab.szasimp);
    AsJob faerdig = job;
    faerdig.Trin = AsTrin::Faerdig;
    if (!SkiftAsJob(job, faerdig, {}, {StiTab.szasimp, AsSvarGz(), StiTab.szasexp, AsEksportGz()}))
      LogPrintf("** Fejl: %s kunne ikke fjernes; det fjernes ved næste import\n", StiTab.szasimp);
    MessageBoxA(hwndHoved, "Svaret fra AutoSkema er allerede indlæst.", "Import afsluttet!",
                MB_OK | MB_ICONINFORMATION);
    Menu(kImportAutoSkemaKommando, false);
    Fremskridt("");
    SendTilAlleVinduer(DATA_AENDRET, 0, 0, 0);
    return;
  }
  std::vector<IkkePlaceret> ikkePlaceret;
  const int antal = json_behandl_input(rod, &ikkePlaceret);
  MessageBoxA(hwndHoved, "Importfil er nu indlæst", "Import afsluttet!", MB_OK | MB_ICONINFORMATION);
  LogPrintf("   %s\n", "Importfil er nu indlæst");

  if (antal > 0 && hwndHoved) SendMessageA(hwndHoved, HOVED_PRIKSKEMA, 0, 0);

  bool visLog = false;
  if (!ikkePlaceret.empty()) {
    SkrivIkkePlaceretLog(ikkePlaceret);
    Menu(kAutoLogKommando, true);
    visLog = true;
  }
  if (FILE *log = fopen(LogSti().c_str(), "a")) {
    if (!SkemaFundet(rod)) {
      const json_node *fejl = Medlem(rod, "fejlmeddelelser");
      if (ErListe(fejl) && fejl->child) {
        fprintf(log, "\nFejlmeddelelser!\n\n");
        for (const json_node *m = fejl->child; m; m = m->next)
          if (m->text && m->text[0]) fprintf(log, "%s\n", m->text);
      }
      Menu(kAutoLogKommando, true);
      visLog = true;
    }
    fclose(log);
  }
  json_frigiv(rod);
  if (visLog) ShowLogFile("Auto Skema import log!", kLogNavn);

  // The answer goes with the save that holds its events, this one or, when
  // it fails, the next complete one, and the record says done with it:
  // until then the answer stays, so nothing is lost, and after it the
  // events are never placed a second time. The export the answer belongs
  // to goes in either form: a packed one left behind would be sent again
  // in place of the next export.
  RegistrerAsIndlaest(job);
  if (!GemAlleData(hwndHoved, 0)) {
    LogPrintf("** Fejl: ImpAutoSkema(): de placerede lektioner kunne ikke gemmes; %s er bevaret til de gemmes\n",
              StiTab.szasimp);
  }
  Menu(kImportAutoSkemaKommando, false);
  Fremskridt("");
  SendTilAlleVinduer(DATA_AENDRET, 0, 0, 0);
}
