/*
 * Sets the plain footer caption and leaves out the header band's logo hook.
 */
#include "module/framework/U_Relatorio_Default.h"

TF_Relatorio_Default::TF_Relatorio_Default(QObject* owner)
    : RelatorioPadrao(owner, QStringLiteral("KORVA - Sistemas Corporativos"), false) {
  setObjectName(QStringLiteral("F_Relatorio_Default"));
}
