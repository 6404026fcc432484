#pragma once
// The default slaughter weighing list for the settlement e-mail: the default list with layout
// L's header, whole-number head counts and the whole lot, read through its own queries.
#include <QString>

namespace korva::textprint {
class TextPrinter;
}

// The list of the lot as a whole document on the printer: after the printer setup (imprime) or
// as the text file arquivo; closed in every case. The company's name heads "LAYOUT_A".
void ImprimeRomaneioPesagemEmail(korva::textprint::TextPrinter& impressora, bool imprime, const QString& arquivo,
                                 double idLoteAbate, double codigoEmpresa);
