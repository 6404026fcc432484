/*
 * Builds the blocks that the bank pages share and places them on a page. ConstroiBanco reads
 * names, captions and the F3 rule from one member row, binds the edit to the caller's data source
 * and hands that same member to the search and exit routines. PoeNaFolha appends a finished
 * control below what a sheet holds, creating a vertical box when the sheet has no layout.
 */
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Blocos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "module/framework/C_Global_Form5.h"

namespace modalidade_blocos {

using modalidade_familias::BancoFornecedor;

BlocoBanco ConstroiBanco(QWidget* pai, const BancoFornecedor& membro, korva::db::DataSource* linha,
                         const RotinaBanco& pesquisa, const RotinaBanco& saida) {
  BlocoBanco b;
  auto* caixa = new QWidget(pai);
  auto* fila = new QHBoxLayout(caixa);
  fila->setContentsMargins(0, 0, 0, 0);
  b.legenda = new korva::ui::Label(caixa, "lbl" + membro.edit, membro.credito ? "Banco" : "Banco do Boleto");
  b.edit = new korva::ui::DbEdit(caixa, membro.edit);
  b.edit->SetDataSource(linha);
  b.edit->SetDataField(QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
  b.edit->setFixedWidth(60);
  b.botao = framework::BotaoComDica(caixa, membro.botao, QStringLiteral("..."), QStringLiteral("Pesquisa Banco"));
  if (membro.credito) {
    auto* nome = new korva::ui::DbText(caixa, "txt" + membro.edit);
    nome->SetDataSource(linha);
    nome->SetDataField(QStringLiteral("BANCO_CREDITO"));
    b.nome = nome;
  } else {
    b.nome = new korva::ui::Label(caixa, membro.rotulo);
  }
  for (QWidget* w : {static_cast<QWidget*>(b.legenda), static_cast<QWidget*>(b.edit),
                     static_cast<QWidget*>(b.botao), b.nome})
    fila->addWidget(w);
  fila->addStretch(1);

  const BancoFornecedor* m = &membro;  // rows live as long as the program
  b.botao->OnClick = [m, pesquisa](QObject* s) {
    if (pesquisa) pesquisa(*m, s);
  };
  if (!membro.saida.isEmpty())
    b.edit->OnExit = [m, saida](QObject* s) {
      if (saida) saida(*m, s);
    };
  auto* edit = b.edit;
  auto* botao = b.botao;
  b.edit->OnKeyDown = [m, edit, botao](QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == Qt::Key_F3 && modalidade_familias::F3Clica(m->f3, edit->isEnabled(), botao->isEnabled()))
      botao->Click();
  };
  return b;
}

void PoeNaFolha(QWidget* folha, QWidget* w) {
  if (auto* g = qobject_cast<QGridLayout*>(folha->layout())) {
    int r = g->rowCount();
    // A last row with stretch and nothing in its first two columns is only filler, so it is
    // reused. With controls in rows 0 to 4 and the stretch on row 5, rowCount is 6, r drops to 5,
    // the control lands there and the stretch moves to row 6. Without this, each call would leave
    // a stretching gap between controls.
    if (r > 0 && g->rowStretch(r - 1) > 0 && !g->itemAtPosition(r - 1, 0) && !g->itemAtPosition(r - 1, 1)) {
      g->setRowStretch(r - 1, 0);
      --r;
    }
    g->addWidget(w, r, 0, 1, std::max(1, g->columnCount()));
    g->setRowStretch(r + 1, 1);
    return;
  }
  QLayout* l = folha->layout() ? folha->layout() : new QVBoxLayout(folha);
  l->addWidget(w);
}

}  // namespace modalidade_blocos
