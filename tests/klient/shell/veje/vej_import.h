// What the import roads share: one lesson of the made-up school that an
// import file can place, found in the tables as they lie before the road.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "KATALOG.h"
#include "skema_skridt.h"
#include "vej_tabeller.h"

namespace veje {

inline bool Lever(uint8_t status) { return status >= 10 && status <= 29; }

// One lesson of the made-up school that the import can place: a class with
// a subject on it, an employee and a room whose periods hold the date, and
// a lesson of the day ring system where none of the three is busy.
struct Lektion {
  uint32_t dato = 0, uge = 0, akti = 0, anfo = 0, loka = 0, lektion = 0;
  std::string klasse, laerer, fag, lokale;
};

// fag: whether a subject will do (the Tabulex file cannot name every code).
inline Lektion FindLektion(const Vej &v, uint32_t dato, bool (*fag)(const SkfaRec &) = nullptr) {
  Lektion l;
  l.dato = dato;
  const auto akti = Tabel<AktiRec>(v, "akti");
  const auto skph = Tabel<SkphRec>(v, "skph");
  const auto skfa = Tabel<SkfaRec>(v, "skfa");
  const auto anfo = Tabel<AnfoRec>(v, "anfo");
  const auto meda = Tabel<MedaRec>(v, "meda");
  const auto loka = Tabel<LokaRec>(v, "loka");
  for (const SkphRec &s : skph) {
    if (!Lever(s.Status) || s.akti_id >= akti.size() || s.skfa_id >= skfa.size()) continue;
    if (fag && !fag(skfa[s.skfa_id])) continue;
    const AktiRec &a = akti[s.akti_id];
    if (!Lever(a.Status) || Felt(a.Type) != "HOLD" || Felt(a.Aktivitet).rfind("AMU", 0) == 0 || a.Fradato > dato ||
        a.Tildato < dato)
      continue;
    l.akti = s.akti_id;
    l.klasse = Felt(a.Aktivitet);
    // A subject is named in the file by its code and its level letter.
    l.fag = Felt(skfa[s.skfa_id].Skolefag);
    if (skfa[s.skfa_id].Niveau > ' ') l.fag += skfa[s.skfa_id].Niveau;
    break;
  }
  for (uint32_t i = 1; i < anfo.size(); ++i)
    if (Lever(anfo[i].Status) && anfo[i].Fradato <= dato && anfo[i].Tildato >= dato && anfo[i].meda_id < meda.size() &&
        Lever(meda[anfo[i].meda_id].Status)) {
      l.anfo = i;
      l.laerer = Felt(meda[anfo[i].meda_id].Initialer);
      break;
    }
  for (uint32_t i = 1; i < loka.size(); ++i)
    if (Lever(loka[i].Status) && loka[i].Fradato <= dato && loka[i].Tildato >= dato) {
      l.loka = i;
      l.lokale = Felt(loka[i].Lokalenr);
      break;
    }
  using namespace std::chrono;
  const year_month_day ymd{year(static_cast<int>(dato / 10000)), month(dato / 100 % 100), day(dato % 100)};
  const weekday wd{sys_days(ymd)};
  const sys_days torsdag = sys_days(ymd) + days(4 - static_cast<int>(wd.iso_encoding()));
  const year_month_day t{torsdag};
  const int ugeNr = static_cast<int>((torsdag - sys_days(year_month_day{t.year(), January, day(1)})).count() / 7 + 1);
  l.uge = static_cast<uint32_t>(static_cast<int>(t.year()) * 100 + ugeNr);
  const uint8_t dag = static_cast<uint8_t>(wd.iso_encoding());
  for (uint32_t lek = 10; lek >= 1 && !l.lektion; --lek) {
    bool optaget = false;
    for (const auto &r : LaesSkemabegFil((v.Data() / "data" / "skemabeg.dat").string()))
      if (r.uge == l.uge && r.rec.Dag == dag && r.rec.Lektion == lek && r.rec.Status != 0 &&
          (r.rec.akti_id == l.akti || r.rec.anfo_id == l.anfo || r.rec.loka_id == l.loka))
        optaget = true;
    if (!optaget) l.lektion = lek;
  }
  return l;
}

// The imported event whole beyond its first row: the file's class,
// teacher and room are all its participants, and it lies at the times its
// ring system gives the lesson.
inline void TjekImporteret(const Vej &v, const Begivenhed &b, const Lektion &l) {
  EXPECT_EQ(b.aktier, std::multiset<uint32_t>{l.akti}) << "not the file's class alone";
  EXPECT_EQ(b.ansatte, std::multiset<uint32_t>{l.anfo}) << "not the file's teacher alone";
  EXPECT_EQ(b.lokaler, std::multiset<uint32_t>{l.loka}) << "not the file's room alone";
  const auto akti = Tabel<AktiRec>(v, "akti");
  const auto risy = Tabel<RisyRec>(v, "risy");
  ASSERT_TRUE(l.akti < akti.size() && akti[l.akti].risy_id < risy.size() && b.lektion >= 1 && b.lektion <= 48);
  EXPECT_EQ(b.start, risy[akti[l.akti].risy_id].Starttid[b.lektion - 1]) << "not the lesson's start";
  EXPECT_EQ(b.slut, risy[akti[l.akti].risy_id].Sluttid[b.lektion - 1]) << "not the lesson's end";
}

}  // namespace veje
