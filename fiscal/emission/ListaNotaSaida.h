#pragma once
// The outgoing invoices of a company as the NF-e form lists them, the list's
// filter, the deletion of an invoice still being typed and the XML stored
// with an invoice.
//
// Every value of the filter is a bound parameter, the company too; the list
// query keeps one reserved line that the filter replaces.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace db {
class Connection;
}

// States of nota_saida.id_situacao.
inline constexpr int kNotaSaidaEmDigitacao = 0;
inline constexpr int kNotaSaidaAutorizada = 11;
inline constexpr int kNotaSaidaCancelada = 2;

enum class TipoDataNotaSaida { Emissao, Saida, Cancelamento };

struct FiltroNotaSaida {
  int idEmpresa = 0;
  TipoDataNotaSaida tipoData = TipoDataNotaSaida::Emissao;
  QDate inicio, fim;  // the end day is included whole
  int idCliente = 0;  // 0: every customer
  int situacao = -1;  // -1 every state, else 0, 11 or 2
  QString cfop;       // blank: every CFOP
  int finalidade = 99;  // 99 every purpose, else 0, 3, 7, 8 or 9
};

// The list query; its second-to-last line is the reserved filter line.
QString SqlListaNotaSaida();

// The reserved line's replacement and the values of its parameters.
struct CondicaoNotaSaida {
  QString where;
  QVariantMap parametros;
};
CondicaoNotaSaida MontarFiltroNotaSaida(const FiltroNotaSaida& f);

// The purpose values of the filter's entries "Todas", "Normal (Saída)",
// "Devolução (Saída)", "Devolução (Entrada)", "Normal (Entrada)",
// "Garantia (Saída)".
int FinalidadeDoFiltro(int indice);

enum class ExclusaoNotaSaida { Excluida, JaEnviada, NaoEncontrada };

// Removes the invoice's duplicates, items, referenced documents and header
// in one transaction, after locking the header and finding it still in
// state 0 (another terminal may have sent it since it was listed).
ExclusaoNotaSaida ExcluirNotaSaida(db::Connection& c, int idNota, int idEmpresa);

// The XML stored with the invoice and its authorisation key; an empty XML
// when none is stored.
struct XmlNotaSaida {
  QByteArray xml;
  QString chave;
};
XmlNotaSaida LerXmlNotaSaida(db::Connection& c, int idNota, int idEmpresa);
void GravarXmlNotaSaida(db::Connection& c, int idNota, int idEmpresa, const QByteArray& xml);

// The key as a file name: its digits only (a stored key never names a
// folder), empty when it has none.
QString NomeArquivoChave(const QString& chave);
