#pragma once
// Layout J of the slaughter weighing list (90 columns at 12 characters per inch): the carcasses
// in slaughter order with their weights before and after the weight discount, and the summary
// by species, typification, weight band and discount. Every page repeats the header.
#include <QString>

namespace korva::textprint {
class TextPrinter;
}

namespace romaneio {
// Composes layout J of the lot on the open document, or layout I (J without the discounted
// weights and typifications, its header from the lot's own header rows).
void ComporLayoutJ(korva::textprint::TextPrinter& impressora, double idLoteAbate, bool layoutI);
}  // namespace romaneio

// Layout J of the lot as a whole document on the printer: printed after the printer setup
// (imprime) or written to the text file arquivo; the document is closed in every case.
void ImprimeRomaneioLayoutJ(korva::textprint::TextPrinter& impressora, bool imprime, const QString& arquivo,
                            double idLoteAbate);
