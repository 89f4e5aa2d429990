#pragma once
// The 44-digit access key of the national fiscal documents: building it, its
// check digit and random numeric code, checking a key and reading its parts;
// the state and year-month checks the key rules use; display formats.
//
// Positions (from 1): 1-2 state (cUF), 3-6 YYMM of the issue date, 7-20 CNPJ
// (or CPF after three zeros), 21-22 model, 23-25 series, 26-34 number, 35
// emission type, 36-43 numeric code (or 36 a site digit and 37-43 the code),
// 44 check digit. CF-e SAT keys (model 59) carry the 9-digit equipment serial
// in 23-31 and the code in 38-43.
#include <QString>
#include <cstdint>
#include <functional>

#include "fiscal/dfe/DataHora.h"

namespace dfe {

// A source of pseudo-random integers: given n, a number from 0 up to, not including, n.
using FonteAleatoria = std::function<quint32(quint32 limite)>;
// The system's generator (QRandomGenerator::global()).
FonteAleatoria FonteAleatoriaPadrao();

struct DadosChaveAcesso {
  int codigoUF = 0;
  DataHora emissao;  // only year and month are used, as written (no zone conversion)
  QString cnpjCpf;   // punctuation allowed
  int serie = 0;
  int numero = 0;
  int tipoEmissao = 1;  // the tpEmis digit
  int codigo = 0;       // cNF; 0 (or -1) draws one
  int modelo = 55;
  int digitoSite = -1;  // -1: none (the code has 8 digits), else the code has 7
};

// The 44-digit key. Each number is filled on the left with zeros to its width
// (a longer one keeps its leftmost digits); a code of 0 or -1 is drawn with
// SortearCodigoNumerico, one below -1 is written as 0.
QString GerarChaveAcesso(const DadosChaveAcesso& dados, const FonteAleatoria& fonte = FonteAleatoriaPadrao());

// A numeric code of that many digits (7 or 8) that ValidarCodigoNumerico accepts.
int SortearCodigoNumerico(int numero, int digitos, const FonteAleatoria& fonte = FonteAleatoriaPadrao());
// False for the document number itself and for the codes a key must not carry
// (repeated digits, ascending runs) of that many digits.
bool ValidarCodigoNumerico(int codigo, int numero, int digitos);

// The check digit of the first 43 digits (non-digits are dropped first);
// false when there are not exactly 43 digits.
bool CalcularDigitoChave(const QString& chave, int& digito);
// A 44-digit key (punctuation allowed) whose check digit, state, year-month
// and issuer CNPJ or CPF are valid.
bool ValidarChaveAcesso(const QString& chave);

QString ExtrairModeloChaveAcesso(const QString& chave);
int ExtrairUFChaveAcesso(const QString& chave);
// The issuer's CNPJ (14 digits) or CPF (11 digits) by the rules of the model.
QString ExtrairCNPJCPFChaveAcesso(const QString& chave);
// The series; for model 59 the 9-digit equipment serial.
int ExtrairSerieChaveAcesso(const QString& chave);
int ExtrairCodigoChaveAcesso(const QString& chave);
// The emission type; 0 for model 59.
int ExtrairTipoEmissaoChaveAcesso(const QString& chave);
int ExtrairDigitoChaveAcesso(const QString& chave);

// The IBGE state codes, and 90 and 91.
bool ValidarCodigoUF(int codigo);
// The state abbreviations (upper case) and EX.
bool ValidarUF(const QString& uf);
// Four digits whose last two are a month.
bool ValidarAnoMes(const QString& anoMes);
// A non-empty text of the digits 0 to 9 only.
bool TextoNumerico(const QString& texto);

// The key's digits in groups of four separated by a blank.
QString FormatarChaveAcesso(const QString& chave);
// A document number as 000.001.234.
QString FormatarNumeroDocumento(const QString& numero);

}  // namespace dfe
