// Packing and unpacking of the exchange files with gzip (zlib).
#include "GZIP.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "GEMNING.h"
#include "LOGFIL.h"
#include "TAVODATA.h"

// The files are opened through the platform's file layer, so the streams
// are run here with zlib's deflate and inflate in gzip form rather than
// with gzopen on a path of the host.

namespace {

constexpr size_t kBlok = 8192;
constexpr int kGzipVindue = 16 + MAX_WBITS;

// The new file (written through the crash-safe save under its temporary
// name) goes in place of maal and fra goes, both in one commit: a kill or a
// refused removal never leaves the two side by side, to be unpacked (or
// sent) a second time, and the next start removes what a killed run wrote
// on the way. fn streams fra into a writer; a failure drops the new file.
template <class Fn>
int Omskriv(const char *fra, const char *maal, const char *hvem, Fn fn) {
  FILE *ind = AabnDataFil(fra, "rb");
  if (!ind) return -1;
  Gemning g;
  GemFil ud;
  if (!ud.Aabn(maal)) {
    fclose(ind);
    return -1;
  }
  int rc = fn(ind, [&ud](const unsigned char *data, size_t n) { return n == 0 || ud.Skriv(data, n); });
  fclose(ind);
  if (rc == 0 && !ud.Luk()) rc = EIO;
  if (rc == 0) {
    GemSlet(fra);
    const bool ok = g.Fuldfoer();
    if (ok || g.Besluttet()) return 0;
    rc = EIO;
  }
  LogPrintf("** Fejl: %s(): %s kunne ikke skrives (%d)\n", hvem, maal, rc);
  return rc;
}

// Deflates ind into ud in gzip form; 0 or the error.
template <class Ud>
int Deflater(FILE *ind, Ud ud) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipVindue, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return Z_MEM_ERROR;
  std::vector<unsigned char> inddata(kBlok), uddata(kBlok);
  int rc = 0;
  for (bool slut = false; rc == 0 && !slut;) {
    const size_t n = fread(inddata.data(), 1, inddata.size(), ind);
    if (ferror(ind)) {
      rc = EIO;
      break;
    }
    slut = n < inddata.size();
    z.next_in = inddata.data();
    z.avail_in = static_cast<uInt>(n);
    do {
      z.next_out = uddata.data();
      z.avail_out = static_cast<uInt>(uddata.size());
      const int r = deflate(&z, slut ? Z_FINISH : Z_NO_FLUSH);
      if (r == Z_STREAM_ERROR) rc = r;
      if (rc == 0 && !ud(uddata.data(), uddata.size() - z.avail_out)) rc = EIO;
    } while (rc == 0 && z.avail_out == 0);
  }
  deflateEnd(&z);
  return rc;
}

}  // namespace

int GzipFile(const char *kilde, const char *pakket) {
  return Omskriv(kilde, pakket, "GzipFile", [](FILE *ind, auto ud) { return Deflater(ind, ud); });
}

namespace {

// Inflates the gzip stream of ind into ud; 0 or the error. A stream cut
// short ends without its trailer; an empty file is no stream at all.
template <class Ud>
int Inflater(FILE *ind, Ud ud) {
  z_stream z{};
  if (inflateInit2(&z, kGzipVindue) != Z_OK) return Z_MEM_ERROR;
  std::vector<unsigned char> inddata(kBlok), uddata(kBlok);
  int rc = 0;
  bool helt = false;   // a whole member ended
  bool slut = false;   // the packed file is read to its end
  bool fuld = false;   // the last call filled the output: more may wait
  while (rc == 0) {
    if (z.avail_in == 0 && !slut) {
      const size_t n = fread(inddata.data(), 1, inddata.size(), ind);
      if (ferror(ind)) rc = EIO;
      slut = n == 0;
      z.next_in = inddata.data();
      z.avail_in = static_cast<uInt>(n);
    }
    if (rc != 0) break;
    if (helt) {
      if (z.avail_in == 0) break;
      // gzip allows members one after another; nothing else may follow.
      if (z.next_in[0] != 0x1f) {
        rc = Z_DATA_ERROR;
        break;
      }
      inflateReset(&z);
      helt = false;
    }
    if (slut && z.avail_in == 0 && !fuld) break;
    z.next_out = uddata.data();
    z.avail_out = static_cast<uInt>(uddata.size());
    const int r = inflate(&z, Z_NO_FLUSH);
    fuld = z.avail_out == 0;
    if (!ud(uddata.data(), uddata.size() - z.avail_out)) rc = errno ? errno : EIO;
    if (r == Z_STREAM_END)
      helt = true;
    else if (r != Z_OK && r != Z_BUF_ERROR)
      rc = r;
  }
  if (rc == 0 && !helt) rc = Z_BUF_ERROR;
  inflateEnd(&z);
  return rc;
}

}  // namespace

int GunzipFile(const char *pakket, const char *maal) {
  return Omskriv(pakket, maal, "GunzipFile", [](FILE *ind, auto ud) { return Inflater(ind, ud); });
}

int GunzipTekst(const char *pakket, std::string *tekst) {
  tekst->clear();
  FILE *ind = AabnDataFil(pakket, "rb");
  if (!ind) return -1;
  const int rc = Inflater(ind, [tekst](const unsigned char *data, size_t n) {
    tekst->append(reinterpret_cast<const char *>(data), n);
    return true;
  });
  fclose(ind);
  if (rc != 0) tekst->clear();
  return rc;
}
