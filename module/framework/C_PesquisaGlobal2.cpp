#include "module/framework/C_PesquisaGlobal2.h"

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* owner) : TF_Global_Form5(owner) {}
TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;
QVariant TF_PesquisaGlobal2::Open(const QString&, int, int, int, pgStyle) { return {}; }
QString TF_PesquisaGlobal2::Predicado(const QString&, const QString&) { return {}; }
