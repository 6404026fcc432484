// The advance sheet of the advance dialog: the order, the advance and its payee on one A4 page.
#include <QScopeGuard>

#include "module/core/CampoAtual.h"
#include "module/core/U_KORVA.h"
#include "module/framework/U_Preview.h"
#include "module/purchase_order_dialogs/U_OrdemCompraAdiantamento.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "platform/db/Field.h"

using korva::report::Band;
using korva::report::BandKind;
using korva::report::CalcText;

namespace {

// Takes the value from the row current in the order list window, so the order lines of the sheet
// follow that window's selection and not the advance dataset.
QString daOrdem(const char* c) {
  return ValorAtual(F_OrdemCompra ? F_OrdemCompra->MainTable : nullptr, c).toString();
}

QFont fonte(int pontos, bool negrito = false) {
  QFont f(QStringLiteral("Arial"), pontos);
  f.setBold(negrito);
  return f;
}

// A caption and the text printed beside it.
void linha(Band* b, const QString& nome, const QString& rotulo, std::function<QString()> texto, double x, double y,
           double largura = 300) {
  // The caption takes a fixed 220 units, so the text starts at x + 220. Two pairs fit on one row:
  // from x = 10 with a text 120 wide the first ends at 350, and the second starts at 400 and ends
  // at 680, inside the 740 wide payee box.
  auto* l = b->Add<korva::report::Label>(QStringLiteral("lbl") + nome);
  l->Caption = rotulo;
  l->Left = x;
  l->Top = y;
  l->Width = 220;
  l->Height = 18;
  l->Font = fonte(9, true);
  auto* t = b->Add<CalcText>(QStringLiteral("txt") + nome);
  // Kept as a callback and not evaluated here: the report is built once and reused, so a text
  // fixed now would repeat the first advance on later prints.
  t->OnGetText = std::move(texto);
  t->Left = x + 220;
  t->Top = y;
  t->Width = largura;
  t->Height = 18;
  t->Font = fonte(9);
}

}  // namespace

QString TF_OrdemCompraAdiantamento::TextoTipoConta() const {
  // The stored value is searched in the radio group's values, and the caption is taken from the
  // same index of its items, so both lists must keep the same order. Null is tested by itself
  // because it converts to an empty string, which could match an empty entry.
  const QVariant tipo = ValorAtual(MainTable, "TIPO_CONTA");
  const int i = DBRadioGroup1->Values().indexOf(tipo.toString());
  return tipo.isNull() || i < 0 ? QString() : DBRadioGroup1->Items().value(i);
}

korva::report::Report& TF_OrdemCompraAdiantamento::ppReport1() {
  // The dialog owns the report, and the callbacks below capture the dialog, so the returned
  // reference must not be kept beyond the dialog's life.
  if (ficha_) return *ficha_;
  ficha_ = std::make_unique<korva::report::Report>();
  korva::report::Report& r = *ficha_;
  r.Name = QStringLiteral("ppReport1");
  r.DocumentName = QStringLiteral("Adiantamento");
  r.MarginLeft = r.MarginTop = r.MarginRight = r.MarginBottom = 6.35;
  // The inner function keeps only the pointer to the field name and uses it at print time, so the
  // name must be a string literal or live as long as the report.
  auto campo = [this](const char* c) { return [this, c] { return ValorAtual(MainTable, c).toString(); }; };
  auto par = [this](const char* a, const char* b) {
    return [this, a, b] {
      return ValorAtual(MainTable, a).toString() + QStringLiteral(" - ") + ValorAtual(MainTable, b).toString();
    };
  };
  auto daOrdemPar = [](const char* a, const char* b) {
    return [a, b] { return daOrdem(a) + QStringLiteral(" - ") + daOrdem(b); };
  };

  Band* h = r.AddBand(BandKind::Title, QStringLiteral("ppHeaderBand1"), 560);
  auto* logo = h->Add<korva::report::Image>(QStringLiteral("ppImage1"));
  logo->Left = 0;
  logo->Top = 0;
  logo->Width = 110;
  logo->Height = 55;
  auto* titulo = h->Add<korva::report::Label>(QStringLiteral("lblTitulo"));
  titulo->Caption = QStringLiteral("Adiantamento Ordem Compra Matéria-Prima");
  titulo->Left = 130;
  titulo->Top = 15;
  titulo->Width = 560;
  titulo->Height = 28;
  titulo->Font = fonte(14, true);
  // From here y is the top of the last line placed. Each "y += passo" moves it down before the
  // call, so the lines fall at 80, 102, 124 and so on, to 278 for "Local". A line added in between
  // moves everything below it, and the band height of 560 must still hold the result.
  double y = 80;
  const double passo = 22;
  linha(h, QStringLiteral("Ordem"), QStringLiteral("Adiantamento da Ordem de Compra:"), campo("ID_ORDEM_COMPRA_GADO"), 0, y);
  linha(h, QStringLiteral("Assessor"), QStringLiteral("Assessor Pecuário:"), daOrdemPar("Código Assessor", "Assessor Pecuário"),
        0, y += passo, 500);
  linha(h, QStringLiteral("Pecuarista"), QStringLiteral("Pecuarista:"), daOrdemPar("Código Pecuarista", "Pecuarista"), 0,
        y += passo, 500);
  linha(h, QStringLiteral("Propriedade"), QStringLiteral("Propriedade:"),
        daOrdemPar("ID_PROPRIEDADE_RURAL", "Propriedade Rural"), 0, y += passo, 500);
  // The text comes from the date control, not from the field, so the sheet shows the date as the
  // screen formats it. The value, the title kind and the CNPJ/CPF are taken from their controls in
  // the same way.
  linha(h, QStringLiteral("Data"), QStringLiteral("Data Pagamentoto:"), [this] { return AdrockDBDateTimeEdit1->text(); },
        0, y += passo);
  linha(h, QStringLiteral("Tipo"), QStringLiteral("Tipo:"), campo("Tipo"), 0, y += passo);
  linha(h, QStringLiteral("Valor"), QStringLiteral("Valor:"), [this] { return DBEdit1->text(); }, 0, y += passo);
  linha(h, QStringLiteral("Especie"), QStringLiteral("Espécie Título:"), [this] { return DBLookupComboBox1->Text(); }, 0,
        y += passo, 500);
  linha(h, QStringLiteral("Conta"), QStringLiteral("Conta Contábil:"), par("CODIGO_EMPENHO", "DESCRICAO_EMPENHO"), 0,
        y += passo, 500);
  linha(h, QStringLiteral("Local"), QStringLiteral("Local:"), par("CODIGO_EMPRESA_LOCAL", "RAZAO_SOCIAL_EMPRESA"), 0,
        y += passo, 500);
  y += passo + 10;
  auto* caixa = h->Add<korva::report::Shape>(QStringLiteral("ppShapeFavorecido"), korva::report::Shape::Rectangle);
  caixa->Left = 0;
  // The box starts at 278 + 32 = 310 and ends at 480. Its last line starts at 450 and is 18 high,
  // so one more row of 22 would cross the border unless the height grows too.
  caixa->Top = y;
  caixa->Width = 740;
  caixa->Height = 170;
  auto* rotulo = h->Add<korva::report::Label>(QStringLiteral("lblFavorecido"));
  rotulo->Caption = QStringLiteral("Favorecido");
  rotulo->Left = 10;
  rotulo->Top = y + 6;
  rotulo->Width = 200;
  rotulo->Height = 18;
  rotulo->Font = fonte(10, true);
  y += 30;
  linha(h, QStringLiteral("Nome"), QStringLiteral("Nome:"), campo("Favorecido"), 10, y, 500);
  linha(h, QStringLiteral("Banco"), QStringLiteral("Banco:"), par("Banco", "Nome Banco"), 10, y += passo, 500);
  linha(h, QStringLiteral("Agencia"), QStringLiteral("Agência:"), campo("Agência"), 10, y += passo, 120);
  // Passes y without advancing it, which puts the digit on the same row as the branch number; the
  // account digit does the same.
  linha(h, QStringLiteral("DigitoAgencia"), QStringLiteral("Dígito:"), campo("DIGITO_AGENCIA"), 400, y, 60);
  linha(h, QStringLiteral("ContaCorrente"), QStringLiteral("Conta:"), campo("Conta Corrente"), 10, y += passo, 120);
  linha(h, QStringLiteral("DigitoConta"), QStringLiteral("Dígito:"), campo("DIGITO_CONTA_CORRENTE"), 400, y, 60);
  linha(h, QStringLiteral("TipoConta"), QStringLiteral("Tipo:"), [this] { return TextoTipoConta(); }, 10, y += passo);
  linha(h, QStringLiteral("CnpjCpf"), QStringLiteral("CNPJ/CPF:"), [this] { return edtCnpjCpf->displayText(); }, 10,
        y += passo);

  Band* rodape = r.AddBand(BandKind::PageFooter, QStringLiteral("ppFooterBand1"), 30);
  auto* korva = rodape->Add<korva::report::Label>(QStringLiteral("lblSistema"));
  korva->Caption = QStringLiteral("KORVA - Sistemas Corporativos");
  korva->Left = 0;
  korva->Top = 6;
  korva->Width = 220;
  korva->Height = 16;
  korva->Font = fonte(8);
  auto* usuario = rodape->Add<CalcText>(QStringLiteral("txtUsuario"));
  usuario->OnGetText = [] { return UsuarioAtual(); };
  usuario->Left = 230;
  usuario->Top = 6;
  usuario->Width = 150;
  usuario->Height = 16;
  usuario->Font = fonte(8);
  auto* emissao = rodape->Add<korva::report::SysData>(QStringLiteral("ppSystemVariable1"), korva::report::SysData::DateTime);
  emissao->Prefix = QStringLiteral("Emissão ");
  emissao->Left = 390;
  emissao->Top = 6;
  emissao->Width = 200;
  emissao->Height = 16;
  emissao->Font = fonte(8);
  auto* pagina = rodape->Add<korva::report::SysData>(QStringLiteral("ppSystemVariable2"), korva::report::SysData::PageNumber);
  pagina->Left = 640;
  pagina->Top = 6;
  pagina->Width = 100;
  pagina->Height = 16;
  pagina->Align = korva::report::Alignment::Right;
  pagina->Font = fonte(8);
  // The logo is read once per print; without one the picture stays empty.
  r.BeforePrint = [logo](korva::report::Report&) {
    // Emptied first, so that the logo of an earlier print does not remain when the new read fails.
    // The exception is swallowed because a missing logo must not stop the sheet.
    logo->Picture = QImage();
    try {
      if (auto l = LogotipoEmpresa()) logo->Picture = *l;
    } catch (...) {
    }
  };
  return r;
}

void TF_OrdemCompraAdiantamento::B_ImprimirClick(QObject*) {
  if (!MainTable) return;
  {
    // The guard frees the preview also when Execute throws. The inner block ends its scope here,
    // so the preview is gone before the advance goes back into edit.
    auto fecha = qScopeGuard([] {
      if (F_Preview) F_Preview->Free();
    });
    F_Preview = new TF_Preview(this);
    F_Preview->Execute(ppReport1());
  }
  // Only a dataset left in browse is put into edit; one still in edit or insert keeps its pending
  // changes untouched. This step is not reached when the preview throws.
  if (MainTable->State() == korva::db::DataSetState::Browse && !MainTable->IsEmpty()) MainTable->Edit();
}
