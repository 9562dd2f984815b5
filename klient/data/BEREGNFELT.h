#pragma once
// The computed list columns (field numbers 203-386), each named once with
// its caption and width, which the field switch's headings and the data
// dictionary's widths read, and the group of the figures that writes its
// cells (OBJFELT.h). A column is added here, and in its group's function.

#include <cstdint>

constexpr uint32_t FOERSTE_OBJFELT = 203;
constexpr uint32_t SIDSTE_OBJFELT = 386;

// The computed columns by number; a number between them that is not here
// shows nothing.
enum ObjFelt : uint32_t {
  OF_SLS_SKEMATEKST = 203,
  OF_SLS_BETEGNELSE = 204,
  OF_LEKTION_TO_TEGN = 205,
  OF_LEKTION_NR = 206,
  OF_NR_ENER = 207,
  OF_FLUEBEN = 208,
  OF_KODE_BOGSTAV = 209,
  OF_NAVN = 210,
  OF_KOLONNE_UGEDAG = 211,
  OF_NR_ENER_2 = 212,
  OF_LEKTION_TIER = 213,
  OF_VALG1_TEGN = 214,
  OF_ROLLE = 217,
  OF_MINUTTER = 218,
  OF_LOKALEROLLE = 219,
  OF_AAR_CIFFER = 220,
  OF_UGE_TIER = 221,
  OF_UGE_ENER = 222,
  OF_VALG2_TEGN = 223,
  OF_INITIALER_LOEBENR = 224,
  OF_MAANED_EFTER_NR = 225,
  OF_MAANED_EFTER_NAVN = 226,
  OF_KOMMATAL = 227,
  OF_DAG_OG_UGEDAG = 228,
  OF_MEDA_TYPE = 229,
  OF_INSNR = 231,
  OF_BLANK_39 = 232,
  OF_VALG1_TAL = 233,
  OF_STARTTID = 234,
  OF_SLUTTID = 235,
  OF_RINGETID = 236,
  OF_VALG1_DATO = 237,
  OF_AKTI_TYPE = 239,
  OF_PLAN_UGE_KODE = 240,
  OF_UGE_TEKST = 242,
  OF_UGEDAG_DATO = 243,
  OF_RINGEGRUPPE = 244,
  OF_UGE_FARVET = 245,
  OF_AFTALE_NORMSYSTEM = 246,
  OF_OPGPER_NORM = 247,
  OF_FAG_ELEVER = 254,
  OF_FAG_LEKTIONER = 255,
  OF_FAG_BUDGET = 256,
  OF_FAG_DIFFERENCE = 257,
  OF_FAG_AKKORD = 258,
  OF_MAANED_NR = 259,
  OF_MAANED_NAVN = 260,
  OF_UGE_NR = 261,
  OF_UGE_MANDAG = 262,
  OF_UGE_SOENDAG = 263,
  OF_UGEDAG_NAVN = 264,
  OF_MAANED_NAVN_AAR = 265,
  OF_SLS_KODE = 266,
  OF_SKOLEFAG = 267,
  OF_HUNDREDEDELE = 268,
  OF_HUNDREDEDELE_2 = 269,
  OF_BLANK_3 = 270,
  OF_ART_BOGSTAV = 271,
  OF_MAANED_KORT = 272,
  OF_SKPH_LEKTIONER = 273,
  OF_SLS_KODE_KORT = 275,
  OF_AFTALE = 276,
  OF_AFDELING = 277,
  OF_ANSVARSOMRAADE = 278,
  OF_MAERKE = 279,
  OF_MAERKE_2 = 280,
  OF_VALG1_TEGN_MIDT = 281,
  OF_EGNE_BEG = 282,
  OF_SLETTEDE_BEG = 283,
  OF_FREMMEDE_BEG = 284,
  OF_EGNE_POSTER = 285,
  OF_SLETTEDE_POSTER = 286,
  OF_FREMMEDE_POSTER = 287,
  OF_ANFO_PERIODE = 288,
  OF_LOKA_PERIODE = 289,
  OF_AKTI_PERIODE = 290,
  OF_HUNDREDEDELE_SMAL = 291,
  OF_ROLLE_BETEGNELSE = 292,
  OF_ANTAL_FAG = 293,
  OF_ELVREL_STATUS = 294,
  OF_ROLLE_2 = 296,
  OF_LOKALEROLLE_2 = 297,
  OF_UGETAL_IALT = 299,
  OF_UGETAL_BUDGET = 300,
  OF_UGETAL_DIFF = 301,
  OF_UGETAL_LEK_IALT = 302,
  OF_UGETAL_AKK = 303,
  OF_UGETAL_DAG = 304,
  OF_UGETAL_UGE = 305,
  OF_AKK_LEK = 306,
  OF_AKK_TIM = 307,
  OF_UNDERVISNING = 308,
  OF_RETTEARBEJDE = 309,
  OF_EKSAMEN = 310,
  OF_FERIE_MM = 311,
  OF_PAED_PULJE = 312,
  OF_ANDRE_TIMER = 313,
  OF_IALT = 314,
  OF_NORM = 315,
  OF_SVING = 316,
  OF_NORM_IALT = 317,
  OF_LAEST = 318,
  OF_UDBETALT = 319,
  OF_LAEST_IALT = 320,
  OF_RESULTAT = 321,
  OF_MEDARBEJDERTYPE = 322,
  OF_PERSONALEKATEGORI = 323,
  OF_STILLINGSKODE = 324,
  OF_U_IALT = 325,
  OF_A_IALT = 326,
  OF_ELEVLEK = 327,
  OF_ELEVLEK_BUDGET = 328,
  OF_ELEVLEK_DIF = 329,
  OF_LAERERLEK = 330,
  OF_LAERERLEK_BUDGET = 331,
  OF_LAERERLEK_DIF = 332,
  OF_TIMER = 333,
  OF_TIMER_BUDGET = 334,
  OF_TIMER_DIF = 335,
  OF_TIMER_IALT_TEKST = 336,
  OF_TIMER_BUDGET_TEKST = 337,
  OF_TIMER_DIFF_TEKST = 338,
  OF_LOKALEANSVARLIG = 339,
  OF_UNDERVISNINGSPLADSER = 340,
  OF_LOKA_IALT = 341,
  OF_LOKA_LEK_IALT = 342,
  OF_UGESNIT = 343,
  OF_ARB_TLF = 344,
  OF_PRI_TLF = 345,
  OF_FORVENTET = 346,
  OF_DAG_KLOKKESLAET = 347,
  OF_ELEVER_I_DAG = 349,
  OF_HOLD = 350,
  OF_SAMME_FORLOEB = 351,
  OF_FORLOEB = 352,
  OF_LEK_VALGT_AKTI = 353,
  OF_ELEVER_VALGT_FAG = 354,
  OF_PLAN_LEK_UGE = 355,
  OF_PROCENT_AF_NORM = 356,
  OF_PLAN_LEK_ANFO = 357,
  OF_PLAN_U = 358,
  OF_PLAN_A = 359,
  OF_PLAN_R = 360,
  OF_PLAN_E = 361,
  OF_DIFF_U = 362,
  OF_DIFF_A = 363,
  OF_DIFF_R = 364,
  OF_DIFF_E = 365,
  OF_SKPH_AKK = 366,
  OF_SKPH_PLAN = 367,
  OF_ULEKT = 369,
  OF_TRE_UGER = 370,
  OF_FERIE_OVERFOERT = 371,
  OF_FERIE_OPTJENT = 372,
  OF_FERIE_PLANLAGT = 373,
  OF_FERIE_AFHOLDT = 374,
  OF_FERIE_REST = 375,
  OF_FRIDAGE_OPTJENT = 376,
  OF_FRIDAGE_PLANLAGT = 377,
  OF_FRIDAGE_AFHOLDT = 378,
  OF_FRIDAGE_REST = 379,
  OF_INITIALER = 380,
  OF_OPGOERELSESPERIODE = 381,
  OF_ARBEJDSTID = 382,
  OF_SAERLIGT_SKEMA = 383,
  OF_ANTAL_SKE = 384,
  OF_PRIORITET = 385,
  OF_TIMER_HUNDREDEDELE = 386,
};

// The groups of columns whose cells one function of the figures writes.
enum class KolonneGruppe : uint8_t {
  Ingen,          // shows nothing
  Medarbejder,    // the employee of an employment row
  Ansaettelse,    // the employment's period data at the shown week
  Ugetal,         // lessons and hours over the figures periods
  Timekonto,      // the employment's hours account
  AktiBudget,     // the activity's lessons and hours against its budget
  AktiFakta,      // the activity's own facts
  Lokaler,        // rooms
  AnfoLektioner,  // the employment's lessons of the week and three weeks
  FagOgPlan,      // subject placements and plan figures
  Roller,         // special schedules, roles and codes
  Ringetider,     // ring times
  Kalender,       // the schedule axes' calendar and the values a window hands over
  Ferie,          // the holiday account
  Antal
};

struct KolonneRec {
  uint16_t felt;
  uint8_t bredde;
  const char *navn;
  KolonneGruppe gruppe;
};

// The column of a field number, or null for a number without one.
const KolonneRec *FindKolonne(uint32_t felt);
