#pragma once
// The library's frame: its main block (the singletons created at load), the three exported
// entry points the host calls, and what unloading leaves behind.
#include <QDateTime>
#include <functional>

class TF_OrdemCompra;
namespace korva::ui {
class Form;
}

extern "C" {
// Adopts the host's open database session (handle: the host's Session pointer).
void DBSync(void* Ignorado1, void* Handle, void* Ignorado2);
// Creates and shows a purchase-order list window, modally or not.
void Ex_F_OrdemCompra(void* Ignorado, bool Modal);
// Frees what the module created; the host's session stays open.
void LibExit();
}

namespace OrdemCompraBiblioteca {

// The main block: creates the singletons in their order. Runs by itself when the library
// is loaded into a process that already has its application object; a process that links
// the library before creating it (the tests) calls it afterwards. Does nothing when the
// singletons exist.
void Carrega();
// What unloading does: frees every window the module still owns.
void Descarrega();

// The list window the module's application object treats as its main window (nullptr
// when none).
korva::ui::Form* JanelaPrincipal();

// What closing a non-modal main window does: posted, it ends the message loop of the
// host's thread. Tests replace it.
extern std::function<void()> EncerraLacoPrincipal;

// The clock rule of a modal list window: true when the server's and the local clock are at
// most 0.125 day apart (compared in whole seconds, the server clock's resolution).
bool RelogiosProximos(const QDateTime& Servidor, const QDateTime& Local);

}  // namespace OrdemCompraBiblioteca
