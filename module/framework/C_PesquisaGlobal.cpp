#include "module/framework/C_PesquisaGlobal.h"

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* owner) : TF_Global_Form5(owner) {}
TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;
QVariant TF_PesquisaGlobal::Open() { return {}; }
QVariant TF_PesquisaGlobal::GetResults(int Index) const { return Results.value(Index - 1); }
void OrdenaPorColuna(korva::ui::DbGrid*, korva::ui::GridColumn&) {}
