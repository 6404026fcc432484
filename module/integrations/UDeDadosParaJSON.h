#pragma once
// One item of a field map: a query column (or fixed key), the member name of an outside JSON
// interface and the JSON kind of its value. A map is an ordered list of keys, each owning its
// item; duplicate and blank keys are kept as given.
#include <QList>
#include <QString>
#include <memory>
#include <utility>

enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

class TDeDadosParaJSON {
public:
  TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon);
  ~TDeDadosParaJSON();
  TDeDadosParaJSON(const TDeDadosParaJSON&) = delete;
  TDeDadosParaJSON& operator=(const TDeDadosParaJSON&) = delete;

  const QString& NomeColunaDataSet() const { return FNomeColunaDataSet; }
  void SetNomeColunaDataSet(const QString& Value) { FNomeColunaDataSet = Value; }
  const QString& NomeColunaAPI() const { return FNomeColunaAPI; }
  void SetNomeColunaAPI(const QString& Value) { FNomeColunaAPI = Value; }
  TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
  void SetTipoDoCampoJSON(TJSONTipoCampo Value) { FTipoDoCampoJSON = Value; }

  // Items alive in the process (what a finalization must bring back down).
  static int Vivos();

private:
  QString FNomeColunaDataSet;
  QString FNomeColunaAPI;
  TJSONTipoCampo FTipoDoCampoJSON;
};

class TMapaDadosParaJSON {
public:
  // The entry owns the item.
  void Add(const QString& Chave, TDeDadosParaJSON* Item);
  int Count() const { return static_cast<int>(entradas_.size()); }
  const QString& Strings(int i) const { return entradas_.at(i).first; }
  TDeDadosParaJSON* Objects(int i) const { return entradas_.at(i).second.get(); }
  // Frees every entry's item, then forgets the entries.
  void Clear();

private:
  std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> entradas_;
};

// One line of a map's table: key (also the item's column), member name, kind.
struct LinhaMapa {
  const char* Chave;
  const char* API;
  TJSONTipoCampo Tipo;
};

// A map built from its table, in order.
TMapaDadosParaJSON* CriaMapa(std::initializer_list<LinhaMapa> Linhas);
// A map of keys only: its items carry no names, the key is the member's name.
TMapaDadosParaJSON* CriaMapaDeChaves(std::initializer_list<std::pair<const char*, TJSONTipoCampo>> Linhas);
// Frees a map with its items and clears the pointer.
void LiberaMapa(TMapaDadosParaJSON*& Mapa);
