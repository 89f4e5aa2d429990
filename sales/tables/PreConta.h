#pragma once
// The pre-bill of a table or order-slip sale, as the screens of the table
// service print it: TfrmRelatorioImpressaoMesa (the table map's and the order
// entry's "Conta") and TfrmControleMesaRelatorios (the instance the table map
// owns while it is open, which the dialogs it opens print through; the touch
// map and the main form's mobile pre-bills).
//
// Both are reached through this seam: CriarPreConta(classe) gives a printer of
// that class, made by the creator the pre-bill forms install (their
// registration, DefinirCriadorPreConta). Until one is installed the printer
// made prints nothing and reports "A impressão da pré-conta ainda não está
// disponível neste sistema.". Printing never changes the sale: the callers put
// it into state 21 (MarcarVendaConta) after a print, and only then.
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

// ImprimeVenda(id_venda, pre_visualizar, Conta, VlrComissao, VlrTotalVenda, pImpMobile).
struct PedidoPreConta {
  int id_venda = 0;
  bool pre_visualizar = false;
  bool Conta = true;          // the bill form: "CONTA", the 10 % service charge, the Pix code
  double VlrComissao = 0;     // the sale's VALOR_COMISSAO
  double VlrTotalVenda = 0;   // VEN_009 minus the active prepayments
  bool pImpMobile = false;    // asked for from a mobile device (printer key MOBILE)
};

// What the prepayment receipt prints at its top, read from the pre-bill's
// sale header (opened for the sale with the cover charge off).
struct CabecalhoPreConta {
  bool encontrado = false;  // the sale exists in the session company
  QString fantasia{};       // EMPRESAS.EMP_003
  QString endereco{};       // street and number
  QString bairro{};
  QString cidade{};
  QString fone{};
  QString descricao_mesa{};  // MES_002, "COMANDA <ven_026>" or "VENDA"
  QString observacao{};      // VEN_027
  QDateTime abertura{};      // VEN_004
};

class TImpressoraPreConta {
 public:
  virtual ~TImpressoraPreConta() = default;
  // The sale's header as the receipt reads it; not found without a pre-bill form.
  virtual CabecalhoPreConta CabecalhoVenda(int /*id_venda*/) { return {}; }
  // Prints the pre-bill; true when it reached the printer. False with the
  // reason in `erro` (the printer's set-up or its port refused, or nothing
  // to print with).
  virtual bool ImprimeVenda(const PedidoPreConta& pedido, QString& erro) = 0;
};

inline const QString kPreContaMesa = QStringLiteral("TfrmRelatorioImpressaoMesa");
inline const QString kPreContaRelatorios = QStringLiteral("TfrmControleMesaRelatorios");

using CriadorPreConta = std::function<std::unique_ptr<TImpressoraPreConta>(const QString& classe)>;
// Installs the creator (empty: none) and returns the one it replaces.
CriadorPreConta DefinirCriadorPreConta(CriadorPreConta criador);
// A printer of the class; never null (see above for what it does without a creator).
std::unique_ptr<TImpressoraPreConta> CriarPreConta(const QString& classe);
