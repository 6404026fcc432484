// Codes per second of the slip and bill routines, each against a baseline doing the same
// arithmetic and slicing on plain char arrays (ratio = our time / the baseline's), over 1,000
// distinct codes an iteration:
//  - Valida: ValidaCodigoBarras of a 44-digit slip bar code.
//  - Linha: ValidaLinhaDigitavel of a 47-digit typed line, then its conversion to the bar code.
//  - Conta: DecompoeCodBarraArrecadacao of a 44-digit bill (value, due date, general digit,
//    four blocks with their digits).
//  - Corte: a typed line cut by the demo's field rows of bank 237 (read once from the demo
//    database) into a modality row held in memory.
// Codes come one per scan; these are here to catch a query or a regex per code.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <cstring>

#include "bench/BenchDatabase.h"
#include "bench/BenchMain.h"
#include "module/core/Rotinas.h"
#include "module/payment_modality/CodigoBarras.h"
#include "platform/db/Dataset.h"
#include "suite/database/SuiteDatabase.h"

using namespace codigo_barras;

namespace {

// Builds 1,000 numeric codes of three kinds with correct check digits, then times the suite's
// routines and hand-written char-array versions over the same codes. The generators fill one
// shared table, held both as bytes for the baselines and as QString for the suite's routines, so
// no conversion falls inside a timed loop. Each benchmark fetches that table before timing, hands
// both loops to compareTimes, and calls taxas last to turn the measured times into rates. The
// typed-line, bill and cut benchmarks also test what the runs left behind and report an error if
// it is wrong.
constexpr int kCodigos = 1000;

// ---- codes built from the published rules

int resto11(const char* d, int n) {
  int soma = 0, peso = 2;
  for (int i = n - 1; i >= 0; --i) {
    soma += (d[i] - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  return soma % 11;
}
// Weights alternate 2, 1 from the right, and a two-digit product counts as the sum of its digits.
// For 237900000 the products give 9 + 5 + 3 + 4 = 21, so the digit is 9. The outer % 10 turns a 10
// into 0 when the sum is a multiple of ten.
int dv10(const char* d, int n) {
  int soma = 0, peso = 2;
  for (int i = n - 1; i >= 0; --i) {
    const int p = (d[i] - '0') * peso;
    soma += p / 10 + p % 10;
    peso = 3 - peso;
  }
  return (10 - soma % 10) % 10;
}

// Slip k: bank 237, currency 9, factor 1000 + k, k cents, the free field from k.
QByteArray boleto(int k) {
  // The pieces are 4 + 4 + 10 + 25 = 43 digits; the check digit goes in later at index 4. The
  // value field holds k + 1, so slip 0 carries one cent.
  QByteArray sem = "2379" + QByteArray::number(1000 + k % 9000) + QByteArray::number(k + 1).rightJustified(10, '0') +
                   QByteArray::number(k * 7919LL).rightJustified(25, '0');
  const int r = resto11(sem.constData(), 43);
  // Remainders 0, 1 and 10 all give 1, so a slip's digit is never 0. Slip 0 sums to 123, remainder
  // 2, digit 9.
  const int dv = r == 0 || r == 1 || r == 10 ? 1 : 11 - r;
  return sem.left(4) + QByteArray::number(dv) + sem.mid(4);
}
// Moves the free field (from index 19) to the front, in pieces of 5, 10 and 10, each field closed
// by its own digit. These digits land at 9, 20 and 31, the general digit at 32, and factor and
// value fill 33 to 46.
QByteArray linhaDe(const QByteArray& c) {
  const QByteArray f1 = c.left(4) + c.mid(19, 5), f2 = c.mid(24, 10), f3 = c.mid(34, 10);
  return f1 + QByteArray::number(dv10(f1.constData(), 9)) + f2 + QByteArray::number(dv10(f2.constData(), 10)) + f3 +
         QByteArray::number(dv10(f3.constData(), 10)) + c.mid(4, 1) + c.mid(5, 14);
}
// Bill k: segment 1, value identifier 6 or 8, k cents, due 2030-01-01 + k % 28 days.
QByteArray conta(int k) {
  const char id = k % 2 ? '8' : '6';
  QByteArray sem = QByteArray("81") + id + QByteArray::number(k + 1).rightJustified(11, '0') + "0001" + "203001" +
                   QByteArray::number(1 + k % 28).rightJustified(2, '0') + QByteArray::number(k).rightJustified(17, '0');
  int dv;
  // The value identifier picks the modulus: 6 takes modulo 10, 8 takes modulo 11. Here remainders
  // 0 and 1 give 0, unlike the slip's rule.
  if (id == '6') {
    dv = dv10(sem.constData(), 43);
  } else {
    const int r = resto11(sem.constData(), 43);
    dv = r <= 1 ? 0 : (r == 10 ? 1 : 11 - r);
  }
  return sem.left(3) + QByteArray::number(dv) + sem.mid(3);
}

// Index k is the same code in both forms, and linhas[k] is derived from barras[k], which lets
// BM_Linha and BM_Corte check their results against the bar codes.
struct Codigos {
  std::vector<QByteArray> barras, linhas, contas;
  std::vector<QString> barrasQ, linhasQ, contasQ;
  Codigos() {
    for (int k = 0; k < kCodigos; ++k) {
      barras.push_back(boleto(k));
      linhas.push_back(linhaDe(barras.back()));
      contas.push_back(conta(k));
      barrasQ.push_back(QString::fromLatin1(barras.back()));
      linhasQ.push_back(QString::fromLatin1(linhas.back()));
      contasQ.push_back(QString::fromLatin1(contas.back()));
    }
  }
};
const Codigos& codigos() {
  static const Codigos c;
  return c;
}

// Needs query_us and raw_us already set, so it is called after compareTimes. 500 microseconds for
// the 1,000 codes gives 2,000,000 codes a second.
void taxas(benchmark::State& state) {
  state.counters["codes_s"] = kCodigos / (state.counters["query_us"] / 1e6);
  state.counters["raw_codes_s"] = kCodigos / (state.counters["raw_us"] / 1e6);
}

// ---- baselines on char arrays

bool validaRaw(const char* c) {
  int soma = 0, peso = 2;
  for (int i = 43; i >= 0; --i) {
    // Skips the check digit without advancing the weight, so the sum equals resto11 over the 43
    // digits boleto started from.
    if (i == 4) continue;
    soma += (c[i] - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int r = soma % 11;
  return c[4] - '0' == (r == 0 || r == 1 || r == 10 ? 1 : 11 - r);
}

// Both bounds are inclusive, and the weight restarts at 2 on the field's last digit, giving the
// same digit as dv10.
int campo10(const char* d, int primeiro, int ultimo) {
  int soma = 0, peso = 2;
  for (int i = ultimo; i >= primeiro; --i) {
    const int p = (d[i] - '0') * peso;
    soma += p > 9 ? p / 10 + p % 10 : p;
    peso = peso == 2 ? 1 : 2;
  }
  return soma % 10 == 0 ? 0 : 10 - soma % 10;
}

// Undoes linhaDe. barra needs 44 bytes, gets no terminator, and stays untouched when a field digit
// fails.
bool linhaRaw(const char* l, char* barra) {
  if (!(l[9] - '0' == campo10(l, 0, 8) && l[20] - '0' == campo10(l, 10, 19) && l[31] - '0' == campo10(l, 21, 30)))
    return false;
  std::memcpy(barra, l, 4);
  barra[4] = l[32];
  std::memcpy(barra + 5, l + 33, 14);
  std::memcpy(barra + 19, l + 4, 5);
  std::memcpy(barra + 24, l + 10, 10);
  std::memcpy(barra + 34, l + 21, 10);
  return true;
}

int digitoModulo(const char* d, int n, int mod) {
  int soma = 0, peso = 2;
  for (int i = n - 1; i >= 0; --i) {
    const int p = (d[i] - '0') * peso;
    if (mod == 10) {
      soma += p / 10 + p % 10;
      peso = peso == 2 ? 1 : 2;
    } else {
      soma += p;
      peso = peso == 9 ? 2 : peso + 1;
    }
  }
  const int r = soma % mod;
  // Modulo 11 needs no case for remainder 10: 11 - 10 already gives the 1 that conta writes out.
  return mod == 10 ? (r == 0 ? 0 : 10 - r) : (r <= 1 ? 0 : 11 - r);
}

struct ContaRaw {
  // Eleven digits, the block's check digit and a terminator.
  char blocos[4][13];
  int ano, mes, dia;
  double valor;
};

bool contaRaw(const char* c, ContaRaw& out) {
  // Eleven digits can exceed a 32-bit int.
  long long centavos = 0;
  for (int i = 4; i < 15; ++i) centavos = centavos * 10 + (c[i] - '0');
  out.valor = static_cast<double>(centavos) / 100.0;
  // The date starts four digits later when the second digit is 6; conta writes 1 there, so its
  // bills use offset 19.
  const char* data = c + (c[1] == '6' ? 23 : 19);
  auto n = [](const char* p, int k) {
    int v = 0;
    for (int i = 0; i < k; ++i) v = v * 10 + (p[i] - '0');
    return v;
  };
  out.ano = n(data, 4);
  out.mes = n(data + 4, 2);
  out.dia = n(data + 6, 2);
  static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bissexto = (out.ano % 4 == 0 && out.ano % 100 != 0) || out.ano % 400 == 0;
  // The month is tested first so that it never indexes outside dias. A bad date only zeroes the
  // year; the return value depends on the general digit alone.
  if (out.mes < 1 || out.mes > 12 || out.dia < 1 || out.dia > dias[out.mes - 1] + (out.mes == 2 && bissexto))
    out.ano = 0;
  const int mod = c[2] == '6' || c[2] == '7' ? 10 : 11;
  char geral[43];
  std::memcpy(geral, c, 3);
  // Leaves out the general digit at index 3, giving the 43 digits it was computed over.
  std::memcpy(geral + 3, c + 4, 40);
  if (digitoModulo(geral, 43, mod) != c[3] - '0') return false;
  for (int b = 0; b < 4; ++b) {
    // The blocks cut all 44 digits, so the first one includes the general digit.
    std::memcpy(out.blocos[b], c + 11 * b, 11);
    out.blocos[b][11] = static_cast<char>('0' + digitoModulo(out.blocos[b], 11, mod));
    out.blocos[b][12] = 0;
  }
  return true;
}

struct LinhaRaw {
  double codigoBanco, valorDocumento;
  char moeda[2], digito[2], fator[5], campoLivre[26];
};

// The typed line's layout of bank 237 as char-array slices.
void corteRaw(const char* l, LinhaRaw& r) {
  r.codigoBanco = (l[0] - '0') * 100 + (l[1] - '0') * 10 + (l[2] - '0');
  r.moeda[0] = l[3];
  r.moeda[1] = 0;
  std::memcpy(r.campoLivre, l + 4, 5);
  // Starting at 10, and at 21 below, steps over the field digits at 9 and 20, so the pieces join
  // into the 25-digit free field.
  std::memcpy(r.campoLivre + 5, l + 10, 10);
  std::memcpy(r.campoLivre + 15, l + 21, 10);
  r.campoLivre[25] = 0;
  r.digito[0] = l[32];
  r.digito[1] = 0;
  std::memcpy(r.fator, l + 33, 4);
  r.fator[4] = 0;
  long long centavos = 0;
  for (int i = 37; i < 47; ++i) centavos = centavos * 10 + (l[i] - '0');
  r.valorDocumento = static_cast<double>(centavos) / 100.0;
}

// ---- benchmarks

void BM_Valida(benchmark::State& state) {
  const Codigos& c = codigos();
  int ok = 0;
  bench::compareTimes(
      state,
      [&] {
        for (const QByteArray& b : c.barras) ok += validaRaw(b.constData());
      },
      [&] {
        for (const QString& b : c.barrasQ) ok += ValidaCodigoBarras(b);
      },
      true);
  benchmark::DoNotOptimize(ok);
  taxas(state);
}

void BM_Linha(benchmark::State& state) {
  const Codigos& c = codigos();
  char barra[44];
  int ok = 0;
  QString convertido;
  bench::compareTimes(
      state,
      [&] {
        for (const QByteArray& l : c.linhas) ok += linhaRaw(l.constData(), barra);
      },
      [&] {
        for (const QString& l : c.linhasQ)
          if (ValidaLinhaDigitavel(l)) convertido = ConverteLinhaDigitavelCodigoBarras(l);
      },
      true);
  // convertido holds the last line's conversion and stays empty if no line was accepted.
  if (convertido != c.barrasQ.back()) state.SkipWithError("conversion");
  benchmark::DoNotOptimize(ok);
  taxas(state);
}

void BM_Conta(benchmark::State& state) {
  const Codigos& c = codigos();
  const QDate emissao(2026, 12, 1);
  ContaRaw raw{};
  TCodBarFEBRABAN conta;
  int ok = 0;
  bench::compareTimes(
      state,
      [&] {
        for (const QByteArray& b : c.contas) ok += contaRaw(b.constData(), raw);
      },
      [&] {
        for (const QString& b : c.contasQ) DecompoeCodBarraArrecadacao(b, conta, emissao);
      },
      true);
  // The baseline must accept every bill once per iteration: 50 iterations need ok at 50,000.
  if (!conta.DataVencimento.isValid() || ok != kCodigos * static_cast<int>(state.iterations()))
    state.SkipWithError("bills");
  taxas(state);
}

// The modality row's slip columns held in memory, one row being inserted.
class Linha : public korva::db::Dataset {
protected:
  // Declares columns only; the single row comes from the Append in BM_Corte.
  void InternalOpen() override {
    using korva::db::FieldType;
    beginFill({{QStringLiteral("CODIGO_BANCO"), FieldType::Float, 0},
               {QStringLiteral("MOEDA"), FieldType::String, 2},
               {QStringLiteral("DIGITO_CODIGO_BARRA"), FieldType::String, 2},
               {QStringLiteral("FATOR_VENCIMENTO"), FieldType::String, 10},
               {QStringLiteral("VALOR_DOCUMENTO"), FieldType::Float, 0},
               {QStringLiteral("CAMPO_LIVRE"), FieldType::String, 50},
               {QStringLiteral("CARTEIRA"), FieldType::String, 10},
               {QStringLiteral("NOSSO_NUMERO"), FieldType::String, 30}});
  }
};

void BM_Corte(benchmark::State& state) {
  const Codigos& c = codigos();
  LayoutBoleto layout;
  {
    // The database lives only inside this block; the layout is kept outside it, so the timed cuts
    // run after it is gone.
    bench::ThrowawayDatabase base(QStringLiteral("Data_Base"), [] { korva::suite::registerPackages(); });
    korva::suite::upgrade(*base.session);
    korva::suite::loadDemoData(*base.session, QStringLiteral("BENCH"), QStringLiteral("BENCH_CONSULTA"));
    layout = LeLayoutBoleto(TipoCodBarPadrao(237), kLayoutLinhaDigitavel);
  }
  // corteRaw fills six values; a shorter layout would give the suite's side less work and skew the
  // ratio.
  if (layout.campos.size() < 6) {
    state.SkipWithError("the demo's typed-line rows of bank 237");
    return;
  }
  Linha linha;
  linha.SetCachedUpdates(true);
  linha.Open();
  // Every cut overwrites this one row, which is never posted here.
  linha.Append();
  LinhaRaw raw{};
  bench::compareTimes(
      state,
      [&] {
        for (const QByteArray& l : c.linhas) corteRaw(l.constData(), raw);
      },
      [&] {
        for (const QString& l : c.linhasQ) CortaCodigoBoleto(layout, l, linha);
      },
      true);
  benchmark::DoNotOptimize(raw);
  // From index 19 the bar code is the free field, so this shows that the last cut joined its
  // pieces in order without the field digits.
  if (linha.FieldByName(QStringLiteral("CAMPO_LIVRE")).AsString() != c.barrasQ.back().mid(19))
    state.SkipWithError("cut");
  taxas(state);
}

BENCHMARK(BM_Valida)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Linha)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Conta)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Corte)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks<QApplication>(argc, argv, "bench_boletos"); }
