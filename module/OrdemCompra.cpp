#include "module/OrdemCompra.h"

#include <QApplication>
#include <QList>
#include <QMetaObject>
#include <QPointer>

#include "module/core/U_Datamodule_Library.h"
#include "module/core/U_Erro.h"
#include "module/core/U_KORVA.h"
#include "module/framework/C_PesquisaGlobal.h"
#include "module/framework/C_PesquisaGlobal2.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/C_PesquisaGlobal5Report.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "platform/db/Field.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Prompts.h"

// The global search dialogs the main block creates (declared with their classes).
QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;
QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;
QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;
QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;

namespace {

// The windows the module's application object owns: destroyed when the library unloads,
// unless freed before.
QList<QPointer<QObject>>& possuidos() {
  static QList<QPointer<QObject>> lista;
  return lista;
}

QPointer<korva::ui::Form>& principal() {
  static QPointer<korva::ui::Form> p;
  return p;
}

bool& handlerInstalado() {
  static bool b = false;
  return b;
}

template <class T>
T* possui(T* o) {
  possuidos().append(QPointer<QObject>(o));
  return o;
}

template <class T>
void libera(QPointer<T>& global) {
  T* o = global.data();
  global = nullptr;
  if (!o) return;
  if constexpr (std::is_base_of_v<korva::ui::Form, T>)
    o->Free();
  else
    delete o;
}

// The exports need the singletons: loaded into a process without its application object,
// or called after LibExit, the module refuses instead of touching what does not exist.
void exigeCarregado() {
  if (!DataModule_Library)
    throw korva::Error(QStringLiteral("Módulo não inicializado: carregue a biblioteca depois de criar a aplicação e "
                                      "não a use depois de LibExit."));
}

// The error window: every error, an EErroTecnico with the cause it carries, goes there once
// DBSync has run.
void trataExcecao(std::exception_ptr e) {
  if (!F_Erro) std::rethrow_exception(e);
  F_Erro->Translate(nullptr, e);
}

void removeExceptionHandler() {
  if (!handlerInstalado()) return;
  korva::ui::setExceptionHandler({});
  handlerInstalado() = false;
}

// A list window created through the application object; the first one while there is no
// main window becomes it. Closing a non-modal main window ends the host's message loop.
TF_OrdemCompra* criaJanelaLista() {
  TF_OrdemCompra* f = korva::ui::Form::Create<TF_OrdemCompra>();
  possui(f);
  if (!principal()) principal() = f;
  auto base = f->OnClose;
  QPointer<TF_OrdemCompra> self(f);
  f->OnClose = [self, base](QObject* Sender, korva::ui::CloseAction& Action) {
    if (base) base(Sender, Action);
    if (self && !self->Modal() && Action != korva::ui::caNone && principal() == self.data())
      QMetaObject::invokeMethod(
          qApp,
          [] {
            if (OrdemCompraBiblioteca::EncerraLacoPrincipal) OrdemCompraBiblioteca::EncerraLacoPrincipal();
          },
          Qt::QueuedConnection);
  };
  return f;
}

void MostraOrdemCompra(TF_OrdemCompra* Form, bool Modal) {
  try {
    const QDateTime servidor = DataHoraServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (!Modal) {
      Form->Show();
      return;
    }
    if (OrdemCompraBiblioteca::RelogiosProximos(servidor, local))
      Form->ShowModal();
    else
      korva::ui::MessageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                            korva::ui::MsgType::Warning, korva::ui::mbOK);
  } catch (...) {
    Form->Free();
    throw;
  }
  Form->Free();
}

}  // namespace

namespace OrdemCompraBiblioteca {

std::function<void()> EncerraLacoPrincipal = [] { QCoreApplication::exit(0); };

void Carrega() {
  if (DataModule_Library) return;
  F_PesquisaGlobal = possui(korva::ui::Form::Create<TF_PesquisaGlobal>());
  F_PesquisaGlobal2 = possui(korva::ui::Form::Create<TF_PesquisaGlobal2>());
  F_PesquisaGlobal5 = possui(korva::ui::Form::Create<TF_PesquisaGlobal5>());
  F_PesquisaGlobal5Report = possui(korva::ui::Form::Create<TF_PesquisaGlobal5Report>());
  F_Erro = possui(korva::ui::Form::Create<TF_Erro>());
  DataModule_Library = possui(new TDataModule_Library());
  // The short date format is dd/mm/yyyy: the platform's conversions of dates to and from
  // text use that form and nothing changes it.
}

void Descarrega() {
  removeExceptionHandler();
  const QList<QPointer<QObject>> lista = possuidos();
  possuidos().clear();
  for (auto it = lista.rbegin(); it != lista.rend(); ++it) {
    QObject* o = it->data();
    if (!o) continue;
    if (auto* f = qobject_cast<korva::ui::Form*>(o))
      f->Free();
    else
      delete o;
  }
}

korva::ui::Form* JanelaPrincipal() { return principal().data(); }

bool RelogiosProximos(const QDateTime& Servidor, const QDateTime& Local) {
  constexpr qint64 kOitavoDeDia = 3 * 60 * 60;  // 0.125 day
  const qint64 s = Servidor.toSecsSinceEpoch();
  const qint64 l = Local.toSecsSinceEpoch();
  return !(s - kOitavoDeDia > l || s + kOitavoDeDia < l);
}

}  // namespace OrdemCompraBiblioteca

extern "C" {

__attribute__((visibility("default"))) void DBSync(void*, void* Handle, void*) {
  exigeCarregado();
  auto& db = DataModule_Library->Database1;
  korva::ui::setExceptionHandler(trataExcecao);
  handlerInstalado() = true;
  db.CloseDataSets();
  db.Close();
  db.SetHandle(Handle);
  const QString texto = LeParametrosSessao();
  db.SetHandle(nullptr);
  QStringList linhas = texto.split(u'\n');
  if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
  db.SetParams(linhas);
  db.SetHandle(Handle);
  bool inteiro = false;
  int idioma = db.Param(QStringLiteral("LANGUAGE")).trimmed().toInt(&inteiro);
  if (!inteiro) idioma = korva::ui::Portuguese;
  DataModule_Library->siLangDispatcher_Main.SetActiveLanguage(idioma);
}

__attribute__((visibility("default"))) void Ex_F_OrdemCompra(void*, bool Modal) {
  exigeCarregado();
  TF_OrdemCompra* f = criaJanelaLista();
  F_OrdemCompra = f;
  MostraOrdemCompra(f, Modal);
}

__attribute__((visibility("default"))) void LibExit() {
  libera(F_PesquisaGlobal);
  libera(F_PesquisaGlobal2);
  libera(F_PesquisaGlobal5);
  libera(F_PesquisaGlobal5Report);
  libera(F_Erro);
  removeExceptionHandler();
  // List windows left hidden by non-modal calls go before the data module their datasets use.
  for (const QPointer<QObject>& o : possuidos())
    if (auto* f = qobject_cast<TF_OrdemCompra*>(o.data())) f->Free();
  libera(DataModule_Library);
  possuidos().removeAll(QPointer<QObject>());
}

}  // extern "C"

namespace {

// Loading into a process that has its application object creates the singletons; a process
// that is still starting (no application object yet) calls Carrega itself later.
__attribute__((constructor)) void aoCarregar() {
  if (QApplication::instance()) OrdemCompraBiblioteca::Carrega();
}

// Unloading destroys what the module still owns, while the application object lives.
__attribute__((destructor)) void aoDescarregar() {
  if (QCoreApplication::instance()) OrdemCompraBiblioteca::Descarrega();
}

}  // namespace
