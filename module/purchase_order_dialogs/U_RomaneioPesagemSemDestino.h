#pragma once
// Layout K of the slaughter weighing list: the default list without destination and slaughter
// sequence, the start date beside the head count (U_RomaneioPesagem composes it).

// Layout K of the detail window's current lot, on its open RDprint1.
void ImprimeRomaneioLayoutK();
