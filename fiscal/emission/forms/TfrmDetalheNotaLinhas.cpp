/*
 * Edits one referenced document or one instalment of an invoice, over a select and a key built
 * from the header table's name. A child's constructor gives the base its table and columns,
 * declares the required fields, places the controls and calls abrir last. A new line gets its keys
 * and number from the base's qrCadastroNewRecord, then the child's own defaults. On saving, the
 * child's qrCadastroBeforePost runs the inherited step first, then stops a refused line with a
 * message, the focus on the field concerned and ui::Abort.
 */
#include "fiscal/emission/forms/TfrmDetalheNotaLinhas.h"

#include <stdexcept>

#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

namespace {
// The header tables whose names go into the statements.
const QStringList kNotas = {"nota_entrada", "nota_saida"};
}  // namespace

// The names follow from `nota`: "nota_saida" with "duplicata" gives chave_ id_nota_saida and
// tabela_ nota_saida_duplicata.
TfrmDetalheNotaLinha::TfrmDetalheNotaLinha(QWidget* owner, const QString& nota, int id_nota_, const QString& tabela,
                                           const QString& colunas)
    : TfrmModeloCadastroSimples(owner), id_nota(id_nota_), nota_(nota), chave_(QStringLiteral("id_") + nota),
      tabela_(nota + QLatin1Char('_') + tabela) {
  // Table and column names cannot be bound as parameters and go into the SQL as text, so a header
  // name not listed in kNotas is refused before the select is built.
  if (!kNotas.contains(nota)) throw std::invalid_argument("tabela de nota desconhecida");
  resize(560, 280);
  qrCadastro->SQL.setText(QStringLiteral("select %1, id_empresa, item, %2, id_situacao from %3"
                                         " where item = :item and %1 = :%1 and id_empresa = :id_empresa")
                              .arg(chave_, colunas, tabela_));
}

// Runs from the child's constructor body, so a virtual call made in here reaches the child's
// overrides; from this class's own constructor it would stop at this class's versions.
void TfrmDetalheNotaLinha::abrir(int id_tabela) {
  gradeDados->setColumnStretch(1, 1);
  gradeDados->setRowStretch(4, 1);
  Create(QStringLiteral("item"), QStringLiteral("id_situacao"), id_tabela, false, false, false, chave_, id_nota);
  if (id_tabela > 0 && !qrCadastro->IsEmpty()) qrCadastro->Edit();
}

void TfrmDetalheNotaLinha::qrCadastroNewRecord() {
  TfrmModeloCadastroSimples::qrCadastroNewRecord();
  qrCadastro->FieldByName(chave_).setAsInteger(id_nota);
  qrCadastro->FieldByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  // The next number is asked for this invoice and this company only, so each invoice counts its
  // own lines: after items 1 and 2 comes 3.
  qrCadastro->FieldByName(QStringLiteral("item"))
      .setAsInteger(ProximoCodigo(tabela_, QStringLiteral("item"), id_nota, chave_,
                                  QStringLiteral("id_empresa = %1").arg(Projeto.iEmp)));
  qrCadastro->FieldByName(QStringLiteral("id_situacao")).setAsInteger(4);
}

// The inherited handler gets the key first and by reference: if it sets Key to 0, the focus stays.
// Both the main Enter and the keypad's move on.
void TfrmDetalheNotaLinha::FormKeyPress(int& Key) {
  TfrmModeloCadastroSimples::FormKeyPress(Key);
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    focusNextChild();
  }
}

// ----- referenced documents

TfrmDetalheNotaDocReferenciado::TfrmDetalheNotaDocReferenciado(QWidget* owner, const QString& nota, int id_nota_,
                                                               int id_tabela, const QString& titulo,
                                                               const QString& rotulo_tipo)
    : TfrmDetalheNotaLinha(owner, nota, id_nota_, QStringLiteral("doc_referenciado"),
                           QStringLiteral("tipo_doc, chave_nfe, numero_ecf, numero_cupom_ecf")) {
  setCaption(titulo);
  DefinirCampo(QStringLiteral("tipo_doc"), rotulo_tipo.isEmpty() ? QStringLiteral("tipo_doc") : rotulo_tipo, true);
  edItem = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Item"), QStringLiteral("item"), 0, 0);
  edItem->setReadOnly(true);
  edItem->setFocusPolicy(Qt::NoFocus);
  cbTipoDoc = AdicionarCampo<dbui::DBComboBox>(QStringLiteral("Tipo"), QStringLiteral("tipo_doc"), 0, 1);
  // Texts and stored values pair up by position; "NFE" and "ECF" are what qrCadastroBeforePost
  // compares, so a change here must be made there too.
  cbTipoDoc->setItems({QStringLiteral("SAT / NFe"), QStringLiteral("Cupom fiscal (ECF)")}, {QStringLiteral("NFE"), QStringLiteral("ECF")});
  edChaveNFe = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Chave SAT / NFe / NFCe"), QStringLiteral("chave_nfe"), 1, 0, 2);
  edNumeroECF = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Número do ECF"), QStringLiteral("numero_ecf"), 2, 0);
  edNumeroCupom = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Número do Cupom (COO)"), QStringLiteral("numero_cupom_ecf"), 2, 1);
  abrir(id_tabela);
}

void TfrmDetalheNotaDocReferenciado::qrCadastroNewRecord() {
  TfrmDetalheNotaLinha::qrCadastroNewRecord();
  qrCadastro->FieldByName(QStringLiteral("tipo_doc")).setAsString(QStringLiteral("NFE"));
}

void TfrmDetalheNotaDocReferenciado::qrCadastroBeforePost() {
  TfrmDetalheNotaLinha::qrCadastroBeforePost();
  auto& q = *qrCadastro;
  const QString tipo = q.FieldByName(QStringLiteral("tipo_doc")).AsString();
  // Spaces around the key do not count towards the 44 characters of an access key: 43 digits and a
  // blank are refused.
  if (tipo == QLatin1String("NFE") && q.FieldByName(QStringLiteral("chave_nfe")).AsString().trimmed().size() < 44) {
    ui::Informacao(QStringLiteral("A chave da NFe/SAT é inválida!"));
    edChaveNFe->setFocus();
    ui::Abort();
  }
  if (tipo == QLatin1String("ECF")) {
    if (q.FieldByName(QStringLiteral("numero_ecf")).AsInteger() <= 0) {
      ui::Informacao(QStringLiteral("Informe o número do ECF!"));
      edNumeroECF->setFocus();
      ui::Abort();
    }
    if (q.FieldByName(QStringLiteral("numero_cupom_ecf")).AsInteger() <= 0) {
      ui::Informacao(QStringLiteral("Informe o número do cupom!"));
      edNumeroCupom->setFocus();
      ui::Abort();
    }
  }
}

// ----- instalments

TfrmDetalheNotaDuplicata::TfrmDetalheNotaDuplicata(QWidget* owner, const QString& nota, int id_nota_, int id_tabela,
                                                   const QString& titulo, const QStringList& rotulos)
    : TfrmDetalheNotaLinha(owner, nota, id_nota_, QStringLiteral("duplicata"),
                           QStringLiteral("numero_duplicata, valor, data_vencimento")) {
  setCaption(titulo);
  // value(i) gives an empty string past the end of the list, so a short or empty `rotulos` falls
  // back to the column names, as an empty label does.
  auto rotulo = [&rotulos](int i, const char* coluna) {
    return rotulos.value(i).isEmpty() ? QString::fromLatin1(coluna) : rotulos.value(i);
  };
  DefinirCampo(QStringLiteral("numero_duplicata"), rotulo(0, "numero_duplicata"), true);
  DefinirCampo(QStringLiteral("valor"), rotulo(1, "valor"), true, QStringLiteral(",0.00"));
  DefinirCampo(QStringLiteral("data_vencimento"), rotulo(2, "data_vencimento"), true);
  edNumeroDuplicata = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Número Duplicata"), QStringLiteral("numero_duplicata"), 0, 0);
  edItem = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Item"), QStringLiteral("item"), 0, 1);
  edItem->setReadOnly(true);
  edItem->setFocusPolicy(Qt::NoFocus);
  edDataVencimento = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Vencimento"), QStringLiteral("data_vencimento"), 1, 0);
  edValor = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Valor"), QStringLiteral("valor"), 1, 1);
  abrir(id_tabela);
}

void TfrmDetalheNotaDuplicata::qrCadastroNewRecord() {
  TfrmDetalheNotaLinha::qrCadastroNewRecord();
  qrCadastro->FieldByName(QStringLiteral("data_vencimento")).setAsDate(app::agora().date());
  // What is still missing of the invoice total.
  double restante = 0;
  // Total less the instalments already stored: 1000.00 with 300.00 and 250.00 proposes 450.00. The
  // inner coalesce serves the first instalment, where the sum over no rows is null and would make
  // the whole difference null.
  BuscarDecimal(restante,
                QStringLiteral("select coalesce(n.valor_total, 0.0) - coalesce((select sum(d.valor) from %1 d"
                               " where d.%2 = n.%2 and d.id_empresa = n.id_empresa), 0.0)"
                               " from %3 n where n.%2 = :id and n.id_empresa = :emp")
                    .arg(tabela_, chave_, nota_),
                QVariantList{id_nota, Projeto.iEmp});
  qrCadastro->FieldByName(QStringLiteral("valor")).setAsFloat(restante);
}

void TfrmDetalheNotaDuplicata::qrCadastroBeforePost() {
  TfrmDetalheNotaLinha::qrCadastroBeforePost();
  // Zero is refused as well, so the 0.00 proposed for an invoice already fully covered has to be
  // replaced before the line can be saved.
  if (qrCadastro->FieldByName(QStringLiteral("valor")).AsFloat() <= 0) {
    ui::Informacao(QStringLiteral("Valor inválido"));
    edValor->setFocus();
    ui::Abort();
  }
}
