#pragma once
// What the receivable forms share: their searches over the search dialog
// (TfrmBuscaRegistro: each shows it modally and returns the chosen code, or an
// invalid value when the search was cancelled), their keys and the print of
// their slips on the cashier printer.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include <QVector>

class QLabel;
class QLineEdit;
class QObject;
class QValidator;
class QWidget;
namespace db {
class DataSet;
class MemTable;
}

enum class UsoConta;
// ChecarCodigo over the active accounts of the session company offered in
// payables (b_pagar, the default) or in receivables (b_receber).
int ChecarContaFinanceira(QLineEdit* campo, QLabel* nome);
int ChecarContaFinanceira(QLineEdit* campo, QLabel* nome, UsoConta uso);
// A warning captioned "Atenção"; then the focus goes to `foco` when given.
void AvisoAtencao(const QString& texto, QWidget* foco = nullptr);
// The document kinds of payables and receivables (especie 0 to 7).
const QStringList& TiposDocumento();
// A validator of up to `maximo` digits.
QValidator* SoDigitos(QObject* pai, int maximo);
// The code in the field looked up by `sql` (:cod, :emp) on the main
// connection: its name shown and the code returned; unknown: "<descricao> não
// encontrada(o)!", the field cleared and 0.
int ChecarCodigo(QLineEdit* campo, QLabel* nome, const QString& sql, const QString& descricao);

// Active customers of the session company: code, name, corporate name,
// person kind, CPF and phone.
QVariant BuscarClienteReceber(QWidget* owner);
// Active suppliers of the session company: code, trade name, corporate name,
// person kind and status.
QVariant BuscarFornecedorPagar(QWidget* owner);
// The accounts a payable or a receivable may carry: the active accounts of
// the session company offered in payables (b_pagar) or in receivables
// (b_receber), with their status.
enum class UsoConta { Pagar, Receber };
QVariant BuscarConta(QWidget* owner, UsoConta uso);
// The payables' search (BuscarConta with UsoConta::Pagar), as the payables
// forms call it.
QVariant BuscarContaReceber(QWidget* owner);
// Active bank accounts of the session company: code, agency, account, bank and status.
QVariant BuscarContaCorrente(QWidget* owner);
// ChecarCodigo over the active bank accounts of the session company, shown
// as "AG: <agencia> | CC: <conta> | <banco>".
int ChecarContaCorrente(QLineEdit* campo, QLabel* nome);
// The bank-account search of a field: the chosen code put into it and checked;
// the code, or 0 when the search was cancelled or the code is not taken.
int EscolherContaCorrente(QWidget* owner, QLineEdit* campo, QLabel* nome);
// Active customers with a name, code and name only, in the dialog's
// on-account mode (the receivables control's customer filter).
QVariant BuscarClienteFiado(QWidget* owner);
// Customers of the session company with their phones and status (the credit
// dialog's customer).
QVariant BuscarClienteCrediario(QWidget* owner);

// Enter moves to the next field (`proximo`), Esc runs `cancelar`; both
// consume the key.
void TeclasFormularioReceber(int& Key, const std::function<void()>& proximo, const std::function<void()>& cancelar);

// Prints the text on CAIXA. What it reports was written already: a failure is
// logged and shown ("<o que>. Detalhes do erro: ..."), never raised, so the
// user does not confirm the same money again.
void ImprimirCaixaReceber(const QString& texto, const QString& erro);

// The control lists: the search's rows copied into the list with every tick
// (`selecionado`) cleared; the ids (field `campoId`) of the ticked rows in list
// order; whether one of `ids` passes `teste`. The list's cursor stays where it was.
// ListaMarcavel: the empty list with the columns of the search `sql` (run with
// `valores` and no row) and the tick.
std::shared_ptr<db::MemTable> ListaMarcavel(const QString& sql, const QVariantList& valores);
void CarregarListaMarcavel(db::DataSet& origem, db::MemTable& lista);
QVector<int> IdsMarcados(db::MemTable& lista, const QString& campoId);
bool AlgumaLinha(db::MemTable& lista, const QString& campoId, const QVector<int>& ids,
                 const std::function<bool(db::MemTable&)>& teste);
