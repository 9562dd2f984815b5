// What the job-server stand-in was sent: every document an upload brought,
// kept in its spool under modtaget/ in the order they came (unpacked here
// with zlib's own inflate), and the new and deleted events and postings of
// an export read from its lines apart from the program's writer; and what
// it served back, kept under serveret/, read as the central system's
// receipts.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "vej.h"
#include "vej_filer.h"

namespace veje {

// A gzip document inflated; other bytes as they are; "" for a damaged one.
inline std::string Udpakket(const std::string &data) {
  if (data.size() < 2 || static_cast<unsigned char>(data[0]) != 0x1f || static_cast<unsigned char>(data[1]) != 0x8b)
    return data;
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return "";
  z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  std::string ud;
  char buf[16384];
  int r;
  do {
    z.next_out = reinterpret_cast<Bytef *>(buf);
    z.avail_out = sizeof buf;
    r = inflate(&z, Z_NO_FLUSH);
    ud.append(buf, sizeof buf - z.avail_out);
  } while (r == Z_OK);
  inflateEnd(&z);
  return r == Z_STREAM_END ? ud : "";
}

struct Dokument {
  std::string navn;   // as the stand-in kept it: "0003-job_demoind1.gz"
  std::string tekst;  // unpacked
};

// The documents the stand-in received, oldest first; with a part of a
// name given, only those whose name holds it.
inline std::vector<Dokument> Modtagne(const Vej &v, const std::string &del = "") {
  std::vector<Dokument> ud;
  const fs::path mappe = v.rod / "standins" / "jobserver" / "spool" / "modtaget";
  for (const std::string &n : Filnavne(mappe))
    if (n.find(del) != std::string::npos) ud.push_back({n, Udpakket(Laes(mappe / n))});
  return ud;
}

// A new or changed event as an export sends it: "N" by lesson or "T" by
// time, its date, week and row, and the central ids of its participants.
struct SendtBegivenhed {
  char art;
  long dato, uge, raekke, lektion, start, slut;
  std::set<long> akti, anfo, loka;
  bool operator==(const SendtBegivenhed &) const = default;
};
// A deleted event or posting: year, week or month, row, id.
struct SendtSletning {
  long aar, spand, raekke, id;
  bool operator==(const SendtSletning &) const = default;
};
// A new posting: its date, month, row, hours x 100, activity and employment.
struct SendtPostering {
  long dato, maaned, raekke, timer, akti, anfo;
  bool operator==(const SendtPostering &) const = default;
};

struct Eksport {
  std::vector<SendtSletning> skemaSlet, timerSlet;
  std::vector<SendtBegivenhed> skema;
  std::vector<SendtPostering> timer;
};

// The ids of a participant line ("1001;1002", "5,3;6,3,45.00"): the first
// number of each part.
inline std::set<long> Ids(const std::string &liste) {
  std::set<long> ud;
  for (const std::string &del : Felter(liste, ';'))
    if (!del.empty()) ud.insert(std::atol(del.substr(0, del.find(',')).c_str()));
  return ud;
}

// Each line of an exchange document with the section it stands in (the
// name of the last "@" line before it), the line ends and empty lines left
// out.
template <class F>
void HverLinje(const std::string &tekst, F f) {
  std::stringstream s(tekst);
  std::string afsnit;
  for (std::string l; std::getline(s, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.empty()) continue;
    if (l[0] == '@') afsnit = l.substr(1);
    else f(afsnit, l);
  }
}

inline Eksport LaesEksport(const std::string &tekst) {
  Eksport e;
  std::string akti, anfo, loka, postAkti, postAnfo;
  HverLinje(tekst, [&](const std::string &afsnit, const std::string &l) {
    const std::vector<std::string> f = Felter(l.substr(1), ',');
    auto tal = [&](size_t i) { return i < f.size() ? std::atol(f[i].c_str()) : -1L; };
    if (afsnit == "S-" || afsnit == "B-") {
      const std::vector<std::string> g = Felter(l, ',');
      if (g.size() >= 4)
        (afsnit == "S-" ? e.skemaSlet : e.timerSlet)
            .push_back({std::atol(g[0].c_str()), std::atol(g[1].c_str()), std::atol(g[2].c_str()), std::atol(g[3].c_str())});
    } else if (afsnit == "S+") {
      if (l[0] == 'A') akti = l.substr(1);
      else if (l[0] == 'M') anfo = l.substr(1);
      else if (l[0] == 'L') loka = l.substr(1);
      else if (l[0] == 'N')
        e.skema.push_back({'N', tal(0), tal(1), tal(2), tal(3), 0, 0, Ids(akti), Ids(anfo), Ids(loka)});
      else if (l[0] == 'T')
        e.skema.push_back({'T', tal(0), tal(1), tal(2), 0, tal(3), tal(4), Ids(akti), Ids(anfo), Ids(loka)});
    } else if (afsnit == "B+") {
      if (l[0] == 'A') postAkti = l.substr(1);
      else if (l[0] == 'M') postAnfo = l.substr(1);
      else if (l[0] == 'T')
        e.timer.push_back({tal(0), tal(1), tal(2), tal(3), std::atol(postAkti.c_str()), std::atol(postAnfo.c_str())});
    }
  });
  return e;
}

// The exports the stand-in received (the uploads of job/<db>ind<n>),
// oldest first.
inline std::vector<Eksport> SendteEksporter(const Vej &v) {
  std::vector<Eksport> ud;
  for (const Dokument &d : Modtagne(v))
    if (d.navn.find("ind") != std::string::npos && d.navn.find("autoind") == std::string::npos)
      ud.push_back(LaesEksport(d.tekst));
  return ud;
}

// A receipt of the central system's answer for a new event ("S+") or
// posting ("B+"): its year, week or month, row, error code and the central
// id it gave (0 when refused).
struct Kvittering {
  long aar, spand, raekke, kode, id;
  bool operator==(const Kvittering &) const = default;
};
struct Svar {
  std::vector<Kvittering> skema, timer;
};

inline Svar LaesSvar(const std::string &tekst) {
  Svar ud;
  HverLinje(tekst, [&](const std::string &afsnit, const std::string &l) {
    const std::vector<std::string> f = Felter(l, ',');
    auto tal = [&](size_t i) { return i < f.size() ? std::atol(f[i].c_str()) : -1L; };
    // S+: year,week,row,error,start,end,id,update time; B+: year,month,row,error,id.
    if (afsnit == "S+") ud.skema.push_back({tal(0), tal(1), tal(2), tal(3), tal(3) ? 0L : tal(6)});
    else if (afsnit == "B+") ud.timer.push_back({tal(0), tal(1), tal(2), tal(3), tal(3) ? 0L : tal(4)});
  });
  return ud;
}

// The answers the stand-in served to exports (job/<db>ud<n>), oldest first,
// kept unpacked under serveret/ whatever the client did with them.
inline std::vector<Svar> ServeredeSvar(const Vej &v) {
  std::vector<Svar> ud;
  const fs::path mappe = v.rod / "standins" / "jobserver" / "spool" / "serveret";
  for (const std::string &n : Filnavne(mappe))
    if (n.find("ud") != std::string::npos && n.find("autoud") == std::string::npos)
      ud.push_back(LaesSvar(Laes(mappe / n)));
  return ud;
}

}  // namespace veje
