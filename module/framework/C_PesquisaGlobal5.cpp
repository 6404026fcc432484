#include "module/framework/C_PesquisaGlobal5.h"

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* owner) : TF_Global_Form5(owner) {}
TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;
QVariant TF_PesquisaGlobal5::Open(const QString&, int, int, int, pgStyle, const QString&) { return {}; }
QString TF_PesquisaGlobal5::Predicado(const QString&, const QString&) { return {}; }
