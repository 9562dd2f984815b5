// The computed list columns: their captions and widths.
#include "BEREGNFELT.h"

namespace {

// Each entry holds a field number, its column width and its caption, listed in rising number
// order. Numbers that are skipped, such as 215 or 220, have no entry here. An empty caption or a
// width of 0 is kept exactly as it is written.
const KolonneRec kKolonner[] = {
    {203, 30, "Særlig skema"}, {204, 30, "SLS koder"}, {205, 2, ""}, {206, 2, ""}, {207, 1, ""},
    {208, 1, ""}, {209, 2, ""}, {210, 25, "Navn"}, {211, 7, ""}, {212, 1, ""}, {213, 1, ""}, {214, 1, ""},
    {217, 9, "Rolle"}, {218, 6, "Min."}, {219, 4, "Rolle"}, {224, 0, "Initialer"}, {229, 0, "Type"},
    {231, 0, "Insnr"}, {234, 0, "Starttid"}, {235, 0, "Sluttid"}, {236, 0, "Ringetid"}, {239, 4, "Type"},
    {244, 0, "Ringe Gruppe"}, {246, 21, "Aftale/Normsystem"}, {254, 4, "Elever på fag"},
    {255, 4, "Lektioner"}, {256, 4, "Budget"}, {257, 4, "Difference"}, {258, 1, "Akkord"},
    {276, 3, "Aftale"}, {277, 6, "Afdeling"}, {278, 5, "Ansvarsområde"}, {282, 0, "Eg.Beg."},
    {283, 0, "Sl. Beg."}, {284, 0, "Fr. Beg."}, {285, 0, "Eg. Poster"}, {286, 0, "Sl. Poster"},
    {287, 0, "Fr. Poster"}, {288, 0, "Periode"}, {289, 0, "Periode"}, {290, 0, "Periode"},
    {293, 0, "Antal Fag"}, {299, 0, "Ialt:"}, {300, 0, "Bud:"}, {301, 0, "Diff:"}, {302, 0, "Lek. Ialt"},
    {303, 0, "Akk:"}, {304, 0, "Akk:"}, {305, 0, "Uge:"}, {306, 0, "Akk: Lek:"}, {307, 0, "Akk: Tim:"},
    {308, 7, "Undervisning"}, {309, 7, "Rettearbejde"}, {310, 7, "Eksamen"}, {311, 7, "Ferie m.m."},
    {312, 7, "Pæd.pulje"}, {313, 7, "Andre timer"}, {314, 7, "Ialt"}, {315, 7, "Norm"}, {316, 7, "Sving"},
    {317, 7, "Norm ialt"}, {318, 7, "Læst"}, {319, 7, "Udbetalt"}, {320, 7, "Læst ialt"},
    {321, 7, "Resultat"}, {322, 15, "Medarbejdertype"}, {323, 5, "Personalekategori"},
    {324, 7, "Stillingskode"}, {325, 7, "U ialt"}, {326, 7, "A ialt"}, {327, 6, "Elevlek"},
    {328, 6, "Budget"}, {329, 6, "Dif"}, {330, 6, "Lærerlek"}, {331, 6, "Budget"}, {332, 6, "Dif"},
    {333, 6, "Timer"}, {334, 6, "Budget"}, {335, 6, "Dif"}, {336, 16, ""}, {337, 13, ""}, {338, 11, ""},
    {339, 0, "Lokaleansvarlig"}, {340, 4, "Undervisn.pladser"}, {341, 15, "Ialt"}, {342, 9, "Lek. Ialt"},
    {344, 0, "Arb.Tlf."}, {345, 0, "Pri.Tlf."}, {346, 7, "Forventet"}, {349, 0, "Elever i dag"},
    {350, 0, "Hold"}, {351, 1, "Undervisningsforløb"}, {352, 0, "Undervisningsforløb"},
    {353, 3, "Lektioner på valgt aktivitet"}, {354, 3, "Undervist elever mest på valgt fag"},
    {355, 3, "Plan Lek. pr. uge"}, {356, 4, "% af norm"}, {357, 3, "Plan Lek. anfo"}, {358, 0, "U Plan"},
    {359, 0, "A Plan"}, {360, 0, "R Plan"}, {361, 0, "E Plan"}, {362, 0, "Diff U"}, {363, 0, "Diff A"},
    {364, 0, "Diff R"}, {365, 0, "Diff E"}, {366, 0, "Akk: Lek:"}, {369, 4, "ULekt"}, {370, 4, "3Uger"},
    {371, 10, "Overført"}, {372, 10, "Optjent"}, {373, 10, "Planlagt"}, {374, 10, "Afholdt"},
    {375, 10, "Rest"}, {376, 10, "Optjent"}, {377, 10, "Planlagt"}, {378, 10, "Afholdt"}, {379, 10, "Rest"},
    {380, 0, "Initialer"}, {381, 0, "Opgørelsesperiode"}, {382, 0, "Arbejdstid"}, {383, 0, "Særlig skema"},
    {384, 6, "Antal ske"}, {385, 4, "Prioritet"},
};

}  // namespace

// The result points into the static table, so it stays valid for the whole run. The table is
// scanned one entry at a time, and the first entry with a matching number is returned.
const KolonneRec *FindKolonne(uint32_t felt) {
  // Numbers below 203 or above 385 are turned away before the scan. So 386 gets null even though
  // the enum names it, while 220 passes this check but finds no entry.
  if (felt < FOERSTE_OBJFELT || felt > 385) return nullptr;
  for (const KolonneRec &k : kKolonner)
    if (k.felt == felt) return &k;
  // Example: 210 returns the entry with width 25 and caption Navn, while 216 lies inside the range
  // but is not listed, so it ends here with null.
  return nullptr;
}
