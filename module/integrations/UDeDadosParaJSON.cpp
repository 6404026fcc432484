/*
 * Implements field maps as ordered lists of key and owned item, and counts the items alive.
 * CriaMapa and CriaMapaDeChaves return a raw pointer that the caller owns and hands back to
 * LiberaMapa, which ignores a null pointer and nulls the one it frees, so a repeated call does
 * nothing.
 */
#include "module/integrations/UDeDadosParaJSON.h"

#include <atomic>

namespace {
// Constant-initialised, so it already holds 0 when maps are built at library load, before ordinary
// static constructors run.
std::atomic<int> vivos{0};
}

TDeDadosParaJSON::TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(ANomeColunaDataSet), FNomeColunaAPI(ANomeColunaAPI), FTipoDoCampoJSON(ATipoDoCampoJSon) {
  ++vivos;
}

TDeDadosParaJSON::~TDeDadosParaJSON() { --vivos; }

int TDeDadosParaJSON::Vivos() { return vivos; }

void TMapaDadosParaJSON::Add(const QString& Chave, TDeDadosParaJSON* Item) {
  entradas_.emplace_back(Chave, std::unique_ptr<TDeDadosParaJSON>(Item));
}

void TMapaDadosParaJSON::Clear() {
  for (auto& e : entradas_) e.second.reset();
  entradas_.clear();
}

TMapaDadosParaJSON* CriaMapa(std::initializer_list<LinhaMapa> Linhas) {
  auto* m = new TMapaDadosParaJSON;
  for (const LinhaMapa& l : Linhas) {
    const QString chave = QString::fromUtf8(l.Chave);
    m->Add(chave, new TDeDadosParaJSON(chave, QString::fromUtf8(l.API), l.Tipo));
  }
  return m;
}

TMapaDadosParaJSON* CriaMapaDeChaves(std::initializer_list<std::pair<const char*, TJSONTipoCampo>> Linhas) {
  auto* m = new TMapaDadosParaJSON;
  for (const auto& [chave, tipo] : Linhas) m->Add(QString::fromUtf8(chave), new TDeDadosParaJSON({}, {}, tipo));
  return m;
}

void LiberaMapa(TMapaDadosParaJSON*& Mapa) {
  if (!Mapa) return;
  Mapa->Clear();
  delete Mapa;
  Mapa = nullptr;
}
