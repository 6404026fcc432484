#pragma once
// Statements of the slaughter weighing lists: the carcasses of a lot and the totals the lists
// print under them. The detail window keeps them as its datasets; the e-mail lists build their
// own on the same statements.
//
// Every total takes the lot (:LOTE_ABATE) and the print range (:PRIMEIRA_CABECA,
// :ULTIMA_CABECA) of carcass weighings; a species (:ID_ESPECIE_GADO, 0 or null: all species)
// where it has one. Sanitary-slaughter animals of the lot count whatever the range, each as one
// head with its mean weight.
#include <QString>

namespace romaneio {

// How the typification, quality and combined tables count a carcass: each half as half a head
// under its own marks (printed lists), or the weighing as one head under the carcass's marks.
enum class Contagem { PorMetade, PorPesagem };

// The lot header the lists print (:id_lote_abate): rancher, farm, city, head count, species,
// start, destination and observations. A settlement's cancelled invoices are left out.
QString sqlCabecalhoLote();

// The lot's carcass weighings (:ID_LOTE_ABATE), numbered; when asked, under the layout that
// prints the slaughter sequence only weighings with a slaughter record.
QString sqlCarcacas(bool filtraLayoutI);
QString sqlTotalizacao();
QString sqlTotalEspecie();
QString sqlCalcTotalClassif();
QString sqlTotalTipificacao(Contagem contagem);
QString sqlTotalQualidade(Contagem contagem);
QString sqlTotalLayoutD(Contagem contagem);

}  // namespace romaneio
