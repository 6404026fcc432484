#include "module/core/U_Erro.h"

#include <QStyle>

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

void TF_Erro::ShowTranslated(const QString& message) {
  sMensagemTecnica = message;
  Memo1->SetText(TranslatedText(message));
  ShowModal();
}

void TF_Erro::RunBlock(const QStringList& lines) {
  korva::db::Query block(DatabaseName);
  block.SQL().Assign(lines);
  block.ExecSQL();
}

void TF_Erro::ListInconsistencies(const QString& message) {
  // The server records the inconsistencies of the failed accounting; if that fails, the
  // handler ends with its error.
  RunBlock({QStringLiteral("BEGIN"), QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"),
            QStringLiteral("END;")});
  const QStringList clear = {QStringLiteral("BEGIN"),
                             QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"),
                             QStringLiteral("  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;"), QStringLiteral("END;")};
  bool listed = false;
  try {
    F_ProcessarContabilizacaoInconsistencia =
        korva::ui::Form::Create<TF_ProcessarContabilizacaoInconsistencia>(DatabaseName);
    auto& q = F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia;
    q.Close();
    q.Open();
    if (!q.IsEmpty()) {
      F_ProcessarContabilizacaoInconsistencia->ShowModal();
      listed = true;
    }
  } catch (...) {
    if (F_ProcessarContabilizacaoInconsistencia) F_ProcessarContabilizacaoInconsistencia->Free();
    RunBlock(clear);
    throw;
  }
  if (F_ProcessarContabilizacaoInconsistencia) F_ProcessarContabilizacaoInconsistencia->Free();
  RunBlock(clear);
  // With nothing recorded, the error must not vanish: show its translation.
  if (!listed) ShowTranslated(message);
}

void TF_Erro::Translate(QObject*, std::exception_ptr E) {
  const QString message = korva::ui::exceptionText(E);
  if (message.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive))
    ListInconsistencies(message);
  else
    ShowTranslated(message);
}
