// The PDF reports' frame: libharu draws, our file calls read and write.
// libharu's error callback only records (a longjmp would skip the
// destructors of the frames between), so every report asks PdfFejl after
// each page and before saving.
#include "Udskrivning.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "PROGVINDUER.h"
#include "STITAB.h"
#include "windows.h"

// Holds the first libharu error since it was last cleared; it is shared by whichever document is
// being built.
PdfFejlRec PdfFejl = {};

// Every error is printed, but only the first one is kept, so later follow-on errors do not hide
// the cause.
void PdfFejlHandler(HPDF_STATUS error_no, HPDF_STATUS detail_no, void *) {
  std::printf("ERROR: error_no=%04X, detail_no=%u\n", static_cast<unsigned>(error_no),
              static_cast<unsigned>(detail_no));
  if (PdfFejl.Sket) return;
  PdfFejl.Sket = true;
  PdfFejl.Fejl = error_no;
  PdfFejl.Detalje = detail_no;
}

// Clears the error record so a new report does not inherit an earlier report's error. Doc stays
// null if libharu cannot create the document, and Fejlet and VisPdfFejl then report that case.
PdfDokument::PdfDokument() {
  PdfFejl = {};
  Doc = HPDF_New(PdfFejlHandler, nullptr);
  if (!Doc) {
    std::printf("error: cannot create PdfDoc object\n");
    return;
  }
  // Helvetica with the CP1252 encoding, so report texts are passed as single-byte Windows-1252
  // strings.
  Font = HPDF_GetFont(Doc, "Helvetica", "CP1252");
}

PdfDokument::~PdfDokument() {
  if (Doc) HPDF_Free(Doc);
}

// Returns 1 and starts a new page only when y has reached the bottom margin; otherwise it returns
// 0 and changes nothing. Every page is also recorded in pageliste for the footer pass.
int NyPdfSide(PdfDokument &dok, float *y) {
  if (*y >= kPdfBundY) return 0;
  if (!dok.Doc) return 0;
  HPDF_Page side = HPDF_AddPage(dok.Doc);
  if (!side) return 0;
  dok.pageliste.push_back(side);
  HPDF_Page_SetWidth(side, kPdfSideBredde);
  HPDF_Page_SetHeight(side, kPdfSideHoejde);
  HPDF_Page_SetFontAndSize(side, dok.Font, 10);
  HPDF_Page_SetTextLeading(side, 10);
  HPDF_Page_SetLineWidth(side, 0.8f);
  *y = HPDF_Page_GetHeight(side) - 40;
  return 1;
}

void PdfSkriftstoerrelse(const PdfDokument &dok, HPDF_Page side, float stoerrelse) {
  if (side && dok.Font) HPDF_Page_SetFontAndSize(side, dok.Font, stoerrelse);
}

void PdfTekst(HPDF_Page side, float x, float y, const char *tekst) {
  if (!side) return;
  HPDF_Page_BeginText(side);
  HPDF_Page_MoveTextPos(side, x, y);
  HPDF_Page_ShowText(side, tekst);
  HPDF_Page_EndText(side);
}

// Drops bytes from the end until the text fits in plads points; it gives an empty string when not
// even one byte fits.
std::string PdfTilpasTekst(HPDF_Page side, const std::string &tekst, float plads) {
  std::string t = tekst;
  if (!side) return t;
  while (!t.empty() && HPDF_Page_TextWidth(side, t.c_str()) > plads) t.pop_back();
  return t;
}

void PdfKolonneTekst(HPDF_Page side, float x, float naeste, float y, const std::string &tekst) {
  PdfTekst(side, x, y, PdfTilpasTekst(side, tekst, naeste - kPdfKolonneLuft - x).c_str());
}

// Widens the column to the widest text. The font's widths are in thousandths of the size, and size
// 10 is assumed. For example, a width of 2500 at x = 100 gives 125 plus the column gap, unless
// tabelNaeste is already larger.
float PdfNaesteKolonne(const PdfDokument &dok, float x, float tabelNaeste, const std::vector<std::string> &tekster) {
  float naeste = tabelNaeste;
  if (!dok.Font) return naeste;
  for (const std::string &t : tekster) {
    const HPDF_TextWidth b =
        HPDF_Font_TextWidth(dok.Font, reinterpret_cast<const HPDF_BYTE *>(t.data()), static_cast<HPDF_UINT>(t.size()));
    naeste = std::max(naeste, x + static_cast<float>(b.width) * 10.0f / 1000.0f + kPdfKolonneLuft);
  }
  return naeste;
}

// The measured width is subtracted from slut so that the text ends there.
void PdfHoejre(HPDF_Page side, float slut, float y, const char *tekst) {
  if (!side) return;
  HPDF_REAL bredde = 0;
  HPDF_Page_MeasureText(side, tekst, 100, HPDF_FALSE, &bredde);
  PdfTekst(side, slut - bredde, y, tekst);
}

void PdfCentreret(HPDF_Page side, float y, const char *tekst) {
  if (!side) return;
  // Half of the leftover page width goes on each side of the text.
  const float x = (HPDF_Page_GetWidth(side) - HPDF_Page_TextWidth(side, tekst)) * 0.5f;
  HPDF_Page_BeginText(side);
  HPDF_Page_TextOut(side, x, y, tekst);
  HPDF_Page_EndText(side);
}

void PdfLinje(HPDF_Page side, float fra, float til, float y) {
  if (!side) return;
  HPDF_Page_MoveTo(side, fra, y);
  HPDF_Page_LineTo(side, til, y);
  HPDF_Page_Stroke(side);
}

// Must run after the last page, because the "Side i af n" count needs the final number of pages.
// Each page gets the local time as dd-mm-yyyy hh:mm, the two centred lines and the page number.
void PdfSidefod(PdfDokument &dok, const char *titel, const char *linje2) {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  char tid[40];
  std::snprintf(tid, sizeof tid, "%2.2d-%2.2d-%4.4d %02d:%02d", st.wDay, st.wMonth, st.wYear, st.wHour,
                st.wMinute);
  const int n = static_cast<int>(dok.pageliste.size());
  for (int i = 1; i <= n; ++i) {
    HPDF_Page side = dok.pageliste[i - 1];
    PdfTekst(side, 40, 30, tid);
    PdfCentreret(side, 30, titel);
    PdfCentreret(side, 20, linje2);
    char sidetal[40];
    std::snprintf(sidetal, sizeof sidetal, "Side %d af %d", i, n);
    PdfTekst(side, 510, 30, sidetal);
  }
}

// Reads the date as the decimal digits yyyymmdd and prints them as dd.mm.yyyy.
std::string PdfDato(Dato d) {
  char b[24];
  std::snprintf(b, sizeof b, "%02lu.%02lu.%04lu", static_cast<unsigned long>(d % 100),
                static_cast<unsigned long>(d / 100 % 100), static_cast<unsigned long>(d / 10000));
  return b;
}

// Returns a static buffer, so each call overwrites the text of the previous call.
const char *DatoPeriodeTekst(Dato fra, Dato til) {
  static char tekst[24];
  std::snprintf(tekst, sizeof tekst, "%s - %s", PdfDato(fra).c_str(), PdfDato(til).c_str());
  return tekst;
}

// Prints two decimals and turns the decimal point into a comma: 3.5 gives "3,50" and -0.25 gives
// "-0,25".
std::string PdfKomma(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%0.2f", v);
  if (char *p = std::strrchr(b, '.')) *p = ',';
  return b;
}

void PdfLogo(PdfDokument &dok, HPDF_Page side, float y) {
  if (!side || !dok.Doc) return;
  // The logo file is tried only once per document, so a missing or unreadable file is not read
  // again for every page.
  if (!dok.LogoProevet) {
    dok.LogoProevet = true;
    char sti[kStiLaengde];
    std::snprintf(sti, sizeof sti, "%sini\\tavo_skema_udskrift.jpg", StiTab.szdata);
    std::vector<HPDF_BYTE> data;
    if (FILE *f = fopen(sti, "rb")) {
      unsigned char buf[8192];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
      std::fclose(f);
    }
    if (!data.empty()) {
      // A picture libharu cannot read is left out like a missing one; the
      // report itself is sound.
      const PdfFejlRec foer = PdfFejl;
      dok.Logo = HPDF_LoadJpegImageFromMem(dok.Doc, data.data(), static_cast<HPDF_UINT>(data.size()));
      // An error raised while loading the picture is undone by restoring the earlier record and
      // clearing libharu's error. This leaves the document usable, so later checks are not made to
      // fail because of the logo.
      if (!dok.Logo || (PdfFejl.Sket && !foer.Sket)) {
        dok.Logo = nullptr;
        PdfFejl = foer;
        HPDF_ResetError(dok.Doc);
      }
    }
  }
  // Drawn 100 by 20 points at x 40.
  if (dok.Logo) HPDF_Page_DrawImage(side, dok.Logo, 40, y, 100, 20);
}

// Creates names in the temp folder as TAVO_<seconds>_<report>.pdf, with "_<n>" added from 2
// upward. For example, tid 500, report 7 and nummer 3 give TAVO_500_7_3.pdf.
std::string PdfFilNavn(int64_t tid, uint32_t rapportNr, unsigned nummer) {
  char temp[MAX_PATH + 1] = "";
  GetTempPathA(sizeof temp, temp);
  char navn[MAX_PATH + 80];
  if (nummer < 2)
    std::snprintf(navn, sizeof navn, "%sTAVO_%lld_%lu.pdf", temp, static_cast<long long>(tid),
                  static_cast<unsigned long>(rapportNr));
  else
    std::snprintf(navn, sizeof navn, "%sTAVO_%lld_%lu_%u.pdf", temp, static_cast<long long>(tid),
                  static_cast<unsigned long>(rapportNr), nummer);
  return navn;
}

void VisPdfFejl() {
  char tekst[200];
  if (PdfFejl.Sket)
    std::snprintf(tekst, sizeof tekst, "Rapporten kunne ikke dannes.\n\nPDF-fejl: error_no=%04lX, detail_no=%lu",
                  PdfFejl.Fejl, PdfFejl.Detalje);
  else
    std::snprintf(tekst, sizeof tekst, "Rapporten kunne ikke dannes.\n\nerror: cannot create PdfDoc object");
  MessageBoxA(hwndHoved, tekst, "Fejl", MB_OK | MB_ICONEXCLAMATION);
}

namespace {

// How many names one report tries before it gives up on a full folder.
constexpr unsigned kPdfNavneForsoeg = 1000;

// The whole document from libharu's memory stream.
bool PdfIndhold(PdfDokument &dok, std::vector<HPDF_BYTE> *ud) {
  // Saves the whole document into libharu's memory stream; a recorded error counts as failure here
  // as well.
  if (HPDF_SaveToStream(dok.Doc) != HPDF_OK || PdfFejl.Sket) return false;
  HPDF_UINT32 stoerrelse = HPDF_GetStreamSize(dok.Doc);
  if (stoerrelse == 0) return false;
  ud->resize(stoerrelse);
  // Rewinds the stream, which the save left at its end, so that the read starts at the first byte.
  HPDF_ResetStream(dok.Doc);
  HPDF_UINT32 laest = stoerrelse;
  HPDF_ReadFromStream(dok.Doc, ud->data(), &laest);
  // Reading to the stream's very end may be reported as its end, not as a
  // fault; what counts is that every byte came.
  if (laest != stoerrelse) return false;
  if (PdfFejl.Sket && PdfFejl.Fejl == HPDF_STREAM_EOF) {
    PdfFejl = {};
    HPDF_ResetError(dok.Doc);
  }
  return !PdfFejl.Sket;
}

// Written whole through the platform into a file of its own: a name that
// is taken (a report of the same number in the same second) gives
// ERROR_FILE_EXISTS and the file there stays as it is. A failed write
// leaves no file.
DWORD SkrivPdfFil(const std::string &sti, const std::vector<HPDF_BYTE> &data) {
  // CREATE_NEW never overwrites an existing file, and a share mode of 0 keeps other processes out
  // while the file is written.
  HANDLE h = CreateFileA(sti.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, 0);
  // Falls back to ERROR_GEN_FAILURE so that a failure never returns 0, which callers read as
  // success.
  if (h == INVALID_HANDLE_VALUE) return GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
  DWORD skrevet = 0;
  DWORD fejl = 0;
  if (!WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &skrevet, nullptr) || skrevet != data.size())
    fejl = GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
  if (!CloseHandle(h) && !fejl) fejl = GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
  if (fejl) DeleteFileA(sti.c_str());
  return fejl;
}

}  // namespace

// Returns 0 once the file is written and opened, and 1 after showing the reason it failed.
int GemOgAabnPdf(PdfDokument &dok, uint32_t rapportNr) {
  std::vector<HPDF_BYTE> data;
  if (dok.Fejlet() || !PdfIndhold(dok, &data)) {
    VisPdfFejl();
    return 1;
  }
  const int64_t tid = _time64(nullptr);
  std::string sti = PdfFilNavn(tid, rapportNr);
  DWORD fejl = SkrivPdfFil(sti, data);
  // Reports are named to the second: the next one of the same number in
  // that second gets the first free "_2", "_3" ... after it.
  for (unsigned nummer = 2; fejl == ERROR_FILE_EXISTS && nummer <= kPdfNavneForsoeg; ++nummer) {
    sti = PdfFilNavn(tid, rapportNr, nummer);
    fejl = SkrivPdfFil(sti, data);
  }
  // When every name up to kPdfNavneForsoeg is taken, fejl is still ERROR_FILE_EXISTS and is shown
  // with the last path that was tried.
  if (fejl) {
    char tekst[MAX_PATH + 160];
    std::snprintf(tekst, sizeof tekst, "Rapporten kunne ikke gemmes:\n%s\n\nFejl %lu", sti.c_str(),
                  static_cast<unsigned long>(fejl));
    MessageBoxA(hwndHoved, tekst, "Fejl", MB_OK | MB_ICONEXCLAMATION);
    return 1;
  }
  // Doc is freed and set to null here, so the destructor does not free it a second time.
  HPDF_Free(dok.Doc);
  dok.Doc = nullptr;
  // Opens the file with the program associated with .pdf, passing it "/n /s".
  ShellExecuteA(0, "open", sti.c_str(), "/n /s", nullptr, SW_SHOWNORMAL);
  return 0;
}

// Deletes the report files in the temp folder whose seconds stamp is more than 1209600 seconds
// old.
void DeleteOldPdfFiles() {
  char temp[MAX_PATH + 1] = "";
  GetTempPathA(sizeof temp, temp);
  const int64_t graense = _time64(nullptr) - 1209600;
  char moenster[MAX_PATH + 16];
  std::snprintf(moenster, sizeof moenster, "%sTAVO_*.pdf", temp);
  WIN32_FIND_DATAA fd{};
  HANDLE h = FindFirstFileA(moenster, &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> gamle;
  do {
    // Reads the number after the first '_', which is the stamp PdfFilNavn wrote; files whose name
    // has no number there are kept.
    const char *p = std::strchr(fd.cFileName, '_');
    unsigned long stempel = 0;
    if (p && std::sscanf(p, "_%lu", &stempel) == 1 && static_cast<int64_t>(stempel) < graense)
      gamle.push_back(std::string(temp) + fd.cFileName);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  // The deletions happen only after the search handle is closed, so they do not disturb the
  // enumeration.
  for (const std::string &s : gamle) DeleteFileA(s.c_str());
}
