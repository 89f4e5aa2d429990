#pragma once
// Small helpers the CF-e writers' source files share, the sale's and the
// cancellation's (not for other users).
#include <QString>
#include <cstdint>

#include "platform/money/Currency.h"
#include "fiscal/dfe/Gerador.h"
#include "fiscal/dfe/TextoXML.h"
#include "fiscal/sat/CFe.h"
#include "platform/text/CheckDigits.h"

namespace vvnCFe::escritaCFe {

inline const QString kConteudoInvalido = QStringLiteral("Conteúdo inválido");
inline const QString kMaximoOcorrencias = QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ");

// Layout versions as Currency ten-thousandths.
inline constexpr std::int64_t kVersao007 = 700;
inline constexpr std::int64_t kVersao008 = 800;
inline constexpr std::int64_t kVersao009 = 900;
inline constexpr std::int64_t kVersao010 = 1000;

inline QString digitos(const QString& s) { return txt::ApenasDigitos(s); }
inline bool emBranco(const QString& s) { return dfe::TrimControle(s).isEmpty(); }
// The occurrence of a row written only under a condition (-1 skips it).
inline std::int16_t se(bool condicao, std::int16_t ocorrencias) { return condicao ? ocorrencias : -1; }
inline bool positivo(dfe::Currency v) { return v > dfe::Currency(); }
// Whether a + b is above 0, also for values whose sum a Currency cannot hold
// (a read document may carry any number).
inline bool somaPositiva(dfe::Currency a, dfe::Currency b) {
  std::int64_t soma = 0;
  if (__builtin_add_overflow(a.Bruto(), b.Bruto(), &soma)) return a.Bruto() > 0;
  return soma > 0;
}

// A document's text filters and indentation into its writer's generator.
template <class Documento>
void AplicarOpcoesTexto(dfe::TGerador& g, const Documento& doc) {
  g.Opcoes.RetirarAcentos = doc.RetirarAcentos;
  g.Opcoes.RetirarEspacos = doc.RetirarEspacos;
  g.Opcoes.IdentarXML = doc.IdentarXML;
  g.Opcoes.TamanhoIdentacao = doc.TamanhoIdentacao;
}

// The layout ids and descriptions of one list of observations for the tax
// authority, as a layout names them.
struct TextosObsFisco {
  const char* idLista;
  const char* descricaoLista;  // of the alert on too many entries
  const char* idGrupo;
  const char* descricaoCampo;  // of the entry's xCampo attribute
  const char* idTexto;
  const char* descricaoTexto;  // of its xTexto
};

// The alert on a list longer than the layout allows.
void AlertarMaximo(dfe::TGerador& g, const QString& ID, const QString& TAG, const QString& descricao, int quantidade,
                   int maximo);

// Each entry as an obsFisco group with its xCampo (trimmed, escaped) as the
// attribute and its xTexto inside; at most 10 entries, an xCampo of 1 to 20
// characters, an xTexto of 1 to 60.
void EscreverObsFisco(dfe::TGerador& g, const TobsFiscoCollection& lista, const TextosObsFisco& textos);

}  // namespace vvnCFe::escritaCFe
