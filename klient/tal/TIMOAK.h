// Single time postings and the resend of the schedule.
#pragma once

#include <windows.h>

#include <cstdint>

#include "SIDEFIL.h"

// ---- Resend of the schedule ----

// The event services of the schedule that the resend uses, filled in by
// the wiring. Every live first row of the own installation in the span is
// resent: no part of the program keeps a narrower selection.
struct GensendKroge {
  // Reads the event into a description of its own (freed by AddBegivenhed).
  void *(*HentAVS)(uint32_t uge, uint32_t forste);
  void (*SletBegivenhed)(uint32_t uge, uint32_t forste);
  // Sets the lesson times of a description from its ring system.
  void (*SaetLektionsTider)(void *avs, uint32_t starttid, uint32_t sluttid, float antal);
  // Adds the described event as a new event of the status; frees the
  // description.
  void (*AddBegivenhed)(void *avs, uint32_t status);
  // Every window gets the message.
  void (*SendTilAlleVinduer)(UINT msg, WPARAM wParam, LPARAM lParam);
};
extern GensendKroge GensendKrog;

// Marks the own installation's events for a resend: mode 1 those on or after
// the date (YYYYMMDD), mode 2 those changed at or after the value (the
// change stamp / 1,000,000). The number of events.
int RetSkemaForGensend(uint32_t dato, int mode);
// The two procedures of the "Gensend data" wait dialog (lParam of
// WM_INITDIALOG: the date or value).
INT_PTR CALLBACK GensendFraDatoDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GensendFraTidDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The start date of a resend (template 142, registered by
// RegistrerGensendSkabelon; lParam: the caller's u32 date). Ends with 1 and
// the date stored, or 2.
constexpr int IDD_GENSEND_STARTDATO = 142;
void RegistrerGensendSkabelon();
INT_PTR CALLBACK StartDatoDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- Single time postings ----

// The window list above, filled in by the wiring; an empty slot is skipped.
struct TimoakKroge {
  void (*SendTilAlleVinduer)(UINT msg, WPARAM wParam, LPARAM lParam);
};
extern TimoakKroge TimoakKrog;

// The live row of the activity, employment and date (record numbers,
// YYYYMMDD), or null.
TimoakRaekke *FindTimoak(uint32_t akti, uint32_t anfo, uint32_t dato);
// Adds a posting of kind 'A' when there is none; 1 when added, else 0.
int AddTimoakPost(uint32_t akti, uint32_t anfo, uint32_t dato, int32_t timer, uint8_t kilde);
// Deletes one live posting for the postings window; 1 when deleted.
int SletTimoak(TimoakRaekke *row);
