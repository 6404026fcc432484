#pragma once
// The module as the host sees it: a fresh suite database with the demo rows, the library's
// singletons created as at load, prompts and modal runs scripted (nothing blocks), and
// LibExit at the end. Sync() hands the test session over as the host does.
#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <memory>
#include <utility>

#include "fixtures/TestDatabase.h"
#include "module/OrdemCompra.h"
#include "module/core/U_Datamodule_Library.h"
#include "platform/db/Session.h"
#include "platform/ui/Form.h"
#include "platform/ui/Prompts.h"

class ModuloTest : public ::testing::Test {
protected:
  void SetUp() override {
    prompts = std::make_unique<korva::ui::ScriptedPrompts>();
    runner = std::make_unique<korva::ui::ScriptedModalRunner>();
    db.loadDemoData();
    OrdemCompraBiblioteca::Carrega();
  }
  void TearDown() override {
    LibExit();
    OrdemCompraBiblioteca::Descarrega();
    korva::db::Session::setServerClockOffset(0);
    runner.reset();
    prompts.reset();
  }

  // Leaves session rows as the host does (name without the prefix, value, order).
  void sessionRows(korva::db::Session& s, const QList<std::pair<QString, QString>>& rows) {
    int order = 10;
    for (const auto& [name, value] : rows) {
      korva::db::ParamMap p{{QStringLiteral("n"), name}, {QStringLiteral("v"), value}, {QStringLiteral("o"), order}};
      s.execute(QStringLiteral("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:n, :v, :o)"), &p);
      order += 10;
    }
  }

  void Sync(korva::db::Session& s) { DBSync(nullptr, s.handle(), nullptr); }
  void Sync() { Sync(db.session()); }

  korva::db::Database& Database1() { return DataModule_Library->Database1; }

  korva::test::TestDatabase db;
  std::unique_ptr<korva::ui::ScriptedPrompts> prompts;
  std::unique_ptr<korva::ui::ScriptedModalRunner> runner;
};
