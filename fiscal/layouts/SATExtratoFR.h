#pragma once
// The template-driven CF-e receipt: no layout of its own; the template named
// by FastExtrato receives eight one-table data sets under fixed names, the
// variable isCancelado and the QR-code pictures, and prints, previews or
// exports the prepared report as PDF (file or stream) or HTML.
//
//   vvnSAT::TVUVeSATExtratoFR extrato;
//   extrato.FastExtrato = QStringLiteral("modelos/extrato.fr3");  // a file, or the template text itself
//   extrato.ImprimirExtrato(&cfe);
//
// This program has no template runtime: templates run through one engine
// (DefinirMotorModeloExtrato); the default one refuses every template with
// "Modelo de extrato FastReport não suportado nesta versão.". The data sets
// are filled whatever the engine, so they are the contract a template sees.
#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "fiscal/layouts/SATExtratoFortes.h"
#include "platform/db/MemTable.h"

namespace vvnSAT {

// The component's template errors.
class EVUVeSATExtratoFR : public std::runtime_error {
 public:
  explicit EVUVeSATExtratoFR(const QString& m) : std::runtime_error(m.toStdString()) {}
  QString Message() const { return QString::fromUtf8(what()); }
};

enum TTipoImpressao { tiNormal, tiResumido, tiCancelado };
enum TfrxPrintMode { pmDefault, pmSplit, pmJoin, pmScale };

// What one template run receives.
struct TExecucaoModeloFR {
  QByteArray modelo;  // the template's bytes
  QString arquivo;    // the file it came from; empty for a template given as text
  std::vector<std::pair<QString, db::MemTable*>> dataSets;  // report name, data set
  QMap<QString, QVariant> variaveis;                        // isCancelado
  // Pictures to draw into the template's objects of these names.
  QMap<QString, QImage> imagens;
  // Objects hidden on this print (the summary's item and payment groups).
  QStringList ocultos;
  // Print options.
  int copias = 1;
  bool dialogoImpressao = false;
  bool progresso = false;
  TfrxPrintMode modoImpressao = pmDefault;
  int imprimirNaFolha = 0;
  QString impressora;  // replaces a printer named by the template
  // Margins replacing the template's, millimetres (0: the template's).
  double margemSuperior = 0, margemInferior = 0, margemEsquerda = 0, margemDireita = 0;
};

// How a PDF export is asked for.
struct TExportacaoPDFFR {
  QString autor, titulo;  // author, creator and producer; title, subject and keywords
  bool progresso = false;
};

// The engine that runs templates.
class TMotorModeloFR {
 public:
  virtual ~TMotorModeloFR() = default;
  // Prepares the report (clearing earlier pages); false: not prepared.
  virtual bool Preparar(const TExecucaoModeloFR& execucao) = 0;
  virtual void Previsualizar() = 0;
  virtual void Imprimir() = 0;
  // Into the file, or into the device when one is given.
  virtual void ExportarPDF(const TExportacaoPDFFR& opcoes, const QString& arquivo, QIODevice* destino) = 0;
  virtual void ExportarHTML(const QString& arquivo, bool progresso) = 0;
};

using FabricaMotorModeloFR = std::function<std::unique_ptr<TMotorModeloFR>()>;
// Installs the engine the receipts create (empty: the refusing default);
// returns the previous factory.
FabricaMotorModeloFR DefinirMotorModeloExtrato(FabricaMotorModeloFR fabrica);

class TVUVeSATExtratoFR : public TVUVeSATExtratoReportClass {
 public:
  explicit TVUVeSATExtratoFR(QObject* AOwner = nullptr);
  ~TVUVeSATExtratoFR() override;

  QString FastExtrato;
  TfrxPrintMode PrintMode = pmDefault;
  int PrintOnSheet = 0;
  // The prepared report with no documents given, or nothing (empty template
  // setting, nothing prepared).
  TMotorModeloFR* PreparedReport();

  using TVUVeSATExtratoClass::ImprimirExtrato;
  using TVUVeSATExtratoClass::ImprimirExtratoCancelamento;
  using TVUVeSATExtratoClass::ImprimirExtratoResumido;
  void ImprimirExtrato(vvnCFe::TCFe* ACFe = nullptr) override;
  void ImprimirExtratoResumido(vvnCFe::TCFe* ACFe = nullptr) override;
  void ImprimirExtratoCancelamento(vvnCFe::TCFe* ACFe = nullptr, vvnCFe::TCFeCanc* ACFeCanc = nullptr) override;
  void ImprimirExtrato(QIODevice* AStream, vvnCFe::TCFe* ACFe) override;
  void ImprimirExtratoResumido(QIODevice* AStream, vvnCFe::TCFe* ACFe) override;
  void ImprimirExtratoCancelamento(QIODevice* AStream, vvnCFe::TCFe* ACFe, vvnCFe::TCFeCanc* ACFeCanc) override;

  TTipoImpressao TipoImpressao() const { return FTipoImpressao; }

  db::MemTable cdsIdentificacao, cdsEmitente, cdsParametros, cdsDadosProdutos, cdsInformacoesAdicionais,
      cdsCalculoImposto, cdsFormaPagamento, cdsEntrega;

 private:
  void CriarDataSets();
  bool PrepararExtrato(vvnCFe::TCFe* ACFe, vvnCFe::TCFeCanc* ACFeCanc);
  void PreencherDataSets();
  void ImprimirOuExportar();
  void GerarPDF();
  void GerarHTML();
  // Runs one operation with its print kind, back to tiNormal whatever happens.
  void Executar(TTipoImpressao tipo, const std::function<void()>& corpo);

  vvnCFe::TCFe* FCFe = nullptr;
  vvnCFe::TCFeCanc* FCFeCanc = nullptr;
  std::unique_ptr<TMotorModeloFR> frxReport;
  TTipoImpressao FTipoImpressao = tiNormal;
};

}  // namespace vvnSAT
