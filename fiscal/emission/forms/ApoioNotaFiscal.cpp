/*
 * Carries looked-up values into the invoice record being edited. The dialog functions end in
 * BuscarParaCampo, which writes the chosen code; DescricaoCodigo and BuscarRegistro start from a
 * code already in the field and empty it when nothing is found. PreencherTransportador combines
 * BuscarRegistro with CopiarCampos to fill the carrier's data. The functions change fields of the
 * dataset but do not post it.
 */
#include "fiscal/emission/forms/ApoioNotaFiscal.h"

#include "platform/ui/Dialogs.h"
#include "shell/Projeto.h"
#include "shell/SqlHelpers.h"
#include "shell/forms/FormFactory.h"
#include "shell/forms/TfrmBuscaRegistro.h"

namespace notafiscal {

namespace {
bool emEdicao(const db::DataSet& q) {
  return q.State() == db::DataSetState::Edit || q.State() == db::DataSetState::Insert;
}
}  // namespace

void DefinirSeDiferente(db::DataSet& q, const QString& campo, const QVariant& valor) {
  db::Field& f = q.FieldByName(campo);
  const QVariant atual = f.Value();
  // Null counts as a value of its own: null against null is no change, null against 0 is one.
  // compareValues runs only when both sides hold a value, because the first test has already shown
  // that they agree on being null.
  if (atual.isNull() == valor.isNull() && (valor.isNull() || db::compareValues(atual, valor) == 0)) return;
  f.setValue(valor);
}

void DescricaoCodigo(db::DataSet& q, const QString& campo, const QString& campoDescricao, const QString& sql,
                     const QString& nome, bool texto) {
  db::Field& f = q.FieldByName(campo);
  if (f.IsNull()) return;
  QString descricao;
  // A text code must stay text: "060" read as an integer would become 60 and lose its leading
  // zero.
  const QVariant codigo = texto ? QVariant(f.AsString()) : QVariant(f.AsInteger());
  if (BuscarTexto(descricao, sql, QVariantList{codigo}, nome, true)) {
    q.FieldByName(campoDescricao).setAsString(descricao);
  } else {
    // Both are emptied together, so the record cannot keep the description of the previous code
    // beside a rejected one.
    f.Clear();
    q.FieldByName(campoDescricao).Clear();
  }
}

// A found row comes back as an open query that the caller owns. On null the user has been told and
// the code emptied, so the caller has only to return.
std::unique_ptr<db::Query> BuscarRegistro(db::Field& codigo, const QString& sql, const QVariantList& valores,
                                          const QString& naoEncontrado) {
  auto r = AbrirConsulta(sql, valores);
  if (!r->IsEmpty()) return r;
  ui::Informacao(naoEncontrado);
  codigo.Clear();
  return nullptr;
}

// Each pair names the destination field first. Values pass as QVariant, so a null column arrives
// as null and not as 0 or an empty text.
void CopiarCampos(db::DataSet& destino, db::DataSet& origem, std::initializer_list<std::pair<QString, QString>> campos) {
  for (const auto& [campo, coluna] : campos) destino.FieldByName(campo).setValue(origem.FieldByName(coluna).Value());
}

void BuscarParaCampo(QWidget* dono, dbui::DBEdit* edit, db::DataSet& q, const QString& campo, const QString& sql,
                     const QVector<int>& campos, const QStringList& titulos, int padrao, const QString& filtro,
                     int largura, int altura) {
  if (!emEdicao(q)) return;
  edit->setFocus();
  TfrmBuscaRegistro busca(dono, sql, campos, titulos, 0, padrao, filtro, largura, altura);
  ExibirModal(busca);
  // The state is tested again because a modal dialog runs its own event loop, and the record may
  // have left editing meanwhile. A Tag other than 1 leaves the field as it was.
  if (busca.Tag == 1 && emEdicao(q)) q.FieldByName(campo).setValue(busca.valor_retorno);
}

void BuscarCodigoFiscal(QWidget* dono, dbui::DBEdit* edit, db::DataSet& q, CodigoFiscal codigo) {
  struct Busca {
    const char* campo;
    const char* sql;
    QVector<int> campos;
    QStringList titulos;
  };
  const QString d = QStringLiteral("Descrição");
  Busca b;
  // Each case ties the record's field to its code table. The numbers index the select's columns
  // and pair with the titles: CFOP selects three columns but lists 0 and 1, CEST lists all three.
  // The code has to stay first, since that column is the one written back.
  switch (codigo) {
    case CodigoFiscal::CST: b = {"cst", "select icm_codigo, icm_descricao from cst_icms ", {0, 1}, {QStringLiteral("CST"), d}}; break;
    case CodigoFiscal::CSOSN:
      b = {"csosn", "select cso_codigo, cso_descricao from csosn_icms ", {0, 1}, {QStringLiteral("CSOSN"), d}};
      break;
    case CodigoFiscal::CFOP:
      b = {"cfop", "select cfop_codigo, cfop_descricao, cfop_descritivonf from cfop ", {0, 1}, {QStringLiteral("CFOP"), d}};
      break;
    case CodigoFiscal::CSTPIS:
      b = {"cst_pis", "select pis_codigo, pis_descricao from cst_pis ", {0, 1}, {QStringLiteral("CST PIS"), d}};
      break;
    case CodigoFiscal::CSTCOFINS:
      b = {"cst_cofins", "select cof_codigo, cof_descricao from cst_cofins ", {0, 1}, {QStringLiteral("CST COFINS"), d}};
      break;
    case CodigoFiscal::CEST:
      b = {"cest", "select cest_codigo, ncm_codigo, cest_descricao from cest ", {0, 1, 2},
           {QStringLiteral("CEST"), QStringLiteral("NCM"), d}};
      break;
  }
  BuscarParaCampo(dono, edit, q, QLatin1String(b.campo), QLatin1String(b.sql), b.campos, b.titulos, 1, QString(), 0, 0);
}

void PreencherTransportador(db::DataSet& q) {
  db::Field& id = q.FieldByName(QStringLiteral("id_transportador"));
  // Without this branch a removed carrier would leave its name, CNPJ and IE on the invoice.
  if (id.IsNull()) {
    for (const char* c : {"nome_transportador", "cnpj_transportador", "ie_transportador"}) q.FieldByName(QLatin1String(c)).Clear();
    return;
  }
  // Supplier numbers are looked up within the session company, so a number that exists only in
  // another one counts as not found.
  auto f = BuscarRegistro(id,
                          QStringLiteral("select nome_fantasia, cnpj, inscricao_estadual from fornecedor"
                                         " where id_fornecedor = :id and id_empresa = :emp"),
                          {id.AsInteger(), Projeto.iEmp}, QStringLiteral("Transportador (fornecedor) não encontrado!"));
  if (!f) return;
  CopiarCampos(q, *f, {{"nome_transportador", "nome_fantasia"}, {"cnpj_transportador", "cnpj"},
                      {"ie_transportador", "inscricao_estadual"}});
}

// Column 0, id_fornecedor, is what lands in id_transportador. The filter offers suppliers with
// id_situacao 4 only, while PreencherTransportador does not test the state, so an invoice whose
// carrier has changed state since still resolves.
void BuscarTransportador(QWidget* dono, dbui::DBEdit* edit, db::DataSet& q) {
  BuscarParaCampo(dono, edit, q, QStringLiteral("id_transportador"),
                  QStringLiteral("select id_fornecedor, nome_fantasia, razao_social,"
                                 " case when tipo_pessoa = 'J' then 'Jurídica' else 'Física' end as tipo,"
                                 " fn_situacoes(id_situacao) from fornecedor "),
                  {0, 1, 2, 3, 4},
                  {QStringLiteral("Código"), QStringLiteral("Fornecedor"), QStringLiteral("Razão Social"),
                   QStringLiteral("Tipo"), QStringLiteral("Status")},
                  1, QStringLiteral(" id_situacao=4 and id_empresa=%1").arg(Projeto.iEmp), 800, 500);
}

}  // namespace notafiscal
