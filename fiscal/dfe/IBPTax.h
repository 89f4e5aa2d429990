#pragma once
// The IBPT approximate-tax table: the federal, state and municipal tax
// percentages per NCM product code, NBS service code and LC 116 service item
// that retail documents quote to the consumer.
//
// The table is read from the ";"-separated file IBPT distributes (a file, a
// stream, lines, or downloaded from URLDownload), looked up by code, exported
// in five text formats (Windows-1252), and the IBPT web API is asked for the
// taxes of one product or service.
//
// Settings (configuracao.ini [GERAL], read when the component is created and
// open to change afterwards): IBPT_URL_DOWNLOAD (the table file's address,
// empty by default), IBPT_URL_API (the web API's base address; blank: the public one) and the secret
// IBPT_TOKEN (the API's access token, kept through platform/security). The
// token goes in the query string, as the API asks, and never into a log line
// or an error text.
#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/money/Currency.h"
#include "fiscal/dfe/DataHora.h"
#include "fiscal/dfe/Excecoes.h"

namespace dfe {

class EVUVeIBPTax : public EVUVeDFeException {
 public:
  using EVUVeDFeException::EVUVeDFeException;
};

// A list of table lines that is not there at all.
class EFilerError : public std::runtime_error {
 public:
  explicit EFilerError(const QString& msg) : std::runtime_error(msg.toStdString()), message_(msg) {}
  const QString& Message() const { return message_; }

 private:
  QString message_;
};

// Kind of code of a row.
enum TVUVeIBPTaxTabela : int { tabNCM = 0, tabNBS = 1, tabLST = 2 };
// Export format.
enum TVUVeIBPTaxExporta : int { exTXT = 0, exCSV = 1, exDSV = 2, exXML = 3, exHTML = 4 };

struct TVUVeIBPTaxRegistro {
  QString NCM;      // the code: NCM, NBS or LC 116 item, as in the file
  QString Excecao;  // the NCM's "ex", empty when none
  TVUVeIBPTaxTabela Tabela = tabNCM;
  QString Descricao;
  double FederalNacional = 0;  // percent
  double FederalImportado = 0;
  double Estadual = 0;
  double Municipal = 0;
};

// The rows of a table; the list owns them.
class TVUVeIBPTaxRegistros {
 public:
  // A new row, appended.
  TVUVeIBPTaxRegistro* New();
  TVUVeIBPTaxRegistro* Items(int Index) const { return FItens.at(static_cast<std::size_t>(Index)).get(); }
  TVUVeIBPTaxRegistro* GetItem(int Index) const { return Items(Index); }
  // Replaces the row at Index (the list takes it).
  void SetItem(int Index, std::unique_ptr<TVUVeIBPTaxRegistro> Value);
  int Count() const { return static_cast<int>(FItens.size()); }
  bool isEmpty() const { return FItens.empty(); }
  void Clear() { FItens.clear(); }
  void Delete(int Index);

  auto begin() const { return FItens.begin(); }
  auto end() const { return FItens.end(); }

 private:
  std::vector<std::unique_ptr<TVUVeIBPTaxRegistro>> FItens;
};

// What the web API answers (fields shared by products and services).
struct TVUVeIBPTaxDTOBase {
  QString Codigo;
  QString UF;
  QString Descricao;
  double Nacional = 0;
  double Estadual = 0;
  double Municipal = 0;
  double Importado = 0;
  DataHora VigenciaInicio;
  DataHora VigenciaFim;
  QString Chave;
  QString Versao;
  QString Fonte;
  double Valor = 0;
  Currency ValorTributoNacional;
  Currency ValorTributoEstadual;
  Currency ValorTributoMunicipal;
  Currency ValorTributoImportado;
  QString JSON;  // the answer as received
};
struct TVUVeIBPTaxProdutoDTO : TVUVeIBPTaxDTOBase {
  int EX = 0;
};
struct TVUVeIBPTaxServicoDTO : TVUVeIBPTaxDTOBase {
  QString Tipo;
};

class TVUVeIBPTax {
 public:
  static constexpr const char* CHAVE_URL_DOWNLOAD = "IBPT_URL_DOWNLOAD";
  static constexpr const char* CHAVE_URL_API = "IBPT_URL_API";
  static constexpr const char* CHAVE_TOKEN = "IBPT_TOKEN";
  static QString URLBaseAPIPadrao();

  TVUVeIBPTax();

  const TVUVeIBPTaxRegistros& Itens() const { return FItens; }
  // The raw lines of the table text last loaded.
  QStringList Arquivo;
  QString URLDownload;
  QString VersaoArquivo() const { return FVersaoArquivo; }
  QString ChaveArquivo() const { return FChaveArquivo; }
  DataHora VigenciaInicio() const { return FVigenciaInicio; }
  DataHora VigenciaFim() const { return FVigenciaFim; }
  QString Fonte;
  QString Token;
  QString CNPJEmpresa;
  QString URLBaseAPI;
  // Each table line that cannot be read, with the reason.
  std::function<void(const QString& ALinha, const QString& AErro)> OnErroImportacao;
  // Time-out of a request, in milliseconds.
  int TimeOut = 30000;

  // A table file (decoded by its byte-order mark, else as UTF-8 when it is
  // valid UTF-8, else as Windows-1252); a blank name downloads the table
  // unless Arquivo already holds lines. True when a row was read.
  bool AbrirTabela(const QString& AFileName);
  bool AbrirTabela(QIODevice& AConteudoArquivo);
  // nullptr raises EFilerError.
  bool AbrirTabela(const QStringList* AConteudoArquivo);
  bool DownloadTabela();

  // The first row of the code (trimmed; case ignored, or a part of the code
  // with BuscaParcial) with this exception and kind; nullptr when none.
  const TVUVeIBPTaxRegistro* Procurar(const QString& ACodigo, const QString& AEX, TVUVeIBPTaxTabela ATabela,
                                      bool BuscaParcial = false) const;
  // The first row of the code, whatever its exception and kind, copied out;
  // false (and nothing changed) when none.
  bool Procurar(const QString& ACodigo, QString& ex, QString& descricao, int& tabela, double& aliqFedNac,
                double& aliqFedImp, double& aliqEstadual, double& aliqMunicipal, bool BuscaParcial = false) const;

  void Exportar(const QString& AArquivo, TVUVeIBPTaxExporta ATipo) const;
  void Exportar(const QString& AArquivo, const QString& ADelimitador, bool AQuoted) const;

  TVUVeIBPTaxProdutoDTO API_ConsultarProduto(const QString& ANCM, const QString& AUF, int AExcecao,
                                             const QString& ACodigoProprio, const QString& ADescricaoProduto,
                                             const QString& AUnidadeMedida, double AValorUnitario,
                                             const QString& AGtin);
  TVUVeIBPTaxServicoDTO API_ConsultarServico(const QString& ANBS_LC116, const QString& AUF,
                                             const QString& ADescricaoServico, const QString& AUnidadeMedida,
                                             double AValorUnitario);

  // The answer bytes of the last request and whether it declared UTF-8.
  const QByteArray& HTTPResponse() const { return FHTTPResponse; }
  bool RespIsUTF8() const { return FRespIsUTF8; }

 private:
  int CarregarItensDoArquivo();
  void HTTPGet(const QString& URL);
  QString DecodificarResposta() const;
  void ExigirTabelaAberta() const;
  void GravarTexto(const QString& AArquivo, const QString& texto) const;
  QString TextoDelimitado(const QString& ADelimitador, bool AQuoted) const;
  void VerificarConfiguracaoAPI() const;
  QString ConsultarAPI(const QString& caminho, const QList<QPair<QString, QString>>& parametros);
  void ErroImportacao(const QString& linha, const QString& erro) const;

  TVUVeIBPTaxRegistros FItens;
  QString FVersaoArquivo;
  QString FChaveArquivo;
  DataHora FVigenciaInicio;
  DataHora FVigenciaFim;
  QByteArray FHTTPResponse;
  bool FRespIsUTF8 = false;
  bool FRespCharset = false;  // the answer named its charset
};

// One line of the table text split into its fields: ";" separates; a field
// may be enclosed in double quotes (a doubled quote inside is one); the
// characters from code 1 to the blank after a separator are skipped; a
// separator ending the line gives a last, empty field; text after a closing
// quote starts a field of its own. An empty line gives no field.
QStringList SepararCamposIBPT(const QString& linha);

}  // namespace dfe
