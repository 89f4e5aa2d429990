#include "fiscal/emission/forms/TfrmDetalheNotaSaidaLinhas.h"

#include "platform/app/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"

TfrmDetalheNotaSaidaLinha::TfrmDetalheNotaSaidaLinha(QWidget* owner, int id_nota, const QString& tabela,
                                                     const QString& colunas)
    : TfrmModeloCadastroSimples(owner), id_nota_saida(id_nota), tabela_(tabela) {
  resize(560, 260);
  qrCadastro->SQL.setText(QStringLiteral("select id_nota_saida, id_empresa, item, %1, id_situacao from %2"
                                         " where item = :item and id_nota_saida = :id_nota_saida and id_empresa = :id_empresa")
                              .arg(colunas, tabela));
}

void TfrmDetalheNotaSaidaLinha::abrir(int id_tabela) {
  gradeDados->setColumnStretch(1, 1);
  gradeDados->setRowStretch(3, 1);
  Create(QStringLiteral("item"), QStringLiteral("id_situacao"), id_tabela, false, false, false,
         QStringLiteral("id_nota_saida"), id_nota_saida);
  if (id_tabela > 0 && !qrCadastro->IsEmpty()) qrCadastro->Edit();
}

void TfrmDetalheNotaSaidaLinha::qrCadastroNewRecord() {
  TfrmModeloCadastroSimples::qrCadastroNewRecord();
  qrCadastro->FieldByName(QStringLiteral("id_nota_saida")).setAsInteger(id_nota_saida);
  qrCadastro->FieldByName(QStringLiteral("id_empresa")).setAsInteger(Projeto.iEmp);
  qrCadastro->FieldByName(QStringLiteral("item"))
      .setAsInteger(ProximoCodigo(tabela_, QStringLiteral("item"), id_nota_saida, QStringLiteral("id_nota_saida"),
                                  QStringLiteral("id_empresa = %1").arg(Projeto.iEmp)));
  qrCadastro->FieldByName(QStringLiteral("id_situacao")).setAsInteger(4);
}

void TfrmDetalheNotaSaidaLinha::FormKeyPress(int& Key) {
  TfrmModeloCadastroSimples::FormKeyPress(Key);
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    focusNextChild();
  }
}

// ----- referenced documents

TfrmDetalheNotaSaidaDocReferenciado::TfrmDetalheNotaSaidaDocReferenciado(QWidget* owner, int id_nota, int id_tabela)
    : TfrmDetalheNotaSaidaLinha(owner, id_nota, QStringLiteral("nota_saida_doc_referenciado"),
                                QStringLiteral("tipo_doc, chave_nfe, numero_ecf, numero_cupom_ecf")) {
  setCaption(QStringLiteral("Nota Fiscal de Saída - Documento Referenciado"));
  DefinirCampo(QStringLiteral("tipo_doc"), QStringLiteral("Tipo"), true);
  cbTipoDoc = AdicionarCampo<dbui::DBComboBox>(QStringLiteral("Tipo"), QStringLiteral("tipo_doc"), 0, 0);
  cbTipoDoc->setItems({QStringLiteral("SAT / NFe"), QStringLiteral("Cupom fiscal (ECF)")}, {QStringLiteral("NFE"), QStringLiteral("ECF")});
  edChaveNFe = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Chave SAT / NFe / NFCe"), QStringLiteral("chave_nfe"), 1, 0, 2);
  edNumeroECF = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Número do ECF"), QStringLiteral("numero_ecf"), 2, 0);
  edNumeroCupom = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Número do Cupom (COO)"), QStringLiteral("numero_cupom_ecf"), 2, 1);
  abrir(id_tabela);
}

void TfrmDetalheNotaSaidaDocReferenciado::qrCadastroNewRecord() {
  TfrmDetalheNotaSaidaLinha::qrCadastroNewRecord();
  qrCadastro->FieldByName(QStringLiteral("tipo_doc")).setAsString(QStringLiteral("NFE"));
}

void TfrmDetalheNotaSaidaDocReferenciado::qrCadastroBeforePost() {
  TfrmDetalheNotaSaidaLinha::qrCadastroBeforePost();
  auto& q = *qrCadastro;
  const QString tipo = q.FieldByName(QStringLiteral("tipo_doc")).AsString();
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

// ----- duplicates

TfrmDetalheNotaSaidaDuplicata::TfrmDetalheNotaSaidaDuplicata(QWidget* owner, int id_nota, int id_tabela)
    : TfrmDetalheNotaSaidaLinha(owner, id_nota, QStringLiteral("nota_saida_duplicata"),
                                QStringLiteral("numero_duplicata, valor, data_vencimento")) {
  setCaption(QStringLiteral("Nota Fiscal de Saída - Duplicata"));
  DefinirCampo(QStringLiteral("numero_duplicata"), QStringLiteral("Número Duplicata"), true);
  DefinirCampo(QStringLiteral("valor"), QStringLiteral("Valor"), true, QStringLiteral(",0.00"));
  DefinirCampo(QStringLiteral("data_vencimento"), QStringLiteral("Vencimento"), true);
  edNumeroDuplicata = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Número Duplicata"), QStringLiteral("numero_duplicata"), 0, 0);
  edValor = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Valor"), QStringLiteral("valor"), 1, 0);
  edDataVencimento = AdicionarCampo<dbui::DBEdit>(QStringLiteral("Vencimento"), QStringLiteral("data_vencimento"), 1, 1);
  abrir(id_tabela);
}

void TfrmDetalheNotaSaidaDuplicata::qrCadastroNewRecord() {
  TfrmDetalheNotaSaidaLinha::qrCadastroNewRecord();
  qrCadastro->FieldByName(QStringLiteral("data_vencimento")).setAsDate(app::agora().date());
  double restante = 0;
  BuscarDecimal(restante,
                QStringLiteral("select ns.valor_total - coalesce((select sum(d.valor) from nota_saida_duplicata d"
                               " where d.id_nota_saida = ns.id_nota_saida and d.id_empresa = ns.id_empresa), 0.0)"
                               " from nota_saida ns where ns.id_nota_saida = :id and ns.id_empresa = :emp"),
                QVariantList{id_nota_saida, Projeto.iEmp});
  qrCadastro->FieldByName(QStringLiteral("valor")).setAsFloat(restante);
}

void TfrmDetalheNotaSaidaDuplicata::qrCadastroBeforePost() {
  TfrmDetalheNotaSaidaLinha::qrCadastroBeforePost();
  if (qrCadastro->FieldByName(QStringLiteral("valor")).AsFloat() <= 0) {
    ui::Informacao(QStringLiteral("Valor inválido"));
    edValor->setFocus();
    ui::Abort();
  }
}
