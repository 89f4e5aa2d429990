#pragma once
// TfrmNFe ("NF-e"): the outgoing invoices (model 55) of the session company.
// The list is filtered by period (issue, exit or cancellation date, the end
// day included), customer, state, CFOP and purpose; from it an invoice is
// typed or changed in the invoice editor, deleted while still being typed,
// sent to the authority, printed (the DANFE of an authorised invoice, the
// cancellation printout of a cancelled one) and its stored XML saved to a
// folder. The "Opções" menu opens the number-range voiding, the customer
// record, the e-mail, the correction letter and the quote import.
//
// The form owns one outgoing NF-e component and its A4 DANFE, set up once
// when it is created (ConfiguraVUVENFE); a failed set-up leaves
// b_config_nfe_ok false, and sending, printing, cancelling and correction
// letters then refuse. The send is EnviarNFeSaida (no transaction across the
// authority's answer; the authorisation, the stock posting and the quote
// closing in one transaction after it). Created without owner by the main
// menu (CriarFormulario("TfrmNFe", nullptr)); the editor, the voiding, the
// customer record and the sales report are reached by class name.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <memory>

#include "fiscal/emission/NFeSaida.h"
#include "fiscal/emission/NFeSaidaDados.h"
#include "platform/db/Query.h"
#include "platform/ui/db/DBGrid.h"
#include "platform/ui/db/DataSource.h"
#include "shell/forms/TfrmModelo.h"

namespace vvnLayouts {
class TVUVeNFeDANFeRL;
}

class TfrmNFe : public TfrmModelo {
  Q_OBJECT
 public:
  explicit TfrmNFe(QWidget* owner);
  ~TfrmNFe() override;

  // The component and its DANFE, linked; both configured once.
  TNFeSaida nfe;
  vvnNFe::TVUVeNFe& VUVeNFe1() const { return nfe.NFe(); }
  vvnLayouts::TVUVeNFeDANFeRL& VUVeNFeDANFeRL1() const { return nfe.DANFe(); }

  int cod_cliente = 0;
  int i_where = 0;
  int iAmbiente = 0;
  int iFormaEmissao = 0;
  int id_usuario_nota = 0;
  QString path_cancelamento;
  QString path_correcao;
  bool b_config_nfe_ok = false;

  // The stock posting the authorisation asks for (purpose 0 an exit, 8 an
  // entry); runs inside the authorisation's transaction.
  LancamentoEstoqueNFe lancarEstoqueNFe;

  // Filters.
  QComboBox* cbTipoData;  // "Emissão", "Saída", "Cancelamento"
  QDateEdit* edDataInicio;
  QDateEdit* edDataFim;
  QComboBox* cbSituacao;    // "Todas", "Em digitação", "Autorizada", "Cancelada"
  QComboBox* cbFinalidade;  // "Todas", "Normal (Saída)", ... "Garantia (Saída)"
  QLineEdit* edCFOP;
  QPushButton* btBuscaCFOP;
  QLabel* lbCFOP;
  QLineEdit* edCliente;  // up to ten digits
  QPushButton* btBuscaCliente;
  QLabel* lbCliente;
  TBotaoPainel* SpeedButton8;  // "Filtrar"

  std::shared_ptr<db::Query> qrNotaSaida;
  std::shared_ptr<db::Query> qrDadosEmpresa;
  dbui::DataSource* dsNotaSaida;
  dbui::DBGrid* cxGrid1;

  TBotaoPainel* SpeedButton1;  // "Incluir"
  TBotaoPainel* SpeedButton3;  // "Alterar"
  TBotaoPainel* SpeedButton2;  // "Excluir"
  TBotaoPainel* SpeedButton7;  // "Enviar"
  TBotaoPainel* SpeedButton6;  // "Imprimir"
  TBotaoPainel* SpeedButton4;  // "Cancelar"
  TBotaoPainel* SpeedButton5;  // "Relatório"
  TBotaoPainel* btOpcoes;      // "Opções"
  TBotaoPainel* btSair;        // "Sair"

  QMenu* pmOpcoes;
  QAction* Inutilizao1;        // "Inutilizar"
  QAction* Enviarporemail1;    // "Email"
  QAction* Cartadecorreo1;     // "Carta de correção"
  QAction* Editarcliente1;     // "Cliente"
  QAction* ImportarOramento1;  // "Importar Orçamento"
  QAction* S1;                 // "Salvar XML"

  bool ConfiguraVUVENFE();
  // Whether the authority's protocol query answers 100 (authorised) for the key.
  bool verificaNFeAutorizada(const QString& pChave);
  // Posts the stock of the current invoice's items ("S" an exit, "E" an entry).
  void LancarEstoque(const QString& Movimento);

  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void btPesquisarClick();  // "Filtrar"
  void edCFOPExit();
  void btBuscaCFOPClick();
  void edClienteExit();
  void btBuscaClienteClick();
  void SpeedButton1Click();  // "Incluir"
  void SpeedButton3Click();  // "Alterar"
  void cxGrid1DblClick();
  void SpeedButton2Click();  // "Excluir"
  void SpeedButton7Click();  // "Enviar"
  void SpeedButton6Click();  // "Imprimir"
  void SpeedButton4Click();  // "Cancelar"
  void SpeedButton5Click();  // "Relatório"
  void btOpcoesClick();
  void Inutilizao1Click();
  void Enviarporemail1Click();
  void Cartadecorreo1Click();
  void Editarcliente1Click();
  void ImportarOramento1Click();
  void S1Click();  // "Salvar XML"

  static QString MensagemConfiguracao();

 private:
  bool temNota() const;
  bool temNotaAviso() const;
  int idNotaAtual() const;
  // Lists again and keeps the invoice current when it is still listed.
  void listarNovamente(int idNota);
  // Runs one of the follow-ups on the current invoice: its failure is shown
  // as a warning, and the list is refreshed.
  void acaoPosterior(const std::function<void(int idNota)>& acao);
  void imprimirNota(int idNota, int situacao, QStringList& copiasTrabalho);
  QString documentoArquivado(const QString& chave, const QDate& emissao) const;
  QString arquivoCancelamento(const QString& idEvento, const QDate& dataCancelamento) const;
};
