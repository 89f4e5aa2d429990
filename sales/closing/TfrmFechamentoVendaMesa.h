#pragma once
// What the table closing and the counter closing share: the one-row sale
// record cdsVendaMesa with its accessors, the payment list, the settings both
// read alike, the customer button with its menu, and the closing's call with
// the fields, options and end both give it alike.
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/db/MemTable.h"
#include "sales/closing/ListaPagamentos.h"
#include "sales/closing/TfrmFechamentoPagamentos.h"

class QAction;
class QMenu;

class TfrmFechamentoVendaMesa : public TfrmFechamentoPagamentos {
  Q_OBJECT
  Q_PROPERTY(int Tag MEMBER Tag)
  Q_PROPERTY(bool b_imprimir_fechamento MEMBER b_imprimir_fechamento)
  Q_PROPERTY(bool controle MEMBER controle)

 public:
  explicit TfrmFechamentoVendaMesa(QWidget* owner) : TfrmFechamentoPagamentos(owner) {}

  // Results for the caller.
  bool b_imprimir_fechamento = false;  // the "Imprimir" tick at confirm
  bool controle = false;               // F4 confirmed without fiscal document

  // Settings read as the form opens.
  bool utiliza_gaveta = false;
  bool nfce_contingencia = false;
  bool sugerir_nfce_contingencia = false;
  bool emite_fiscal = false;
  bool b_taxa_adicional = false;
  QString sMensagemTxServico;
  QString sMensagemCouvert;
  bool cede_troco_garcom = false;
  bool imprime_varias_vias_cupom = false;
  bool agrupa_itens_cupom = false;
  bool b_utiliza_controle_cliente = false;
  bool b_permite_troco_todas_formas = false;  // change given back by any method

  // The sale record (one row).
  db::MemTable cdsVendaMesa;
  TListaPagamentos lista;  // cdsParcelasPagamentos

  QPushButton* btCliente = nullptr;
  QMenu* pmCliente = nullptr;
  QAction* Alterar1 = nullptr;
  QAction* Remover1 = nullptr;

  // The customer search; answers the customer now set (0: none).
  virtual int Alterar1Click() = 0;
  virtual void Remover1Click() = 0;

  Q_INVOKABLE int AtualizaNumeroCupom(int id_venda);

  // The record's fields.
  double Valor(const QString& campo) const;
  int Inteiro(const QString& campo) const;
  QString Texto(const QString& campo) const;
  void Definir(const QString& campo, const QVariant& valor);

 protected:
  // The drawer, contingency and fiscal settings and the company's customer
  // control and change flags.
  void lerOpcoesComuns();
  // pmCliente with Alterar1 and Remover1, run by the handlers.
  void montarMenuCliente();
  // The customer search dialog: the customer picked, none when it was left.
  std::optional<int> escolherCliente();
  // Removes payment row `linha` (0-based) when the list lets it go.
  bool excluirParcela(int linha);
  // The sale's identity, customer and cash session from the record.
  VendaFechamento vendaDoRegistro(int id_venda) const;
  // The options both closings pass from their settings and the fiscal tick.
  OpcoesFechamento opcoesDoFechamento() const;
  // The form as owner, its customer pick and its amount field.
  PassosFechamento passosDoFechamento();
  // F6 (print), F7 (no print) and F4 (no fiscal document, controle) set the
  // ticks before a confirm, each of them once per opening whatever that
  // confirm answered: false when a key confirmed already.
  bool teclaConfirma(int tecla, QCheckBox* imprimir);
  // Runs the closing; the receipt number goes into the record, and a closed
  // sale closes the form with Tag 1.
  void fecharVenda(VarianteFechamento variante, const VendaFechamento& venda, const OpcoesFechamento& opcoes,
                   const PassosFechamento& passos);

  bool teclaUsada_ = false;
};
