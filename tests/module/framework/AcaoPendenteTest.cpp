#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

#include "module/framework/AcaoPendente.h"

using framework::AguardaAcao;
using framework::AguardandoAcao;
using framework::Habilita;
using framework::HabilitadoPelaRegra;

// A control without its action stays disabled whatever is asked of it, and remembers the ask.
TEST(AcaoPendente, ButtonStaysDisabledAndKeepsTheRulesDecision) {
  QWidget janela;
  auto* b = new QPushButton(&janela);
  AguardaAcao(b);
  EXPECT_TRUE(AguardandoAcao(b));
  EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(HabilitadoPelaRegra(b));  // it was enabled before
  Habilita(b, false);
  EXPECT_FALSE(HabilitadoPelaRegra(b));
  Habilita(b, true);
  EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(HabilitadoPelaRegra(b));
  // A plain enable (a whole-window routine) is seen and refused too.
  Habilita(b, false);
  b->setEnabled(true);
  EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(HabilitadoPelaRegra(b));
  // Disabling the window and enabling it again does not free the control either.
  janela.setEnabled(false);
  janela.setEnabled(true);
  EXPECT_FALSE(b->isEnabled());
}

TEST(AcaoPendente, MenuItemStaysDisabled) {
  QAction a(nullptr);
  a.setEnabled(false);
  AguardaAcao(&a);
  EXPECT_FALSE(HabilitadoPelaRegra(&a));
  a.setEnabled(true);
  EXPECT_FALSE(a.isEnabled());
  EXPECT_TRUE(HabilitadoPelaRegra(&a));
  Habilita(&a, false);
  EXPECT_FALSE(HabilitadoPelaRegra(&a));
}

TEST(AcaoPendente, OtherControlsReportTheirOwnState) {
  QPushButton b;
  EXPECT_FALSE(AguardandoAcao(&b));
  b.setEnabled(false);
  EXPECT_FALSE(HabilitadoPelaRegra(&b));
  b.setEnabled(true);
  EXPECT_TRUE(HabilitadoPelaRegra(&b));
}
