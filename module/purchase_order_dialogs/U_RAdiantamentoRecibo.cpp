/*
 * Builds the printable receipt and shows it in the preview. The constructor lays out the bands
 * once: rotulo adds fixed captions, and calculado adds texts whose functions run later, when the
 * report asks for them. Those functions read the current rows of datasets held by
 * F_OrdemCompraDetalhe and F_OrdemCompra, so both windows must stay on the wanted records until
 * the preview ends. blocoEmpresa and declaracao each run twice, once per copy, with a suffix that
 * keeps the element names apart.
 */
#include "module/purchase_order_dialogs/U_RAdiantamentoRecibo.h"

#include <QScopeGuard>

#include "module/core/CampoAtual.h"
#include "module/core/U_KORVA.h"
#include "module/framework/U_Preview.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Field.h"
#include "platform/report/Words.h"

using korva::report::Alignment;
using korva::report::Band;
using korva::report::BandKind;
using korva::report::CalcText;
using korva::report::Label;

namespace {

// Looked up on each call instead of being stored, because the texts are evaluated after the layout
// is built. With no window the result is nullptr and no member of it is touched.
korva::db::Dataset* empresa() { return F_OrdemCompraDetalhe ? F_OrdemCompraDetalhe->Q_Empresa : nullptr; }
korva::db::Dataset* adiantamento() { return F_OrdemCompraDetalhe ? F_OrdemCompraDetalhe->Q_Adiantamento : nullptr; }
korva::db::Dataset* ordem() { return F_OrdemCompra ? F_OrdemCompra->MainTable : nullptr; }

QString daEmpresa(const char* c) { return ValorAtual(empresa(), c).toString(); }
QString daOrdem(const char* c) { return ValorAtual(ordem(), c).toString(); }

// Takes the field's display text, so the printed figure follows the format set on the Valor field,
// while the amount in words starts from the raw number. When CampoAtual gives no field, the text
// is empty.
QString valorTexto() {
  const korva::db::Field* f = CampoAtual(adiantamento(), "Valor");
  return f ? f->DisplayText() : QString();
}

QFont fonte(int pontos, bool negrito = false) {
  QFont f(QStringLiteral("Arial"), pontos);
  f.setBold(negrito);
  return f;
}

// The height is twice the point size: 9 points give 18, the 16 of the title gives 32. The label is
// returned so that the caller can change its height, wrapping or alignment afterwards.
Label* rotulo(Band* b, const QString& nome, const QString& texto, double x, double y, double w, int pontos = 9,
              bool negrito = false) {
  auto* l = b->Add<Label>(nome);
  l->Caption = texto;
  l->Left = x;
  l->Top = y;
  l->Width = w;
  l->Height = pontos * 2;
  l->Font = fonte(pontos, negrito);
  return l;
}

// Keeps the function, not its result, so a lambda passed here must not capture locals of the
// building code by reference: they are gone when the text is needed.
CalcText* calculado(Band* b, const QString& nome, std::function<QString()> texto, double x, double y, double w,
                    int pontos = 9, bool negrito = false) {
  auto* t = b->Add<CalcText>(nome);
  t->OnGetText = std::move(texto);
  t->Left = x;
  t->Top = y;
  t->Width = w;
  t->Height = pontos * 2;
  t->Font = fonte(pontos, negrito);
  return t;
}

// The company block: logo, name, branch, state registration, phone, CNPJ and address.
void blocoEmpresa(Band* b, const QString& sufixo, double y, const QImage& logo) {
  auto* imagem = b->Add<korva::report::Image>(QStringLiteral("ppImage") + sufixo);
  imagem->Picture = logo;
  imagem->Left = 0;
  imagem->Top = y;
  imagem->Width = 110;
  imagem->Height = 60;
  rotulo(b, QStringLiteral("lblEmpresa") + sufixo, QStringLiteral("Empresa:"), 120, y, 60);
  calculado(b, QStringLiteral("txtEmpresa") + sufixo, [] { return daEmpresa("RAZAO_SOCIAL"); }, 180, y, 400, 9, true);
  rotulo(b, QStringLiteral("lblFilial") + sufixo, QStringLiteral("Filial:"), 120, y + 16, 60);
  calculado(b, QStringLiteral("txtFilial") + sufixo, [] { return daEmpresa("Filial"); }, 180, y + 16, 400);
  rotulo(b, QStringLiteral("lblInscricao") + sufixo, QStringLiteral("Inscr. Est."), 120, y + 32, 60);
  calculado(b, QStringLiteral("txtInscricao") + sufixo, [] { return daEmpresa("INSCRICAO_ESTADUAL"); }, 180, y + 32, 140);
  rotulo(b, QStringLiteral("lblFone") + sufixo, QStringLiteral("Fone/Fax"), 330, y + 32, 60);
  calculado(b, QStringLiteral("txtFone") + sufixo, [] { return daEmpresa("FAX"); }, 390, y + 32, 120);
  rotulo(b, QStringLiteral("lblCnpj") + sufixo, QStringLiteral("CNPJ"), 520, y + 32, 40);
  calculado(b, QStringLiteral("txtCnpj") + sufixo, [] { return daEmpresa("CGC"); }, 560, y + 32, 170);
  // This last row ends at y + 66 (48 plus a height of 18). In the page header, where y is 0, that
  // leaves the "Recibo" title at 70 just clear of it.
  calculado(b, QStringLiteral("txtEndereco") + sufixo, [] { return daEmpresa("Endereço"); }, 120, y + 48, 500);
}

// The receipt's text, from "DECLARO" to the signature.
void declaracao(Band* b, const QString& sufixo, double y) {
  // The rows are placed from y and the last one ends at y + 294. Starting at 20 that is 314 of the
  // Title band's 330, and starting at 170 it is 464 of the Detail band's 470, so another row at
  // the bottom needs taller bands.
  rotulo(b, QStringLiteral("lblDeclaro") + sufixo,
         QStringLiteral("DECLARO, para os devidos fins de direito, ter recebido da firma"), 0, y, 420);
  calculado(b, QStringLiteral("txtFirma") + sufixo, [] { return daEmpresa("RAZAO_SOCIAL"); }, 420, y, 330, 9, true);
  rotulo(b, QStringLiteral("lblImportancia") + sufixo, QStringLiteral("a importância líquida de R$"), 0, y + 20, 170);
  calculado(b, QStringLiteral("txtValor") + sufixo, valorTexto, 170, y + 20, 110, 9, true);
  auto* extenso = calculado(
      b, QStringLiteral("txtExtenso") + sufixo,
      [] { return TF_RAdiantamentoRecibo::ValorPorExtenso(ValorAtual(adiantamento(), "Valor").toDouble()); }, 280,
      y + 20, 470);
  extenso->WordWrap = true;
  // Room for two lines of 18: the box ends at y + 56, just above the next row at y + 58.
  extenso->Height = 36;
  rotulo(b, QStringLiteral("lblReferente") + sufixo, QStringLiteral("referente ao pagamento de:"), 0, y + 58, 170);
  rotulo(b, QStringLiteral("lblFuturas") + sufixo, QStringLiteral("adiantamento para compras futuras"), 170, y + 58, 300,
         9, true);
  rotulo(b, QStringLiteral("lblNegocio") + sufixo, QStringLiteral("relativo ao negócio de compra de gado de"), 0, y + 78,
         250);
  calculado(b, QStringLiteral("txtPecuarista") + sufixo, [] { return daOrdem("Pecuarista"); }, 250, y + 78, 500, 9, true);
  rotulo(b, QStringLiteral("lblIE") + sufixo, QStringLiteral("I.E. Nº"), 0, y + 98, 50);
  calculado(b, QStringLiteral("txtIE") + sufixo, [] { return daOrdem("RG_INSCRICAO"); }, 50, y + 98, 150);
  rotulo(b, QStringLiteral("lblUF") + sufixo, QStringLiteral("UF"), 210, y + 98, 30);
  calculado(b, QStringLiteral("txtUF") + sufixo, [] { return daOrdem("UF"); }, 240, y + 98, 40);
  auto* verdade = rotulo(b, QStringLiteral("lblVerdade") + sufixo,
                         QStringLiteral("Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável "
                                        "quitação, nada mais tendo a receber."),
                         0, y + 122, 750);
  verdade->WordWrap = true;
  verdade->Height = 36;
  // The date printed is the order's Emissão, not the day of printing.
  calculado(b, QStringLiteral("txtCidadeData") + sufixo,
            [] { return daEmpresa("CIDADE") + QStringLiteral(", ") + daOrdem("Emissão"); }, 0, y + 164, 500);
  auto* linha = b->Add<korva::report::Shape>(QStringLiteral("linhaAssinatura") + sufixo,
                                             korva::report::Shape::HorizontalLine);
  linha->Left = 250;
  linha->Top = y + 210;
  linha->Width = 300;
  linha->Height = 1;
  // Same left edge and width as the line above it, so centring puts the caption under the line's
  // middle, at 400.
  auto* assinatura = rotulo(b, QStringLiteral("lblAssinatura") + sufixo, QStringLiteral("Assinatura"), 250, y + 214, 300);
  assinatura->Align = Alignment::Center;
  rotulo(b, QStringLiteral("lblNome") + sufixo, QStringLiteral("Nome:"), 0, y + 240, 70);
  calculado(b, QStringLiteral("txtNome") + sufixo, [] { return daOrdem("Pecuarista"); }, 70, y + 240, 600);
  rotulo(b, QStringLiteral("lblEnderecoPecuarista") + sufixo, QStringLiteral("Endereço:"), 0, y + 258, 70);
  calculado(b, QStringLiteral("txtPropriedade") + sufixo, [] { return daOrdem("Propriedade Rural"); }, 70, y + 258, 600);
  rotulo(b, QStringLiteral("lblCidade") + sufixo, QStringLiteral("Cidade:"), 0, y + 276, 70);
  calculado(b, QStringLiteral("txtCidade") + sufixo, [] { return daOrdem("Cidade"); }, 70, y + 276, 300);
  rotulo(b, QStringLiteral("lblCpfCnpj") + sufixo, QStringLiteral("CPF/CNPJ:"), 380, y + 276, 70);
  calculado(b, QStringLiteral("txtCpfCnpj") + sufixo, [] { return daOrdem("CPF_CNPJ"); }, 450, y + 276, 200);
}

}  // namespace

TF_RAdiantamentoRecibo::TF_RAdiantamentoRecibo(QObject* owner)
    : QObject(owner), owned_(std::make_unique<korva::report::Report>()) {
  setObjectName(QStringLiteral("RAdiantamentoRecibo"));
  // A plain pointer for callers; owned_ destroys the report together with this object, so nobody
  // else may delete it.
  ppRelatorio = owned_.get();
  ppRelatorio->Name = QStringLiteral("RAdiantamentoRecibo");
  ppRelatorio->DocumentName = QStringLiteral("Recibo");
  // The logo is read once per print; without one the pictures stay empty.
  QImage logo;
  // A logo that cannot be read must not stop the receipt: the exception is dropped and both
  // company blocks get a null image.
  try {
    if (auto l = LogotipoEmpresa()) logo = *l;
  } catch (...) {
  }
  // The first copy consists of this header and the Title band, so only the second copy draws a
  // company block inside its own band.
  Band* cabecalho = ppRelatorio->AddBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), 110);
  blocoEmpresa(cabecalho, QString(), 0, logo);
  rotulo(cabecalho, QStringLiteral("lblRecibo"), QStringLiteral("Recibo"), 0, 70, 200, 16, true);
  // Right-aligned against "R$", with room for the bold caption.
  rotulo(cabecalho, QStringLiteral("lblValorRecebido"), QStringLiteral("Valor Recebido"), 430, 74, 156, 10, true)->Align =
      Alignment::Right;
  rotulo(cabecalho, QStringLiteral("lblRS"), QStringLiteral("R$"), 590, 74, 30, 10, true);
  calculado(cabecalho, QStringLiteral("txtValorRecebido"), valorTexto, 620, 74, 130, 10, true);

  Band* primeira = ppRelatorio->AddBand(BandKind::Title, QStringLiteral("TitleBand1"), 330);
  rotulo(primeira, QStringLiteral("lblPrimeiraVia"), QStringLiteral("1ª Via"), 650, 0, 100, 9, true);
  declaracao(primeira, QString(), 20);

  Band* segunda = ppRelatorio->AddBand(BandKind::Detail, QStringLiteral("DetailBand1"), 470);
  blocoEmpresa(segunda, QStringLiteral("2"), 10, logo);
  auto* copia = rotulo(segunda, QStringLiteral("lblCopia"), QStringLiteral("Cópia"), 430, 60, 320, 72, true);
  // At 72 points rotulo would make it 144 high. With 110 it ends at 60 + 110 = 170, exactly where
  // the second declaration starts.
  copia->Height = 110;
  copia->FontColor = QColor(200, 200, 200);
  declaracao(segunda, QStringLiteral("2"), 170);
}

TF_RAdiantamentoRecibo::~TF_RAdiantamentoRecibo() = default;

QString TF_RAdiantamentoRecibo::ValorPorExtenso(double valor) {
  const korva::report::CurrencyWords real{QStringLiteral("real"), QStringLiteral("reais"), QStringLiteral("centavo"),
                                          QStringLiteral("centavos")};
  return QStringLiteral("(") + korva::report::AmountInWords(valor, real).toUpper() + QStringLiteral(")");
}

void TF_RAdiantamentoRecibo::Visualiza(QWidget* dono) {
  // Set up before the preview is created, so the window is also released when Execute throws.
  auto fecha = qScopeGuard([] {
    if (F_Preview) F_Preview->Free();
  });
  F_Preview = new TF_Preview(dono);
  F_Preview->Execute(*ppRelatorio);
}
