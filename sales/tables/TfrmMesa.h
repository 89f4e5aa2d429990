#pragma once
// "Mesas": the table map, the restaurant's home screen for table service.
// Every table of the session company is a coloured cell (free green, reserved
// blue, bill printed orange, occupied red) with its number, the name of its
// sale and the amount consumed; the map refreshes every 5 s (Timer1) and shows
// the time (TimerRelogio). From here a table is opened, its order entry
// entered, its bill printed, reopened, moved, joined, cancelled, reprinted to
// production and titled, and the delivery panel and the counter sale reached.
//
// Everything it opens goes through the form factory by class name (the order
// entry TfrmMontarItensMesa, the customer TfrmPDVCliente, the shortcuts
// TfrmAtalhos, the move, join, resend and guide dialogs, the title dialog, the
// delivery panel TfrmControleDelivery and the counter sale
// TfrmVendaBalcaoTouch); a button whose form is not registered yet says so.
// The map hosts what it opens (THospedeMesa, sales/tables/HospedeMesa.h); the
// bill goes through the pre-bill seam (PreConta.h); opening a table through
// AbrirVendaMesa (AberturaMesa.h).
//
// Created with its owner only: a user without the table and order-slip access
// rights is refused at construction ("Acesso negado para o usuário %s!" and the
// quiet cancellation). The handlers are public so tests drive them headless;
// every action pauses the refresh while it runs.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <memory>

#include "platform/app/Timers.h"
#include "platform/db/Query.h"
#include "sales/tables/HospedeMesa.h"
#include "shell/forms/TfrmModelo.h"

class ModeloMapaMesas;
class TImpressoraPreConta;

class TfrmMesa : public TfrmModelo, public THospedeMesa {
  Q_OBJECT
 public:
  explicit TfrmMesa(QWidget* owner = nullptr);
  ~TfrmMesa() override;

  // ----- data
  // The map rows (id_mesa, nro_mesa, id_venda, status, nro_pessoas, id_cliente,
  // nome_cliente, cpf_cliente, cod_venda, nro_nome_mesa, nome_reserva,
  // valor_venda, minutos, and total_itens for the counters), one per table of
  // the session company by MES_001; only the tables holding a sale when
  // MESAS_LIVRES is off. Each refresh reads into a new query that takes its
  // place (hold the pointer, not the object, across a refresh).
  std::shared_ptr<db::Query> qrVendaMesa;
  static QString SqlVendaMesa(bool somenteOcupadas);

  // ----- form state
  QString FMesaPK;              // the table acted on (its MES_001 as text)
  int nroMesaSelecionada = -1;  // the table number kept selected across a refresh
  bool bLancandoItens = false;  // the order entry is open: the refresh does nothing
  bool FClicouConta = false;    // a pre-bill is being produced
  bool bExigeSenhaReaberturaMesa = false;        // CKEXIGIRSENHAREABRIRMESA
  bool bExigeSenhaCancelamentoItemMesa = false;  // CKEXIGIRSENHACANCELAMENTOITENS
  bool bExigesenhaprefechamentomesa = false;     // CKEXIGIRSENHAPREFECHAMENTOMESA
  bool bExigeSenhaJuntarMesa = false;            // CKEXIGIRSENHAJUNTARMESA
  bool bExigeSenhaTranferenciaMesa = false;      // CKEXIGIRSENHATRANSFMESA
  bool bExigeGarconLancarItemMesa = false;       // CKEXIGIRGARCOMLANCARITEM

  // ----- controls
  QTableView* cxGridMesas;
  QLineEdit* edMesa;  // the table box ("Mesa", digits only)
  QLabel* lbRelogio;  // "HH:MM"
  QLabel* lbFechamento;
  QLabel* lbOcupadas;
  QLabel* lbSemConsumo;
  QLabel* lbPessoas;
  QLabel* lbVenda;
  QLabel* lbPermanencia;
  QLabel* lbGarcom;
  QLabel* lbAntecipado;
  QLabel* lbGuia;
  TBotaoPainel* btDetalhes;
  TBotaoPainel* btReabrir;
  TBotaoPainel* btConta;
  TBotaoPainel* btTransferir;
  TBotaoPainel* btJuntar;
  TBotaoPainel* btGuiaMesas;
  // In the map's empty area while it lists no table and free tables are not
  // shown (MESAS_LIVRES off) though the company has tables: what it means,
  // and the button that shows them.
  QFrame* pnMesasLivres;
  QLabel* lbMesasLivres;
  QPushButton* btMostrarMesasLivres;  // "Mostrar mesas livres"
  TBotaoPainel* btDelivery;     // "DELIVERY"
  TBotaoPainel* btVendaRapida;  // "VENDA RÁPIDA"
  QMenu* pmMesa;
  QAction* AlterarTituloMesa;  // "Alterar título da mesa"
  app::TTimer* Timer1;        // the 5000 ms refresh
  app::TTimer* TimerRelogio;  // the 1000 ms clock

  // ----- handlers
  void FormShow() override;
  // Turns MESAS_LIVRES on for this terminal and lists every table.
  void btMostrarMesasLivresClick();
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void Timer1Timer();
  void TimerRelogioTimer();
  // Recomputes the sale's total on the server (fn_calcula_total_venda).
  void AtualizaTotalMesa(int iVenda);
  void edMesaChange();
  void edMesaEnter();
  void edMesaExit();
  // Enter in the table box: the typed table, or the selected one when the box is empty.
  void edMesaKeyEnter();
  void btDetalhesClick();
  void btReabrirClick();
  void btContaClick();
  void btTransferirClick();
  void btJuntarClick();
  void btGuiaMesasClick();
  void btDeliveryClick();
  void btVendaRapidaClick();
  void AlterarTituloMesaClick();
  void ImgCancelarMesaClick();
  void ImgReimprimirCozinhaClick();
  // Opens the table FMesaPK (the table's id): rights, the reservation question,
  // the customer when MESA_CLIENTE asks for one, then the sale taken again or a
  // new one, and the order entry.
  void AbrirMesa();

  // ----- selection
  // The current map row (the selected cell); false when the map is empty.
  bool TemMesaSelecionada() const;
  // The selected table's number, or -1.
  int numeroAtual() const;
  bool SelecionarMesaPorNumero(int nroMesa);
  bool SelecionarMesaPorId(int idMesa);
  // Fills the info panel from the selected row.
  void AtualizarPainelInfo();
  // Recomputes "Fechamento", "Ocupadas" and "Sem Consumo" from the rows read.
  void CalcularTotalizadores();

  // ----- THospedeMesa: what the screens opened from here call back
  bool CancelarMesa(int idVenda) override;
  void ReimprimirProducao(int idVenda) override;
  void AtualizarMapa() override;
  TImpressoraPreConta& PreConta() override;

 protected:
  void ControlKeyDown(QObject* control, int& Key, Qt::KeyboardModifiers Shift) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The sale a table action works on, read from the database when it starts.
  struct Alvo {
    int idVenda = 0;
    int idMesa = 0;
    int nroMesa = 0;
    int status = 0;
    QString nroNomeMesa;
    double valorVenda = 0;
  };
  Alvo alvoSelecionado() const;
  Alvo alvoDaVenda(int idVenda) const;
  bool cancelar(const Alvo& alvo);
  void reimprimir(const Alvo& alvo);
  // Reads the map rows into a new query that becomes qrVendaMesa (raises, keeping the old one, on failure).
  void lerMapa();
  // Re-reads the map keeping the selection (errors ignored).
  void reabrirMapa();
  void atualizarAvisoMesasLivres();
  void selecionarLinha(int recNo);
  void linhaEscolhida(int recNo);
  // Opens the order entry of the selected table.
  void abrirDetalhes();
  // The form of the class, or a message and null when it is not registered yet.
  std::unique_ptr<QDialog> criar(const QString& classe, const QString& funcao, const QVariantList& args = {});
  // The move and join dialogs: the right, the supervisor the setting asks for
  // (who identified goes to `argumentos`), the dialog shown; the form when it
  // confirmed, else null.
  std::unique_ptr<QDialog> dialogoConfirmado(const QString& direito, bool exigeSenha, const QString& direitoSenha,
                                             const QString& classe, const QString& funcao,
                                             const std::function<QVariantList(int usuario)>& argumentos);
  // Shows the form of the class modally (or says it is not there yet) and refreshes afterwards.
  void abrirTela(const QString& classe, const QString& funcao, const QVariantList& args = {});

  friend class PausaAtualizacao;
  ModeloMapaMesas* modelo_ = nullptr;
  std::unique_ptr<TImpressoraPreConta> preConta_;
  QString sqlMapa_;  // the map query of the view shown (SqlVendaMesa)
  int linhasGrade_ = 14;
  int colunasGrade_ = 10;
};
