#pragma once
// Layout G of the slaughter weighing list for the settlement e-mail: whole-number head counts.
#include <QString>

namespace korva::textprint {
class TextPrinter;
}

// Layout G of the lot as a whole document on the printer (80 columns): after the printer setup
// (imprime) or as the text file arquivo; closed in every case.
void ImprimeRomaneioLayoutGEmail(korva::textprint::TextPrinter& impressora, bool imprime, const QString& arquivo,
                                 double idLoteAbate);
