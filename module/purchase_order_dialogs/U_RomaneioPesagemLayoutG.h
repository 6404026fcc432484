#pragma once
// Layout G of the slaughter weighing list (80 columns): a header, the carcasses in two
// condensed columns grouped by quality and condemnation, then the summary of weighings and of
// the animals with a discounted condemnation. Every page repeats the header.
namespace korva::textprint {
class TextPrinter;
}

namespace romaneio {
// Composes layout G of the lot on the open document; head counts as whole numbers when asked.
void ComporLayoutG(korva::textprint::TextPrinter& impressora, double idLoteAbate, bool quantidadesInteiras);
}  // namespace romaneio

// Layout G of the lot on the detail window's open RDprint1.
void ImprimeRomaneioLayoutG(double idLoteAbate);
