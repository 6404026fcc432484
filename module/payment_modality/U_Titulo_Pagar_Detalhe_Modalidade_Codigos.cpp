// Slip and bill codes on the bank pages: checked, cut into the modality row, shown in the grid.
// The rules are the plain routines of CodigoBarras.h; this file lays their controls on the
// pages and binds them.
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "module/core/U_KORVA.h"
#include "module/framework/C_Global_Form5.h"
#include "module/framework/C_PesquisaGlobal.h"
#include "module/payment_modality/CodigoBarras.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Blocos.h"
#include "platform/db/Errors.h"
#include "platform/db/UpdateSql.h"
#include "platform/db/Value.h"
#include "platform/ui/CtrlGrid.h"

using codigo_barras::PaginaBoleto;
using codigo_barras::PaginaContas;
using korva::db::Dataset;
using korva::ui::DbEdit;
using korva::ui::Label;
using korva::ui::RadioGroup;
using korva::ui::SpeedButton;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// The order carries meaning: item 0 is the bar code and item 1 the typed line. The bill pages turn
// item 1 into "L" and anything else into "B", and the slip label shows the text of the chosen
// item.
const QStringList& itensLayout() {
  static const QStringList itens = {u("Código de Barra"), u("Linha Digitável")};
  return itens;
}

// A row of controls at the foot of a sub-page.
void poeNaFolha(QWidget* folha, QWidget* w) { modalidade_blocos::PoeNaFolha(folha, w); }

// Callers static_cast this layout to QHBoxLayout without a check, so it has to stay one.
QWidget* fila(QWidget* folha) {
  auto* w = new QWidget(folha);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  return w;
}

RadioGroup* radioLayout(QWidget* pai, const QString& nome) {
  auto* r = new RadioGroup(pai, nome);
  r->SetItems(itensLayout());
  r->SetColumns(2);
  return r;
}

DbEdit* editLinha(QWidget* pai, const QString& nome, korva::db::DataSource* ds, const char* campo) {
  auto* e = new DbEdit(pai, nome);
  e->SetDataSource(ds);
  e->SetDataField(QString::fromLatin1(campo));
  return e;
}

// The colour follows the read-only state. The flag is the reverse of the "editable" answers of the
// bill rules, which is why ConfiguraLayoutContasTributos negates them.
void somenteLeitura(DbEdit* e, bool on) {
  e->SetReadOnly(on);
  e->SetColor(on ? korva::ui::clMenu() : korva::ui::clWindow());
}

// Empties the slip code edits when the window hides: a code left in an edit would otherwise be
// cut into the next row opened, when the show moves the focus out of that edit.
class EsvaziaCodigos : public QObject {
public:
  // Parented to the window, so it is deleted with it. The edits are held by QPointer because page
  // controls may be destroyed before this filter.
  EsvaziaCodigos(QWidget* janela, std::vector<QPointer<korva::ui::Edit>> edits)
      : QObject(janela), edits_(std::move(edits)) {
    janela->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Hide && o == parent())
      for (auto& edit : edits_)
        if (edit) edit->clear();
    // False lets the window go on handling its own event; the filter only watches.
    return false;
  }

private:
  std::vector<QPointer<korva::ui::Edit>> edits_;
};

}  // namespace

// The grid's dataset, its source and update object, and the handlers of the slip and bill pages.
struct TF_Titulo_Pagar_Detalhe_Modalidade::Codigos {
  explicit Codigos(TF_Titulo_Pagar_Detalhe_Modalidade& janela) : w(janela) {
    grade.SetUpdateObject(&upd);
    fonte.SetDataSet(&grade);
  }
  // The grids are widgets of the window and can still exist when this object goes, so each
  // surviving one is detached before fonte and grade are destroyed.
  ~Codigos() {
    for (auto& g : grades)
      if (g) g->SetDataSource(nullptr);
  }

  TF_Titulo_Pagar_Detalhe_Modalidade& w;
  korva::db::UpdateSql upd;  // outlives the dataset that points at it
  korva::db::Query grade{QStringLiteral("Data_Base")};
  korva::db::DataSource fonte;
  std::vector<QPointer<korva::ui::DbCtrlGrid>> grades;

  // A refusal that sends the focus elsewhere: the refused exit keeps it first, then the focus
  // moves without running that exit again (it would refuse the same way and take it back).
  bool forcando = false;
  void focaDepois(QWidget* alvo) {
    if (!alvo) return;
    // A zero timer runs once control is back in the event loop, after the refusing handler has
    // thrown its Abort. Using alvo as the context drops the call if that control is destroyed
    // meanwhile. forcando is up only around setFocus, where the exit of the edit being left runs
    // and must do nothing.
    QTimer::singleShot(0, alvo, [this, alvo] {
      if (!alvo->isVisible() || !alvo->isEnabled()) return;
      forcando = true;
      alvo->setFocus(Qt::OtherFocusReason);
      forcando = false;
    });
  }

  // linha() dereferences MainTable unchecked, so the handlers below test this first.
  bool comLinha() const { return w.MainTable && w.MainTable->Active(); }
  Dataset& linha() const { return *w.MainTable; }
  // With no item chosen the index is -1, which is raised to 0, the bar-code layout.
  int layout(const PaginaBoleto& p) const { return std::max(0, w.Controle<RadioGroup>(p.layout)->ItemIndex()); }
  QString texto(const QString& edit) const { return w.Controle<QLineEdit>(edit)->text(); }

  // Gives a null QDate when there is no title source, its dataset is closed or the issue date is
  // null. The bill rules receive that null date as it is.
  QDate emissao() const {
    if (!w.titulo_ || !w.titulo_->DataSet() || !w.titulo_->DataSet()->Active()) return {};
    const korva::db::Field& f = w.CampoTitulo("DATA_EMISSAO");
    return f.IsNull() ? QDate() : f.AsDateTime().date();
  }

  // ---- slips

  void saiCodigo(const PaginaBoleto& p) {
    if (!comLinha() || forcando) return;
    const auto r = codigo_barras::SaiCodigoBoleto(p, linha(), texto(p.codigo), layout(p), texto(p.bancoFornecedor),
                                                  grade, w.SQL_Boleto);
    // The focus move has to be queued before the throw, which ends the method. Every refusal
    // aborts the exit, but only the supplier-bank one also sends the user to another edit.
    if (r == codigo_barras::Recusa::Fornecedor) focaDepois(w.Controle(p.bancoFornecedor));
    if (r != codigo_barras::Recusa::Nenhuma) throw korva::Abort();
  }

  // Enter checks the code without leaving the edit. Only a refusal of the code itself swallows the
  // key and aborts; another refusal lets Enter go on and is met again by saiCodigo, which also
  // passes the supplier bank's text.
  void teclaCodigo(const PaginaBoleto& p, int& Key) {
    if ((Key != Qt::Key_Return && Key != Qt::Key_Enter) || !comLinha()) return;
    const auto r = codigo_barras::CodigoBoletoEnter(p, linha(), texto(p.codigo), layout(p), grade, w.SQL_Boleto);
    if (r == codigo_barras::Recusa::Codigo) {
      Key = 0;
      throw korva::Abort();
    }
  }

  void cliqueLayout(const PaginaBoleto& p) {
    auto* radio = w.Controle<RadioGroup>(p.layout);
    // The caption changes even without an open row. An index of -1 is outside the list, so value
    // falls back to the first item, the bar code.
    w.Controle<Label>(p.rotulo)->setText(itensLayout().value(radio->ItemIndex(), itensLayout().front()));
    if (!comLinha()) return;
    // The old Bradesco page rebuilds through its slip bank's exit, which ends in the type's.
    if (p.banco == 237 && !p.cnab240 && !w.Campo("CODIGO_BANCO_FORNECEDOR").IsNull()) {
      w.SaidaBanco(*modalidade_familias::MembroDoEdit(p.bancoFornecedor), w.Controle(p.bancoFornecedor));
      // That exit already ends in TipoCodBarExit, which rebuilds the grid, so going on would build
      // it a second time.
      return;
    }
    w.MontaGridCamposBoleto();
  }

  void pesquisaTipo(const PaginaBoleto& p) {
    if (!comLinha()) return;
    // The lookup filters by the supplier's bank. On the page of bank 1 an empty bank puts the
    // focus on its edit instead of opening the search.
    if (p.banco == 1 && w.Campo("CODIGO_BANCO_FORNECEDOR").AsString().isEmpty()) {
      w.SetActiveControl(w.Controle(p.bancoFornecedor));
      return;
    }
    w.SetActiveControl(w.Controle(p.tipo));
    // The search form's query is shared, so it is closed before its text is replaced, and the
    // parameter is set after the text that declares it.
    korva::db::Query& q = *F_PesquisaGlobal->Query;
    q.Close();
    q.SQL().SetText(codigo_barras::SqlPesquisaTipoCodBar());
    q.ParamByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).SetValue(w.Campo("CODIGO_BANCO_FORNECEDOR").AsVariant());
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant escolhido = F_PesquisaGlobal->Open();
    // A null answer means nothing was chosen; leaving here keeps the row out of edit mode and the
    // old type in place.
    if (korva::db::isNull(escolhido)) return;
    if (!w.EmEdicao()) w.MainTable->Edit();
    w.Campo("ID_TIPO_CODBAR").SetValue(escolhido);
    // The value was written by code, not typed, so the exit rule is called directly to refresh the
    // description and the grid. It can throw Abort, after the column has already been set.
    w.TipoCodBarExit(p.tipo);
  }

  // F3 in a type edit clicks its lookup as each page allows.
  void teclaTipo(const PaginaBoleto& p, int& Key) {
    if (Key != Qt::Key_F3) return;
    auto* botao = w.Controle<SpeedButton>(p.pesquisaTipo);
    // Bank 756 does nothing, and DescreveCodigos binds no key handler for it either. Bank 1 asks
    // for an enabled type edit, while 41, 422 and 637 ask that the button was not explicitly
    // hidden. The remaining banks click without a condition.
    switch (p.banco) {
      case 756:
        return;
      case 1:
        if (!w.Controle(p.tipo)->isEnabled()) return;
        break;
      case 41:
      case 422:
      case 637:
        if (botao->isHidden()) return;
        break;
      default:
        break;
    }
    botao->Click();
  }

  // ---- bills

  DbEdit* edit(const QString& nome) const { return w.Controle<DbEdit>(nome); }

  // The rule gets the text of the edit, not the column. An empty answer leaves the due-date edit
  // as it is; true makes it read-only and false opens it again.
  void saiCodigoConta(const PaginaContas& c) {
    if (!comLinha()) return;
    const std::optional<bool> vencimento = codigo_barras::SaiCodigoContas(c, linha(), edit(c.codigo)->Text(), emissao());
    if (vencimento) somenteLeitura(edit(c.vencimento), *vencimento);
  }

  // bloco counts from 1. Only an accepted block returns from inside the switch; each refusal
  // breaks out of it to the Abort at the end, after queueing a focus move where one applies.
  void saiBloco(const PaginaContas& c, int bloco) {
    if (!comLinha() || forcando) return;
    const int item = w.Controle<RadioGroup>(c.layout)->ItemIndex();
    const codigo_barras::SaidaBloco s = codigo_barras::SaiBlocoContas(c, linha(), bloco, item, emissao());
    switch (s.recusa) {
      case codigo_barras::RecusaBloco::Nenhuma:
        if (s.vencimento) somenteLeitura(edit(c.vencimento), *s.vencimento);
        return;
      case codigo_barras::RecusaBloco::Tamanho:
        break;
      case codigo_barras::RecusaBloco::Bloco1:
        if (c.focoNoCodigo) focaDepois(edit(c.codigo));
        break;
      case codigo_barras::RecusaBloco::Digito:
        // A wrong digit in block 3 sends the focus back to block 1. When block 1 itself is refused
        // there is nowhere to move, and the Abort alone keeps the focus in it.
        if (c.focoNoCodigo && bloco != 1) focaDepois(edit(c.blocos.front()));
        break;
    }
    throw korva::Abort();
  }

  void limpaCodigoConta(const PaginaContas& c) {
    DbEdit* e = edit(c.codigo);
    e->setText(QString());
    w.SetActiveControl(e);
    if (comLinha()) codigo_barras::LimpaColunaEmEdicao(linha(), QStringLiteral("CODIGO_BARRA_BOLETO"));
  }

  // The block edits are bound: emptied, their columns go too, or the typed line would come
  // back from them.
  void limpaBlocos(const PaginaContas& c) {
    for (const QString& b : c.blocos) edit(b)->setText(QString());
    if (!comLinha()) return;
    // The column numbers run from 1 to 4 in the order of c.blocos, the same pairing
    // DescreveCodigos uses to bind the edits. The whole typed line has its own column and is
    // cleared after them.
    for (int i = 1; i <= 4; ++i)
      codigo_barras::LimpaColunaEmEdicao(linha(), QStringLiteral("LINHA_DIGITAVEL_BLOCO%1").arg(i));
    codigo_barras::LimpaColunaEmEdicao(linha(), QStringLiteral("LINHA_DIGITAVEL_BOLETO"));
  }
};

// Creates the shared state first, since the grids and handlers below use Q_Grid, DS_Grid and k,
// then fills the slip pages and the bill pages. Handlers hold k as a plain pointer and the table
// rows by reference, so codigos_ must not be replaced while the controls live and the rows must
// outlast them.
void TF_Titulo_Pagar_Detalhe_Modalidade::DescreveCodigos() {
  codigos_ = std::make_shared<Codigos>(*this);
  Codigos* k = codigos_.get();
  Q_Grid = &k->grade;
  DS_Grid = &k->fonte;
  // Every grid row is a field of the slip layout: none is added, and scrolling hands the value
  // edited on the row left to the modality row.
  Q_Grid->BeforeInsert = [](Dataset&) { throw korva::Abort(); };
  Q_Grid->BeforeScroll = [this](Dataset&) { SetaValorCampoBoleto(false); };
  Q_Grid->AfterScroll = [this](Dataset&) { SetaValorCampoBoleto(false); };

  // ---- the slip entry, bar-code type and field grid of each bank page
  std::vector<QPointer<korva::ui::Edit>> codigosBoleto;
  for (const PaginaBoleto& p : codigo_barras::PaginasBoleto()) {
    QWidget* folha = Pagina(p.pagina);
    auto* codigo = Controle<korva::ui::Edit>(p.codigo);
    auto* radio = Controle<RadioGroup>(p.layout);
    // A page may already hold the code edit; its row is then reused and only completed. In that
    // case the layout radio must exist too and the parent must have a QHBoxLayout, because both
    // are used below without a check.
    QWidget* entrada = codigo ? codigo->parentWidget() : fila(folha);
    auto* h = qobject_cast<QHBoxLayout*>(entrada->layout());
    if (!codigo) {
      radio = radioLayout(entrada, p.layout);
      codigo = new korva::ui::Edit(entrada, p.codigo);
      h->addWidget(radio);
      h->addWidget(codigo, 1);
      poeNaFolha(folha, entrada);
    }
    radio->setTitle(QStringLiteral(" Tipo Lay-Out "));
    // Chosen before the click rule is bound further down: cliqueLayout looks up the label
    // p.rotulo, which is only created on the next line.
    radio->SetItemIndex(0);
    h->insertWidget(h->indexOf(codigo), new Label(entrada, p.rotulo, u("Código de Barra")));
    // At most 47 typed characters; a scanned code is written whole, so its length is judged.
    codigo->OnKeyPress = [codigo](QObject*, QChar& Key) {
      // Selected text is going to be replaced, so it does not count: with 47 characters of which 3
      // are selected, 44 remain and the key is accepted. Codes below 32, such as Backspace, pass,
      // and a null QChar drops the key.
      if (Key.unicode() >= 32 && codigo->text().size() - codigo->selectedText().size() >= 47) Key = QChar();
    };
    codigosBoleto.emplace_back(codigo);
    if (!Controle<SpeedButton>(p.limpa)) {
      auto* limpa = framework::BotaoComDica(entrada, p.limpa, QStringLiteral("X"), QStringLiteral("Limpar"));
      h->addWidget(limpa);
      limpa->OnClick = [this, &p](QObject*) { LimpaEntrada({p.limpa, p.pagina, {p.codigo}, QString(), true}); };
    }
    codigo->OnExit = [k, &p](QObject*) { k->saiCodigo(p); };
    codigo->OnKeyDown = [k, &p](QObject*, int& Key, Qt::KeyboardModifiers) { k->teclaCodigo(p, Key); };
    radio->OnClick = [k, &p](QObject*) { k->cliqueLayout(p); };

    // The type's search button and description sit beside the type edit, in its row.
    auto* tipo = Controle<DbEdit>(p.tipo);
    QWidget* linhaTipo = nullptr;
    if (auto* g = tipo ? qobject_cast<QGridLayout*>(tipo->parentWidget()->layout()) : nullptr) {
      int r = 0, col = 0, linhas = 0, colunas = 0;
      // The type edit is cut down to one column and the columns it gives up take the button and
      // description. An edit in column 1 spanning 3 keeps column 1, and the new row spans columns
      // 2 and 3. An edit spanning a single column still gets a one-column row beside it.
      g->getItemPosition(g->indexOf(tipo), &r, &col, &linhas, &colunas);
      g->removeWidget(tipo);
      g->addWidget(tipo, r, col, 1, 1);
      linhaTipo = fila(tipo->parentWidget());
      g->addWidget(linhaTipo, r, col + 1, 1, std::max(1, colunas - 1));
    } else {
      linhaTipo = fila(folha);
      poeNaFolha(folha, linhaTipo);
    }
    auto* pesquisa = framework::BotaoComDica(linhaTipo, p.pesquisaTipo, QStringLiteral("..."),
                                             QStringLiteral("Pesquisa Tipo Código Barra"));
    linhaTipo->layout()->addWidget(pesquisa);
    linhaTipo->layout()->addWidget(new Label(linhaTipo, p.descricaoTipo));
    static_cast<QHBoxLayout*>(linhaTipo->layout())->addStretch(1);
    // While focaDepois moves the focus this rule stays silent; it could otherwise refuse and pull
    // the focus back to the type edit.
    tipo->OnExit = [this, k, &p](QObject*) {
      if (!k->forcando) TipoCodBarExit(p.tipo);
    };
    if (p.banco != 756) tipo->OnKeyDown = [k, &p](QObject*, int& Key, Qt::KeyboardModifiers) { k->teclaTipo(p, Key); };
    pesquisa->OnClick = [k, &p](QObject*) { k->pesquisaTipo(p); };

    auto* grade = new korva::ui::DbCtrlGrid(folha, p.grade, p.valorGrade);
    grade->SetDataSource(DS_Grid);
    grade->SetFields(QStringLiteral("DESCRICAO_CAMPO"), QStringLiteral("VALOR_CAMPO"));
    grade->setMinimumHeight(140);
    // Leaving the grid after editing a value does not scroll the dataset, so the scroll handlers
    // would miss that value; the exit hands it to the modality row.
    grade->ValueEdit()->OnExit = [this](QObject*) { SetaValorCampoBoleto(false); };
    poeNaFolha(folha, grade);
    k->grades.emplace_back(grade);
  }

  // No pointer is kept because the window owns the filter as its child. It is created after the
  // loop, when the list holds the code edit of each slip page.
  new EsvaziaCodigos(this, std::move(codigosBoleto));

  // ---- the bill pages
  for (const PaginaContas& c : codigo_barras::PaginasContas()) {
    QWidget* folha = Pagina(c.pagina);
    QWidget* barra = fila(folha);
    auto* hb = static_cast<QHBoxLayout*>(barra->layout());
    auto* radio = radioLayout(barra, c.layout);
    radio->setTitle(QStringLiteral(" Tipo Lay-Out "));
    radio->SetItemIndex(0);
    hb->addWidget(radio);
    hb->addWidget(new Label(barra, "lbl" + c.codigo, u("Código de Barra")));
    hb->addWidget(editLinha(barra, c.codigo, ds_, "CODIGO_BARRA_BOLETO"), 1);
    auto* limpaCodigo = framework::BotaoComDica(barra, c.limpaCodigo, QStringLiteral("X"), QStringLiteral("Limpar"));
    hb->addWidget(limpaCodigo);
    poeNaFolha(folha, barra);

    QWidget* blocos = fila(folha);
    auto* hl = static_cast<QHBoxLayout*>(blocos->layout());
    hl->addWidget(new Label(blocos, "lbl" + c.blocos.front(), u("Linha Digitável")));
    for (int i = 0; i < 4; ++i) {
      const QByteArray campo = QByteArrayLiteral("LINHA_DIGITAVEL_BLOCO") + QByteArray::number(i + 1);
      DbEdit* b = editLinha(blocos, c.blocos[i], ds_, campo.constData());
      // Four blocks of at most 12 characters allow a typed line of 48.
      b->setMaxLength(12);
      hl->addWidget(b);
      // i is copied and counts from 0, while saiBloco expects the block number from 1.
      b->OnExit = [k, &c, i](QObject*) { k->saiBloco(c, i + 1); };
    }
    auto* limpaBlocos = framework::BotaoComDica(blocos, c.limpaBlocos, QStringLiteral("X"), QStringLiteral("Limpar"));
    hl->addWidget(limpaBlocos);
    poeNaFolha(folha, blocos);

    QWidget* valores = fila(folha);
    auto* hv = static_cast<QHBoxLayout*>(valores->layout());
    hv->addWidget(new Label(valores, "lbl" + c.vencimento, QStringLiteral("Vencimento")));
    auto* vencimento = new korva::ui::DbDateEdit(valores, c.vencimento);
    vencimento->SetDataSource(ds_);
    vencimento->SetDataField(QStringLiteral("DATA_VENCIMENTO_BOLETO"));
    hv->addWidget(vencimento);
    // Banks whose bills demand a payment date have it here; it defaults to the bill's due date.
    if (!c.pagamento.isEmpty()) {
      hv->addWidget(new Label(valores, "lbl" + c.pagamento, QStringLiteral("Pagamento")));
      auto* pagamento = new korva::ui::DbDateEdit(valores, c.pagamento);
      pagamento->SetDataSource(ds_);
      pagamento->SetDataField(QStringLiteral("DATA_PAGAMENTO_BOLETO"));
      hv->addWidget(pagamento);
    }
    hv->addWidget(new Label(valores, "lbl" + c.valor, QStringLiteral("Valor")));
    hv->addWidget(editLinha(valores, c.valor, ds_, "VALOR"));
    hv->addStretch(1);
    poeNaFolha(folha, valores);

    Controle<DbEdit>(c.codigo)->OnExit = [k, &c](QObject*) { k->saiCodigoConta(c); };
    // Bound once the page's due-date and value edits exist, because the layout rule looks up all
    // of them by name.
    radio->OnClick = [this, radio](QObject*) {
      ConfiguraLayoutContasTributos(radio->ItemIndex() == 1 ? QStringLiteral("L") : QStringLiteral("B"));
    };
    limpaCodigo->OnClick = [k, &c](QObject*) { k->limpaCodigoConta(c); };
    limpaBlocos->OnClick = [k, &c](QObject*) { k->limpaBlocos(c); };
  }
}

int TF_Titulo_Pagar_Detalhe_Modalidade::TipoCodBarPadrao(double Banco) {
  return static_cast<int>(codigo_barras::TipoCodBarPadrao(Banco));
}

// The page, and with it the layout radio to read, follows from the row's bank and the payment file
// layout in use. A bank without a slip page leaves the grid as it was.
void TF_Titulo_Pagar_Detalhe_Modalidade::MontaGridCamposBoleto() {
  if (!MainTable || !MainTable->Active()) return;
  const PaginaBoleto* p = codigo_barras::PaginaBoletoDoBanco(Campo("CODIGO_BANCO_MODALIDADE").AsFloat(), leiaute_pagfor);
  if (!p) return;
  codigo_barras::MontaGridCamposBoleto(*MainTable, codigos_->layout(*p), *Q_Grid, SQL_Boleto);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetaValorCampoBoleto(bool Limpa) {
  if (!MainTable || !MainTable->Active()) return;
  codigo_barras::SetaValorCampoBoleto(*MainTable, *Q_Grid, Limpa);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraLayoutContasTributos() {
  if (!MainTable || !MainTable->Active()) return;
  const PaginaContas* c = codigo_barras::PaginaContasDoBanco(Campo("CODIGO_BANCO_MODALIDADE").AsInteger());
  if (!c) return;
  ConfiguraLayoutContasTributos(Controle<RadioGroup>(c->layout)->ItemIndex() == 1 ? QStringLiteral("L")
                                                                                   : QStringLiteral("B"));
}

// The answer depends on the layout letter, the bar code stored in the row and the title's issue
// date. The code is read from the column, so text still being typed in the edit does not count
// until it reaches the row.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraLayoutContasTributos(const QString& Layout) {
  if (!MainTable || !MainTable->Active()) return;
  const PaginaContas* c = codigo_barras::PaginaContasDoBanco(Campo("CODIGO_BANCO_MODALIDADE").AsInteger());
  if (!c) return;
  const codigo_barras::EstadoContasTributos e = codigo_barras::ConfiguraLayoutContasTributos(
      Layout, Campo("CODIGO_BARRA_BOLETO").AsString(), codigos_->emissao());
  somenteLeitura(Controle<DbEdit>(c->codigo), !e.codigoEditavel);
  for (const QString& b : c->blocos) somenteLeitura(Controle<DbEdit>(b), !e.blocosEditaveis);
  somenteLeitura(Controle<DbEdit>(c->vencimento), !e.vencimentoEditavel);
  somenteLeitura(Controle<DbEdit>(c->valor), !e.valorEditavel);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FechaGridCamposBoleto() { Q_Grid->Close(); }

// Finds the page by the name of its type edit and does nothing for an unknown name. A found type
// updates the description and then the grid; a refusal leaves both untouched.
void TF_Titulo_Pagar_Detalhe_Modalidade::TipoCodBarExit(const QString& EditTipo) {
  if (!MainTable || !MainTable->Active()) return;
  const PaginaBoleto* p = nullptr;
  for (const PaginaBoleto& b : codigo_barras::PaginasBoleto())
    if (b.tipo == EditTipo) p = &b;
  if (!p) return;
  std::optional<QString> descricao;
  try {
    descricao = codigo_barras::DescricaoTipoCodBar(*MainTable);
  } catch (const korva::Abort&) {
    // Caught ahead of the general handler so that a refusal still stops the caller on pages that
    // ignore a failed description.
    throw;
  } catch (const std::exception&) {
    // These pages keep the label as it was and still rebuild the grid.
    if (!p->ignoraFalhaDescricao) throw;
    MontaGridCamposBoleto();
    return;
  }
  if (!descricao) {
    // No description at all refuses the exit and queues the focus for the supplier's bank edit;
    // forcando then keeps this same rule from running again during the move.
    codigos_->focaDepois(Controle(p->bancoFornecedor));
    throw korva::Abort();
  }
  Controle<Label>(p->descricaoTipo)->setText(*descricao);
  MontaGridCamposBoleto();
}
