#pragma once
// Layout I of the slaughter weighing list: layout J without the discounted weights and the
// typifications (U_RomaneioPesagemLayoutJ composes it).
#include <QString>

namespace korva::textprint {
class TextPrinter;
}

// Layout I of the lot as a whole document on the printer, as ImprimeRomaneioLayoutJ.
void ImprimeRomaneioLayoutI(korva::textprint::TextPrinter& impressora, bool imprime, const QString& arquivo,
                            double idLoteAbate);
