#pragma once
// Builders of the blocks the bank pages repeat, each fed by one row of its family's table
// (U_Titulo_Pagar_Detalhe_Modalidade_Familias.h). Positions are free; names, captions and
// bindings come from the row. The window binds each family's one routine, which takes the
// member's row.
#include <QWidget>
#include <functional>

#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Familias.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

namespace modalidade_blocos {

// A family's routine, run with the member whose control raised it.
using RotinaBanco = std::function<void(const modalidade_familias::BancoFornecedor&, QObject* Sender)>;

struct BlocoBanco {
  korva::ui::Label* legenda = nullptr;
  korva::ui::DbEdit* edit = nullptr;  // CODIGO_BANCO_FORNECEDOR
  korva::ui::SpeedButton* botao = nullptr;
  // Credit: the payee bank's name (BANCO_CREDITO); slips: the label of the member's row.
  QWidget* nome = nullptr;
};

// The bank edit of a member with its search button and the bank's name, laid out in a row of
// the page's grid: the button runs pesquisa, leaving the edit runs saida (a member without an
// exit rule gets none), F3 in the edit clicks the button as the user would.
BlocoBanco ConstroiBanco(QWidget* pai, const modalidade_familias::BancoFornecedor& membro,
                         korva::db::DataSource* linha, const RotinaBanco& pesquisa, const RotinaBanco& saida);

// A control added below what a sub-page or panel already holds: on a sheet's label-and-control
// grid it spans the whole row and the grid's stretching last row goes below it; in any other
// box it goes last.
void PoeNaFolha(QWidget* folha, QWidget* w);

}  // namespace modalidade_blocos
