/*
 * Builds the dialog and handles the click that closes or reopens the forecast. A click checks the
 * date field, asks for confirmation, tests the day's orders or lots by query and then hands over
 * to executa, which calls the package and closes the window. A failed test goes through recusa,
 * whose exception ends the click before executa is reached. vIdLinhaProducao and vDataAbate must
 * be filled before the dialog is shown, because FormShow copies the date and the queries bind the
 * line.
 */
#include "module/purchase_order_dialogs/U_OrdemCompraFecharPrevisaoEscala.h"

#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

QPointer<TF_OrdemCompraFecharPrevisaoEscala> F_OrdemCompraFecharPrevisaoEscala;

using korva::db::Query;
using korva::ui::MsgType;

namespace {

const QString kBase = QStringLiteral("Data_Base");
const QString kFechar = QStringLiteral("&Fechar Previsão Abate");

// Does not return: the exception leaves the calling handler, so code after a call can rely on the
// tested condition. In situacoesDoDia, for example, the loop is reached only with at least one
// row.
[[noreturn]] void recusa(const QString& texto) {
  korva::ui::MessageDlg(texto, MsgType::Warning, korva::ui::mbOK);
  throw korva::Abort();
}

bool confirma(const QString& pergunta) {
  return korva::ui::MessageDlg(pergunta, MsgType::Confirmation, korva::ui::mbYesNo) == korva::ui::mrYes;
}

}  // namespace

TF_OrdemCompraFecharPrevisaoEscala::TF_OrdemCompraFecharPrevisaoEscala(QWidget* owner) : TF_Single_Form5(owner) {
  SetName(QStringLiteral("F_OrdemCompraFecharPrevisaoEscala"));
  SetCaption(QStringLiteral("Fechar Previsão de Abate"));
  resize(320, 110);
  btnFechar = framework::BotaoBarra(ToolBar1, QStringLiteral("btnFechar"), QStringLiteral("&Fechar Escala"),
                                    QStringLiteral("Fechar a tela"));
  btnFechar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  QFont negrito = btnFechar->font();
  negrito.setBold(true);
  btnFechar->setFont(negrito);
  QPalette cor = btnFechar->palette();
  cor.setColor(QPalette::ButtonText, QColor(0, 0, 128));
  btnFechar->setPalette(cor);
  btnFechar->OnClick = [this](QObject* s) { btnFecharClick(s); };
  framework::ArrangeToolBar({btnFechar, B_Sair});

  Label1 = new korva::ui::Label(this, QStringLiteral("Label1"), QStringLiteral("Data Abate"));
  Label1->setGeometry(12, 58, 80, 20);
  edtDataAbate = new korva::ui::DateEdit(this, QStringLiteral("edtDataAbate"));
  edtDataAbate->setGeometry(96, 55, 110, 24);
}

// The date field is overwritten from vDataAbate on each show, so a day typed during an earlier
// show is lost.
void TF_OrdemCompraFecharPrevisaoEscala::FormShow(QObject* Sender) {
  TF_Single_Form5::FormShow(Sender);
  edtDataAbate->SetDate(vDataAbate.date());
}

QStringList TF_OrdemCompraFecharPrevisaoEscala::situacoesDoDia(const QDate& dia) {
  Query q(kBase);
  q.SQL().SetText(QStringLiteral("SELECT SITUACAO FROM KORVA_PEC.ORDEM_COMPRA_GADO\n"
                                 " WHERE ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO\n"
                                 "   AND DATA_ABATE = :DATA_ABATE"));
  q.ParamByName(QStringLiteral("ID_LINHA_PRODUCAO")).SetAsFloat(vIdLinhaProducao);
  // The day is bound as its midnight and compared by equality, so an order matches only if its
  // DATA_ABATE carries no time of day.
  q.ParamByName(QStringLiteral("DATA_ABATE")).SetAsDateTime(dia.startOfDay());
  q.Open();
  if (q.IsEmpty()) recusa(QStringLiteral("Não possui ordem de compra para esta data informada!"));
  QStringList situacoes;
  for (q.First(); !q.Eof(); q.Next()) situacoes << q.FieldByName(QStringLiteral("SITUACAO")).AsString();
  return situacoes;
}

// procedimento is put into the SQL text because a procedure name cannot be a bind variable, so
// pass only literals, as btnFecharClick does. Close() runs only when the block raised no
// korva::Error.
void TF_OrdemCompraFecharPrevisaoEscala::executa(const char* procedimento, const QDate& dia) {
  Query q(kBase);
  q.SQL().SetText(QStringLiteral("BEGIN\n"
                                 "  korva_pec.pkg_escala_ordem_compra.%1(:id_linha_producao, :data_abate);\n"
                                 "  COMMIT;\n"
                                 "END;")
                      .arg(QLatin1String(procedimento)));
  q.ParamByName(QStringLiteral("id_linha_producao")).SetAsFloat(vIdLinhaProducao);
  q.ParamByName(QStringLiteral("data_abate")).SetAsDateTime(dia.startOfDay());
  try {
    q.ExecSQL();
  } catch (const korva::Error& e) {
    recusa(QStringLiteral("Erro ao Fechar Escala: ") + e.text());
  }
  Close();
}

void TF_OrdemCompraFecharPrevisaoEscala::btnFecharClick(QObject*) {
  if (edtDataAbate->text().trimmed().isEmpty()) recusa(QStringLiteral("É Necessário informar a Data do Abate!"));
  const QDate dia = edtDataAbate->Date();

  // The whole caption is compared, ampersand and accents included, so a new wording must change
  // both here and where the caption is set. Any other text means reopening, and that includes the
  // caption given in the constructor.
  if (btnFechar->text() == kFechar) {
    if (!confirma(QStringLiteral("Deseja Fechar a Previsão da Escala de Abate?"))) return;
    static const QStringList encerradas{QStringLiteral("AP"), QStringLiteral("FE"), QStringLiteral("RE"),
                                        QStringLiteral("CA")};
    // A single order outside the four codes refuses the whole day: FE, AP and CA go on to executa,
    // while FE plus an unlisted code stops with nothing run.
    for (const QString& s : situacoesDoDia(dia))
      if (!encerradas.contains(s))
        recusa(QStringLiteral("É Necessário que todas as Ordens de Compra estejam fechadas, aprovadas ou recebidas! "));
    executa("fechar_previsao_escala", dia);
    return;
  }

  if (!confirma(QStringLiteral("Deseja Reabrir a Previsão da Escala de Abate?"))) return;
  Query lotes(kBase);
  lotes.SQL().SetText(QStringLiteral("SELECT L.DATA_FECHAMENTO\n"
                                     "  FROM KORVA_PEC.LOTE_ABATE L\n"
                                     "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
                                     " WHERE L.DATA_FECHAMENTO IS NOT NULL\n"
                                     "   AND O.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO\n"
                                     "   AND O.DATA_ABATE = :DATA_ABATE"));
  lotes.ParamByName(QStringLiteral("ID_LINHA_PRODUCAO")).SetAsFloat(vIdLinhaProducao);
  lotes.ParamByName(QStringLiteral("DATA_ABATE")).SetAsDateTime(dia.startOfDay());
  lotes.Open();
  if (!lotes.IsEmpty())
    recusa(QStringLiteral("Não é permitido reabrir a previsão de abate, pois a escala já está fechada! "));
  // Called only for its refusal on a day without orders; the list is dropped. The lot query cannot
  // tell that case apart, since it is empty both for no orders and for no closed lot.
  situacoesDoDia(dia);
  executa("reabrir_previsao_escala", dia);
}
