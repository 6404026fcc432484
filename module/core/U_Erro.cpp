#include "module/core/U_Erro.h"

#include <QStyle>

#include "module/core/U_KORVA.h"
#include "module/core/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Util.h"

QPointer<TF_Erro> F_Erro;

TF_Erro::TF_Erro(QWidget* owner) : korva::ui::Form(owner) {
  SetName(QStringLiteral("F_Erro"));
  SetCaption(QStringLiteral("Mensagem"));
  setWindowFlag(Qt::FramelessWindowHint, true);
  setFixedSize(479, 208);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);

  Image1 = new korva::ui::Label(this, QStringLiteral("Image1"));
  Image1->setGeometry(0, 0, 479, 208);
  Image1->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, "
                                       "stop:1 #e8eef8);"));
  Image2 = new korva::ui::Label(this, QStringLiteral("Image2"));
  Image2->setGeometry(16, 20, 48, 48);
  Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

  Memo1 = new korva::ui::Memo(this, QStringLiteral("Memo1"));
  Memo1->setGeometry(80, 16, 383, 136);
  Memo1->SetReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QPalette memoPal = Memo1->palette();
  memoPal.setColor(QPalette::Text, QColor(0, 0, 128));  // navy
  Memo1->setPalette(memoPal);
  Memo1->SetColor(Qt::white);

  SpeedButton1 = new korva::ui::SpeedButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("&OK"));
  SpeedButton1->setGeometry(383, 166, 80, 28);
  SpeedButton1->OnClick = [this](QObject* s) { SpeedButton1Click(s); };

  PopupMenu1 = new korva::ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
  Copiarinformaestcnicas1 = PopupMenu1->AddItem(QStringLiteral("Copiarinformaestcnicas1"),
                                                QStringLiteral("Copiar informações técnicas"));
  Copiarinformaestcnicas1->OnClick = [this](QObject* s) { Copiarinformaestcnicas1Click(s); };
  Fechar1 = PopupMenu1->AddItem(QStringLiteral("Fechar1"), QStringLiteral("Fechar"), QKeySequence(Qt::Key_Return));
  Fechar1->OnClick = [this](QObject* s) { SpeedButton1Click(s); };
  korva::ui::setPopupMenu(Memo1, PopupMenu1);

  Q_Mensagem.SetName(QStringLiteral("Q_Mensagem"));
  border_.sizeable = false;
  border_.centred = true;
}

void TF_Erro::showEvent(QShowEvent* e) {
  border_.apply(*this);
  korva::ui::Form::showEvent(e);
}

void TF_Erro::SpeedButton1Click(QObject*) { SetModalResult(korva::ui::mrOk); }

void TF_Erro::Copiarinformaestcnicas1Click(QObject*) {
  QString report = QStringLiteral("****** Mensagem Exibida ******\n");
  for (const QString& line : Memo1->Lines()) report += line + QLatin1Char('\n');
  report += QLatin1Char('\n');
  report += QStringLiteral("****** Mensagem Técnica ******\n");
  report += sMensagemTecnica + QLatin1Char('\n');
  korva::ui::Clipboard::SetAsText(report);
}

QString TF_Erro::TranslatedText(const QString& message) {
  try {
    Q_Mensagem.Close();
    Q_Mensagem.SetDatabaseName(DatabaseName);
    Q_Mensagem.SQL().Clear();
    Q_Mensagem.SQL().Add(QStringLiteral("select KORVA.pkg_erro.mensagem_erro(:1) mensagem from dual"));
    Q_Mensagem.ParamByName(QStringLiteral("1")).SetAsString(message);
    Q_Mensagem.Open();
    const QString text = Q_Mensagem.FieldByName(QStringLiteral("mensagem")).AsString();
    Q_Mensagem.Close();
    return text;
  } catch (...) {
    // The translation itself failed (a lost connection, say): the user still reads the
    // original error, as it came.
    Q_Mensagem.Close();
    return message;
  }
}

void TF_Erro::ShowTranslated(const QString& message, const QString& technical) {
  sMensagemTecnica = technical;
  Memo1->SetText(TranslatedText(message));
  ShowModal();
}

void TF_Erro::RunBlock(const QStringList& lines, const QVariantList& keys) {
  korva::db::Query block(DatabaseName);
  block.SQL().Assign(lines);
  for (int i = 0; i < keys.size(); ++i) block.ParamByName(QStringLiteral("R%1").arg(i)).SetValue(keys[i]);
  block.ExecSQL();
}

namespace {

// Inconsistency lists on screen right now (an accounting error raised while one is shown
// opens another on top).
int listasAbertas = 0;

const QString kTabela = QStringLiteral("KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO");

// "(:R0, :R1, ...)": one bound value per key.
QString listaParametros(int count) {
  QStringList names;
  for (int i = 0; i < count; ++i) names << QStringLiteral(":R%1").arg(i);
  return QStringLiteral("(") + names.join(QStringLiteral(", ")) + QStringLiteral(")");
}

}  // namespace

QVariantList TF_Erro::InconsistencyKeys() {
  korva::db::Query q(DatabaseName);
  q.SQL().Add(QStringLiteral("select rowid CHAVE_LINHA from ") + kTabela);
  q.Open();
  QVariantList keys;
  for (q.First(); !q.Eof(); q.Next()) keys << q.FieldAt(0).AsVariant();
  return keys;
}

void TF_Erro::ListInconsistencies(const QString& message, const QString& technical) {
  // A list raised while another is on screen shows and deletes only the rows its own recording
  // adds: the rows already there belong to the list below it, which still shows them.
  const bool nested = listasAbertas > 0;
  const QVariantList others = nested ? InconsistencyKeys() : QVariantList();

  // The server records the inconsistencies of the failed accounting; if that fails, the
  // handler ends with its error.
  RunBlock({QStringLiteral("BEGIN"), QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"),
            QStringLiteral("END;")});

  QPointer<TF_ProcessarContabilizacaoInconsistencia> below = F_ProcessarContabilizacaoInconsistencia;
  QPointer<TF_ProcessarContabilizacaoInconsistencia> list;
  ++listasAbertas;
  auto release = [&] {
    --listasAbertas;
    if (list) list->Free();
    F_ProcessarContabilizacaoInconsistencia = below;
    if (!nested) {
      RunBlock({QStringLiteral("BEGIN"), QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"),
                QStringLiteral("  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;"), QStringLiteral("END;")});
    } else if (others.isEmpty()) {
      RunBlock({QStringLiteral("DELETE ") + kTabela});  // nothing was there before: all are this run's
    } else {
      // Clearing the whole session's list is the outer run's business.
      RunBlock({QStringLiteral("DELETE ") + kTabela + QStringLiteral(" WHERE ROWID NOT IN ") +
                listaParametros(others.size())},
               others);
    }
  };
  bool listed = false;
  try {
    list = korva::ui::Form::Create<TF_ProcessarContabilizacaoInconsistencia>(DatabaseName);
    F_ProcessarContabilizacaoInconsistencia = list;
    auto& q = list->Q_Inconsistencia;
    q.Close();
    if (!others.isEmpty()) {
      // Before "order by": only the rows this run's recording added.
      QStringList sql = q.SQL().lines();
      sql.insert(3, QStringLiteral(" where i.rowid not in ") + listaParametros(others.size()));
      q.SQL().Assign(sql);
      for (int i = 0; i < others.size(); ++i) q.ParamByName(QStringLiteral("R%1").arg(i)).SetValue(others[i]);
    }
    q.Open();
    if (!q.IsEmpty()) {
      list->ShowModal();
      listed = true;
    }
  } catch (...) {
    release();
    throw;
  }
  release();
  // With nothing recorded, the error must not vanish: show its translation.
  if (!listed) ShowTranslated(message, technical);
}

void TF_Erro::Translate(QObject* Sender, std::exception_ptr E) {
  // An error raised while this window is on screen gets a window of its own: the one shown
  // keeps its message and its technical text.
  if (Modal() || isVisible()) {
    QPointer<TF_Erro> own = korva::ui::Form::Create<TF_Erro>();
    own->DatabaseName = DatabaseName;
    struct Release {
      QPointer<TF_Erro>& w;
      ~Release() {
        if (w) w->Free();
      }
    } release{own};
    own->Translate(Sender, E);
    return;
  }
  const QString message = korva::ui::exceptionText(E);
  // An error that carries its cause apart shows its own text and keeps the cause as the
  // technical one; the cause belongs to this error only.
  QString technical = message;
  try {
    std::rethrow_exception(E);
  } catch (const EErroTecnico& t) {
    technical = t.Causa();
  } catch (...) {
  }
  if (message.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive))
    ListInconsistencies(message, technical);
  else
    ShowTranslated(message, technical);
}
