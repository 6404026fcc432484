#include "module/framework/C_PesquisaGlobal5Report.h"

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* owner) : TF_Global_Form5(owner) {}
TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;
QStringList* TF_PesquisaGlobal5Report::Open() { return nullptr; }
QString TF_PesquisaGlobal5Report::Predicado(const QString&, const QString&) { return {}; }
