// The starter: a desktop shortcut's target. Everything beyond finding the
// two folders is the start menu's business, so it reads no settings.

#include "STARTER.h"

#include <cstring>

#include "MENUHJAELP.h"

namespace {

constexpr int kMappeLaengde = 260;

// One wide argument into a Windows-1252 buffer of 260 characters; false
// (and an empty buffer) when it does not fit.
bool TilAnsi(LPCWSTR ord, char *buf) {
  buf[0] = '\0';
  if (WideCharToMultiByte(CP_ACP, 0, ord, -1, buf, kMappeLaengde, nullptr, nullptr) != 0) return true;
  buf[0] = '\0';
  return GetLastError() != ERROR_INSUFFICIENT_BUFFER;
}

// The whole argument, to be named in a box.
std::string HeleArgumentet(LPCWSTR ord) {
  const int n = WideCharToMultiByte(CP_ACP, 0, ord, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return "";
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, ord, -1, s.data(), n, nullptr, nullptr);
  s.resize(static_cast<size_t>(n - 1));
  return s;
}

bool ErMappeValg(LPCWSTR ord) {
  return ord[0] == L'-' && (ord[1] == L'p' || ord[1] == L'P' || ord[1] == L'd' || ord[1] == L'D');
}

void TrimOgAfslut(char *mappe) {
  TrimBlanks(mappe);
  const size_t n = std::strlen(mappe);
  if (n > 1 && mappe[n - 1] != '\\' && n + 1 < kMappeLaengde) {
    mappe[n] = '\\';
    mappe[n + 1] = '\0';
  }
}

std::string UdenSkraastreg(const char *mappe) {
  std::string s = mappe;
  if (!s.empty() && s.back() == '\\') s.pop_back();
  return s;
}

}  // namespace

bool StarterCommandLine(char *programMappe, char *dataMappe, std::string *pForLang) {
  programMappe[0] = '\0';
  dataMappe[0] = '\0';
  if (pForLang) pForLang->clear();
  int antal = 0;
  LPWSTR *ord = CommandLineToArgvW(GetCommandLineW(), &antal);
  char arg[kMappeLaengde];
  bool ok = true;
  for (int i = 1; ord && i < antal; ++i) {
    if (!TilAnsi(ord[i], arg) && ErMappeValg(ord[i])) {
      // Left out, the folder would quietly become another (the data
      // folder the program folder): the start stops and names it.
      if (ok && pForLang) *pForLang = HeleArgumentet(ord[i]);
      ok = false;
    }
    if (arg[0] != '-') continue;
    if (arg[1] == 'p' || arg[1] == 'P')
      std::strcpy(programMappe, arg + 2);
    else if (arg[1] == 'd' || arg[1] == 'D')
      std::strcpy(dataMappe, arg + 2);
  }
  if (programMappe[0] == '\0' && ord && antal > 0) {
    TilAnsi(ord[0], programMappe);
    StripFileName(programMappe);
  }
  TrimOgAfslut(programMappe);
  if (dataMappe[0] == '\0') std::strcpy(dataMappe, programMappe);
  TrimOgAfslut(dataMappe);
  SetCurrentDirectoryA(programMappe);
  if (ord) LocalFree(ord);
  return ok;
}

std::string StarterMenuLinje(const char *programMappe, const char *dataMappe) {
  return CiteretArgument(std::string(programMappe) + "TavoMenu.exe") + " -p" + CiteretArgument(UdenSkraastreg(programMappe)) +
         " -d" + CiteretArgument(UdenSkraastreg(dataMappe));
}

int StarterWinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char programMappe[kMappeLaengde], dataMappe[kMappeLaengde];
  std::string forLang;
  if (!StarterCommandLine(programMappe, dataMappe, &forLang)) {
    const std::string tekst =
        "Mappen i argumentet\n" + forLang + "\nkan ikke bruges: navnet er for langt.\n\nProgrammet stopper.";
    MessageBoxA(0, tekst.c_str(), "Fejl", MB_OK | MB_ICONSTOP);
    return 1;
  }
  std::string linje = StarterMenuLinje(programMappe, dataMappe);
  STARTUPINFOA si;
  GetStartupInfoA(&si);
  PROCESS_INFORMATION pi;
  if (CreateProcessA(nullptr, linje.data(), nullptr, nullptr, TRUE, CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr, &si,
                     &pi)) {
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return 0;
  }
  char fejl[512];
  SystemErrorText(fejl, sizeof fejl);
  std::string tekst = std::string("Fejl under opstart af TAVO-skema!\n") + fejl + " " + linje;
  MessageBoxA(0, tekst.c_str(), "Fejl", MB_OK | MB_ICONWARNING);
  return 0;
}
